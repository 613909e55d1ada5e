/*
 * Builds and checks the UDP frame. It has a 12-byte header, an inner message enciphered with XTEA
 * in 8-byte blocks under a key whose first word comes from header bytes 8 to 11, and a trailing
 * CRC-16/ARC. BuildDeviceFrame lays the frame out, enciphers it and seals it. CheckDeviceFrame
 * verifies the CRC, lengths and magic before deciphering in place, leaving the plain inner message
 * at offset 12.
 */
#include "device_link/device_frame.h"

#include <algorithm>
#include <span>

#include "device_link/crc16_arc.h"
#include "device_link/frame_key.h"
#include "device_link/little_endian.h"
#include "device_link/xtea.h"

namespace {

constexpr uint8_t MagicFirst = 'K';
constexpr uint8_t MagicSecond = 'Q';
constexpr std::size_t InnerCrcSize = 2;

// Bytes 8 to 11 are the last four MAC octets, so each device's frames get a key word of their own.
FrameKey KeyOfFrame(const uint8_t* frame) { return MakeFrameKey(std::span<const uint8_t, 4>(frame + 8, 4)); }

std::size_t RoundUpToBlock(std::size_t length) {
    return (length + FrameCipherBlockSize - 1) / FrameCipherBlockSize * FrameCipherBlockSize;
}

}  // namespace

std::vector<uint8_t> BuildDeviceFrame(int messageType, const uint8_t* data, std::size_t dataLength,
                                      const std::array<uint8_t, 6>& macOctets) {
    const std::size_t innerLength = dataLength + 1 + InnerCrcSize;
    // Example: a 6-byte payload gives innerLength 9 and padCount 7, so 16 cipher bytes; adding the
    // 14 bytes of overhead makes a 30-byte frame.
    const std::size_t padCount = (FrameCipherBlockSize - innerLength % FrameCipherBlockSize) % FrameCipherBlockSize;
    const std::size_t frameLength = innerLength + padCount + FrameOverhead;
    std::vector<uint8_t> frame(frameLength, 0);

    frame[0] = MagicFirst;
    frame[1] = MagicSecond;
    // Only the low 16 bits of the length travel.
    frame[2] = static_cast<uint8_t>((innerLength >> 8) & 0xFFu);
    frame[3] = static_cast<uint8_t>(innerLength & 0xFFu);
    frame[4] = static_cast<uint8_t>(padCount);
    frame[5] = 0;
    std::copy(macOctets.begin(), macOctets.end(), frame.begin() + 6);

    uint8_t* inner = frame.data() + FrameHeaderSize;
    inner[0] = static_cast<uint8_t>(static_cast<unsigned>(messageType) & 0xFFu);
    if (dataLength > 0) std::copy(data, data + dataLength, inner + 1);
    WriteLittleEndian16(inner + 1 + dataLength, Crc16Arc(inner, 1 + dataLength));

    // The inner CRC is taken before encipherment, the frame CRC after it.
    const FrameKey key = KeyOfFrame(frame.data());
    // The last block starting below innerLength runs into the zero pad, which the frame length
    // reserves.
    for (std::size_t offset = 0; offset < innerLength; offset += FrameCipherBlockSize)
        XteaEncipher(inner + offset, key);

    WriteLittleEndian16(frame.data() + frameLength - FrameCrcSize, Crc16Arc(frame.data(), frameLength - FrameCrcSize));
    return frame;
}

std::optional<std::size_t> CheckDeviceFrame(uint8_t* datagram, std::size_t length) {
    if (length < FrameOverhead) return std::nullopt;
    // A CRC taken over the whole datagram, its own CRC included, is 0 only for an intact frame.
    if (Crc16Arc(datagram, length) != 0) return std::nullopt;

    const std::size_t innerLength = static_cast<std::size_t>(datagram[2]) * 256u + datagram[3];
    const std::size_t padCount = datagram[4];
    // The stated lengths must add up to the datagram's length exactly.
    if (innerLength + padCount + FrameOverhead != length) return std::nullopt;
    if (datagram[0] != MagicFirst || datagram[1] != MagicSecond) return std::nullopt;

    // A pad count too small for the last block would make the decipher run
    // past the datagram; such a frame is refused whole, untouched.
    if (FrameHeaderSize + RoundUpToBlock(innerLength) > length) return std::nullopt;

    const FrameKey key = KeyOfFrame(datagram);
    uint8_t* inner = datagram + FrameHeaderSize;
    for (std::size_t offset = 0; offset < innerLength; offset += FrameCipherBlockSize)
        XteaDecipher(inner + offset, key);
    return innerLength;
}
