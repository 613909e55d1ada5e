#pragma once
// The demo firmware image built in when no real firmware is supplied: the
// container framing of a real image with made-up device data. It is no
// device firmware. Header-only, standard library only, deterministic.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace demo_image {

constexpr std::size_t RecordCount = 423;
constexpr std::size_t RecordSize = 280;
constexpr std::size_t TrailingBytes = 9;
constexpr std::size_t ImageSize = 2 + RecordCount * (3 + RecordSize) + 1 + TrailingBytes;
constexpr uint8_t BootLoaderVersion = 3;
constexpr char MacSlotText[] = "2E:7A:19:00:00:00";

// ac of a record: the first and the last record must be acknowledged (2).
constexpr uint8_t RecordAc(std::size_t number)
{
    return (number == 0 || number == RecordCount - 1) ? 2 : 1;
}

inline std::vector<uint8_t> MakeDemoFirmwareImage()
{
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

        const auto pn = static_cast<uint16_t>(number);
        image.push_back(RecordAc(number));
        image.push_back(BootLoaderVersion);
        for (std::size_t i = 0; i < sizeof MacSlotText - 1; ++i)
            image.push_back(static_cast<uint8_t>(MacSlotText[i]));
        image.push_back(0x00);
        image.push_back(static_cast<uint8_t>(pn & 0xFF));
        image.push_back(static_cast<uint8_t>(pn >> 8));
        image.push_back(static_cast<uint8_t>(lastNumber & 0xFF));
        image.push_back(static_cast<uint8_t>(lastNumber >> 8));
        for (std::size_t i = 24; i < RecordSize; ++i)
            image.push_back(nextNoise());
    }

    image.push_back(0x45);  // "E"
    for (std::size_t i = 0; i < TrailingBytes; ++i)
        image.push_back(0xFF);
    return image;
}

}  // namespace demo_image
