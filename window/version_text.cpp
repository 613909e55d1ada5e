/*
 * Packs the three signed version parts into one 32-bit value and unpacks its fields into text, so
 * a part that overflows shows up in the field above it. Also forms the "/v" log line.
 */
#include "window/version_text.h"

#include "platform/conversions.h"

uint32_t PackedVersion(int32_t major, int32_t minor, int32_t patch) {
    // Unsigned arithmetic wraps where the signed one would overflow.
    return (static_cast<uint32_t>(major) << 24) + (static_cast<uint32_t>(minor) << 16) + static_cast<uint32_t>(patch);
}

UnicodeString FirmwareVersionText(int32_t major, int32_t minor, int32_t patch) {
    const uint32_t packed = PackedVersion(major, minor, patch);
    // For example, (1, 50, 70000) packs to 0x01331170 and reads " 1.51.4464".
    return u" " + IntegerToText(packed >> 24) + u"." + IntegerToText((packed >> 16) & 255u) + u"." +
           IntegerToText(packed & 65535u);
}

int32_t SvnRevision() { return 10; }

UnicodeString VersionLogLine(const UnicodeString& firmwareVersionText) {
    return u"Version ARM: " + firmwareVersionText + u"  SVN: " + IntegerToText(SvnRevision());
}
