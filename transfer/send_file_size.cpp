/*
 * The limit is 4294967295 - 100 = 4294967195 bytes; one more is refused.
 */
#include "transfer/send_file_size.h"

#include <limits>

std::optional<uint32_t> SendableFileSize(uint64_t fileSize) {
    if (fileSize > std::numeric_limits<uint32_t>::max() - WorkingCopySpare) return std::nullopt;
    return static_cast<uint32_t>(fileSize);
}
