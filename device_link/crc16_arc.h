#pragma once
// CRC-16/ARC: the checksum of the inner message and of the whole frame.
#include <cstddef>
#include <cstdint>

// Reflected polynomial 0xA001, initial value 0, no final inversion. A block
// followed by its own CRC, low byte first, gives 0.
uint16_t Crc16Arc(const uint8_t* bytes, std::size_t count);
