/*
 * Checks RecognizeSwitch, which turns one command-line argument into at most one switch effect,
 * chosen by its first two characters and its length. Lengths, and the values of /i and /t, come
 * from an eight-bit copy of the argument made under the process locale. Each test therefore fixes
 * the locale with ScopedLocale, while /m takes its octets from the wide argument by position. The
 * PrintTo overloads let gtest print effects in failure messages.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/conversions.h"
#include "scoped_locale.h"
#include "window/switches.h"

// Readable failure messages for the effects.
void PrintTo(const NoSwitchEffect&, std::ostream* out) { *out << "no effect"; }
void PrintTo(const SetMacOctets& e, std::ostream* out) {
    *out << "/m " << WideToUtf8(e.octets[0]) << "|" << WideToUtf8(e.octets[1]) << "|" << WideToUtf8(e.octets[2]);
}
void PrintTo(const TickUpdateCheckBox&, std::ostream* out) { *out << "/u"; }
void PrintTo(const SetTimeoutSeconds& e, std::ostream* out) { *out << "/t " << e.seconds; }
void PrintTo(const ShowSendFileButton&, std::ostream* out) { *out << "/f"; }
void PrintTo(const AppendVersionLine&, std::ostream* out) { *out << "/v"; }
void PrintTo(const SetIpAddress& e, std::ostream* out) { *out << "/i " << WideToUtf8(e.address); }

namespace {

// One argument with the single effect expected from it; NoSwitchEffect stands for an argument that
// is ignored.
struct SwitchCase {
    UnicodeString argument;
    SwitchEffect effect;
};

const NoSwitchEffect None{};

// Under the C locale every case is plain ASCII, so characters and bytes agree. A /t value is read
// with '$' or 'x' marking hexadecimal and a leading blank skipped. Anything else that cannot be
// read gives -1, the same as "-1" itself.
const SwitchCase AsciiCases[] = {
    // "/m": exactly 8, the octets as given.
    {u"/m0A1B2C", SetMacOctets{{u"0A", u"1B", u"2C"}}},
    {u"/m0a1b2c", SetMacOctets{{u"0a", u"1b", u"2c"}}},
    {u"/mzz-+??", SetMacOctets{{u"zz", u"-+", u"??"}}},
    {u"/M0A1B2C", None},
    {u"/m0A1B2", None},
    {u"/m0A1B2C3", None},
    // "/u", "/f", "/v": exactly 2, case-sensitive.
    {u"/u", TickUpdateCheckBox{}},
    {u"/U", None},
    {u"/u1", None},
    {u"/f", ShowSendFileButton{}},
    {u"/F", None},
    {u"/f ", None},
    {u"/v", AppendVersionLine{}},
    {u"/V", None},
    // "/t": exactly 4, a value that is not a number gives -1.
    {u"/t30", SetTimeoutSeconds{30}},
    {u"/t05", SetTimeoutSeconds{5}},
    {u"/t00", SetTimeoutSeconds{0}},
    {u"/t-1", SetTimeoutSeconds{-1}},
    {u"/t-5", SetTimeoutSeconds{-5}},
    {u"/tab", SetTimeoutSeconds{-1}},
    {u"/t3s", SetTimeoutSeconds{-1}},
    {u"/t$F", SetTimeoutSeconds{15}},
    {u"/txA", SetTimeoutSeconds{10}},
    {u"/t 7", SetTimeoutSeconds{7}},
    {u"/t\t5", SetTimeoutSeconds{-1}},  // a tab is no blank
    {u"/t7 ", SetTimeoutSeconds{-1}},
    {u"/t5", None},
    {u"/t300", None},
    {u"/T30", None},
    // "/i": 9 to 17, the rest untested.
    {u"/i1.2.3.4", SetIpAddress{u"1.2.3.4"}},
    {u"/i192.168.1.10", SetIpAddress{u"192.168.1.10"}},
    {u"/i255.255.255.255", SetIpAddress{u"255.255.255.255"}},
    {u"/ihostname1", SetIpAddress{u"hostname1"}},
    {u"/i1.2.3.", None},
    {u"/i255.255.255.2555", None},
    {u"/I1.2.3.4", None},
    // Everything else.
    {u"", None},
    {u"/", None},
    {u"/c", None},
    {u"/x", None},
    {u"m0A1B2C", None},
    {u"-m0A1B2C", None},
    {u"/m123", None},
    {u"/t300", None},
    {UnicodeString(u"/i") + UnicodeString(298, u'1'), None},
};

TEST(RecognizeSwitchTest, KnowsEachSwitchByLengthAndFirstTwoCharacters) {
    ScopedLocale scoped("C");
    for (const auto& c : AsciiCases) {
        EXPECT_EQ(RecognizeSwitch(c.argument), c.effect) << WideToUtf8(c.argument);
    }
}

TEST(RecognizeSwitchTest, LengthsCountTheEightBitCopy) {
    ScopedLocale scoped(Utf8LocaleName);
    // Skipped where setlocale cannot switch to the UTF-8 locale, since then é would not take two
    // bytes.
    if (!scoped.Active()) GTEST_SKIP() << "no UTF-8 locale";
    // é is one character but two bytes in UTF-8, so each argument here is one character shorter
    // than the byte count that the length rules check.
    const SwitchCase cases[] = {
        // Seven characters but eight bytes: "/m" holds, and the octets come
        // from the argument itself, the last one cut short.
        {u"/m0A1B\u00E9", SetMacOctets{{u"0A", u"1B", u"\u00E9"}}},
        {u"/m0A1B2C\u00E9", None},  // eight characters but nine bytes
        {u"/t\u00E9", SetTimeoutSeconds{-1}},
        {u"/i\u00E9\u00E9\u00E9\u00E9", SetIpAddress{u"\u00E9\u00E9\u00E9\u00E9"}},
        {u"/i\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", None},  // 18 bytes
        {u"/u\u00E9", None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecognizeSwitch(c.argument), c.effect) << WideToUtf8(c.argument);
    }
}

TEST(RecognizeSwitchTest, ValuesOfTheEightBitCopyCarryItsSubstitutes) {
    ScopedLocale scoped("C");
    // Under C, é has no single-byte form and the copy holds '?', which the /i address keeps. The
    // /m octets keep é because they come from the wide argument.
    EXPECT_EQ(RecognizeSwitch(u"/in\u00E9.local"), SwitchEffect{SetIpAddress{u"n?.local"}});
    const SwitchEffect mac = SetMacOctets{{u"0A", u"1B", u"\u00E9C"}};
    EXPECT_EQ(RecognizeSwitch(u"/m0A1B\u00E9C"), mac);
}

}  // namespace
