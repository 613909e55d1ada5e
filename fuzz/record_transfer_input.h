#pragma once
// The input of the record-transfer target: an 8-byte control block that plays
// the window and the device, then the image itself.
//
//   bytes 0-3  answers of the acknowledgement waits, little-endian: bit i % 32
//              answers the i-th wait (1: acknowledged)
//   byte 4     bit 0: CheckBoxAllowIPChange ticked; bit 1: CheckBoxUpdate
//              ticked; bits 2-7: TrackBarBLReady position (at most 60)
//   byte 5     Terminated() turns true at this call (0: never)
//   byte 6     length of the MAC text, modulo 24
//   byte 7     high byte added to every unit of the MAC text
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "device_link/little_endian.h"
#include "device_link/mac_address.h"
#include "platform/strings.h"

namespace fuzz_input {

inline constexpr std::size_t ControlSize = 8;
inline constexpr char16_t MacPattern[] = u"2E:7A:19:0A:1B:2C:3D:4E";  // 23 units
inline constexpr int MaxBootLoaderSeconds = 60;

struct TransferControl {
    uint32_t ackBits = 0;
    bool allowIPChange = false;
    int32_t bootLoaderWaitMs = 0;
    uint32_t terminateAtCall = 0;
    UnicodeString macText;
};

inline TransferControl ReadControl(const uint8_t* control) {
    TransferControl c;
    c.ackBits = ReadLittleEndian32(control);
    c.allowIPChange = (control[4] & 1u) != 0;
    const bool updateTicked = (control[4] & 2u) != 0;
    const int seconds = std::min(control[4] >> 2, MaxBootLoaderSeconds);
    c.bootLoaderWaitMs = updateTicked ? seconds * 1000 : 0;
    c.terminateAtCall = control[5];
    const std::size_t macLength = control[6] % (std::size(MacPattern));
    for (std::size_t i = 0; i < macLength; ++i)
        c.macText.push_back(static_cast<char16_t>(MacPattern[i] + (control[7] << 8)));
    return c;
}

// The control block of a seed. bootLoaderSeconds < 0: CheckBoxUpdate not ticked.
inline std::array<uint8_t, ControlSize> MakeControl(uint32_t ackBits, bool allowIPChange, int bootLoaderSeconds,
                                                    uint8_t terminateAtCall = 0, uint8_t macLength = MacTextLength,
                                                    uint8_t macHigh = 0) {
    uint8_t flags = allowIPChange ? 1 : 0;
    if (bootLoaderSeconds >= 0) flags = static_cast<uint8_t>(flags | 2u | std::min(bootLoaderSeconds, 60) << 2);
    std::array<uint8_t, ControlSize> control{0, 0, 0, 0, flags, terminateAtCall, macLength, macHigh};
    WriteLittleEndian32(control.data(), ackBits);
    return control;
}

}  // namespace fuzz_input
