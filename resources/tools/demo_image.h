#pragma once
// The demo firmware image built in when no real firmware is supplied: the
// container framing of a real image with made-up device data. It is no
// device firmware. Header-only and deterministic; the record's layout comes
// from the core's headers, with nothing to link.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device_link/little_endian.h"
#include "transfer/image_record.h"

namespace demo_image {

constexpr std::size_t RecordCount = 423;
constexpr std::size_t TrailingBytes = 9;
constexpr std::size_t ImageSize = 2 + RecordCount * RecordEntrySize + 1 + TrailingBytes;
constexpr uint8_t BootLoaderVersion = 3;
constexpr char MacSlotText[] = "2E:7A:19:00:00:00";

// ac of a record: the first and the last record must be acknowledged (2).
constexpr uint8_t RecordAc(std::size_t number) { return (number == 0 || number == RecordCount - 1) ? 2 : 1; }

inline std::vector<uint8_t> MakeDemoFirmwareImage() {
    std::vector<uint8_t> image;
    image.reserve(ImageSize);
    image.push_back(0x56);  // "V"
    image.push_back(0x00);

    uint32_t noise = 0x2E7A1900u;  // xorshift32 state
    auto nextNoise = [&noise]() {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<uint8_t>(noise >> 24);
    };

    const auto lastNumber = static_cast<uint16_t>(RecordCount - 1);
    for (std::size_t number = 0; number < RecordCount; ++number) {
        image.push_back(0x50);  // "P"
        image.push_back(0x01);  // 280, big-endian
        image.push_back(0x18);

        uint8_t record[ImageRecordSize] = {};  // byte 19, after the MAC slot, stays 0
        record[0] = RecordAc(number);
        record[1] = BootLoaderVersion;
        std::copy_n(MacSlotText, MacSlotSize, record + MacSlotOffset);
        WriteLittleEndian16(record + 20, static_cast<uint16_t>(number));
        WriteLittleEndian16(record + 22, lastNumber);
        for (std::size_t i = 24; i < ImageRecordSize; ++i) record[i] = nextNoise();
        image.insert(image.end(), record, record + ImageRecordSize);
    }

    image.push_back(0x45);  // "E"
    for (std::size_t i = 0; i < TrailingBytes; ++i) image.push_back(0xFF);
    return image;
}

}  // namespace demo_image
