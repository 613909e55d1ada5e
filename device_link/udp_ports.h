#pragma once
// The UDP ports of the link: the device takes its frames on one, the tool
// hears announcements and acknowledgements on the other.
#include <cstdint>

inline constexpr uint16_t DevicePort = 31461;
inline constexpr uint16_t ToolPort = 31462;
