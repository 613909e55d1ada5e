#pragma once
// The base time from which both actions let the record transfer derive its
// acknowledgement time-outs.
#include <cstdint>

constexpr int32_t BaseTimeMs = 225;
