#pragma once
// The device's acknowledgement: type 8, the record's ac, blv, pn and lpn
// (both little-endian) and the message's CRC, 9 bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/strings.h"

inline constexpr std::size_t AckMessageLength = 9;

// The four values of a record that its acknowledgement echoes: the record's
// key, the last acknowledgement and a decoded one are all of this kind.
struct AckFields {
    uint8_t ac = 0;
    uint8_t blv = 0;
    uint16_t pn = 0;
    uint16_t lpn = 0;

    friend bool operator==(const AckFields&, const AckFields&) = default;
};

// The fields of an intact acknowledgement; nothing for an empty message, a
// wrong CRC, a length other than 9 or a type other than 8.
std::optional<AckFields> DecodeAckMessage(const uint8_t* message, std::size_t length);

// The 9 bytes a device sends for these fields.
std::array<uint8_t, AckMessageLength> BuildAckMessage(const AckFields& fields);

// "ACK ac 1 blv 2 pn 3 lpn 4": the diagnostic memo's line.
UnicodeString AckMemoLine(const AckFields& fields);
