#include "device_link/xtea.h"

namespace {

constexpr uint32_t Delta = 0x9E3779B9u;

uint32_t LoadLittleEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void StoreLittleEndian32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t Mix(uint32_t v)
{
    return ((v << 4) ^ (v >> 5)) + v;
}

}  // namespace

void XteaEncipherCycles(uint32_t& y, uint32_t& z, const FrameKey& key, unsigned cycles)
{
    uint32_t sum = 0;
    for (unsigned i = 0; i < cycles; ++i) {
        y += Mix(z) ^ (sum + key.K[sum & 3u]);
        sum += Delta;
        z += Mix(y) ^ (sum + key.K[(sum >> 11) & 3u]);
    }
}

void XteaDecipherCycles(uint32_t& y, uint32_t& z, const FrameKey& key, unsigned cycles)
{
    uint32_t sum = Delta * cycles;
    for (unsigned i = 0; i < cycles; ++i) {
        z -= Mix(y) ^ (sum + key.K[(sum >> 11) & 3u]);
        sum -= Delta;
        y -= Mix(z) ^ (sum + key.K[sum & 3u]);
    }
}

void XteaEncipher(uint8_t block[8], const FrameKey& key)
{
    uint32_t y = LoadLittleEndian32(block);
    uint32_t z = LoadLittleEndian32(block + 4);
    XteaEncipherCycles(y, z, key, FrameCipherCycles);
    StoreLittleEndian32(block, y);
    StoreLittleEndian32(block + 4, z);
}

void XteaDecipher(uint8_t block[8], const FrameKey& key)
{
    uint32_t y = LoadLittleEndian32(block);
    uint32_t z = LoadLittleEndian32(block + 4);
    XteaDecipherCycles(y, z, key, FrameCipherCycles);
    StoreLittleEndian32(block, y);
    StoreLittleEndian32(block + 4, z);
}
