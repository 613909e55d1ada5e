/*
 * Checks the shape of a pasted text and cuts out the three octets for the edits. Positions are
 * counted from 1, as in the header's example texts. A text of any length other than the two
 * accepted ones gives nothing.
 */
#include "window/mac_paste.h"

#include <initializer_list>

#include "device_link/mac_address.h"

namespace {

bool ColonsAt(const UnicodeString& text, std::initializer_list<std::size_t> positions) {
    for (const std::size_t position : positions) {
        if (text[position - 1] != u':') return false;
    }
    return true;
}

// Two characters from position start (counted from 1); the caller has
// checked the length.
UnicodeString OctetAt(const UnicodeString& text, std::size_t start) { return text.substr(start - 1, 2); }

}  // namespace

std::optional<std::array<UnicodeString, 3>> PastedMacOctets(const UnicodeString& upperCasedText) {
    const UnicodeString& text = upperCasedText;
    if (text.size() == MacTextLength) {
        // For a whole address, the octets start at positions 10, 13 and 16, just after the colons
        // at 9, 12 and 15.
        if (!ColonsAt(text, {3, 6, 9, 12, 15}) || text.compare(0, 8, VendorMacPrefix) != 0) {
            return std::nullopt;
        }
        return std::array<UnicodeString, 3>{OctetAt(text, 10), OctetAt(text, 13), OctetAt(text, 16)};
    }
    if (text.size() == 8) {
        if (!ColonsAt(text, {3, 6})) return std::nullopt;
        // For example, "0A:1B:2C" gives "0A", "1B" and "2C" from positions 1, 4 and 7.
        return std::array<UnicodeString, 3>{OctetAt(text, 1), OctetAt(text, 4), OctetAt(text, 7)};
    }
    return std::nullopt;
}

bool MacHintHidden(const UnicodeString& edit2, const UnicodeString& edit3, const UnicodeString& edit4) {
    return edit2.size() == 2 && edit3.size() == 2 && edit4.size() == 2;
}
