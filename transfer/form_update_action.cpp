/*
 * Runs the built-in firmware update. The click handler refuses to start while a transfer runs,
 * prepares the window and reports the outcome in ListBox2. SendFirmwareResource looks up the
 * resource, copies it and hands the copy to TransferImage, and the outcome rests on the verdict
 * that TransferImage leaves.
 */
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/resources.h"
#include "transfer/action_constants.h"
#include "transfer/form_action_guards.h"
#include "transfer/mac_text.h"
#include "window/UnitMacSetUpdate.h"

void TFormMacSet::ButtonSendArmApplikationClick(TObject*) {
    if (TransferRunning(*this)) return;
    const ActionButtonsDisabled buttons(*this);

    ConnectionEstablished = false;
    Memo1->Clear();
    Label10->Tag = 0;
    ProgressBar2->SetVisible(true);
    const UnicodeString macText = ComposeMacText(Label1->Caption(), Edit2->Text(), Edit3->Text(), Edit4->Text());
    ListBox2->Items().Add(u"connecting...");
    const UnicodeString deviceAddress = EditIP->Text();

    // FirmwareResourceId is set to 1001 when the window is shown; the cast keeps its low 16 bits.
    if (SendFirmwareResource(deviceAddress, macText, static_cast<uint16_t>(FirmwareResourceId), BaseTimeMs)) {
        ListBox2->Items().Add(u"Firmware transfered");
        ListBox2->Items().Add(u"update finished");
        Label10->SetVisible(false);
    } else {
        ListBox2->Items().Add(u"Update failed");
    }
}

bool TFormMacSet::SendFirmwareResource(const UnicodeString& deviceAddress, const UnicodeString& macText,
                                       uint16_t resourceId, int32_t baseTimeMs) {
    Label8->SetCaption(deviceAddress);
    const TransferProgressShown progress(*ProgressBar1);
    bool verdict = true;

    const std::optional<TResourceBytes> resource = FindRcData(resourceId);
    // A missing resource fails the update before any record is sent.
    if (!resource) return false;

    // The transfer works on its own copy; the 100 bytes behind the image are
    // never part of what it is told to walk.
    std::vector<uint8_t> block(std::size_t{resource->size} + WorkingCopySpare);
    std::copy_n(resource->data, resource->size, block.begin());
    TransferImage(block.data(), resource->size, verdict, deviceAddress, macText, baseTimeMs);
    // True unless the transfer cleared the verdict.
    return verdict;
}
