/*
 * Checks the platform text helpers: whole numbers read from and written to text, upper-casing that
 * keeps the length, code-set names mapped to code page numbers, and conversion of wide text to and
 * from narrow bytes in a named code set, in UTF-8 or in the current locale's set. Bad numbers are
 * checked both as a thrown EConvertError and as a fallback default. Cases that depend on the
 * locale set it through ScopedLocale and are skipped where no UTF-8 locale exists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "platform/conversions.h"
#include "platform/conversions_codeset.h"
#include "platform/exceptions.h"
#include "scoped_locale.h"

namespace {

// Turns wide text into UTF-8 for trace and failure messages, which gtest prints as narrow text.
std::string Printable(const UnicodeString& text) { return WideToUtf8(text); }

// --- Text to integer -------------------------------------------------------

struct IntegerCase {
    UnicodeString text;
    std::optional<int32_t> value;  // nothing: not a whole number
};

// The table pins down these rules: leading blanks only, an optional sign, then decimal digits or a
// hex prefix of $, x, X, 0x or 0X, nothing after the number, and a result within int32_t.
const IntegerCase IntegerCases[] = {
    {u"0", 0},
    {u"42", 42},
    {u"+42", 42},
    {u"-42", -42},
    {u"007", 7},
    {u"  7", 7},
    {u" -7", -7},
    {u"$F", 15},
    {u"$ff", 255},
    {u"x1A", 26},
    {u"X1a", 26},
    {u"0x10", 16},
    {u"0X10", 16},
    {u"-$10", -16},
    {u"+0x7FFFFFFF", INT32_MAX},
    {u"2147483647", INT32_MAX},
    {u"-2147483648", INT32_MIN},
    {u"-$80000000", INT32_MIN},
    {u"00000000000000000000012", 12},
    {u"", std::nullopt},
    {u" ", std::nullopt},
    {u"7 ", std::nullopt},
    {u"12\t", std::nullopt},
    // Only blanks are skipped: any other leading space makes the text invalid.
    {u"\t7", std::nullopt},
    {u" \t7", std::nullopt},
    {u"\t 7", std::nullopt},
    {u"\n7", std::nullopt},
    {u"\u00A07", std::nullopt},  // no-break space
    {u"ab", std::nullopt},
    {u"3s", std::nullopt},
    {u"+", std::nullopt},
    {u"-", std::nullopt},
    {u"$", std::nullopt},
    {u"x", std::nullopt},
    {u"0x", std::nullopt},
    {u"- 5", std::nullopt},
    {u"+-5", std::nullopt},
    {u"$-1", std::nullopt},
    {u"$$1", std::nullopt},
    {u"0b1", std::nullopt},
    {u"1.5", std::nullopt},
    {u"1e3", std::nullopt},
    {u"$G", std::nullopt},
    {u"\uFF11", std::nullopt},  // a full-width digit is not a digit here
    {u"2147483648", std::nullopt},
    {u"-2147483649", std::nullopt},
    {u"$80000000", std::nullopt},
    {u"$FFFFFFFF", std::nullopt},
    {u"99999999999999999999999", std::nullopt},
};

// The sign is applied before the range check, so -$80000000 gives INT32_MIN while $80000000 is out
// of range; long runs of leading zeros are fine.
TEST(TextToIntegerTest, ReadsWholeNumbersAndRejectsEverythingElse) {
    for (const auto& c : IntegerCases) {
        SCOPED_TRACE(Printable(c.text));
        if (c.value) {
            EXPECT_EQ(TextToInteger(c.text), *c.value);
            EXPECT_EQ(TextToIntegerOrDefault(c.text, -99), *c.value);
        } else {
            EXPECT_THROW(TextToInteger(c.text), EConvertError);
            // Two different defaults are tried, so a fallback that happens to equal the default
            // cannot pass by chance.
            EXPECT_EQ(TextToIntegerOrDefault(c.text, -99), -99);
            EXPECT_EQ(TextToIntegerOrDefault(c.text, 77), 77);
        }
    }
}

TEST(TextToIntegerTest, ErrorNamesTheText) {
    for (const UnicodeString& text : {UnicodeString(u"3s"), UnicodeString(), UnicodeString(u"7 ")}) {
        try {
            TextToInteger(text);
            ADD_FAILURE() << "no error for '" << Printable(text) << "'";
        } catch (const EConvertError& error) {
            // The message quotes the text exactly, trailing blank included, and what() gives the
            // same message in UTF-8.
            EXPECT_EQ(error.Message(), u"'" + text + u"' is not a valid integer value");
            EXPECT_EQ(std::string(error.what()), "'" + Printable(text) + "' is not a valid integer value");
        }
    }
}

// --- Integer to text -------------------------------------------------------

TEST(IntegerToTextTest, GivesDecimalText) {
    const struct {
        int64_t value;
        UnicodeString text;
    } cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-7, u"-7"},
        {10, u"10"},
        {65535, u"65535"},
        {1000000, u"1000000"},
        {INT32_MIN, u"-2147483648"},
        {INT64_MAX, u"9223372036854775807"},
        {INT64_MIN, u"-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerToText(c.value), c.text) << c.value;
    }
}

// --- Upper-casing ----------------------------------------------------------

TEST(UpperCaseTextTest, UpperCasesAsciiLettersAndKeepsLength) {
    const struct {
        UnicodeString text;
        UnicodeString upper;
    } cases[] = {
        {u"", u""},
        {u"2e:7a:19:0a:1b:2c", u"2E:7A:19:0A:1B:2C"},
        {u"abcdefghijklmnopqrstuvwxyz", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {u"ZZ:-+:??", u"ZZ:-+:??"},
        {u"@[`{", u"@[`{"},  // the neighbours of the letters stay
    };
    for (const auto& c : cases) {
        // Only the 26 ASCII letters change; the characters next to them in ASCII stay as they are.
        EXPECT_EQ(UpperCaseText(c.text), c.upper) << Printable(c.text);
    }
}

TEST(UpperCaseTextTest, KeepsLengthForAnyText) {
    for (const char* locale : {"C", Utf8LocaleName}) {
        ScopedLocale scoped(locale);
        // Sharp s, a surrogate pair, a lone surrogate and the ligature ffi
        // upper-case to more than one character elsewhere.
        const UnicodeString text = u"a\u00DF\u00E4\U0001F600\xD800z\uFB03";
        const UnicodeString upper = UpperCaseText(text);
        // Whatever the locale, each character maps to one, so the eight characters stay eight.
        ASSERT_EQ(upper.size(), text.size()) << locale;
        EXPECT_EQ(upper[0], u'A');
        EXPECT_EQ(upper.substr(3, 3), text.substr(3, 3)) << "surrogates stay as they are";
        EXPECT_EQ(upper[6], u'Z');
    }
}

TEST(CharUpperBuffATest, UpperCasesInPlaceWithinTheLength) {
    char text[] = "ab:cd-xyz09";
    // Only the first 5 bytes are upper-cased; the rest stays as it is.
    CharUpperBuffA(text, 5);
    EXPECT_STREQ(text, "AB:CD-xyz09");
    CharUpperBuffA(text, sizeof text - 1);
    EXPECT_STREQ(text, "AB:CD-XYZ09");
    // A null pointer with length zero must be accepted.
    CharUpperBuffA(nullptr, 0);
}

// --- Code sets ---------------------------------------------------------------

TEST(CodePageOfCodeSetTest, KnowsTheUsualSets) {
    const struct {
        const char* name;
        unsigned codePage;
    } cases[] = {
        {"UTF-8", 65001},
        {"utf8", 65001},
        {"ANSI_X3.4-1968", 20127},
        {"ASCII", 20127},
        {"US-ASCII", 20127},
        {"ISO-8859-1", 28591},
        {"ISO8859-2", 28592},
        {"ISO-8859-15", 28605},
        {"CP1252", 1252},
        {"WINDOWS-1251", 1251},
        {"KOI8-R", 20866},
        {"KOI8-U", 21866},
        {"EUC-JP", 0},
        {"", 0},
        {"ISO-8859-", 0},
        {"ISO-8859-99", 0},
        {"CP", 0},
        {"CP12x", 0},
    };
    // Names match without regard to case or hyphens (utf8, ISO8859-2); an unknown name, or one
    // with characters left over such as CP12x, gives 0.
    for (const auto& c : cases) {
        EXPECT_EQ(CodePageOfCodeSet(c.name), c.codePage) << c.name;
    }
}

struct CodeSetCase {
    const char* codeSet;
    UnicodeString wide;
    AnsiString narrow;
};

// Text that survives the way there and back.
const CodeSetCase RoundTripCases[] = {
    {"UTF-8", u"A\u00E9\u20AC", "A\xC3\xA9\xE2\x82\xAC"},
    {"UTF-8", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"UTF-8", u"\u07FF\u0800\uFFFF\U0010FFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
    {"UTF-8", UnicodeString(u"a\0b", 3), AnsiString("a\0b", 3)},
    {"ANSI_X3.4-1968", u"Release Ok", "Release Ok"},
    {"ISO-8859-1", u"\u00E9\u00FF\u0080", "\xE9\xFF\x80"},
    {"ISO-8859-15", u"\u20AC\u00E9", "\xA4\xE9"},
    {"KOI8-R", u"\u0416a",
     "\xF6"
     "a"},
    {"CP1252", u"\u20AC", "\x80"},
    {"", u"plain", "plain"},
};

TEST(CodeSetConversionTest, ConvertsBothWays) {
    for (const auto& c : RoundTripCases) {
        SCOPED_TRACE(std::string(c.codeSet) + ": " + Printable(c.wide));
        // Each pair must convert both ways; the case with an embedded zero checks that the length,
        // not a terminator, bounds the text.
        EXPECT_EQ(WideToCodeSetText(c.wide, c.codeSet), c.narrow);
        EXPECT_EQ(CodeSetToWideText(c.narrow, c.codeSet), c.wide);
    }
}

TEST(CodeSetConversionTest, NarrowingWritesQuestionMarkForACharacterOutsideTheSet) {
    const CodeSetCase cases[] = {
        {"ANSI_X3.4-1968", u"Gr\u00FC\u00DFe", "Gr??e"},
        {"ANSI_X3.4-1968", u"a\U0001F600b", "a?b"},  // one mark for a pair
        {"ANSI_X3.4-1968",
         u"a\xD800"
         u"b\xDC00",
         "a?b?"},
        {"ISO-8859-1", u"\u20AC\u0100", "??"},
        {"ISO-8859-15", u"\u00A4\u20AC", "?\xA4"},
        {"KOI8-R", u"\u00E9\u0416\xDC00", "?\xF6?"},
        {"CP1252", u"x\u4E2D\U0001F600", "x??"},
        {"NO-SUCH-SET", u"a\u00E9", "a?"},
        {"UTF-8", u"a\xD800", "a\xEF\xBF\xBD"},  // UTF-8 holds every character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codeSet) + ": " + Printable(c.wide));
        // A surrogate pair gives one question mark, a lone surrogate gives one each, and in these
        // cases an unknown set behaves as ASCII.
        EXPECT_EQ(WideToCodeSetText(c.wide, c.codeSet), c.narrow);
    }
}

TEST(CodeSetConversionTest, WideningReplacesInvalidBytes) {
    const CodeSetCase cases[] = {
        {"ANSI_X3.4-1968", u"A\uFFFD\uFFFD", "A\x80\xFF"},
        {"CP1252", u"a\uFFFDb",
         "a\x81"
         "b"},
        {"NO-SUCH-SET", u"a\uFFFD", "a\xE9"},
        {"UTF-8", u"\uFFFD", "\xC3"},  // cut short at the end
        {"UTF-8", u"\uFFFDA",
         "\xC3"
         "A"},  // broken by an ASCII byte
        {"UTF-8", u"\uFFFDA",
         "\xE2\x82"
         "A"},                                                       // one mark for the part taken
        {"UTF-8", u"\uFFFD\uFFFD", "\xC0\xAF"},                      // overlong
        {"UTF-8", u"\uFFFD\uFFFD\uFFFD", "\xED\xA0\x80"},            // an encoded surrogate
        {"UTF-8", u"\uFFFD\uFFFD\uFFFD\uFFFD", "\xF4\x90\x80\x80"},  // above U+10FFFF
        {"UTF-8", u"\uFFFD\uFFFDz", "\xFF\x80z"},
        {"UTF-8", u"\uFFFD\u00E9", "\xE2\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codeSet) + ": " + Printable(c.wide));
        // Bad UTF-8 gives one mark for a valid start that is cut short, as with E2 82 before A,
        // but one per byte once the second byte already rules the sequence out, as with the
        // overlong, surrogate and above-range forms.
        EXPECT_EQ(CodeSetToWideText(c.narrow, c.codeSet), c.wide);
    }
}

TEST(Utf8ConversionTest, IgnoresTheLocale) {
    // Even under the C locale the UTF-8 functions give UTF-8, so they do not follow the locale's
    // set.
    ScopedLocale scoped("C");
    EXPECT_EQ(WideToUtf8(u"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToWide("\xC3\xA9\xF0\x9F\x98\x80"), u"\u00E9\U0001F600");
    EXPECT_EQ(WideToUtf8(u"a\xDC00"
                         u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(WideToUtf8(u""), "");
    EXPECT_EQ(Utf8ToWide(""), u"");
}

// --- The locale's code page ----------------------------------------------------

TEST(SystemCodePageTest, FollowsTheLocale) {
    {
        ScopedLocale scoped("C");
        // The C locale maps to code page 20127, so é narrows to one question mark, and its two
        // UTF-8 bytes widen to two replacement characters.
        EXPECT_EQ(SystemCodePage(), 20127u);
        EXPECT_EQ(WideToNarrowText(u"ok \u00E9"), "ok ?");
        EXPECT_EQ(NarrowToWideText("ok \xC3\xA9"), u"ok \uFFFD\uFFFD");
    }
    {
        ScopedLocale scoped(Utf8LocaleName);
        if (!scoped.Active()) GTEST_SKIP() << "no UTF-8 locale";
        // Under a UTF-8 locale the same text goes both ways unchanged.
        EXPECT_EQ(SystemCodePage(), 65001u);
        EXPECT_EQ(WideToNarrowText(u"ok \u00E9"), "ok \xC3\xA9");
        EXPECT_EQ(NarrowToWideText("ok \xC3\xA9"), u"ok \u00E9");
    }
}

}  // namespace
