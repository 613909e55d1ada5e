// Checksum, cipher, frame building and the frame check.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device_link/crc16_arc.h"
#include "device_link/device_frame.h"
#include "device_link/frame_key.h"
#include "device_link/little_endian.h"
#include "device_link/xtea.h"
#include "transfer/image_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes 8 to 11 of a frame are the last four bytes of this MAC, so they also supply the key word
// K[0].
const std::array<uint8_t, 6> SampleMac = {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C};

// Appends the CRC-16/ARC of the bytes, low byte first, as frames carry it; running the CRC over
// the result then gives zero, which is how these tests check a whole frame without splitting off
// its CRC.
void AppendCrcLowFirst(Bytes& bytes) {
    const uint16_t crc = Crc16Arc(bytes.data(), bytes.size());
    bytes.resize(bytes.size() + 2);
    WriteLittleEndian16(bytes.data() + bytes.size() - 2, crc);
}

// The per-frame key is built from bytes 8 to 11, the last four MAC bytes in the header; the other
// three key words are fixed at build time.
FrameKey KeyOf(const Bytes& frame) { return MakeFrameKey(std::span<const uint8_t, 4>(frame.data() + 8, 4)); }

// Deciphers every block of the enciphered area, independent of the checker.
Bytes DecipheredArea(const Bytes& frame) {
    // Skips the 12-byte header and the 2-byte frame CRC, leaving type, data, inner CRC and pad.
    Bytes area(frame.begin() + 12, frame.end() - 2);
    const FrameKey key = KeyOf(frame);
    // Only whole 8-byte blocks are deciphered; in the frames built here, L plus pad is always a
    // multiple of 8, so no tail is left over.
    for (std::size_t offset = 0; offset + 8 <= area.size(); offset += 8) XteaDecipher(area.data() + offset, key);
    return area;
}

// A datagram with the given header fields, a patterned body and a valid
// frame CRC over it, so that only the field under test is wrong.
Bytes RawDatagram(uint8_t lengthHigh, uint8_t lengthLow, uint8_t pad, std::size_t total, uint8_t magic0 = 'K',
                  uint8_t magic1 = 'Q') {
    // Needs a total of at least 7, so that bytes 0 to 4 exist; the pattern also fills byte 5 and
    // the MAC, and the appended CRC makes the frame CRC right.
    Bytes d(total - 2);
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<uint8_t>(0x5A + 7 * i);
    d[0] = magic0;
    d[1] = magic1;
    // The inner length is big-endian: high byte at 2, low byte at 3.
    d[2] = lengthHigh;
    d[3] = lengthLow;
    d[4] = pad;
    AppendCrcLowFirst(d);
    return d;
}

// ---------------------------------------------------------------- Crc16Arc

TEST(Crc16ArcTest, PublishedCheckValueAndEmptyInput) {
    const std::string digits = "123456789";
    EXPECT_EQ(Crc16Arc(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xBB3D);
    // Empty input gives the initial value, zero, and a null pointer is accepted when the length is
    // zero.
    EXPECT_EQ(Crc16Arc(nullptr, 0), 0);
}

TEST(Crc16ArcTest, BlockFollowedByItsOwnCrcGivesZero) {
    // Sizes from 1 to 300 bytes, the magic alone among them, each followed by its own CRC low byte
    // first.
    const Bytes blocks[] = {{0x00}, {0xFF}, {0x08, 0x01, 0x02}, Bytes(300, 0xA5), {'K', 'Q'}};
    for (Bytes block : blocks) {
        AppendCrcLowFirst(block);
        EXPECT_EQ(Crc16Arc(block.data(), block.size()), 0) << "block of " << block.size() - 2;
    }
}

// -------------------------------------------------------------------- XTEA

struct XteaVector {
    uint32_t key[4];
    uint32_t plainY, plainZ;
    uint32_t cipherY, cipherZ;
};

// Published 32-cycle vectors (PolarSSL self-test and Bouncy Castle), written
// there as big-endian bytes; here as the words those bytes stand for.
const XteaVector PublishedVectors[] = {
    {{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}, 0x41424344, 0x45464748, 0x497DF3D0, 0x72612CB5},
    {{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}, 0x41414141, 0x41414141, 0xE78F2D13, 0x744341D8},
    {{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}, 0x5A5B6E27, 0x8948D77F, 0x41414141, 0x41414141},
    {{0, 0, 0, 0}, 0x41424344, 0x45464748, 0xA0390589, 0xF8B8EFA5},
    {{0, 0, 0, 0}, 0x41414141, 0x41414141, 0xED23375A, 0x821A8C2D},
    {{0, 0, 0, 0}, 0x70E1225D, 0x6E4E7655, 0x41414141, 0x41414141},
    {{0, 0, 0, 0}, 0x00000000, 0x00000000, 0xDEE9D4D8, 0xF7131ED9},
    {{0, 0, 0, 0}, 0x01020304, 0x05060708, 0x065C1B89, 0x75C6A816},
    {{0x01234567, 0x12345678, 0x23456789, 0x3456789A}, 0x00000000, 0x00000000, 0x1FF9A026, 0x1AC64264},
    {{0x01234567, 0x12345678, 0x23456789, 0x3456789A}, 0x01020304, 0x05060708, 0x8C67155B, 0x2EF91EAD},
};

TEST(XteaTest, PublishedVectorsAt32Cycles) {
    for (const XteaVector& v : PublishedVectors) {
        const FrameKey key{{v.key[0], v.key[1], v.key[2], v.key[3]}};
        uint32_t y = v.plainY, z = v.plainZ;
        XteaEncipherCycles(y, z, key, 32);
        EXPECT_EQ(y, v.cipherY) << std::hex << "plain " << v.plainY;
        EXPECT_EQ(z, v.cipherZ) << std::hex << "plain " << v.plainY;
        // Deciphering with the same key and cycle count must undo the encipherment exactly.
        XteaDecipherCycles(y, z, key, 32);
        EXPECT_EQ(y, v.plainY);
        EXPECT_EQ(z, v.plainZ);
    }
}

// The frame cipher: 64 cycles on two little-endian words of the block.
TEST(XteaTest, BlockCipherUses64CyclesOnLittleEndianWords) {
    struct Case {
        FrameKey key;
        std::array<uint8_t, 8> plain;
        std::array<uint8_t, 8> cipher;
    };
    const Case cases[] = {
        {{{0, 0, 0, 0}}, {0, 0, 0, 0, 0, 0, 0, 0}, {0x12, 0x4D, 0x92, 0xFC, 0x50, 0xED, 0xD0, 0x4A}},
        {{{0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C}},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {0xBC, 0x12, 0x97, 0xE5, 0xF5, 0xF8, 0xB2, 0x1C}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 8> block = c.plain;
        // Works in place on the 8 bytes, reading and writing the two words little-endian, as in
        // the frame's enciphered area.
        XteaEncipher(block.data(), c.key);
        EXPECT_EQ(block, c.cipher);
        XteaDecipher(block.data(), c.key);
        EXPECT_EQ(block, c.plain);
    }
}

// ---------------------------------------------------------------- FrameKey

TEST(FrameKeyTest, WordZeroIsLittleEndianAndFixedWordsComeFromTheBuild) {
    const uint8_t bytes[4] = {0x19, 0x0A, 0x1B, 0x2C};
    const FrameKey key = MakeFrameKey(std::span<const uint8_t, 4>(bytes, 4));
    // The bytes 19 0A 1B 2C read little-endian give 0x2C1B0A19.
    EXPECT_EQ(key.K[0], 0x2C1B0A19u);
    // Compared without printing: the words are never to be shown.
    EXPECT_TRUE(key.K[1] == static_cast<uint32_t>(KQ_FRAME_KEY1));
    EXPECT_TRUE(key.K[2] == static_cast<uint32_t>(KQ_FRAME_KEY2));
    EXPECT_TRUE(key.K[3] == static_cast<uint32_t>(KQ_FRAME_KEY3));
}

// -------------------------------------------------------- BuildDeviceFrame

struct FrameSizeCase {
    // L in the header is the data length plus 3 (type byte and inner CRC), pad is (8 - L mod 8)
    // mod 8, and the frame is 12 + L + pad + 2 bytes; 6 data bytes give L = 9, pad 7 and a frame
    // of 30.
    std::size_t dataLength;
    uint8_t lengthHigh, lengthLow, pad;
    std::size_t frameLength;
};

TEST(BuildDeviceFrameTest, SizesHeaderPadAndContent) {
    // For a record, L is 0x11B = 283, 283 mod 8 = 3 gives pad 5, and 12 + 283 + 5 + 2 = 302.
    const FrameSizeCase cases[] = {
        {ImageRecordSize, 0x01, 0x1B, 5, RecordFrameSize},  // a record: 302 bytes
        {6, 0x00, 0x09, 7, AckFrameSize},                   // an acknowledgement: 30 bytes
        {5, 0x00, 0x08, 0, 22},                             // L a multiple of 8
        {0, 0x00, 0x03, 5, 22},                             // type and CRC only
        {13, 0x00, 0x10, 0, 30},
    };
    for (const FrameSizeCase& c : cases) {
        SCOPED_TRACE("data length " + std::to_string(c.dataLength));
        Bytes data(c.dataLength);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 1);
        const Bytes frame = BuildDeviceFrame(RecordMessageType, data.data(), data.size(), SampleMac);

        ASSERT_EQ(frame.size(), c.frameLength);
        EXPECT_EQ(frame[0], 'K');
        EXPECT_EQ(frame[1], 'Q');
        EXPECT_EQ(frame[2], c.lengthHigh);
        EXPECT_EQ(frame[3], c.lengthLow);
        EXPECT_EQ(frame[4], c.pad);
        // Byte 5 is sent as zero; the checker does not look at it, as the last test of this file
        // shows.
        EXPECT_EQ(frame[5], 0);
        // Bytes 6 to 11 carry the MAC unenciphered.
        EXPECT_TRUE(std::equal(SampleMac.begin(), SampleMac.end(), frame.begin() + 6));
        // The frame CRC covers every byte before it, the plain header included.
        EXPECT_EQ(Crc16Arc(frame.data(), frame.size()), 0);

        // Deciphered: type, data, inner CRC, then zero pad bytes.
        Bytes inner = {static_cast<uint8_t>(RecordMessageType)};
        inner.insert(inner.end(), data.begin(), data.end());
        AppendCrcLowFirst(inner);
        // The pad bytes are zeros before encipherment and come after the inner CRC.
        inner.resize(inner.size() + c.pad, 0);
        EXPECT_EQ(DecipheredArea(frame), inner);
    }
}

TEST(BuildDeviceFrameTest, OnlyTheLowEightBitsOfTheTypeAreSent) {
    const uint8_t data[2] = {1, 2};
    // 0x308 is cut to its low byte, 0x08.
    const Bytes frame = BuildDeviceFrame(0x308, data, 2, SampleMac);
    EXPECT_EQ(DecipheredArea(frame)[0], 0x08);
}

// The words of the development key, worked out by hand from the format.
TEST(BuildDeviceFrameTest, KnownFrameWithTheDevelopmentKey) {
    // Runs only when built with the development key words; any other key gives other cipher bytes.
    if (!(KQ_FRAME_KEY1 == 0x243F6A88 && KQ_FRAME_KEY2 == 0x85A308D3 && KQ_FRAME_KEY3 == 0x13198A2E))
        GTEST_SKIP() << "built with another frame key";
    const Bytes expected = {0x4B, 0x51, 0x00, 0x09, 0x07, 0x00, 0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C, 0x4A, 0xB6, 0x6B,
                            0x72, 0xAE, 0x50, 0x60, 0x89, 0x33, 0x2F, 0xDF, 0x69, 0xD6, 0xDF, 0x03, 0x2B, 0x21, 0x47};
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(BuildDeviceFrame(RecordMessageType, data, 6, SampleMac), expected);

    Bytes received = expected;
    // The checker deciphers in place and returns L = 9: the type byte, six data bytes and two
    // inner CRC bytes.
    ASSERT_EQ(CheckDeviceFrame(received.data(), received.size()), std::optional<std::size_t>(9));
    const Bytes inner(received.begin() + 12, received.begin() + 21);
    // Type 8, the data, then the inner CRC 0x0633 written low byte first.
    EXPECT_EQ(inner, (Bytes{8, 1, 2, 3, 4, 5, 6, 0x33, 0x06}));
}

// -------------------------------------------------------- CheckDeviceFrame

TEST(CheckDeviceFrameTest, RoundTripGivesTheInnerMessageBack) {
    const std::array<uint8_t, 6> macs[] = {SampleMac, {0, 0, 0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    // L = n + 3 then takes 3, 4, 7, 8, 9, 15, 16, 17, 103 and 283, so the message ends both on and
    // off a block boundary.
    const std::size_t lengths[] = {0, 1, 4, 5, 6, 12, 13, 14, 100, ImageRecordSize};
    for (const auto& mac : macs) {
        for (std::size_t n : lengths) {
            SCOPED_TRACE("data length " + std::to_string(n));
            Bytes data(n);
            for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(255 - i);
            Bytes frame = BuildDeviceFrame(RecordMessageType, data.data(), n, mac);
            const auto length = CheckDeviceFrame(frame.data(), frame.size());
            // A good frame gives back L = n + 3 and leaves the inner message deciphered from byte
            // 12 on.
            ASSERT_EQ(length, std::optional<std::size_t>(n + 3));
            EXPECT_EQ(frame[12], RecordMessageType);
            EXPECT_TRUE(std::equal(data.begin(), data.end(), frame.begin() + 13));
            // The inner CRC over type, data and itself comes to zero once deciphered.
            EXPECT_EQ(Crc16Arc(frame.data() + 12, n + 3), 0);
        }
    }
}

struct CheckCase {
    const char* name;
    Bytes datagram;
    std::optional<std::size_t> innerLength;  // nothing: rejected
};

std::vector<CheckCase> CheckCases() {
    const uint8_t ackData[6] = {1, 2, 3, 4, 5, 6};
    const Bytes ackFrame = BuildDeviceFrame(RecordMessageType, ackData, 6, SampleMac);

    std::vector<CheckCase> cases;
    // Sizes 0 to 13 are all below the 14-byte minimum of header plus frame CRC and must be
    // rejected, even where magic and CRC are right.
    for (std::size_t n = 0; n <= 13; ++n) {
        // Magic and CRC right where there is room for them.
        Bytes d(n >= 2 ? n - 2 : n, 0);
        if (d.size() >= 2) {
            d[0] = 'K';
            d[1] = 'Q';
        }
        if (n >= 2) AppendCrcLowFirst(d);
        cases.push_back({"short datagram", d, std::nullopt});
    }
    cases.push_back({"intact acknowledgement", ackFrame, 9});

    // Length field and pad count against the datagram length.
    for (int delta : {-9, -8, -1, 1, 8, 9}) {
        Bytes d(ackFrame.begin(), ackFrame.end() - 2);
        d[4] = static_cast<uint8_t>(7 + delta);
        AppendCrcLowFirst(d);
        cases.push_back({"pad count off", d, std::nullopt});
        Bytes e(ackFrame.begin(), ackFrame.end() - 2);
        e[3] = static_cast<uint8_t>(9 + delta);
        AppendCrcLowFirst(e);
        cases.push_back({"inner length off", e, std::nullopt});
    }
    // Zeros are added before a fresh CRC: the size must match the fields exactly, not merely be
    // large enough.
    for (std::size_t extra : {1u, 8u}) {
        Bytes d(ackFrame.begin(), ackFrame.end() - 2);
        d.resize(d.size() + extra, 0);
        AppendCrcLowFirst(d);
        cases.push_back({"datagram longer than the fields say", d, std::nullopt});
    }

    cases.push_back({"magic swapped", RawDatagram(0, 9, 7, 30, 'Q', 'K'), std::nullopt});
    cases.push_back({"magic lower case", RawDatagram(0, 9, 7, 30, 'k', 'q'), std::nullopt});
    cases.push_back({"magic right", RawDatagram(0, 9, 7, 30), 9});

    // 142 = 12 + 128 + 0 + 2; the bytes 0x80 0x00 would mean 128 only if read low byte first, but
    // big-endian they say 32768, and the size no longer adds up.
    cases.push_back({"length 0x00 0x80 is 128", RawDatagram(0x00, 0x80, 0, 142), 128});
    cases.push_back({"length 0x01 0x80 is 384", RawDatagram(0x01, 0x80, 0, 398), 384});
    cases.push_back({"length 0x80 0x00 is not 128", RawDatagram(0x80, 0x00, 0, 142), std::nullopt});
    cases.push_back({"empty message, no pad", RawDatagram(0, 0, 0, 14), 0});
    // A pad count above 7 is accepted as long as the sizes add up: 12 + 9 + 15 + 2 = 38.
    cases.push_back({"pad count above 7", RawDatagram(0, 9, 15, 38), 9});
    cases.push_back({"pad count 255", RawDatagram(0, 8, 255, 277), 8});

    // The last block must end within the datagram; ending in the CRC bytes is fine.
    cases.push_back({"last block ends in the CRC", RawDatagram(0, 9, 5, 28), 9});
    // With L = 1, the one block spans bytes 12 to 19 but the datagram has only 15 bytes; a pad of
    // 5 brings it to 20.
    cases.push_back({"one-byte message without pad", RawDatagram(0, 1, 0, 15), std::nullopt});
    cases.push_back({"one-byte message, pad 5", RawDatagram(0, 1, 5, 20), 1});
    // L = 9 needs two blocks, ending at byte 28, one past the end of the 27-byte datagram.
    cases.push_back({"last block one byte past the end", RawDatagram(0, 9, 4, 27), std::nullopt});
    cases.push_back({"last block without pad", RawDatagram(0, 9, 0, 23), std::nullopt});
    cases.push_back({"last block of 6 with pad 0", RawDatagram(0, 6, 0, 20), 6});
    cases.push_back({"last block of 5 with pad 0", RawDatagram(0, 5, 0, 19), std::nullopt});
    // L = 283 needs 36 blocks, ending at 12 + 288 = 300; a pad of 2 gives 299 bytes, a pad of 3
    // gives 300.
    cases.push_back({"long message short pad", RawDatagram(0x01, 0x1B, 2, 299), std::nullopt});
    cases.push_back({"long message pad 3", RawDatagram(0x01, 0x1B, 3, 300), 283});
    return cases;
}

TEST(CheckDeviceFrameTest, EdgeCases) {
    for (CheckCase c : CheckCases()) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.datagram.size()) + " bytes");
        const Bytes before = c.datagram;
        // Exactly sized copy, so that a sanitiser sees any read past the end.
        auto* copy = new uint8_t[before.size() > 0 ? before.size() : 1];
        std::copy(before.begin(), before.end(), copy);
        const auto result = CheckDeviceFrame(copy, before.size());
        EXPECT_EQ(result, c.innerLength);
        // A rejected datagram must come back byte for byte as given.
        if (!result) {
            EXPECT_TRUE(std::equal(before.begin(), before.end(), copy)) << "rejected datagram changed";
        }
        delete[] copy;
    }
}

TEST(CheckDeviceFrameTest, DeciphersOnlyTheBlocksThatCoverTheMessage) {
    // B = 9, w = 15: two blocks deciphered, the third (pad) left as it was.
    Bytes d = RawDatagram(0, 9, 15, 38);
    const Bytes before = d;
    ASSERT_EQ(CheckDeviceFrame(d.data(), d.size()), std::optional<std::size_t>(9));
    const FrameKey key = KeyOf(before);
    // Each of the first two blocks must equal its own decipherment under the key from bytes 8 to
    // 11.
    for (std::size_t block = 0; block < 2; ++block) {
        std::array<uint8_t, 8> expected;
        std::copy_n(before.begin() + 12 + 8 * block, 8, expected.begin());
        XteaDecipher(expected.data(), key);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), d.begin() + 12 + 8 * block));
    }
    // From byte 28 on, the rest of the pad and the CRC stay as sent, and so do the 12 header
    // bytes.
    EXPECT_TRUE(std::equal(before.begin() + 28, before.end(), d.begin() + 28));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 12, d.begin()));

    // B = 0: nothing at all is deciphered.
    Bytes empty = RawDatagram(0, 0, 0, 14);
    const Bytes emptyBefore = empty;
    ASSERT_EQ(CheckDeviceFrame(empty.data(), empty.size()), std::optional<std::size_t>(0));
    EXPECT_EQ(empty, emptyBefore);
}

TEST(CheckDeviceFrameTest, LastBlockEndingInTheCrcIsDeciphered) {
    Bytes d = RawDatagram(0, 9, 5, 28);  // second block is bytes 20 to 27
    const Bytes before = d;
    ASSERT_EQ(CheckDeviceFrame(d.data(), d.size()), std::optional<std::size_t>(9));
    std::array<uint8_t, 8> expected;
    std::copy_n(before.begin() + 20, 8, expected.begin());
    XteaDecipher(expected.data(), KeyOf(before));
    // The blocks end at 28, the datagram size, so the block that overlaps the CRC bytes is still
    // deciphered.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), d.begin() + 20));
}

TEST(CheckDeviceFrameTest, AnyFlippedBitIsRejected) {
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    const Bytes frame = BuildDeviceFrame(RecordMessageType, data, 6, SampleMac);
    // All 240 single-bit changes of the 30-byte frame must fail, whether the bit lies in the
    // header, the enciphered area or the CRC.
    for (std::size_t bit = 0; bit < frame.size() * 8; ++bit) {
        Bytes d = frame;
        d[bit / 8] = static_cast<uint8_t>(d[bit / 8] ^ (1u << (bit % 8)));
        EXPECT_EQ(CheckDeviceFrame(d.data(), d.size()), std::nullopt) << "bit " << bit;
    }
}

TEST(CheckDeviceFrameTest, BytesFiveToSevenDoNotMatter) {
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    const Bytes frame = BuildDeviceFrame(RecordMessageType, data, 6, SampleMac);
    Bytes reference = frame;
    // Checked once, the reference holds the deciphered inner message that every changed frame must
    // match.
    ASSERT_TRUE(CheckDeviceFrame(reference.data(), reference.size()));
    const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    for (uint8_t v : values) {
        // Byte 5 and the first two MAC bytes do not enter the key, which comes from bytes 8 to 11,
        // so with the CRC redone the same nine inner bytes come out.
        for (std::size_t at : {5u, 6u, 7u}) {
            Bytes d(frame.begin(), frame.end() - 2);
            d[at] = v;
            AppendCrcLowFirst(d);
            ASSERT_EQ(CheckDeviceFrame(d.data(), d.size()), std::optional<std::size_t>(9))
                << "byte " << at << " = " << int(v);
            EXPECT_TRUE(std::equal(reference.begin() + 12, reference.begin() + 21, d.begin() + 12));
        }
    }
}

}  // namespace
