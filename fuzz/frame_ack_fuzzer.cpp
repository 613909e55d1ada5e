// A received datagram through the frame check and, when it yields an inner
// message, the acknowledgement decoding, as the receive handler does it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "device_link/ack_message.h"
#include "device_link/crc16_arc.h"
#include "device_link/device_frame.h"
#include "device_link/little_endian.h"
#include "fuzz_check.h"

namespace {

std::size_t RoundUpToBlock(std::size_t length) {
    return (length + FrameCipherBlockSize - 1) / FrameCipherBlockSize * FrameCipherBlockSize;
}

void CheckDecodedAck(const uint8_t* message, std::size_t length) {
    const auto ack = DecodeAckMessage(message, length);
    if (!ack) return;
    FUZZ_CHECK(length == AckMessageLength);
    FUZZ_CHECK(message[0] == RecordMessageType);
    const auto rebuilt = BuildAckMessage(*ack);
    FUZZ_CHECK(std::memcmp(rebuilt.data(), message, AckMessageLength) == 0);
    FUZZ_CHECK(!AckMemoLine(*ack).empty());
}

// An intact inner message framed anew for the same MAC gives itself back.
void CheckReframing(const uint8_t* datagram, const uint8_t* inner, std::size_t innerLength) {
    if (innerLength < 3 || Crc16Arc(inner, innerLength) != 0) return;
    std::array<uint8_t, 6> mac{};
    std::copy(datagram + 6, datagram + 12, mac.begin());
    std::vector<uint8_t> frame = BuildDeviceFrame(inner[0], inner + 1, innerLength - 3, mac);
    const auto again = CheckDeviceFrame(frame.data(), frame.size());
    FUZZ_CHECK(again && *again == innerLength);
    FUZZ_CHECK(std::memcmp(frame.data() + FrameHeaderSize, inner, innerLength) == 0);
}

// datagram: an exactly sized heap copy, so that any read past its end is
// caught; original: the same bytes, left alone.
void CheckFrame(uint8_t* datagram, const uint8_t* original, std::size_t length) {
    const auto innerLength = CheckDeviceFrame(datagram, length);
    if (!innerLength) {
        FUZZ_CHECK(length == 0 || std::memcmp(datagram, original, length) == 0);
        return;
    }
    const std::size_t b = *innerLength;
    FUZZ_CHECK(datagram[0] == 'K' && datagram[1] == 'Q');
    FUZZ_CHECK(b + datagram[4] + FrameOverhead == length);
    const std::size_t cipherEnd = FrameHeaderSize + RoundUpToBlock(b);
    FUZZ_CHECK(cipherEnd <= length);
    // Only the enciphered blocks change.
    FUZZ_CHECK(std::memcmp(datagram, original, FrameHeaderSize) == 0);
    FUZZ_CHECK(std::memcmp(datagram + cipherEnd, original + cipherEnd, length - cipherEnd) == 0);

    const uint8_t* inner = datagram + FrameHeaderSize;
    // The handler passes the length on as a signed 32-bit count and skips 0.
    if (static_cast<int32_t>(b) > 0) CheckDecodedAck(inner, b);
    CheckReframing(datagram, inner, b);
}

std::unique_ptr<uint8_t[]> CopyOf(const uint8_t* data, std::size_t size) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    if (size > 0) std::memcpy(copy.get(), data, size);
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The datagram as it arrives.
    {
        auto datagram = CopyOf(data, size);
        CheckFrame(datagram.get(), data, size);
    }
    // The same with its frame CRC made right, so that the checks behind the
    // CRC and the decipher see mutated frames too.
    if (size >= FrameOverhead) {
        auto repaired = CopyOf(data, size);
        const uint16_t crc = Crc16Arc(repaired.get(), size - FrameCrcSize);
        WriteLittleEndian16(repaired.get() + size - FrameCrcSize, crc);
        auto original = CopyOf(repaired.get(), size);
        CheckFrame(repaired.get(), original.get(), size);
    }
    // The decoder alone, on the raw bytes as a message.
    {
        auto message = CopyOf(data, size);
        CheckDecodedAck(message.get(), size);
    }
    return 0;
}
