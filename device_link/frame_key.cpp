#include "device_link/frame_key.h"

#include "device_link/little_endian.h"

// The build supplies the devices' words; these stand in when it does not.
#ifndef KQ_FRAME_KEY1
#define KQ_FRAME_KEY1 0x243F6A88
#endif
#ifndef KQ_FRAME_KEY2
#define KQ_FRAME_KEY2 0x85A308D3
#endif
#ifndef KQ_FRAME_KEY3
#define KQ_FRAME_KEY3 0x13198A2E
#endif

namespace {

constexpr uint32_t FixedKeyWord1 = static_cast<uint32_t>(KQ_FRAME_KEY1);
constexpr uint32_t FixedKeyWord2 = static_cast<uint32_t>(KQ_FRAME_KEY2);
constexpr uint32_t FixedKeyWord3 = static_cast<uint32_t>(KQ_FRAME_KEY3);

}  // namespace

FrameKey MakeFrameKey(std::span<const uint8_t, 4> keyWord0Bytes)
{
    return FrameKey{{ReadLittleEndian32(keyWord0Bytes.data()), FixedKeyWord1, FixedKeyWord2,
                     FixedKeyWord3}};
}
