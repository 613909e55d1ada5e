/*
 * Checks the store of command-line arguments: SetArguments takes argc and argv, ArgumentCount
 * leaves out the program name, and ArgumentText counts from 1, giving empty text for any index
 * outside 1 to the count, with the bytes decoded in the current locale's encoding.
 */
#include <gtest/gtest.h>

#include "platform/arguments.h"
#include "scoped_locale.h"

namespace {

TEST(ArgumentsTest, AreCountedFromOneAfterTheProgramName) {
    const char* argv[] = {"kq_update_tool", "/m0A1B2C", "with blank", "/i1.2.3.4"};
    SetArguments(4, argv);
    ASSERT_EQ(ArgumentCount(), 3);
    EXPECT_EQ(ArgumentText(1), u"/m0A1B2C");
    EXPECT_EQ(ArgumentText(2), u"with blank");
    EXPECT_EQ(ArgumentText(3), u"/i1.2.3.4");
    EXPECT_EQ(ArgumentText(0), u"");
    EXPECT_EQ(ArgumentText(4), u"");
    EXPECT_EQ(ArgumentText(-1), u"");

    SetArguments(1, argv);
    EXPECT_EQ(ArgumentCount(), 0);
    SetArguments(0, nullptr);
    EXPECT_EQ(ArgumentCount(), 0);
}

TEST(ArgumentsTest, AreReadInTheLocalesEncoding) {
    const char* argv[] = {"kq_update_tool", "/i\xC3\xA9"};
    SetArguments(2, argv);
    {
        ScopedLocale scoped("C");
        // The C locale holds only ASCII, so each of the two bytes becomes its own replacement
        // character.
        EXPECT_EQ(ArgumentText(1), u"/i\uFFFD\uFFFD");
    }
    {
        ScopedLocale scoped(Utf8LocaleName);
        if (!scoped.Active()) GTEST_SKIP() << "no UTF-8 locale";
        EXPECT_EQ(ArgumentText(1), u"/i\u00E9");
    }
    // Resets the store so later tests start with no arguments.
    SetArguments(0, nullptr);
}

}  // namespace
