#pragma once
// What both transfer actions hand the record transfer alike.
#include <cstdint>

// The base time from which the record transfer derives its acknowledgement
// time-outs.
constexpr int32_t BaseTimeMs = 225;

// Bytes of an action's working copy behind the image itself; the send-file
// read asks for one fewer than the copy holds.
constexpr uint32_t WorkingCopySpare = 100;
