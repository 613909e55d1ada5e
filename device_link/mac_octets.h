#pragma once
// The six octets of a 17-character MAC text such as "2E:7A:19:0A:1B:2C".
#include <array>
#include <cstdint>
#include <optional>

#include "device_link/mac_address.h"
#include "platform/strings.h"

// Characters 1-2, 4-5, ... 16-17, each pair read as a hexadecimal number in
// either case; a pair that is not two hexadecimal digits gives 0. The
// characters between the pairs are not looked at. Nothing for a text of any
// length but 17.
std::optional<std::array<uint8_t, 6>> ReadMacOctets(const UnicodeString& macText);
