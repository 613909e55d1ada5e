// Decoding the device's acknowledgement, its memo line, and the last one kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "device_link/ack_message.h"
#include "device_link/crc16_arc.h"
#include "device_link/device_frame.h"
#include "device_link/last_ack.h"
#include "device_link/little_endian.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the Crc16Arc of the bytes, low byte first; the CRC over the whole result is then 0, the
// same property checked for built messages below.
Bytes WithCrc(Bytes bytes) {
    const uint16_t crc = Crc16Arc(bytes.data(), bytes.size());
    bytes.resize(bytes.size() + 2);
    WriteLittleEndian16(bytes.data() + bytes.size() - 2, crc);
    return bytes;
}

// Compares the four fields one by one: ac, blv, pn, lpn.
bool SameFields(const AckFields& a, const AckFields& b) {
    return a.ac == b.ac && a.blv == b.blv && a.pn == b.pn && a.lpn == b.lpn;
}

TEST(DecodeAckMessageTest, Cases) {
    struct Case {
        const char* name;
        Bytes message;
        std::optional<AckFields> fields;
    };
    // A message is nine bytes: type, six data bytes, two CRC bytes; byte 8 is the CRC's high byte
    // and byte 3 the low byte of pn.
    Bytes wrongCrc = WithCrc({8, 1, 2, 3, 4, 5, 6});
    wrongCrc[8] ^= 0x01;
    Bytes wrongData = WithCrc({8, 1, 2, 3, 4, 5, 6});
    wrongData[3] ^= 0x80;
    // "intact" shows pn and lpn read little-endian: bytes 0x34 0x12 give 0x1234; only nine bytes
    // with type 8 and a matching CRC decode, so 10, 8, 3 and 0 bytes fail.
    const Case cases[] = {
        {"intact", WithCrc({8, 2, 1, 0x34, 0x12, 0x78, 0x56}), AckFields{2, 1, 0x1234, 0x5678}},
        {"top values", WithCrc({8, 255, 255, 0xFF, 0xFF, 0xFF, 0xFF}), AckFields{255, 255, 65535, 65535}},
        {"wrong CRC", wrongCrc, std::nullopt},
        {"data changed", wrongData, std::nullopt},
        {"type 7", WithCrc({7, 1, 2, 3, 4, 5, 6}), std::nullopt},
        {"type 0", WithCrc({0, 1, 2, 3, 4, 5, 6}), std::nullopt},
        {"10 bytes", WithCrc({8, 1, 2, 3, 4, 5, 6, 7}), std::nullopt},
        {"8 bytes", WithCrc({8, 1, 2, 3, 4, 5}), std::nullopt},
        {"type and CRC only", WithCrc({8}), std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodeAckMessage(c.message.data(), c.message.size());
        ASSERT_EQ(decoded.has_value(), c.fields.has_value());
        if (decoded) {
            EXPECT_TRUE(SameFields(*decoded, *c.fields));
        }
    }
}

TEST(DecodeAckMessageTest, BuiltMessageDecodesThroughAFrame) {
    // All zeros, a middle case and top values of blv and pn.
    const AckFields sent[] = {{0, 0, 0, 0}, {2, 7, 1, 300}, {1, 255, 65535, 0}};
    const std::array<uint8_t, 6> mac = {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C};
    for (const AckFields& fields : sent) {
        const auto message = BuildAckMessage(fields);
        EXPECT_EQ(message[0], 8);
        EXPECT_EQ(Crc16Arc(message.data(), message.size()), 0);
        // What a device sends: the message's type and data in a frame.
        Bytes frame = BuildDeviceFrame(message[0], message.data() + 1, 6, mac);
        // The inner message starts after the 12-byte frame header, so the decode reads from byte
        // 12 with the length the frame check returned.
        ASSERT_EQ(frame.size(), AckFrameSize);
        const auto length = CheckDeviceFrame(frame.data(), frame.size());
        ASSERT_EQ(length, std::optional<std::size_t>(AckMessageLength));
        const auto decoded = DecodeAckMessage(frame.data() + 12, *length);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(SameFields(*decoded, fields));
    }
}

TEST(AckMemoLineTest, UnsignedDecimalFields) {
    EXPECT_EQ(AckMemoLine({1, 2, 3, 4}), u"ACK ac 1 blv 2 pn 3 lpn 4");
    EXPECT_EQ(AckMemoLine({255, 128, 65535, 32768}), u"ACK ac 255 blv 128 pn 65535 lpn 32768");
    EXPECT_EQ(AckMemoLine({0, 0, 0, 0}), u"ACK ac 0 blv 0 pn 0 lpn 0");
}

// LastAck is shared by all tests, so it is saved and put back after being changed here.
TEST(LastAckTest, ResetMarksNoAcknowledgement) {
    const TLastAck saved = LastAck;
    LastAck = TLastAck{2, 3, 4, 5};
    ResetLastAck();
    EXPECT_EQ(LastAck.ac, 255);
    EXPECT_EQ(LastAck.blv, 255);
    EXPECT_EQ(LastAck.pn, 0);
    EXPECT_EQ(LastAck.lpn, 0);
    LastAck = saved;
}

}  // namespace
