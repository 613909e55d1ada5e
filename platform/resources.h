#pragma once
// The executable's own resources: data blocks and strings found by integer id.
#include <cstdint>
#include <optional>

#include "platform/strings.h"

struct TResourceBytes {
    const uint8_t* data;  // read-only, valid for the life of the program
    uint32_t size;
};

// The RCDATA resource with this id, or nothing when the build holds none.
std::optional<TResourceBytes> FindRcData(int id);

// The string resource with this id, or the empty text when there is none.
UnicodeString LoadStringResource(int id);
