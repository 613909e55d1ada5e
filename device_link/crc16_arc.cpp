/*
 * Computes CRC-16/ARC bit by bit, least significant bit first, without a lookup table.
 */
#include "device_link/crc16_arc.h"

uint16_t Crc16Arc(const uint8_t* bytes, std::size_t count) {
    uint16_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        crc = static_cast<uint16_t>(crc ^ bytes[i]);
        for (int bit = 0; bit < 8; ++bit) {
            // A set low bit folds the polynomial in after the shift.
            if (crc & 1u)
                crc = static_cast<uint16_t>((crc >> 1) ^ 0xA001u);
            else
                crc = static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}
