#pragma once
// Helpers of the transfer tests: small images, temporary files in place of
// the operator's choice, a faster clock for the waits, and the fake device
// on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "device_link/little_endian.h"
#include "platform/conversions.h"
#include "platform/open_dialog.h"
#include "platform/sleep.h"
#include "support/fake_device.h"
#include "support/form_fixture.h"
#include "transfer/firmware_image.h"
#include "transfer/image_record.h"

namespace transfer_window_test {

using Bytes = std::vector<uint8_t>;

constexpr char DeviceAddress[] = "127.0.0.1";

// A record whose device data tells it apart from every other.
inline std::array<uint8_t, ImageRecordSize> MakeRecord(uint8_t ac, uint16_t pn, uint16_t lpn) {
    std::array<uint8_t, ImageRecordSize> record{};
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(pn * 31 + i * 7);
    WriteRecordKey(record.data(), RecordKey{ac, 3, pn, lpn});
    return record;
}

inline void AppendRecordEntry(Bytes& image, const std::array<uint8_t, ImageRecordSize>& record) {
    image.insert(image.end(), {0x50, 0x01, 0x18});
    image.insert(image.end(), record.begin(), record.end());
}

// Header, count records (pn = number, lpn = count - 1, ac from acOf), end entry.
inline Bytes MakeImage(
    int count, const std::function<uint8_t(int)>& acOf = [](int) { return uint8_t{1}; }) {
    Bytes image{0x56, 0x00};
    for (int i = 0; i < count; ++i)
        AppendRecordEntry(image, MakeRecord(acOf(i), static_cast<uint16_t>(i), static_cast<uint16_t>(count - 1)));
    image.push_back(0x45);
    return image;
}

// The records of an image, as it holds them (before any MAC stamp).
inline std::vector<std::array<uint8_t, ImageRecordSize>> RecordsOf(const Bytes& image, std::size_t count) {
    std::vector<std::array<uint8_t, ImageRecordSize>> records(count);
    for (std::size_t n = 0; n < count; ++n)
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(2 + n * RecordEntrySize + RecordOffsetInEntry),
                    ImageRecordSize, records[n].begin());
    return records;
}

inline uint16_t PnOf(const FakeDeviceRecord& received) { return ReadLittleEndian16(received.record.data() + 20); }

inline std::vector<int> PnsOf(const std::vector<FakeDeviceRecord>& received) {
    std::vector<int> pns;
    for (const auto& r : received) pns.push_back(PnOf(r));
    return pns;
}

// A file in the temporary folder, removed again at the end of the test.
class TempFile {
public:
    explicit TempFile(const Bytes& bytes) {
        char name[] = "/tmp/kq_send_file_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        path_ = name;
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    // A sparse file of this size: no data blocks are written.
    static TempFile Sparse(uint64_t size) {
        TempFile file(Bytes{});
        if (::truncate(file.path_.c_str(), static_cast<off_t>(size)) != 0) throw std::runtime_error("truncate failed");
        return file;
    }
    TempFile(TempFile&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    ~TempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    UnicodeString Name() const { return Utf8ToWide(path_); }

private:
    std::string path_;
};

// The operator's choice in the open-file dialog for this test; counts how
// often the dialog was shown.
class ChosenFile {
public:
    explicit ChosenFile(std::optional<UnicodeString> name) {
        TOpenDialog::SetChooser([this, name] {
            ++shown;
            return name;
        });
    }
    ~ChosenFile() { TOpenDialog::SetChooser({}); }
    ChosenFile(const ChosenFile&) = delete;
    ChosenFile& operator=(const ChosenFile&) = delete;
    int shown = 0;
};

// Lets the waits run faster than the wall clock: each sleep step of the tool
// lasts 1/divisor of its time. The log and the counts are those of real time.
class FastClock {
public:
    explicit FastClock(unsigned divisor) {
        SetSleepHook([divisor](uint32_t ms) {
            std::this_thread::sleep_for(std::chrono::microseconds(uint64_t{ms} * 1000 / divisor));
        });
    }
    ~FastClock() { SetSleepHook({}); }
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;
};

// Device settings changed from their defaults by `change`.
inline FakeDevice::Settings DeviceSettings(const std::function<void(FakeDevice::Settings&)>& change) {
    FakeDevice::Settings settings;
    change(settings);
    return settings;
}

inline bool Always(std::size_t, const AckFields&) { return true; }

// Starts the device; another test run may briefly hold the port.
inline bool StartDevice(FakeDevice& device) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (device.Start()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
}

inline int CountLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The window shown, aimed at the fake device with the MAC octets given.
class TransferTest : public FormTest {
protected:
    void ShowForDevice(const char* octet4 = "ab", const char* octet5 = "0C", const char* octet6 = "d5") {
        Show();
        form->EditIP->SetText(Utf8ToWide(DeviceAddress));
        form->Edit2->SetText(Utf8ToWide(octet4));
        form->Edit3->SetText(Utf8ToWide(octet5));
        form->Edit4->SetText(Utf8ToWide(octet6));
        form->FirmwareResourceId = 1001;
        // The slow first wait does not matter here.
        form->CheckBoxUpdate->SetChecked(false);
        form->ListBox2->Items().Clear();
    }
};

}  // namespace transfer_window_test
