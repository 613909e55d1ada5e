#include "device_link/frame_key.h"

#include "device_link/little_endian.h"

// The words are the devices' secret and come from the build alone
// (cmake/FrameKey.cmake): no stand-in here could be the right one.
#if !defined(KQ_FRAME_KEY1) || !defined(KQ_FRAME_KEY2) || !defined(KQ_FRAME_KEY3)
#error "KQ_FRAME_KEY1..3 are not defined: configure with cmake, which takes them from KQ_FRAME_KEY"
#endif

namespace {

// Braces refuse a word that does not fit in 32 bits instead of cutting it.
constexpr uint32_t FixedKeyWord1{KQ_FRAME_KEY1};
constexpr uint32_t FixedKeyWord2{KQ_FRAME_KEY2};
constexpr uint32_t FixedKeyWord3{KQ_FRAME_KEY3};

}  // namespace

FrameKey MakeFrameKey(std::span<const uint8_t, 4> keyWord0Bytes) {
    return FrameKey{{ReadLittleEndian32(keyWord0Bytes.data()), FixedKeyWord1, FixedKeyWord2, FixedKeyWord3}};
}
