/*
 * Tests the splitting of a pasted MAC text into the three octet edits. A 17-character text must
 * start with 2E:7A:19 and have colons at its 9th and 15th characters. An 8-character text must
 * have colons at its 3rd and 6th characters. Other lengths are refused. In both forms the octet
 * characters themselves are passed through unchecked. MacHintHidden depends only on each edit
 * holding exactly two characters.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/conversions.h"
#include "window/mac_paste.h"

namespace {

using Octets = std::array<UnicodeString, 3>;

TEST(PastedMacOctetsTest, SplitsTheTwoPastedForms) {
    const struct {
        UnicodeString pasted;  // as the operator pasted it, before upper-casing
        std::optional<Octets> octets;
    } cases[] = {
        {u"2E:7A:19:0a:1b:2c", Octets{u"0A", u"1B", u"2C"}},
        {u"2e:7a:19:0A:1B:2C", Octets{u"0A", u"1B", u"2C"}},
        {u"2E:7A:19:zz:-+:??", Octets{u"ZZ", u"-+", u"??"}},  // octets are not checked
        {u"00:11:22:33:44:55", std::nullopt},                 // another vendor
        {u"2E:7B:19:0A:1B:2C", std::nullopt},
        {u"2E:7A:19-0A:1B:2C", std::nullopt},   // colon 9 missing
        {u"2E:7A:19:0A:1B-2C", std::nullopt},   // colon 15 missing
        {u"2E-7A:19:0A:1B:2C", std::nullopt},   // colon 3 missing
        {u"2E:7A:19:0A:1B:2C ", std::nullopt},  // 18 characters
        {u"2E:7A:19:0A:1B:2", std::nullopt},    // 16 characters
        {u"12:34:56", Octets{u"12", u"34", u"56"}},
        {u"zz:-+:??", Octets{u"ZZ", u"-+", u"??"}},
        {u"0a:1b:2c", Octets{u"0A", u"1B", u"2C"}},
        {u"2E:7A:19", Octets{u"2E", u"7A", u"19"}},
        {u"::::::::", Octets{u"::", u"::", u"::"}},
        {u"12-34-56", std::nullopt},
        {u"1234:56", std::nullopt},
        {u"12:3456:", std::nullopt},
        {u"", std::nullopt},
        {u"0A", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.pasted));
        // Each row is upper-cased first, as the edit hands it over, so the expected octets are
        // upper case.
        const auto octets = PastedMacOctets(UpperCaseText(c.pasted));
        ASSERT_EQ(octets.has_value(), c.octets.has_value());
        if (octets) {
            EXPECT_EQ(*octets, *c.octets);
        }
    }
}

// The check makes clear that the prefix test is applied to the upper-cased text, not done
// case-insensitively.
TEST(PastedMacOctetsTest, PrefixComparisonIsCaseSensitive) {
    // The edit hands over an upper-cased copy; a lower-case prefix that was
    // not upper-cased does not match.
    EXPECT_FALSE(PastedMacOctets(u"2e:7a:19:0A:1B:2C").has_value());
}

// The hint hides only when all three edits hold exactly two characters, whatever those characters
// are.
TEST(MacHintHiddenTest, OnlyThreeTwoCharacterEditsHideTheHint) {
    const struct {
        UnicodeString edit2, edit3, edit4;
        bool hidden;
    } cases[] = {
        {u"0A", u"1B", u"2C", true},
        {u"ab", u"??", u"  ", true},  // only the lengths count
        {u"", u"", u"", false},
        {u"0", u"1B", u"2C", false},
        {u"0A", u"1B", u"", false},
        {u"0A1", u"1B", u"2C", false},
        {u"2E:7A:19:0A:1B:2C", u"1B", u"2C", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MacHintHidden(c.edit2, c.edit3, c.edit4), c.hidden)
            << WideToUtf8(c.edit2) << "|" << WideToUtf8(c.edit3) << "|" << WideToUtf8(c.edit4);
    }
}

}  // namespace
