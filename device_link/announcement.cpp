/*
 * Tells the devices' plain-text announcements apart from binary frames and builds the MAC and list
 * texts they lead to. ClassifyDatagram measures the text up to the first zero byte. It then tests
 * the two media-converter prefixes, which need a datagram of exactly prefix plus 17 characters
 * with no zero byte. Next it tests the bridge prefix, which needs only that much text. Anything
 * else falls through to the frame check.
 */
#include "device_link/announcement.h"

#include <algorithm>
#include <cstring>

namespace {

// Length of the datagram's text: the bytes before its first zero byte.
std::size_t TextLength(const uint8_t* datagram, std::size_t length) {
    // Without any zero byte the whole datagram counts as text.
    const void* zero = std::memchr(datagram, 0, length);
    return zero ? static_cast<std::size_t>(static_cast<const uint8_t*>(zero) - datagram) : length;
}

// The prefix must stand at the very first character of the text.
bool TextBeginsWith(const uint8_t* datagram, std::size_t textLength, std::string_view prefix) {
    return textLength >= prefix.size() && std::memcmp(datagram, prefix.data(), prefix.size()) == 0;
}

AnsiString MacTextAt(const uint8_t* datagram, std::size_t offset) {
    // Reads exactly 17 bytes from the offset; ClassifyDatagram calls this only after its length
    // tests guarantee those bytes exist.
    return AnsiString(reinterpret_cast<const char*>(datagram + offset), MacTextLength);
}

}  // namespace

DatagramClassification ClassifyDatagram(const uint8_t* datagram, std::size_t length, bool transferRunning) {
    if (length == 0) return {DatagramKind::Ignored, {}};
    // During a transfer every non-empty datagram goes to the frame check, even one that reads as
    // an announcement.
    if (transferRunning) return {DatagramKind::Frame, {}};

    const std::size_t textLength = TextLength(datagram, length);

    // Text length equal to datagram length means no zero byte anywhere, so a converter text
    // followed by a zero is treated as a frame.
    const bool mediaConverterShape = length == MediaConverterAnnouncementLength && textLength == length;
    if (mediaConverterShape && TextBeginsWith(datagram, textLength, NewMacAnnouncementPrefix))
        return {DatagramKind::NewMacAnnouncement, MacTextAt(datagram, NewMacAnnouncementPrefix.size())};
    if (mediaConverterShape && TextBeginsWith(datagram, textLength, NewAppAnnouncementPrefix))
        return {DatagramKind::NewAppAnnouncement, {}};

    // A bridge datagram may carry more after its MAC, but the text before any zero byte must hold
    // the prefix and a full MAC.
    if (length >= BridgeAnnouncementMinimumLength && textLength >= BridgeAnnouncementMinimumLength &&
        TextBeginsWith(datagram, textLength, BridgeAnnouncementPrefix))
        return {DatagramKind::BridgeAnnouncement, MacTextAt(datagram, BridgeAnnouncementPrefix.size())};

    return {DatagramKind::Frame, {}};
}

bool IsBlankMac(const AnsiString& macText) {
    AnsiString upper = macText;
    // Only ASCII a to z are raised; every other byte is compared as it stands.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper == BlankMacText;
}

bool HasVendorMacPrefix(const UnicodeString& macText) {
    const UnicodeString prefix = UnicodeString(VendorMacPrefix) + u":";
    // The colon keeps a text whose third octet merely begins with the same digits from matching.
    return macText.size() >= prefix.size() && macText.compare(0, prefix.size(), prefix) == 0;
}

UnicodeString MakeDeviceEntry(const UnicodeString& macText, const UnicodeString& senderAddress) {
    return macText + DeviceEntrySeparator + senderAddress;
}

bool IsEntryInList(const std::vector<UnicodeString>& items, const UnicodeString& entry) {
    return std::find(items.begin(), items.end(), entry) != items.end();
}
