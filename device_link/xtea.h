#pragma once
// XTEA block cipher on one 8-byte block, in place. The frames use 64 cycles,
// twice the usual count.
#include <cstdint>

struct FrameKey {
    uint32_t K[4];
};

inline constexpr unsigned FrameCipherCycles = 64;

// One block as two words: Y is block bytes 0-3, Z bytes 4-7, both
// little-endian.
void XteaEncipher(uint8_t block[8], const FrameKey& key);
void XteaDecipher(uint8_t block[8], const FrameKey& key);

// The cipher core with a free cycle count, on the two words directly.
void XteaEncipherCycles(uint32_t& y, uint32_t& z, const FrameKey& key, unsigned cycles);
void XteaDecipherCycles(uint32_t& y, uint32_t& z, const FrameKey& key, unsigned cycles);
