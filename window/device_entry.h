#pragma once
// Taking a device-list entry ("2E:7A:19:0A:1B:2C / 10.0.0.7") apart into the
// IP field and the three MAC octet fields, and the boot-loader wait caption.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/strings.h"

// The characters from position start (counted from 1) to start + count - 1,
// cut short at the end of the text; empty when the text has fewer than
// start characters. A start of 0 counts as 1.
AnsiString CutText(const AnsiString& text, std::size_t start, std::size_t count);
UnicodeString CutText(const UnicodeString& text, std::size_t start, std::size_t count);

struct DeviceEntryFields {
    UnicodeString ipAddress;                 // for EditIP
    std::array<UnicodeString, 3> macOctets;  // for Edit2, Edit3, Edit4
};

// Positions count the characters of the entry's 8-bit copy: the MAC part is
// characters 1-17 (octets at 10-11, 13-14, 16-17), the address up to 15
// characters from position 21.
DeviceEntryFields CutDeviceEntry(const UnicodeString& entry);

// "Wait for BL to be ready: 16 s".
UnicodeString BootLoaderWaitCaption(int32_t seconds);
