#include <optional>
#include <vector>

#include "platform/conversions.h"
#include "platform/files.h"
#include "transfer/action_constants.h"
#include "transfer/form_action_guards.h"
#include "transfer/mac_text.h"
#include "transfer/send_file_size.h"
#include "window/UnitMacSetUpdate.h"

void TFormMacSet::Button3Click(TObject*) {
    if (TransferRunning(*this)) return;
    const ActionButtonsDisabled buttons(*this);

    ConnectionEstablished = false;
    const TransferProgressShown progress(*ProgressBar1);
    const UnicodeString macText = ComposeMacText(Label1->Caption(), Edit2->Text(), Edit3->Text(), Edit4->Text());
    const UnicodeString deviceAddress = EditIP->Text();
    Label8->SetCaption(deviceAddress);
    bool verdict = true;

    if (!OpenDialog1->Execute()) return;
    // Others may go on reading and writing the file; it stays open for the
    // whole transfer.
    std::optional<TFileHandle> file = TFileHandle::OpenForReading(OpenDialog1->FileName);
    if (!file) return;

    const uint64_t fileSize = file->Size();
    // A file's size comes from the system as a signed 64-bit count, so it is
    // never negative here.
    ListBox2->Items().Add(IntegerToText(static_cast<int64_t>(fileSize)));
    const std::optional<uint32_t> size = SendableFileSize(fileSize);
    if (!size) {
        ListBox2->Items().Add(u"file too large");
        return;
    }

    {
        // Zero-filled, so the bytes behind a short read are known.
        std::vector<uint8_t> block(std::size_t{*size} + WorkingCopySpare);
        const uint32_t read = file->Read(block.data(), *size + WorkingCopySpare - 1);
        if (read == *size) ListBox2->Items().Add(u"ok");
        TransferImage(block.data(), *size, verdict, deviceAddress, macText, BaseTimeMs);
    }
    ListBox2->Items().Add(u"App transfered");
    file->Close();
}
