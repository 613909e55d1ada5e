// Telling announcements from frames, and the texts that announcements lead to.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device_link/announcement.h"

namespace {

// Sixty-five characters long; a converter announcement is this prefix plus a 17-character MAC, 82
// bytes in all, so one byte more or less (the 81- and 83-byte cases) makes it a frame.
const std::string NewMac = "This is KQ Tessaline Media Converter searching for new MAC. MAC: ";
// Same length as the new-MAC prefix; after it any 17 characters are accepted, and no MAC text is
// returned for this kind.
const std::string NewApp = "This is KQ Tessaline Media Converter searching for new App. MAC: ";
// Twenty-six characters, so a bridge announcement needs at least 43 bytes; the first 43 decide,
// and anything after them is ignored, zeros included.
const std::string Bridge = "This is KQ Network Bridge.";

// Overwrites one byte with a zero and keeps the length, so the classifier sees an embedded zero
// rather than a shorter datagram; for example, 81 is the last MAC character after the 65-byte
// new-MAC prefix.
std::string WithZeroAt(std::string text, std::size_t at) {
    text.replace(at, 1, 1, '\0');
    return text;
}

struct ClassifyCase {
    const char* name;
    std::string datagram;
    // When true, only an empty datagram stays Ignored; every other datagram in these cases,
    // announcements included, comes back as a frame.
    bool transferRunning;
    DatagramKind kind;
    // The MAC characters as received for new-MAC and bridge announcements, with lower case kept;
    // empty for every other kind.
    std::string macText;
};

std::vector<ClassifyCase> ClassifyCases() {
    const std::string blank = "2E:7A:19:00:00:00";
    const std::string other = "2E:7A:19:0A:1B:2C";
    const std::string bridgeMac = "2e:7a:19:0a:1b:2c";
    using K = DatagramKind;
    // The cases pin down these rules: the prefix must start at byte 0 and match case exactly, an
    // empty datagram is ignored even during a transfer, and a bridge is told by prefix and length
    // alone, even at 82 bytes like a converter.
    return {
        {"empty", "", false, K::Ignored, ""},
        {"empty during a transfer", "", true, K::Ignored, ""},
        {"new MAC, blank", NewMac + blank, false, K::NewMacAnnouncement, blank},
        {"new MAC, lower case", NewMac + "2e:7a:19:00:00:00", false, K::NewMacAnnouncement, "2e:7a:19:00:00:00"},
        {"new MAC, other", NewMac + other, false, K::NewMacAnnouncement, other},
        {"new App, any 17 characters", NewApp + "zzzzzzzzzzzzzzzzz", false, K::NewAppAnnouncement, ""},
        {"new MAC with line end, 83 bytes", NewMac + blank + "\n", false, K::Frame, ""},
        {"new App with line end, 83 bytes", NewApp + other + "\r", false, K::Frame, ""},
        {"new MAC, 81 bytes", NewMac + blank.substr(0, 16), false, K::Frame, ""},
        {"new MAC, zero in the MAC", WithZeroAt(NewMac + blank, 81), false, K::Frame, ""},
        {"new MAC, zero in the prefix", WithZeroAt(NewMac + blank, 10), false, K::Frame, ""},
        {"new MAC, zero first", WithZeroAt(NewMac + blank, 0), false, K::Frame, ""},
        {"new App, zero in the MAC", WithZeroAt(NewApp + other, 70), false, K::Frame, ""},
        {"new MAC, leading blank", " " + NewMac + blank.substr(0, 16), false, K::Frame, ""},
        {"new App, leading blank", " " + NewApp + other.substr(0, 16), false, K::Frame, ""},
        {"new MAC, prefix in other case", "this is KQ Tessaline Media Converter searching for new MAC. MAC: " + blank,
         false, K::Frame, ""},
        {"new MAC during a transfer", NewMac + blank, true, K::Frame, ""},
        {"new App during a transfer", NewApp + other, true, K::Frame, ""},
        {"bridge, exactly 43", Bridge + bridgeMac, false, K::BridgeAnnouncement, bridgeMac},
        {"bridge, longer", Bridge + other + " firmware 1.2", false, K::BridgeAnnouncement, other},
        {"bridge, zeros after byte 43", Bridge + other + std::string(5, '\0'), false, K::BridgeAnnouncement, other},
        {"bridge, 82 bytes like a converter", Bridge + other + std::string(39, 'x'), false, K::BridgeAnnouncement,
         other},
        {"bridge, 42 bytes", Bridge + other.substr(0, 16), false, K::Frame, ""},
        {"bridge, zero at byte 43", WithZeroAt(Bridge + other + "tail", 42), false, K::Frame, ""},
        {"bridge, zero in the MAC", WithZeroAt(Bridge + other, 30), false, K::Frame, ""},
        {"bridge, leading blank", " " + Bridge + other, false, K::Frame, ""},
        {"bridge during a transfer", Bridge + other, true, K::Frame, ""},
        {"prefix only", NewMac, false, K::Frame, ""},
        {"a frame", std::string("KQ\x00\x09\x07\x00", 6) + std::string(24, '\x55'), false, K::Frame, ""},
        {"one zero byte", std::string(1, '\0'), false, K::Frame, ""},
    };
}

TEST(ClassifyDatagramTest, Cases) {
    for (const ClassifyCase& c : ClassifyCases()) {
        SCOPED_TRACE(c.name);
        // Exactly sized copy, so that a sanitiser sees any read past the end.
        std::vector<uint8_t> bytes(c.datagram.begin(), c.datagram.end());
        // The byte count comes from the vector, not from a terminator, so the embedded zeros in
        // the cases reach the classifier.
        const DatagramClassification result = ClassifyDatagram(bytes.data(), bytes.size(), c.transferRunning);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.macText, c.macText);
    }
}

TEST(AnnouncementTextTest, BlankMac) {
    struct Case {
        const char* mac;
        bool blank;
    };
    // A blank MAC is the vendor prefix followed by three zero bytes, matched without regard to
    // case; it must be exactly 17 characters with colons as separators.
    const Case cases[] = {
        {"2E:7A:19:00:00:00", true},  {"2e:7a:19:00:00:00", true},
        {"2E:7a:19:00:00:00", true},  {"2E:7A:19:00:00:01", false},
        {"2E:7A:19:00:00:0", false},  {"2E:7A:19:00:00:000", false},
        {"2E-7A-19:00:00:00", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsBlankMac(c.mac), c.blank) << c.mac;
}

TEST(AnnouncementTextTest, VendorPrefixIsTheFirstNineCharacters) {
    struct Case {
        const char16_t* mac;
        bool vendor;
    };
    // Only the first nine characters are looked at, so the bare prefix passes and whatever follows
    // it, blank or not, makes no difference.
    const Case cases[] = {
        {u"2E:7A:19:0A:1B:2C", true}, {u"2E:7A:19:00:00:00", true},
        {u"2E:7A:19:", true},         {u"2E:7A:18:0A:1B:2C", false},
        {u"2E:7A:190A:1B:2C", false}, {u"2e:7a:19:0a:1b:2c", false},  // the caller upper-cases first
        {u"2E:7A:19", false},         {u"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasVendorMacPrefix(c.mac), c.vendor);
}

TEST(AnnouncementTextTest, DeviceEntriesAndTheList) {
    // An entry is the MAC and the address joined by a slash between blanks, both used as given.
    const UnicodeString entry = MakeDeviceEntry(u"2E:7A:19:0A:1B:2C", u"192.168.1.20");
    EXPECT_EQ(entry, u"2E:7A:19:0A:1B:2C / 192.168.1.20");

    std::vector<UnicodeString> list;
    EXPECT_FALSE(IsEntryInList(list, entry));
    list.push_back(entry);
    EXPECT_TRUE(IsEntryInList(list, MakeDeviceEntry(u"2E:7A:19:0A:1B:2C", u"192.168.1.20")));
    EXPECT_FALSE(IsEntryInList(list, MakeDeviceEntry(u"2E:7A:19:0A:1B:2C", u"192.168.1.21")));
    EXPECT_FALSE(IsEntryInList(list, MakeDeviceEntry(u"2E:7A:19:0A:1B:2D", u"192.168.1.20")));
    // Entries are compared as text, so the same address written with leading zeros counts as a
    // different entry.
    EXPECT_FALSE(IsEntryInList(list, MakeDeviceEntry(u"2E:7A:19:0A:1B:2C", u"192.168.001.20")));
    // The list may hold two entries for one MAC; a lookup matches the whole entry, so each is
    // found on its own.
    list.push_back(u"2E:7A:19:0A:1B:2C / 10.0.0.1");
    EXPECT_TRUE(IsEntryInList(list, u"2E:7A:19:0A:1B:2C / 10.0.0.1"));
}

}  // namespace
