// The classification of a received datagram, with and without a running
// transfer, and what the receive handler then does with an announced MAC.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device_link/announcement.h"
#include "fuzz_check.h"
#include "platform/conversions.h"
#include "platform/conversions_codeset.h"

namespace {

// The handler's path for a new-MAC announcement.
void FollowNewMac(const AnsiString& macText) {
    AnsiString mac = macText;
    CharUpperBuffA(mac.data(), mac.size());
    FUZZ_CHECK(mac.size() == macText.size());
    FUZZ_CHECK(IsBlankMac(mac) == IsBlankMac(macText));
}

void CheckWidened(const UnicodeString& wide) {
    const UnicodeString mac = UpperCaseText(wide);
    FUZZ_CHECK(mac.size() == wide.size());
    const bool vendor = HasVendorMacPrefix(mac);
    FUZZ_CHECK(vendor == (mac.rfind(u"2E:7A:19:", 0) == 0));
    const UnicodeString entry = MakeDeviceEntry(mac, u"192.0.2.7");
    FUZZ_CHECK(IsEntryInList({u"", entry}, entry));
}

// The handler's path for a bridge announcement: widened in the system's
// character set, and in the sets a desktop commonly runs with.
void FollowBridge(const AnsiString& macText) {
    CheckWidened(NarrowToWideText(macText));

    const UnicodeString utf8 = CodeSetToWideText(macText, "UTF-8");
    FUZZ_CHECK(utf8.size() <= macText.size());
    CheckWidened(utf8);

    const UnicodeString latin1 = CodeSetToWideText(macText, "ISO-8859-1");
    FUZZ_CHECK(latin1.size() == macText.size());
    CheckWidened(latin1);

    CheckWidened(CodeSetToWideText(macText, "ANSI_X3.4-1968"));
}

void CheckClassification(const uint8_t* data, std::size_t size, bool transferRunning) {
    // Exactly sized, so that any read past the datagram is caught.
    std::unique_ptr<uint8_t[]> datagram(new uint8_t[size]);
    if (size > 0) std::memcpy(datagram.get(), data, size);

    const DatagramClassification c = ClassifyDatagram(datagram.get(), size, transferRunning);
    FUZZ_CHECK(size == 0 || std::memcmp(datagram.get(), data, size) == 0);

    if (size == 0) {
        FUZZ_CHECK(c.kind == DatagramKind::Ignored);
        return;
    }
    if (transferRunning) FUZZ_CHECK(c.kind == DatagramKind::Frame);

    const auto macAt = [&](std::size_t offset) {
        return AnsiString(reinterpret_cast<const char*>(data + offset), MacTextLength);
    };
    switch (c.kind) {
        case DatagramKind::Ignored: FUZZ_CHECK(false); break;
        case DatagramKind::NewMacAnnouncement:
            FUZZ_CHECK(size == MediaConverterAnnouncementLength);
            FUZZ_CHECK(std::memchr(data, 0, size) == nullptr);
            FUZZ_CHECK(c.macText == macAt(NewMacAnnouncementPrefix.size()));
            FollowNewMac(c.macText);
            break;
        case DatagramKind::NewAppAnnouncement:
            FUZZ_CHECK(size == MediaConverterAnnouncementLength);
            FUZZ_CHECK(c.macText.empty());
            break;
        case DatagramKind::BridgeAnnouncement:
            FUZZ_CHECK(size >= BridgeAnnouncementMinimumLength);
            FUZZ_CHECK(std::memchr(data, 0, BridgeAnnouncementMinimumLength) == nullptr);
            FUZZ_CHECK(c.macText == macAt(BridgeAnnouncementPrefix.size()));
            FollowBridge(c.macText);
            break;
        case DatagramKind::Frame: FUZZ_CHECK(c.macText.empty()); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The window runs in the desktop's locale, most often a UTF-8 one.
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) std::setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    CheckClassification(data, size, false);
    CheckClassification(data, size, true);
    return 0;
}
