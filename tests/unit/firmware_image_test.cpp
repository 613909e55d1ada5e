/*
 * Tests the firmware image walk and the record transfer built on it: the header check, the
 * per-entry verdicts, bounds arithmetic near the 32-bit limit, the record key layout, MAC
 * stamping, and full runs against scripted hooks. A record entry is the kind byte 0x50, the bytes
 * 01 18 and a 280-byte record, so each entry spans 283 bytes and the first one starts at offset 2
 * after the header. The transfer cases fix which images clear the caller's verdict flag and which
 * records are sent before the walk stops.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fake_transfer_hooks.h"
#include "transfer/firmware_image.h"
#include "transfer/image_record.h"

using namespace transfer_test;

namespace {

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Filled(std::size_t count, uint8_t value) { return Bytes(count, value); }

// Header and two records, no end entry.
Bytes TwoRecords() { return MakeImage(2, false); }

// One transfer case: the image, the verdict expected after the run, and the pn of each record
// sent, in sending order.
struct ContainerCase {
    const char* name;
    Bytes image;
    bool verdict;
    std::vector<int> sent;  // pn of each record sent
};

std::vector<ContainerCase> ContainerCases() {
    const Bytes oneRecord = MakeImage(1, false);
    // The 283 bytes of one record entry without the two-byte header, used to append an entry after
    // other content.
    const Bytes recordEntry(oneRecord.begin() + 2, oneRecord.end());
    // The rows fix the walk's rules. The header is judged only once the image has two bytes. An
    // entry is examined only while at least three bytes remain, so one or two trailing bytes end
    // the walk and keep the verdict. A malformed or cut-short entry clears the verdict, but
    // records already sent stay sent. Anything after an end entry is ignored. Only the exact pair
    // 01 18 is accepted as the length, as the 01 19 and 18 01 rows show.
    return {
        {"empty", {}, true, {}},
        {"one byte V", {0x56}, true, {}},
        {"one byte other", {0x00}, true, {}},
        {"one byte FF", {0xFF}, true, {}},
        {"two bytes V", {0x56, 0x00}, true, {}},
        {"two bytes wrong header", {0x00, 0x00}, false, {}},
        {"three bytes wrong header", {0x55, 0x00, 0x45}, false, {}},
        {"four bytes V", {0x56, 0x00, 0x50, 0x01}, true, {}},
        {"four bytes wrong header", {0x57, 0x00, 0x00, 0x00}, false, {}},
        {"lower-case header", Concat({0x76, 0x00}, recordEntry), false, {}},
        {"end entry not examined", {0x56, 0x00, 0x45}, true, {}},
        {"one leftover byte", {0x56, 0x00, 0x5A}, true, {}},
        {"two leftover bytes", {0x56, 0x00, 0x5A, 0x5A}, true, {}},
        {"three bytes make an entry", {0x56, 0x00, 0x5A, 0x5A, 0x5A}, false, {}},
        {"smallest sending image", oneRecord, true, {0}},
        {"record with end entry", MakeImage(1), true, {0}},
        {"no end entry", TwoRecords(), true, {0, 1}},
        {"no end entry, 1 leftover", Concat(TwoRecords(), {0x00}), true, {0, 1}},
        {"no end entry, 2 leftover", Concat(TwoRecords(), {0x50, 0x01}), true, {0, 1}},
        {"no end entry, 3 leftover", Concat(TwoRecords(), {0x5A, 0x5A, 0x5A}), false, {0, 1}},
        {"length 01 19", Concat(TwoRecords(), Concat({0x50, 0x01, 0x19}, Filled(281, 0))), false, {0, 1}},
        {"length 00 00", Concat(TwoRecords(), {0x50, 0x00, 0x00}), false, {0, 1}},
        {"length 18 01", Concat(TwoRecords(), Concat({0x50, 0x18, 0x01}, Filled(ImageRecordSize, 0))), false, {0, 1}},
        {"lower-case p", Concat(TwoRecords(), Concat({0x70, 0x01, 0x18}, Filled(ImageRecordSize, 0))), false, {0, 1}},
        {"lower-case e", Concat(TwoRecords(), {0x65, 0x00, 0x00}), false, {0, 1}},
        {"unknown kind", Concat(TwoRecords(), {0x00, 0x00, 0x00}), false, {0, 1}},
        // A record cut short by the end of the image must fail, not read on.
        {"truncated first record", Bytes(oneRecord.begin(), oneRecord.end() - 1), false, {}},
        {"truncated record", Concat(TwoRecords(), Concat({0x50, 0x01, 0x18}, Filled(100, 1))), false, {0, 1}},
        {"record bytes missing", Concat(TwoRecords(), {0x50, 0x01, 0x18}), false, {0, 1}},
        {"record short by one", Concat(TwoRecords(), Concat({0x50, 0x01, 0x18}, Filled(279, 1))), false, {0, 1}},
        {"record entry behind end entry", Concat(MakeImage(1), recordEntry), true, {0}},
        {"garbage behind end entry", Concat(MakeImage(1), Filled(500, 0x5A)), true, {0}},
    };
}

}  // namespace

// Each case gets fresh hooks, whose default acknowledgement script answers every wait with true,
// so no record is retried.
TEST(FirmwareImageTest, WalkVerdictAndRecordsSent) {
    for (const ContainerCase& c : ContainerCases()) {
        SCOPED_TRACE(c.name);
        ScriptedTransferHooks hooks;
        EXPECT_EQ(c.verdict, Transfer(c.image, hooks));
        EXPECT_EQ(c.sent, hooks.SentNumbers());
    }
}

TEST(FirmwareImageTest, FailedVerdictIsNeverRestored) {
    // The walk only clears the flag; a caller's false stays false and nothing
    // is sent.
    const Bytes image = MakeImage(1);
    ScriptedTransferHooks hooks;
    bool verdict = false;
    RunRecordTransfer(image.data(), static_cast<uint32_t>(image.size()), verdict, u"10.0.0.7", TestMacText, 225, hooks);
    EXPECT_FALSE(verdict);
    EXPECT_TRUE(hooks.sends.empty());
}

// The V header gives offset 2 and well-formed, whatever its second byte. Images shorter than two
// bytes start at 0 and count as well-formed. Any other two-byte start is rejected at offset 0.
TEST(FirmwareImageTest, ImageStart) {
    struct Case {
        Bytes image;
        ImageStart expected;
    } cases[] = {
        {{}, {0, true}},
        {{0x00}, {0, true}},
        {{0x56, 0x00}, {2, true}},
        {{0x56, 0xFF, 0x45}, {2, true}},
        {{0x45, 0x00}, {0, false}},
    };
    for (const Case& c : cases) {
        const ImageStart start = ExamineImageStart(c.image.data(), static_cast<uint32_t>(c.image.size()));
        EXPECT_EQ(c.expected.offset, start.offset);
        EXPECT_EQ(c.expected.wellFormed, start.wellFormed);
    }
}

TEST(FirmwareImageTest, EntryBoundsDoNotWrapAround) {
    // Offsets near the top of the 32-bit range must not wrap into "inside".
    constexpr uint32_t max = std::numeric_limits<uint32_t>::max();
    // With length max, a three-byte entry start at offset max - 3 ends exactly at the length and
    // fits; one byte later it would end past it. The sums must be done without 32-bit wraparound,
    // and an offset beyond the 32-bit range must also be outside.
    EXPECT_FALSE(EntryWithinImage(max, max - 2));
    EXPECT_TRUE(EntryWithinImage(max, max - 3));
    EXPECT_FALSE(EntryWithinImage(max, uint64_t{max} + 283));
    // Only one byte remains at max - 1, so the verdict comes before any byte is read; the null
    // data pointer depends on that.
    EXPECT_EQ(EntryVerdict::EndOfData, ExamineEntry(nullptr, max, max - 1));
}

TEST(FirmwareImageTest, EntryVerdicts) {
    // Layout: header at 0, the record entry from 2 to 284, and E 00 00 from 285.
    const Bytes image = Concat(MakeImage(1, false), {0x45, 0x00, 0x00});
    const auto length = static_cast<uint32_t>(image.size());
    EXPECT_EQ(EntryVerdict::Record, ExamineEntry(image.data(), length, 2));
    EXPECT_EQ(EntryVerdict::EndEntry, ExamineEntry(image.data(), length, 285));
    EXPECT_EQ(EntryVerdict::EndOfData, ExamineEntry(image.data(), length - 1, 285));
    // Offset 3 falls inside the record entry, on a byte that is no known entry kind.
    EXPECT_EQ(EntryVerdict::Malformed, ExamineEntry(image.data(), length, 3));
    // The record's last byte is the image's last byte, or one beyond it.
    EXPECT_EQ(EntryVerdict::Record, ExamineEntry(image.data(), 285, 2));
    EXPECT_EQ(EntryVerdict::Malformed, ExamineEntry(image.data(), 284, 2));
}

// MakeRecord writes the key over its fill pattern. Bytes 20 and 22 hold the low bytes of pn and
// lpn, so the 16-bit fields are stored low byte first.
TEST(FirmwareImageTest, ReadRecordKeyIsLittleEndian) {
    const auto record = MakeRecord({2, 0xFE, 0x1234, 0xABCD});
    const RecordKey key = ReadRecordKey(record.data());
    EXPECT_EQ((RecordKey{2, 0xFE, 0x1234, 0xABCD}), key);
    EXPECT_EQ(0x34, record[20]);
    EXPECT_EQ(0xCD, record[22]);
}

// StampMacText writes one byte per character, the character's low 8 bits, from offset 2 onward,
// for at most 17 characters. A shorter text writes only its own length with no terminator, and
// every other byte keeps its value.
TEST(FirmwareImageTest, MacStamp) {
    struct Case {
        const char* name;
        UnicodeString macText;
        std::string slot;  // expected offsets 2.., as far as written
    } cases[] = {
        {"full", u"2E:7A:19:0A:1B:2C", "2E:7A:19:0A:1B:2C"},
        {"lower case kept", u"2E:7A:19:0a:1b:2c", "2E:7A:19:0a:1b:2c"},
        {"short", u"2E:7A:19::", "2E:7A:19::"},
        {"long", u"2E:7A:19:0A:1B:2C:99", "2E:7A:19:0A:1B:2C"},
        {"empty", u"", ""},
        {"low 8 bits", u"\u0141\u00e9", "\x41\xe9"},
    };
    const auto original = MakeRecord({1, 3, 17, 422}, 0x40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case stamps a fresh copy, so the comparison is against the unstamped original.
        auto record = original;
        StampMacText(record.data(), c.macText);
        for (std::size_t i = 0; i < record.size(); ++i) {
            const bool written = i >= 2 && i < 2 + c.slot.size();
            const uint8_t expected = written ? static_cast<uint8_t>(c.slot[i - 2]) : original[i];
            EXPECT_EQ(expected, record[i]) << "offset " << i;
        }
    }
}

TEST(FirmwareImageTest, SentRecordIsStampedCopyAndImageStaysUnchanged) {
    const Bytes image = MakeImage(2);
    const Bytes before = image;
    ScriptedTransferHooks hooks;
    // The first record is sent twice: the second sending must see the image's
    // bytes again, stamped afresh.
    hooks.ack = [](const SentRecord&, int waitIndex) { return waitIndex != 0; };
    bool verdict = true;
    RunRecordTransfer(image.data(), static_cast<uint32_t>(image.size()), verdict, u"10.0.0.7", TestMacText, 225, hooks);
    EXPECT_TRUE(verdict);
    // The image itself must stay unchanged, so the stamp goes onto a copy of each record.
    EXPECT_EQ(before, image);
    ASSERT_EQ(3u, hooks.sends.size());
    // Send 0 and its retry both come from the first record at offset 5, after the 2-byte header
    // and 3-byte entry start; the second record starts 283 bytes later.
    const std::size_t recordStarts[] = {5, 5, 5 + 283};
    for (std::size_t s = 0; s < hooks.sends.size(); ++s) {
        const auto& sent = hooks.sends[s].record;
        for (std::size_t i = 0; i < ImageRecordSize; ++i) {
            // Offsets 2 to 18 hold the 17 MAC characters; every other byte must equal the image's
            // byte at the same place in the record.
            const uint8_t expected =
                (i >= 2 && i < 19) ? static_cast<uint8_t>(TestMacText[i - 2]) : image[recordStarts[s] + i];
            EXPECT_EQ(expected, sent[i]) << "send " << s << " offset " << i;
        }
    }
}
