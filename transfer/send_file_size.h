#pragma once
// How large a file the send-file action takes. Its working copy holds the
// file and 100 bytes more, all counted in 32 bits, so a larger file is
// refused whole rather than cut to the low 32 bits of its size.
#include <cstdint>
#include <optional>

#include "transfer/action_constants.h"

// The size the transfer is given, or nothing when size + 100 does not fit in
// 32 bits.
std::optional<uint32_t> SendableFileSize(uint64_t fileSize);
