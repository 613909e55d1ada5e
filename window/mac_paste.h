#pragma once
// Spreading a pasted MAC address over the three octet edits, and when the
// "MAC missing" hint is hidden.
#include <array>
#include <optional>

#include "platform/strings.h"

// For the upper-cased text of an octet edit: the texts for Edit2, Edit3 and
// Edit4 when it is a whole vendor MAC ("2E:7A:19:0A:1B:2C") or its last three
// octets ("0A:1B:2C"); nothing for any other text. Only the colons and the
// vendor prefix are checked, not the octet characters.
std::optional<std::array<UnicodeString, 3>> PastedMacOctets(const UnicodeString& upperCasedText);

// True when each of the three octet edits holds exactly 2 characters.
bool MacHintHidden(const UnicodeString& edit2, const UnicodeString& edit3, const UnicodeString& edit4);
