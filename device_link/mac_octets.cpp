/*
 * Turns a 17-character MAC text into six bytes by reading the hexadecimal pair at positions 0, 3,
 * 6 and so on.
 */
#include "device_link/mac_octets.h"

namespace {

// Value of one hexadecimal digit, or -1.
int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

uint8_t ReadOctetPair(char16_t high, char16_t low) {
    const int h = HexDigitValue(high);
    const int l = HexDigitValue(low);
    if (h < 0 || l < 0) return 0;
    return static_cast<uint8_t>(h * 16 + l);
}

}  // namespace

std::optional<std::array<uint8_t, 6>> ReadMacOctets(const UnicodeString& macText) {
    if (macText.size() != MacTextLength) return std::nullopt;
    std::array<uint8_t, 6> octets{};
    // Example: "2E:7A:19:0A:1B:2C" yields 0x2E 0x7A 0x19 0x0A 0x1B 0x2C; a bad pair becomes 0
    // without failing the text.
    for (std::size_t i = 0; i < octets.size(); ++i) octets[i] = ReadOctetPair(macText[3 * i], macText[3 * i + 1]);
    return octets;
}
