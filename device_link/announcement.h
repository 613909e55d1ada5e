#pragma once
// What a received datagram is: one of the devices' plain-text announcements,
// or a frame for the frame check. Also the MAC and device-list texts that the
// announcements lead to.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "device_link/mac_address.h"
#include "platform/strings.h"

inline constexpr std::string_view NewMacAnnouncementPrefix =
    "This is KQ Tessaline Media Converter searching for new MAC. MAC: ";
inline constexpr std::string_view NewAppAnnouncementPrefix =
    "This is KQ Tessaline Media Converter searching for new App. MAC: ";
inline constexpr std::string_view BridgeAnnouncementPrefix = "This is KQ Network Bridge.";

// A media-converter announcement is its prefix and a MAC text, nothing more;
// a bridge announcement has at least that much.
inline constexpr std::size_t MediaConverterAnnouncementLength = NewMacAnnouncementPrefix.size() + MacTextLength;  // 82
inline constexpr std::size_t BridgeAnnouncementMinimumLength = BridgeAnnouncementPrefix.size() + MacTextLength;   // 43

inline constexpr char16_t DeviceEntrySeparator[] = u" / ";

enum class DatagramKind {
    Ignored,  // empty datagram
    NewMacAnnouncement,
    NewAppAnnouncement,
    BridgeAnnouncement,
    Frame,  // anything else: goes to the frame check
};

struct DatagramClassification {
    DatagramKind kind = DatagramKind::Ignored;
    // The announced MAC as it stands in the datagram (8-bit text, not yet
    // upper-cased); filled for NewMac and Bridge announcements only.
    AnsiString macText;
};

// While a transfer runs no datagram counts as an announcement.
DatagramClassification ClassifyDatagram(const uint8_t* datagram, std::size_t length, bool transferRunning);

// True when the 8-bit MAC text reads "2E:7A:19:00:00:00" once its letters a
// to z are upper-cased.
bool IsBlankMac(const AnsiString& macText);

// True when the (upper-cased) MAC text begins with "2E:7A:19:".
bool HasVendorMacPrefix(const UnicodeString& macText);

// The device-list entry of a bridge: its upper-cased MAC text, " / " and the
// sender address.
UnicodeString MakeDeviceEntry(const UnicodeString& macText, const UnicodeString& senderAddress);

// True when an item equals the entry character for character.
bool IsEntryInList(const std::vector<UnicodeString>& items, const UnicodeString& entry);
