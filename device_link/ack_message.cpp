/*
 * Encodes, decodes and prints the device's 9-byte acknowledgement: the type byte, ac, blv,
 * little-endian pn and lpn, and a CRC-16/ARC over the first 7 bytes. DecodeAckMessage checks it by
 * running the CRC over all 9 bytes, which gives 0 for an intact message.
 */
#include "device_link/ack_message.h"

#include <string>

#include "device_link/crc16_arc.h"
#include "device_link/device_frame.h"
#include "device_link/little_endian.h"

namespace {

UnicodeString Decimal(unsigned value) {
    const std::string digits = std::to_string(value);
    return UnicodeString(digits.begin(), digits.end());
}

}  // namespace

std::optional<AckFields> DecodeAckMessage(const uint8_t* message, std::size_t length) {
    if (length == 0) return std::nullopt;
    // The CRC runs over the whole given length before the length is tested, so a message with a
    // valid CRC but a length other than 9 is still refused.
    if (Crc16Arc(message, length) != 0 || length != AckMessageLength || message[0] != RecordMessageType)
        return std::nullopt;
    AckFields fields;
    fields.ac = message[1];
    fields.blv = message[2];
    fields.pn = ReadLittleEndian16(message + 3);
    fields.lpn = ReadLittleEndian16(message + 5);
    return fields;
}

std::array<uint8_t, AckMessageLength> BuildAckMessage(const AckFields& fields) {
    std::array<uint8_t, AckMessageLength> message{};
    message[0] = static_cast<uint8_t>(RecordMessageType);
    message[1] = fields.ac;
    message[2] = fields.blv;
    WriteLittleEndian16(message.data() + 3, fields.pn);
    WriteLittleEndian16(message.data() + 5, fields.lpn);
    WriteLittleEndian16(message.data() + 7, Crc16Arc(message.data(), 7));
    return message;
}

UnicodeString AckMemoLine(const AckFields& fields) {
    return u"ACK ac " + Decimal(fields.ac) + u" blv " + Decimal(fields.blv) + u" pn " + Decimal(fields.pn) + u" lpn " +
           Decimal(fields.lpn);
}
