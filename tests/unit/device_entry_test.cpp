/*
 * Tests the splitting of a device list entry, MAC text, " / ", then address, into the address text
 * and the last three MAC octets. It also tests the substring helper CutText and the boot-loader
 * wait caption. Each field is cut from a fixed character position and stops short at the end of
 * the text. The locale cases show that these positions count units of the entry's 8-bit copy in
 * the active locale's encoding, not characters of the wide text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/conversions.h"
#include "scoped_locale.h"
#include "window/device_entry.h"

namespace {

// One table row: the entry text, then the expected address and the three octet texts in edit2,
// edit3, edit4 order.
struct EntryCase {
    UnicodeString entry;
    UnicodeString ipAddress;
    UnicodeString edit2, edit3, edit4;
};

// Compares every field of the cut with the row; SCOPED_TRACE puts the entry, converted to UTF-8,
// into any failure message.
void ExpectCut(const EntryCase& c) {
    SCOPED_TRACE(WideToUtf8(c.entry));
    const DeviceEntryFields fields = CutDeviceEntry(c.entry);
    EXPECT_EQ(fields.ipAddress, c.ipAddress);
    EXPECT_EQ(fields.macOctets[0], c.edit2);
    EXPECT_EQ(fields.macOctets[1], c.edit3);
    EXPECT_EQ(fields.macOctets[2], c.edit4);
}

TEST(CutDeviceEntryTest, TakesAddressAndLastThreeOctets) {
    // From these rows, the address starts at the 21st character and takes at most 15, so the IPv6
    // text and the four-digit last part are clipped. The octets take two characters each from the
    // 10th, 13th and 16th characters.
    const EntryCase cases[] = {
        {u"2E:7A:19:0A:1B:2C / 10.0.0.7", u"10.0.0.7", u"0A", u"1B", u"2C"},
        {u"2E:7A:19:0A:1B:2C / 255.255.255.255", u"255.255.255.255", u"0A", u"1B", u"2C"},
        {u"2E:7A:19:0A:1B:2C / fe80::1234:5678:9abc:def0", u"fe80::1234:5678", u"0A", u"1B", u"2C"},
        {u"2E:7A:19:0A:1B:2C / 192.168.100.1001", u"192.168.100.100", u"0A", u"1B", u"2C"},
        // Short texts: every cut stops at the end.
        {u"2E:7A:19:0A:1B:2C / 1", u"1", u"0A", u"1B", u"2C"},
        {u"2E:7A:19:0A:1B:2C / ", u"", u"0A", u"1B", u"2C"},
        {u"2E:7A:19:0A:1B:2C", u"", u"0A", u"1B", u"2C"},
        {u"2E:7A:19:0A:1B:2", u"", u"0A", u"1B", u"2"},
        {u"2E:7A:19:0A:1", u"", u"0A", u"1", u""},
        {u"2E:7A:19:0", u"", u"0", u"", u""},
        {u"2E:7A:19:", u"", u"", u"", u""},
        {u"", u"", u"", u"", u""},
    };
    // In the C locale the 8-bit copy has one byte per character, so the positions above line up
    // with the wide text.
    ScopedLocale scoped("C");
    for (const auto& c : cases) ExpectCut(c);
}

TEST(CutDeviceEntryTest, PositionsCountTheEightBitCopy) {
    {
        // One substitute per character: the positions stay.
        ScopedLocale scoped("C");
        ExpectCut({u"\u00C4E:7A:19:0A:1B:2C / 10.0.0.7", u"10.0.0.7", u"0A", u"1B", u"2C"});
    }
    {
        // Two bytes for the first character shift every position by one.
        ScopedLocale scoped(Utf8LocaleName);
        if (!scoped.Active()) GTEST_SKIP() << "no UTF-8 locale";
        // In UTF-8 the first letter takes two bytes, so every cut lands one place early: the
        // address gains the leading blank and each octet picks up the colon before it.
        ExpectCut({u"\u00C4E:7A:19:0A:1B:2C / 10.0.0.7", u" 10.0.0.7", u":0", u":1", u":2"});
    }
}

// The rows show that CutText takes a 1-based start and a count. The count is clipped at the end of
// the text; a start past the end or a zero count gives an empty result, start 0 acts like 1, and
// npos means up to the end. The same table is run on narrow and wide strings.
TEST(CutTextTest, CutsShortAtTheEnd) {
    const struct {
        std::string text;
        std::size_t start, count;
        std::string cut;
    } cases[] = {
        {"abcdef", 1, 3, "abc"}, {"abcdef", 4, 10, "def"}, {"abcdef", 6, 1, "f"},
        {"abcdef", 7, 1, ""},    {"abcdef", 100, 2, ""},   {"abcdef", 3, 0, ""},
        {"", 1, 5, ""},          {"abcdef", 0, 2, "ab"},   {"abcdef", 3, std::string::npos, "cdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.start) + " " + std::to_string(c.count));
        EXPECT_EQ(CutText(c.text, c.start, c.count), c.cut);
        EXPECT_EQ(CutText(Utf8ToWide(c.text), c.start, c.count), Utf8ToWide(c.cut));
    }
}

// The seconds are printed as given for 0, 16 and 60, with no rounding or clamping.
TEST(BootLoaderWaitCaptionTest, ShowsTheSeconds) {
    EXPECT_EQ(BootLoaderWaitCaption(0), u"Wait for BL to be ready: 0 s");
    EXPECT_EQ(BootLoaderWaitCaption(16), u"Wait for BL to be ready: 16 s");
    EXPECT_EQ(BootLoaderWaitCaption(60), u"Wait for BL to be ready: 60 s");
}

}  // namespace
