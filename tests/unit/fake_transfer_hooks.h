#pragma once
// Test helpers for the record transfer: image builders, an image buffer that
// faults on any read past its end, and scripted transfer hooks.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/strings.h"
#include "transfer/image_record.h"
#include "transfer/record_transfer.h"

namespace transfer_test {

using Bytes = std::vector<uint8_t>;

inline std::array<uint8_t, ImageRecordSize> MakeRecord(RecordKey key, uint8_t fill = 0) {
    std::array<uint8_t, ImageRecordSize> record{};
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(fill + i * 7);
    WriteRecordKey(record.data(), key);
    return record;
}

inline void AppendRecordEntry(Bytes& image, RecordKey key, uint8_t fill = 0) {
    image.insert(image.end(), {0x50, 0x01, 0x18});
    const auto record = MakeRecord(key, fill);
    image.insert(image.end(), record.begin(), record.end());
}

// Header, count records (ac from acOf, pn = number, lpn = count - 1, blv 3),
// optionally the end entry.
inline Bytes MakeImage(
    int count, bool endEntry = true, const std::function<uint8_t(int)>& acOf = [](int) { return uint8_t{1}; }) {
    Bytes image{0x56, 0x00};
    for (int i = 0; i < count; ++i)
        AppendRecordEntry(image, {acOf(i), 3, static_cast<uint16_t>(i), static_cast<uint16_t>(count - 1)},
                          static_cast<uint8_t>(i));
    if (endEntry) image.push_back(0x45);
    return image;
}

// Holds the bytes so that the last one is followed by an inaccessible page:
// any read beyond the image faults at once.
class GuardedImage {
public:
    explicit GuardedImage(const Bytes& bytes) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        dataPages_ = (bytes.size() + page - 1) / page + 1;
        mappedSize_ = (dataPages_ + 1) * page;
        void* base = mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) throw std::runtime_error("mmap failed");
        base_ = static_cast<uint8_t*>(base);
        uint8_t* guard = base_ + dataPages_ * page;
        if (mprotect(guard, page, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
        data_ = guard - bytes.size();
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
        size_ = static_cast<uint32_t>(bytes.size());
    }
    ~GuardedImage() { munmap(base_, mappedSize_); }
    GuardedImage(const GuardedImage&) = delete;
    GuardedImage& operator=(const GuardedImage&) = delete;

    const uint8_t* data() const { return data_; }
    uint32_t size() const { return size_; }

private:
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::size_t dataPages_ = 0;
    uint32_t size_ = 0;
};

struct SentRecord {
    UnicodeString address;
    UnicodeString macText;
    std::array<uint8_t, ImageRecordSize> record;
    RecordKey key;
};

// Records every call as a line in calls; answers from scripts.
class ScriptedTransferHooks : public RecordTransferHooks {
public:
    // Acknowledgement answer for the n-th wait (0-based) of the record sent.
    std::function<bool(const SentRecord&, int waitIndex)> ack = [](const SentRecord&, int) { return true; };
    // Termination flag at the n-th look (0-based).
    std::function<bool(int lookIndex)> terminated = [](int) { return false; };
    // EditIP's text at the n-th read (0-based).
    std::function<UnicodeString(int readIndex)> editIP = [](int) { return u"10.0.0.9"; };
    bool allowIPChange = false;
    int32_t bootLoaderWaitMs = 16000;
    int throwAtSend = -1;  // send index that raises

    std::vector<std::string> calls;
    std::vector<SentRecord> sends;
    std::vector<int32_t> timeouts;
    std::vector<int> progress;
    std::vector<UnicodeString> memo;
    std::vector<UnicodeString> log;
    std::vector<UnicodeString> activeAddresses;

    bool Terminated() override {
        calls.push_back("Terminated");
        return terminated(terminatedLooks_++);
    }
    void SetProgress(int position) override {
        calls.push_back("SetProgress " + std::to_string(position));
        progress.push_back(position);
    }
    void ProcessMessages() override { calls.push_back("ProcessMessages"); }
    void ResetLastAck() override { calls.push_back("ResetLastAck"); }
    bool AllowIPChange() override {
        calls.push_back("AllowIPChange");
        return allowIPChange;
    }
    UnicodeString EditIPText() override {
        calls.push_back("EditIPText");
        return editIP(editIPReads_++);
    }
    void SetActiveDeviceAddress(const UnicodeString& address) override {
        calls.push_back("SetActiveDeviceAddress");
        activeAddresses.push_back(address);
    }
    int32_t BootLoaderWaitMs() override {
        calls.push_back("BootLoaderWaitMs");
        return bootLoaderWaitMs;
    }
    void MemoLine(const UnicodeString& line) override {
        calls.push_back("MemoLine");
        memo.push_back(line);
    }
    void LogLine(const UnicodeString& line) override {
        calls.push_back("LogLine");
        log.push_back(line);
    }
    void SendRecord(const UnicodeString& address, const UnicodeString& macText, const uint8_t* record) override {
        calls.push_back("SendRecord");
        if (static_cast<int>(sends.size()) == throwAtSend) throw std::runtime_error("send failed");
        SentRecord sent{address, macText, {}, ReadRecordKey(record)};
        std::memcpy(sent.record.data(), record, ImageRecordSize);
        sends.push_back(sent);
    }
    bool WaitForAck(const uint8_t* record, int32_t timeoutMs) override {
        calls.push_back("WaitForAck " + std::to_string(timeoutMs));
        timeouts.push_back(timeoutMs);
        EXPECT_EQ(0, std::memcmp(record, sends.back().record.data(), ImageRecordSize))
            << "the wait must see the record just sent";
        return ack(sends.back(), waits_++);
    }

    // pn values of the records sent, in order.
    std::vector<int> SentNumbers() const {
        std::vector<int> numbers;
        for (const auto& s : sends) numbers.push_back(s.key.pn);
        return numbers;
    }

private:
    int terminatedLooks_ = 0;
    int editIPReads_ = 0;
    int waits_ = 0;
};

inline const UnicodeString TestMacText = u"2E:7A:19:0A:1B:2C";

// Runs the transfer over a guarded copy of the image; returns the verdict.
inline bool Transfer(const Bytes& bytes, ScriptedTransferHooks& hooks, const UnicodeString& address = u"10.0.0.7",
                     const UnicodeString& macText = TestMacText) {
    GuardedImage image(bytes);
    bool verdict = true;
    RunRecordTransfer(image.data(), image.size(), verdict, address, macText, 225, hooks);
    return verdict;
}

}  // namespace transfer_test
