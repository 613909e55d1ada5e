#pragma once
// The firmware version as the window forms it from its three version strings,
// and the log line of the "/v" switch.
#include <cstdint>

#include "platform/strings.h"

// The three parts side by side (8, 8 and 16 bits), formed by 32-bit addition:
// a part too large for its field, or negative, carries into or borrows from
// the parts above it; bits above bit 31 are lost.
uint32_t PackedVersion(int32_t major, int32_t minor, int32_t patch);

// A blank and the packed value's three fields in decimal: " 1.50.0".
UnicodeString FirmwareVersionText(int32_t major, int32_t minor, int32_t patch);

// The revision number that the version line prints.
int32_t SvnRevision();

// "Version ARM: " + the version text + "  SVN: " + the revision.
UnicodeString VersionLogLine(const UnicodeString& firmwareVersionText);
