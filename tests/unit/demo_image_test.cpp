/*
 * Checks that the demo firmware image generator is deterministic and builds a 119721-byte image.
 * Walking that image with the image examiner must find a well-formed header and 423 record
 * entries, numbered 0 to 422, each with lpn 422, an ac of 1 or 2 and the MAC prefix text in its
 * slot. At least one record must have ac 2, and the walk must end on an end entry followed by nine
 * trailing bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/tools/demo_image.h"
#include "transfer/firmware_image.h"
#include "transfer/image_record.h"

TEST(DemoImageTest, FramingAndRecords) {
    const std::vector<uint8_t> image = demo_image::MakeDemoFirmwareImage();
    ASSERT_EQ(119721u, image.size());
    EXPECT_EQ(image, demo_image::MakeDemoFirmwareImage()) << "must be deterministic";

    const auto length = static_cast<uint32_t>(image.size());
    const ImageStart start = ExamineImageStart(image.data(), length);
    ASSERT_TRUE(start.wellFormed);
    EXPECT_EQ(0x00, image[1]);

    uint32_t offset = start.offset;
    int records = 0;
    int mustAcknowledge = 0;
    EntryVerdict verdict;
    // The walk advances one fixed-size record entry at a time and stops at the first verdict other
    // than Record; the check below the loop demands that this stopping verdict be the end entry.
    while ((verdict = ExamineEntry(image.data(), length, offset)) == EntryVerdict::Record) {
        const uint8_t* record = image.data() + offset + RecordOffsetInEntry;
        const RecordKey key = ReadRecordKey(record);
        SCOPED_TRACE("record " + std::to_string(records));
        // A record equal to the reset value of LastAck would pass unanswered.
        EXPECT_FALSE((key == RecordKey{255, 255, 0, 0}));
        EXPECT_EQ(records, key.pn);
        EXPECT_EQ(422, key.lpn);
        EXPECT_TRUE(key.ac == 1 || key.ac == 2);
        mustAcknowledge += key.ac == 2;
        EXPECT_EQ(0, std::memcmp(record + MacSlotOffset, "2E:7A:19:00:00:00", MacSlotSize));
        ++records;
        offset += RecordEntrySize;
    }
    EXPECT_EQ(EntryVerdict::EndEntry, verdict);
    EXPECT_EQ(423, records);
    EXPECT_GE(mustAcknowledge, 1);
    // Worked numbers: the walk stops with offset at length - 10, so the one-byte end entry and the
    // nine bytes after it reach exactly to the image's length.
    EXPECT_EQ(length - 10, offset) << "end entry, then 9 bytes";
}
