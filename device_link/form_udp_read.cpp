#include <algorithm>
#include <vector>

#include "device_link/announcement.h"
#include "device_link/device_frame.h"
#include "platform/application.h"
#include "platform/conversions.h"
#include "window/UnitMacSetUpdate.h"

namespace {

constexpr int HighlightTicks = 10;

}  // namespace

// Every datagram on port 31462: one of the devices' announcements, or a frame
// that may carry an acknowledgement. Nothing is ever answered.
void TFormMacSet::IdUDPServer1UDPRead(const TIdBytes& AData, const UnicodeString& PeerIP) {
    if (AData.empty()) return;
    if (Application->Terminated()) return;

    // A zero byte behind the datagram ends its text; the frame check
    // deciphers in this copy, never in the received block.
    std::vector<uint8_t> working(AData.size() + 1, 0);
    std::copy(AData.begin(), AData.end(), working.begin());
    const std::size_t n = AData.size();

    const DatagramClassification datagram = ClassifyDatagram(working.data(), n, ProgressBar1->Visible());

    // What a NewApp and a bridge announcement have in common. The events
    // processed here may run a whole transfer before this goes on.
    const auto takeAnnouncingDevice = [this, &PeerIP] {
        EditIP->SetText(PeerIP);
        if (CheckBoxAllowIPChange->Checked()) Label8->SetCaption(EditIP->Text());
        Application->ProcessMessages();
        Timer1->Tag = HighlightTicks;
        Panel1->SetColor(TColor::clAqua);
    };

    switch (datagram.kind) {
        case DatagramKind::Ignored: return;

        case DatagramKind::NewMacAnnouncement: {
            AnsiString mac = datagram.macText;
            CharUpperBuffA(mac.data(), mac.size());
            if (IsBlankMac(mac)) {
                EditIP->SetText(PeerIP);
                Timer1->Tag = HighlightTicks;
                Panel1->SetColor(TColor::clRed);
            } else {
                EditIP->SetText(UnicodeString());
            }
            return;
        }

        case DatagramKind::NewAppAnnouncement: takeAnnouncingDevice(); return;

        case DatagramKind::BridgeAnnouncement: {
            const UnicodeString mac = UpperCaseText(NarrowToWideText(datagram.macText));
            ListBox2->Items().Add(mac);
            if (HasVendorMacPrefix(mac)) {
                ListBox2->Items().Add(u"KQ-MAC");
                const UnicodeString entry = MakeDeviceEntry(mac, PeerIP);
                if (!IsEntryInList(ComboBox1->Items().Lines(), entry)) ComboBox1->Items().Add(entry);
            }
            takeAnnouncingDevice();
            return;
        }

        case DatagramKind::Frame: {
            const auto innerLength = CheckDeviceFrame(working.data(), n);
            if (!innerLength) return;
            ProcessAck(working.data() + FrameHeaderSize, static_cast<int32_t>(*innerLength), PeerIP);
            return;
        }
    }
}
