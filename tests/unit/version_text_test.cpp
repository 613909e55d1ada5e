/*
 * Checks that a version is packed by adding major times 2^24, minor times 2^16 and patch into one
 * 32-bit value. Overflow in one part therefore carries into or borrows from the next, and anything
 * above bit 31 is lost. The text shows the top byte, the next byte and the low 16 bits after a
 * blank.
 */
#include <gtest/gtest.h>

#include "platform/conversions.h"
#include "window/version_text.h"

namespace {

// For 1, 50, -1, 0x01320000 + 0xFFFFFFFF wraps to 0x0131FFFF, which reads as 1.49.65535.
TEST(FirmwareVersionTextTest, PacksByAdditionWithCarryAndBorrow) {
    const struct {
        int32_t major, minor, patch;
        UnicodeString text;
    } cases[] = {
        {1, 50, 0, u" 1.50.0"},
        {2, 3, 4, u" 2.3.4"},
        {0, 0, 0, u" 0.0.0"},
        {255, 255, 65535, u" 255.255.65535"},
        {1, 50, 65536, u" 1.51.0"},  // patch carries into minor
        {1, 50, 70000, u" 1.51.4464"},
        {1, 50, -1, u" 1.49.65535"},  // patch borrows from minor
        {1, 256, 0, u" 2.0.0"},       // minor carries into major
        {256, 50, 0, u" 0.50.0"},     // carry out of bit 31 is lost
        {-1, 50, 0, u" 255.50.0"},
        {0, 0, -1, u" 255.255.65535"},
        {INT32_MAX, INT32_MAX, INT32_MAX, u" 126.254.65535"},
        {INT32_MIN, INT32_MIN, INT32_MIN, u" 128.0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirmwareVersionText(c.major, c.minor, c.patch), c.text)
            << c.major << "." << c.minor << "." << c.patch;
    }
}

TEST(FirmwareVersionTextTest, PackedValueHoldsThePartsSideBySide) {
    EXPECT_EQ(PackedVersion(1, 50, 0), 0x01320000u);
    EXPECT_EQ(PackedVersion(0x12, 0x34, 0x5678), 0x12345678u);
    EXPECT_EQ(PackedVersion(1, 50, -1), 0x0131FFFFu);
}

TEST(VersionLogLineTest, HasTwoBlanksOnEachSideOfTheVersion) {
    EXPECT_EQ(SvnRevision(), 10);
    EXPECT_EQ(VersionLogLine(FirmwareVersionText(1, 50, 0)), u"Version ARM:  1.50.0  SVN: 10");
    // The version text brings its own leading blank, so an empty one leaves three blanks between
    // "ARM:" and "SVN:".
    EXPECT_EQ(VersionLogLine(u""), u"Version ARM:   SVN: 10");
}

}  // namespace
