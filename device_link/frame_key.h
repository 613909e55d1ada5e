#pragma once
// The frame's cipher key: word 0 from the frame itself (MAC octets 3 to 6),
// words 1 to 3 fixed and shared with the devices. The key is never logged.
#include <cstdint>
#include <span>

#include "device_link/xtea.h"

// keyWord0Bytes: frame bytes 8 to 11, read as one little-endian word.
FrameKey MakeFrameKey(std::span<const uint8_t, 4> keyWord0Bytes);
