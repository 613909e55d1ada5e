/*
 * Checks that ComposeMacText joins the prefix and three octet strings, with a colon between the
 * octets. Each octet is taken as given, with no trimming, case change or length check, and the
 * result is compared in its UTF-8 form.
 */
#include <gtest/gtest.h>

#include "platform/conversions.h"
#include "transfer/mac_text.h"

TEST(MacTextTest, FieldsAreJoinedAsTheyStand) {
    const struct Case {
        const char16_t* octet4;
        const char16_t* octet5;
        const char16_t* octet6;
        const char* macText;
    } cases[] = {
        {u"ab", u"0C", u"d5", "2E:7A:19:ab:0C:d5"},  // 17 characters, case kept
        {u"", u"", u"", "2E:7A:19:::"},              // 11 characters
        {u" 1", u"234", u"", "2E:7A:19: 1:234:"},    // nothing trimmed or checked
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideToUtf8(ComposeMacText(u"2E:7A:19:", c.octet4, c.octet5, c.octet6)), c.macText);
}
