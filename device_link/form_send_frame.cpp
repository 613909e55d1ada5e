#include <vector>

#include "device_link/device_frame.h"
#include "device_link/mac_octets.h"
#include "platform/application.h"
#include "window/UnitMacSetUpdate.h"

// One message as one frame to the device's port. The three tests come before
// anything is built; an error of the send passes to the caller.
void TFormMacSet::SendFrame(const UnicodeString& deviceAddress, const UnicodeString& macText, int messageType,
                            int dataLength, const uint8_t* data) {
    if (Application->Terminated()) return;
    if (deviceAddress.empty()) return;
    if (macText.size() != MacTextLength) return;

    const auto macOctets = ReadMacOctets(macText);
    if (!macOctets) return;
    const std::vector<uint8_t> frame =
        BuildDeviceFrame(messageType, data, static_cast<std::size_t>(dataLength), *macOctets);
    const TIdBytes block(frame.begin(), frame.end());

    IdUDPClient1->Host = deviceAddress;
    IdUDPClient1->SendBuffer(block);
}
