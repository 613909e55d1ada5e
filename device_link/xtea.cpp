/*
 * Implements the XTEA block cipher on 8-byte blocks, read as two little-endian 32-bit words, with
 * the cycle count fixed by FrameCipherCycles. Deciphering starts sum at Delta times the cycle
 * count and undoes each step in reverse order, so it inverts enciphering for the same key and
 * count.
 */
#include "device_link/xtea.h"

#include "device_link/little_endian.h"

namespace {

constexpr uint32_t Delta = 0x9E3779B9u;

uint32_t Mix(uint32_t v) { return ((v << 4) ^ (v >> 5)) + v; }

}  // namespace

void XteaEncipherCycles(uint32_t& y, uint32_t& z, const FrameKey& key, unsigned cycles) {
    uint32_t sum = 0;
    for (unsigned i = 0; i < cycles; ++i) {
        // Here the key word is picked by the low two bits of sum; in the next step it is picked by
        // bits 11 and 12.
        y += Mix(z) ^ (sum + key.K[sum & 3u]);
        sum += Delta;
        z += Mix(y) ^ (sum + key.K[(sum >> 11) & 3u]);
    }
}

void XteaDecipherCycles(uint32_t& y, uint32_t& z, const FrameKey& key, unsigned cycles) {
    uint32_t sum = Delta * cycles;
    for (unsigned i = 0; i < cycles; ++i) {
        z -= Mix(y) ^ (sum + key.K[(sum >> 11) & 3u]);
        sum -= Delta;
        y -= Mix(z) ^ (sum + key.K[sum & 3u]);
    }
}

void XteaEncipher(uint8_t block[8], const FrameKey& key) {
    uint32_t y = ReadLittleEndian32(block);
    uint32_t z = ReadLittleEndian32(block + 4);
    XteaEncipherCycles(y, z, key, FrameCipherCycles);
    WriteLittleEndian32(block, y);
    WriteLittleEndian32(block + 4, z);
}

void XteaDecipher(uint8_t block[8], const FrameKey& key) {
    uint32_t y = ReadLittleEndian32(block);
    uint32_t z = ReadLittleEndian32(block + 4);
    XteaDecipherCycles(y, z, key, FrameCipherCycles);
    WriteLittleEndian32(block, y);
    WriteLittleEndian32(block + 4, z);
}
