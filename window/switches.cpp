/*
 * Maps one argument to a SwitchEffect using its 8-bit copy's length and first two characters. The
 * rules are tried in order and the first match wins. An unmatched or empty argument gives
 * NoSwitchEffect.
 */
#include "window/switches.h"

#include <string>

#include "platform/conversions.h"
#include "window/device_entry.h"

namespace {

bool IsSwitch(const AnsiString& narrow, std::size_t length, const char* name) {
    return narrow.size() == length && narrow.compare(0, 2, name) == 0;
}

}  // namespace

SwitchEffect RecognizeSwitch(const UnicodeString& argument) {
    const AnsiString narrow = WideToNarrowText(argument);
    // Returning early means the two-character compares below never see an empty text.
    if (narrow.empty()) return NoSwitchEffect{};
    if (IsSwitch(narrow, 8, "/m")) {
        // The octets come from the argument itself, whose length may differ
        // from the 8-bit copy's when it holds non-ASCII characters.
        return SetMacOctets{{CutText(argument, 3, 2), CutText(argument, 5, 2), CutText(argument, 7, 2)}};
    }
    if (IsSwitch(narrow, 2, "/u")) return TickUpdateCheckBox{};
    if (IsSwitch(narrow, 4, "/t")) {
        // A value that is not a number gives -1, and SelfCloseTick treats -1 as the self-close
        // count-down being off.
        return SetTimeoutSeconds{TextToIntegerOrDefault(NarrowToWideText(CutText(narrow, 3, 2)), -1)};
    }
    if (IsSwitch(narrow, 2, "/f")) return ShowSendFileButton{};
    if (IsSwitch(narrow, 2, "/v")) return AppendVersionLine{};
    if (narrow.size() >= 9 && narrow.size() <= 17 && narrow.compare(0, 2, "/i") == 0) {
        return SetIpAddress{NarrowToWideText(CutText(narrow, 3, AnsiString::npos))};
    }
    return NoSwitchEffect{};
}
