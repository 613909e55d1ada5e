#pragma once
// The UDP frame of both directions: "KQ", inner length (big-endian), pad
// count, a reserved byte, the MAC address, the enciphered inner message with
// its pad, and a CRC over everything before it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int RecordMessageType = 8;

inline constexpr std::size_t FrameHeaderSize = 12;  // the inner message starts here
inline constexpr std::size_t FrameCrcSize = 2;
inline constexpr std::size_t FrameOverhead = FrameHeaderSize + FrameCrcSize;
inline constexpr std::size_t FrameCipherBlockSize = 8;

inline constexpr std::size_t RecordFrameSize = 302;
inline constexpr std::size_t AckFrameSize = 30;

// The frame of one message: type (low 8 bits sent), data and its CRC,
// enciphered for the device with these MAC octets. data may be null when
// dataLength is 0.
std::vector<uint8_t> BuildDeviceFrame(int messageType, const uint8_t* data, std::size_t dataLength,
                                      const std::array<uint8_t, 6>& macOctets);

// Checks a received datagram and deciphers its inner message in place. Gives
// the inner message's length B (the message lies at datagram + 12), or nothing
// when the datagram is no intact frame. A frame whose last cipher block would
// run past the datagram's end is refused before anything is deciphered.
std::optional<std::size_t> CheckDeviceFrame(uint8_t* datagram, std::size_t length);
