#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "transfer/send_file_size.h"

TEST(SendFileSizeTest, FileIsSentOnlyWhenItsBlockFitsIn32Bits) {
    const struct Case {
        uint64_t fileSize;
        std::optional<uint32_t> sent;
    } cases[] = {
        {0, 0u},
        {119721, 119721u},
        {4294967195ull, 4294967195u},  // + 100 is the largest 32-bit count
        {4294967196ull, std::nullopt},
        {4294967295ull, std::nullopt},
        {4294967296ull, std::nullopt},        // low 32 bits 0
        {4294967296ull + 285, std::nullopt},  // low 32 bits would look like a small image
        {UINT64_MAX, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SendableFileSize(c.fileSize), c.sent) << c.fileSize;
}
