// Reading a MAC text's six octets for the frame.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "device_link/mac_octets.h"

namespace {

using Octets = std::array<uint8_t, 6>;

// ReadMacOctets accepts only texts of exactly 17 characters and reads the hex pairs at fixed
// places, ignoring whatever stands between them. A pair that is not two ASCII hex digits,
// including one with a blank or a sign, yields octet 0 instead of rejecting the text.
TEST(ReadMacOctetsTest, Cases) {
    struct Case {
        const char* name;
        UnicodeString text;
        std::optional<Octets> octets;
    };
    const Octets sample = {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C};
    const Case cases[] = {
        {"upper case", u"2E:7A:19:0A:1B:2C", sample},
        {"lower case", u"2e:7a:19:0a:1b:2c", sample},
        {"mixed case", u"2e:7A:19:0a:1B:2c", sample},
        {"all ones", u"FF:FF:FF:FF:FF:FF", Octets{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"other characters between the pairs", u"2E-7A.19 0AG1Bx2C", sample},
        {"no separators at all, still 17", u"2Ez7Az19z0Az1Bz2C", sample},
        {"letter beyond F", u"2E:7A:19:0G:1B:2C", Octets{0x2E, 0x7A, 0x19, 0, 0x1B, 0x2C}},
        {"blank in a pair", u"2E:7A:19: A:1B:2C", Octets{0x2E, 0x7A, 0x19, 0, 0x1B, 0x2C}},
        {"blank after a digit", u"2E:7A:19:A :1B:2C", Octets{0x2E, 0x7A, 0x19, 0, 0x1B, 0x2C}},
        {"sign in a pair", u"+E:-7:19:0A:1B:2C", Octets{0, 0, 0x19, 0x0A, 0x1B, 0x2C}},
        {"not ASCII", u"\uFF12E:7A:19:0A:1B:\u00E9C", Octets{0, 0x7A, 0x19, 0x0A, 0x1B, 0}},
        {"16 characters", u"2E:7A:19:0A:1B:2", std::nullopt},
        {"18 characters", u"2E:7A:19:0A:1B:2C:", std::nullopt},
        {"empty", u"", std::nullopt},
    };
    // The optionals compare equal only when both are empty or both hold the same six octets.
    for (const Case& c : cases) EXPECT_EQ(ReadMacOctets(c.text), c.octets) << c.name;
}

}  // namespace
