#include "device_link/ack_message.h"
#include "device_link/last_ack.h"
#include "platform/conversions.h"
#include "window/UnitMacSetUpdate.h"

// An acknowledgement counts only when intact and sent by the current device;
// anything else leaves no trace.
void TFormMacSet::ProcessAck(const uint8_t* message, int32_t length, const UnicodeString& senderAddress) {
    if (length <= 0) return;
    const auto ack = DecodeAckMessage(message, static_cast<std::size_t>(length));
    if (!ack) return;
    if (senderAddress != Label8->Caption()) return;

    LastAck = *ack;

    Label10->Tag += 1;
    Label10->SetCaption(u"ACK " + IntegerToText(Label10->Tag));
    Label10->SetVisible(true);

    if (!ConnectionEstablished) {
        ConnectionEstablished = true;
        ListBox2->Items().Add(u"connection established");
    }

    Memo1->Lines().Add(AckMemoLine(*ack));
}
