// The container walk with the MAC stamp on arbitrary images. The hooks stand
// in for the window and the device: nothing is sent, each wait answers at once
// from the input's control bits, and every call is checked against the walk's
// rules on the way.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "record_transfer_input.h"
#include "transfer/firmware_image.h"
#include "transfer/image_record.h"
#include "transfer/record_transfer.h"

namespace {

// The base time is handed to RunRecordTransfer. Every acknowledgement wait's timeout must be at
// least ShortestTimeoutMs.
constexpr int32_t BaseTimeMs = 225;
constexpr int32_t ShortestTimeoutMs = 236;
// A failed wait earns a resend only at the first ten positions, and at most eight resends are
// allowed over the whole walk.
constexpr int ResendPositions = 10;
constexpr int ResendBudget = 8;
constexpr uint32_t FirstEntryOffset = 2;
const UnicodeString InitialAddress = u"198.51.100.4";
const UnicodeString EditIPAddress = u"192.0.2.7";

// Builds the decimal text of a retry line, such as "3" in "retry 3 of 8".
UnicodeString Decimal(int value) {
    const std::string digits = std::to_string(value);
    return UnicodeString(digits.begin(), digits.end());
}

// Models the order of calls the walk must keep. Each hook first checks through Live() that the
// walk has not been told to stop, then updates or checks the state below.
class CheckingHooks final : public RecordTransferHooks {
public:
    CheckingHooks(const uint8_t* image, uint32_t length, const fuzz_input::TransferControl& control)
        : image_(image), length_(length), control_(control) {}

    bool Terminated() override {
        Live();
        ++terminatedCalls_;
        // Every Terminated() call is counted, and a terminateAtCall of 0 never fires.
        if (control_.terminateAtCall != 0 && terminatedCalls_ >= control_.terminateAtCall) {
            terminated_ = true;
            ended_ = true;  // the walk must return at once
        }
        return terminated_;
    }

    void SetProgress(int position) override {
        Live();
        FUZZ_CHECK(position >= 0 && position <= 99);
        // Progress may repeat but never fall back. lastProgress_ starts at -1, so the first report
        // may be 0.
        FUZZ_CHECK(position >= lastProgress_);
        lastProgress_ = position;
    }

    void ProcessMessages() override { Live(); }

    void ResetLastAck() override {
        Live();
        // A reset must come before a send, never between a send and its wait.
        FUZZ_CHECK(!awaitingWait_);
        ++resets_;
    }

    bool AllowIPChange() override {
        Live();
        return control_.allowIPChange;
    }

    UnicodeString EditIPText() override {
        Live();
        return EditIPAddress;
    }

    void SetActiveDeviceAddress(const UnicodeString& address) override {
        Live();
        FUZZ_CHECK(control_.allowIPChange && address == EditIPAddress);
        addressTaken_ = true;
        ++addressSetsSinceSend_;
    }

    void MemoLine(const UnicodeString& line) override {
        Live();
        FUZZ_CHECK(line.rfind(u"BLF ac ", 0) == 0);
    }

    void LogLine(const UnicodeString& line) override {
        Live();
        // Log lines are expected only as the retry line owed after a failed wait that earned a
        // resend, exactly one per such wait.
        FUZZ_CHECK(retryLineDue_);
        retryLineDue_ = false;
        ++retries_;
        FUZZ_CHECK(retries_ <= ResendBudget);
        FUZZ_CHECK(line == u"retry " + Decimal(retries_) + u" of " + Decimal(ResendBudget));
    }

    void SendRecord(const UnicodeString& address, const UnicodeString& macText, const uint8_t* record) override {
        Live();
        FUZZ_CHECK(!awaitingWait_ && !retryLineDue_);
        FUZZ_CHECK(macText == control_.macText);
        // The first send is entry 0, a resend repeats the last entry, and any other send moves on
        // by one. For example: 0, a failed wait, 0 again, then 1.
        const int64_t entry = entry_ < 0 ? 0 : (resendDue_ ? entry_ : entry_ + 1);
        entry_ = entry;
        resendDue_ = false;
        // Holds only if each send follows exactly one reset.
        FUZZ_CHECK(resets_ == ++sends_);

        // The address: EditIP's for the first three positions when allowed,
        // then the last one taken.
        if (control_.allowIPChange && entry < 3)
            FUZZ_CHECK(addressSetsSinceSend_ == 1);
        else
            FUZZ_CHECK(addressSetsSinceSend_ == 0);
        // Counted afresh for each send.
        addressSetsSinceSend_ = 0;
        // Once the edited address is taken, it stays the target for the rest of the walk.
        FUZZ_CHECK(address == (addressTaken_ ? EditIPAddress : InitialAddress));

        // A working copy of a whole record entry of the image, never the
        // image itself.
        FUZZ_CHECK(record + ImageRecordSize <= image_ || record >= image_ + length_);
        // The image offset of the entry being sent; entry 1 lies at 2 + RecordEntrySize.
        // IsRecordEntry proves that a whole entry is there.
        const uint64_t offset = FirstEntryOffset + static_cast<uint64_t>(entry) * RecordEntrySize;
        FUZZ_CHECK(IsRecordEntry(offset));
        // The + 3 skips the entry's kind and length bytes to reach the record itself.
        const uint8_t* source = image_ + offset + 3;
        // At most MacSlotSize units are stamped, each as its low byte. Every byte outside the
        // stamp must equal the image's.
        const std::size_t stamped = std::min<std::size_t>(control_.macText.size(), MacSlotSize);
        FUZZ_CHECK(std::memcmp(record, source, MacSlotOffset) == 0);
        for (std::size_t i = 0; i < stamped; ++i)
            FUZZ_CHECK(record[MacSlotOffset + i] == static_cast<uint8_t>(control_.macText[i] & 0xFF));
        const std::size_t rest = MacSlotOffset + stamped;
        FUZZ_CHECK(std::memcmp(record + rest, source + rest, ImageRecordSize - rest) == 0);

        // The pointer and a copy let WaitForAck check that it gets the same buffer, unchanged
        // since the send.
        sentRecord_ = record;
        std::memcpy(sentCopy_.data(), record, ImageRecordSize);
        awaitingWait_ = true;
        bootLoaderRead_ = false;
    }

    int32_t BootLoaderWaitMs() override {
        Live();
        // The boot-loader wait is read only for entry 0, and once per send.
        FUZZ_CHECK(awaitingWait_ && entry_ == 0 && !bootLoaderRead_);
        bootLoaderRead_ = true;
        return control_.bootLoaderWaitMs;
    }

    bool WaitForAck(const uint8_t* record, int32_t timeoutMs) override {
        Live();
        FUZZ_CHECK(awaitingWait_);
        awaitingWait_ = false;
        FUZZ_CHECK(record == sentRecord_);
        FUZZ_CHECK(std::memcmp(record, sentCopy_.data(), ImageRecordSize) == 0);
        FUZZ_CHECK(timeoutMs >= ShortestTimeoutMs);
        // The first record's timeout must cover the boot-loader wait as well.
        if (entry_ == 0) FUZZ_CHECK(bootLoaderRead_ && timeoutMs >= control_.bootLoaderWaitMs);

        // Answer bits repeat every 32 waits; wait 33 reads bit 0 again.
        const bool acknowledged = ((control_.ackBits >> (waits_++ % 32)) & 1u) != 0;
        if (!acknowledged) {
            // A failed wait is resent if it is among the first ten positions and the budget is
            // left. Otherwise a record whose first byte is 2 must end the walk with failure, and
            // any other record is passed over.
            if (entry_ < ResendPositions && retries_ < ResendBudget) {
                resendDue_ = true;
                retryLineDue_ = true;
            } else if (record[0] == 2) {
                mustAckFailed_ = true;
                ended_ = true;
            }
        }
        return acknowledged;
    }

    // After the walk: everything sent was waited for, and the verdict fits
    // where the walk stopped.
    void CheckEnd(bool verdict) const {
        FUZZ_CHECK(!awaitingWait_ && !retryLineDue_);
        // A must-acknowledge failure decides the verdict before termination does, because it ends
        // the walk at once.
        if (mustAckFailed_) {
            FUZZ_CHECK(!verdict);
            return;
        }
        if (terminated_) {
            FUZZ_CHECK(verdict);
            return;
        }
        FUZZ_CHECK(!resendDue_);
        // A two-byte image with a wrong header must send nothing and answer false.
        if (length_ >= 2 && image_[0] != ImageHeaderByte) {
            FUZZ_CHECK(!verdict && sends_ == 0);
            return;
        }
        // The offset after the last sent entry. With nothing sent it is offset 2, or 0 for images
        // shorter than 2 bytes.
        const uint64_t next =
            entry_ < 0 ? (length_ >= 2 ? FirstEntryOffset : 0) : FirstEntryOffset + (entry_ + 1) * RecordEntrySize;
        // The walk must not stop while a valid record entry still follows.
        FUZZ_CHECK(!IsRecordEntry(next));
        // Seed header-end: length 3, next 2, and 2 + 3 > 3, so the data has ended and the verdict
        // must be true. The byte at next is read only when at least 3 bytes remain.
        const bool endOfData = next + 3 > length_;
        FUZZ_CHECK(verdict == (endOfData || image_[next] == EndEntryKind));
    }

private:
    void Live() const { FUZZ_CHECK(!ended_); }

    // Bounds are checked in 64 bits before any byte is read, so no offset the walk reaches can
    // overflow or read past the image.
    bool IsRecordEntry(uint64_t offset) const {
        return length_ >= 2 && image_[0] == ImageHeaderByte && offset + RecordEntrySize <= length_ &&
               image_[offset] == RecordEntryKind && image_[offset + 1] == RecordLengthHigh &&
               image_[offset + 2] == RecordLengthLow;
    }

    const uint8_t* image_;
    uint32_t length_;
    fuzz_input::TransferControl control_;

    uint32_t terminatedCalls_ = 0;
    bool terminated_ = false;
    bool ended_ = false;
    int lastProgress_ = -1;
    int64_t resets_ = 0;
    int64_t sends_ = 0;
    int64_t entry_ = -1;  // entry index (= record position) of the last send
    bool resendDue_ = false;
    bool retryLineDue_ = false;
    int retries_ = 0;
    uint32_t waits_ = 0;
    bool awaitingWait_ = false;
    bool bootLoaderRead_ = false;
    bool addressTaken_ = false;
    int addressSetsSinceSend_ = 0;
    bool mustAckFailed_ = false;
    const uint8_t* sentRecord_ = nullptr;
    std::array<uint8_t, ImageRecordSize> sentCopy_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Inputs too short for the control block are skipped.
    if (size < fuzz_input::ControlSize) return 0;
    const fuzz_input::TransferControl control = fuzz_input::ReadControl(data);
    const uint8_t* imageBytes = data + fuzz_input::ControlSize;
    const auto length = static_cast<uint32_t>(size - fuzz_input::ControlSize);

    // Exactly sized, so that any read past the image is caught.
    std::unique_ptr<uint8_t[]> image(new uint8_t[length]);
    if (length > 0) std::memcpy(image.get(), imageBytes, length);

    CheckingHooks hooks(image.get(), length, control);
    // The verdict starts true, so only the walk itself can set it false.
    bool verdict = true;
    RunRecordTransfer(image.get(), length, verdict, InitialAddress, control.macText, BaseTimeMs, hooks);
    hooks.CheckEnd(verdict);
    // RunRecordTransfer gets a writable pointer, so this checks that it changed nothing in the
    // image.
    FUZZ_CHECK(length == 0 || std::memcmp(image.get(), imageBytes, length) == 0);
    return 0;
}
