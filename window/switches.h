#pragma once
// What one command-line argument asks of the window. A switch is known by the
// length of the argument's 8-bit copy and its first two characters
// (case-sensitive); the window applies the effects in argument order.
#include <array>
#include <cstdint>
#include <variant>

#include "platform/strings.h"

struct NoSwitchEffect {
    bool operator==(const NoSwitchEffect&) const = default;
};
// "/m": the texts for Edit2, Edit3 and Edit4, in that order.
struct SetMacOctets {
    std::array<UnicodeString, 3> octets;
    bool operator==(const SetMacOctets&) const = default;
};
// "/u": tick CheckBoxUpdate.
struct TickUpdateCheckBox {
    bool operator==(const TickUpdateCheckBox&) const = default;
};
// "/t": the new TimeoutSeconds (-1 for a value that is not a number).
struct SetTimeoutSeconds {
    int32_t seconds = -1;
    bool operator==(const SetTimeoutSeconds&) const = default;
};
// "/f": make the "send file" button visible.
struct ShowSendFileButton {
    bool operator==(const ShowSendFileButton&) const = default;
};
// "/v": append the version line to the log.
struct AppendVersionLine {
    bool operator==(const AppendVersionLine&) const = default;
};
// "/i": the text for EditIP, not checked as an address.
struct SetIpAddress {
    UnicodeString address;
    bool operator==(const SetIpAddress&) const = default;
};

using SwitchEffect = std::variant<NoSwitchEffect, SetMacOctets, TickUpdateCheckBox, SetTimeoutSeconds,
                                  ShowSendFileButton, AppendVersionLine, SetIpAddress>;

SwitchEffect RecognizeSwitch(const UnicodeString& argument);
