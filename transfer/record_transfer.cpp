/*
 * Drives the send loop over the image: each pass stamps a copy of the current record, sends it and
 * waits for its acknowledgement through the hooks. A successful wait, or a failed one for a record
 * whose ac is not 2 once no resend is left, moves the offset on by one 283-byte entry and the
 * position by one. A resend repeats the same entry at the same position, and the retry count is
 * never reset inside the loop.
 */
#include "transfer/record_transfer.h"

#include <cstring>

#include "platform/conversions.h"
#include "transfer/firmware_image.h"
#include "transfer/image_record.h"
#include "transfer/record_timeout.h"

namespace {

// Records below this position take the address from EditIP when allowed.
constexpr int32_t IPChangePositionLimit = 3;
// A record with this ac must be acknowledged.
constexpr uint8_t MustAcknowledgeAc = 2;

// For example "BLF ac 2 blv 1 pn 0 lpn 5".
UnicodeString RecordMemoLine(const RecordKey& key) {
    return u"BLF ac " + IntegerToText(key.ac) + u" blv " + IntegerToText(key.blv) + u" pn " + IntegerToText(key.pn) +
           u" lpn " + IntegerToText(key.lpn);
}

}  // namespace

void RunRecordTransfer(const uint8_t* image, uint32_t length, bool& verdict, UnicodeString deviceAddress,
                       const UnicodeString& macText, int32_t baseTimeMs, RecordTransferHooks& hooks) {
    const ImageStart start = ExamineImageStart(image, length);
    if (!start.wellFormed) verdict = false;
    uint32_t offset = start.offset;
    if (!EntryWithinImage(length, offset) || !verdict) return;

    const RecordWaits waits = DeriveRecordWaits(baseTimeMs);
    int32_t position = 0;
    int32_t retryCount = 0;
    uint8_t record[ImageRecordSize];

    for (;;) {
        if (hooks.Terminated()) return;
        // Counted in 64 bits so offset * 100 cannot overflow; for example, offset 566 of 2830
        // shows 20.
        hooks.SetProgress(static_cast<int>(static_cast<uint64_t>(offset) * 100 / length));
        hooks.ProcessMessages();

        switch (ExamineEntry(image, length, offset)) {
            case EntryVerdict::Record: break;
            case EntryVerdict::EndEntry:
            case EntryVerdict::EndOfData: return;
            case EntryVerdict::Malformed: verdict = false; return;
        }

        std::memcpy(record, image + offset + RecordOffsetInEntry, ImageRecordSize);
        StampMacText(record, macText);
        const RecordKey key = ReadRecordKey(record);
        // Cleared before the send, so the wait that follows starts from the reset values.
        hooks.ResetLastAck();
        // Checked on every pass for positions 0 to 2, resends included, so EditIP may change
        // between them.
        if (position < IPChangePositionLimit && hooks.AllowIPChange()) {
            deviceAddress = hooks.EditIPText();
            hooks.SetActiveDeviceAddress(deviceAddress);
        }
        hooks.MemoLine(RecordMemoLine(key));
        hooks.SendRecord(deviceAddress, macText, record);
        const int32_t bootLoaderWaitMs = position == 0 ? hooks.BootLoaderWaitMs() : 0;
        const int32_t timeoutMs = RecordTimeoutMs(waits, position, bootLoaderWaitMs);

        if (!hooks.WaitForAck(record, timeoutMs)) {
            // A record that must be acknowledged gets every resend the budget
            // still allows before it fails the transfer.
            if (ResendPossible(position, retryCount)) {
                ++retryCount;
                hooks.LogLine(u"retry " + IntegerToText(retryCount) + u" of " + IntegerToText(ResendBudget));
                continue;
            }
            // Any other record that stays unacknowledged is passed over.
            if (key.ac == MustAcknowledgeAc) {
                verdict = false;
                return;
            }
        }

        offset += RecordEntrySize;
        if (!EntryWithinImage(length, offset)) return;
        ++position;
    }
}
