#pragma once
// The device's MAC address as text: six two-character octets with a colon
// between each two, "2E:7A:19:0A:1B:2C", as the announcements carry it, the
// frames' MAC is read from it and the image records are stamped with it.
#include <cstddef>
#include <string_view>

inline constexpr std::size_t MacTextLength = 17;

// The MAC a converter announces while it still has no address of its own.
inline constexpr std::string_view BlankMacText = "2E:7A:19:00:00:00";
// The devices' first three octets.
inline constexpr char16_t VendorMacPrefix[] = u"2E:7A:19";
