#include "platform/conversions.h"
#include "window/UnitMacSetUpdate.h"
#include "window/device_entry.h"
#include "window/mac_paste.h"

void TFormMacSet::Edit2Change(TObject* Sender) {
    const auto* edit = dynamic_cast<const TEdit*>(Sender);
    if (edit == nullptr) return;
    // The upper-cased copy serves the split only; the edit keeps what was typed.
    SplitPastedMac(UpperCaseText(edit->Text()));
    Label11->SetVisible(!MacHintHidden(Edit2->Text(), Edit3->Text(), Edit4->Text()));
}

void TFormMacSet::SplitPastedMac(UnicodeString text) {
    if (text.empty()) return;
    const auto octets = PastedMacOctets(text);
    if (!octets) return;
    // Each changed edit runs Edit2Change for itself before the next is set.
    Edit2->SetText((*octets)[0]);
    Edit3->SetText((*octets)[1]);
    Edit4->SetText((*octets)[2]);
    Label11->SetVisible(false);
}

void TFormMacSet::ComboBox1Change(TObject*) {
    const int index = ComboBox1->ItemIndex();
    if (index < 0) return;
    const DeviceEntryFields fields = CutDeviceEntry(ComboBox1->Items().Strings(index));
    EditIP->SetText(fields.ipAddress);
    Edit2->SetText(fields.macOctets[0]);
    Edit3->SetText(fields.macOctets[1]);
    Edit4->SetText(fields.macOctets[2]);
}

void TFormMacSet::TrackBarBLReadyChange(TObject*) {
    LabelBlReady->SetCaption(BootLoaderWaitCaption(TrackBarBLReady->Position()));
}
