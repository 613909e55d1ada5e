// Datagrams that are neither a well-formed announcement nor an acceptable
// acknowledgement, through the real socket: each is dropped without a trace.
#include <QHostAddress>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "device_link/announcement.h"
#include "device_link/crc16_arc.h"
#include "device_link/device_frame.h"
#include "device_link/frame_key.h"
#include "device_link/last_ack.h"
#include "device_link/little_endian.h"
#include "support/fake_device.h"
#include "support/form_fixture.h"
#include "transfer/image_record.h"

namespace {

// V4 and V6 pick which binding of the window's UDP server gets a datagram. OtherV4 is a second
// loopback source, so its datagrams arrive with a peer that is not the device address held in
// Label8.
const QHostAddress V4(QHostAddress::LocalHost);
const QHostAddress V6(QHostAddress::LocalHostIPv6);
const QHostAddress OtherV4(QStringLiteral("127.0.0.2"));
// Written into bytes 6 to 11 of every frame built here. It is the same MAC as the ComboBox1 entry
// added in SetUp.
constexpr std::array<uint8_t, 6> DeviceMac = {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C};

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }
std::string NewMac(const std::string& mac) { return std::string(NewMacAnnouncementPrefix) + mac; }
std::string NewApp(const std::string& mac) { return std::string(NewAppAnnouncementPrefix) + mac; }
std::string Bridge(const std::string& mac) { return std::string(BridgeAnnouncementPrefix) + mac; }

// The caller's string is untouched because text is taken by value. at must lie inside the text.
std::string WithByte(std::string text, std::size_t at, char byte) {
    text[at] = byte;
    return text;
}

// Recomputes CRC-16/ARC over all but the last two bytes and stores it little-endian there. A frame
// damaged on purpose then passes the outer checksum and must be refused by a later check. frame
// needs at least two bytes.
void FixFrameCrc(Bytes& frame) {
    const uint16_t crc = Crc16Arc(frame.data(), frame.size() - 2);
    WriteLittleEndian16(frame.data() + frame.size() - 2, crc);
}

// A frame around an inner message taken as it stands (its CRC is not made
// here), enciphered and checksummed as a device would.
Bytes FrameAround(const Bytes& inner) {
    // Rounds the inner message up to whole 8-byte blocks. For 14 bytes: 14 % 8 = 6, so the pad is
    // 2 and the frame is 12 + 14 + 2 + 2 = 30 bytes. For 16 bytes, (8 - 0) % 8 gives a pad of 0,
    // not 8.
    const std::size_t padCount = (8 - inner.size() % 8) % 8;
    Bytes frame(12 + inner.size() + padCount + 2, 0);
    // Bytes 0 and 1 hold the magic, bytes 2 and 3 the inner length high byte first, byte 4 the pad
    // count. Byte 5 stays zero, bytes 6 to 11 hold the MAC, and the inner message starts at byte
    // 12.
    frame[0] = 'K';
    frame[1] = 'Q';
    frame[2] = static_cast<uint8_t>(inner.size() >> 8);
    frame[3] = static_cast<uint8_t>(inner.size() & 0xFF);
    frame[4] = static_cast<uint8_t>(padCount);
    std::copy(DeviceMac.begin(), DeviceMac.end(), frame.begin() + 6);
    std::copy(inner.begin(), inner.end(), frame.begin() + 12);
    // The key comes from bytes 8 to 11, the last four MAC bytes. Blocks are enciphered in place,
    // and a final partial block takes its zero pad bytes along. An empty inner message enciphers
    // nothing. The CRC is made afterwards, so it covers the ciphertext.
    const FrameKey key = MakeFrameKey(std::span<const uint8_t, 4>(frame.data() + 8, 4));
    for (std::size_t at = 12; at < 12 + inner.size(); at += 8) XteaEncipher(frame.data() + at, key);
    FixFrameCrc(frame);
    return frame;
}

// Differs from the LastAck of {1, 2, 3, 4} set in SetUp, so an acknowledgement that got accepted
// would show up as a LastAck difference.
const AckFields SomeAck = {2, 3, 4, 5};

// Flips the low bit of inner byte 8 before framing. The outer CRC is computed over the damaged
// result, so only the check of the inner message can refuse it.
Bytes AckWithWrongInnerCrc() {
    const auto message = BuildAckMessage(SomeAck);
    Bytes inner(message.begin(), message.end());
    inner[8] ^= 0x01;
    return FrameAround(inner);
}

// Keeps the acknowledgement's six data bytes (message bytes 1 to 6) but puts them behind another
// type byte.
Bytes AckOfType(uint8_t type) {
    const auto message = BuildAckMessage(SomeAck);
    return BuildDeviceFrame(type, message.data() + 1, 6, DeviceMac);
}

// Data of the given length filled with 0x11, sent with the record type. An acknowledgement carries
// six data bytes, so the lengths 7 and 5 used below are one too many and one too few.
Bytes AckWithDataLength(std::size_t length) {
    const Bytes data(length, 0x11);
    return BuildDeviceFrame(RecordMessageType, data.data(), data.size(), DeviceMac);
}

// Everything a datagram could change.
struct WindowState {
    std::string editIP, label8, label10;
    bool label10Visible;
    int32_t label10Tag, timer1Tag, timer3Tag;
    TColor panel;
    bool connectionEstablished;
    TLastAck lastAck;
    std::vector<UnicodeString> log, deviceList, memo;

    // Captures the controls, the flags and the global LastAck into vectors and strings owned by
    // the snapshot, so later changes to the form do not alter it.
    static WindowState Of(const TFormMacSet& f) {
        return {Utf8(f.EditIP->Text()),
                Utf8(f.Label8->Caption()),
                Utf8(f.Label10->Caption()),
                f.Label10->Visible(),
                f.Label10->Tag,
                f.Timer1->Tag,
                f.Timer3->Tag,
                f.Panel1->Color(),
                f.ConnectionEstablished,
                LastAck,
                f.ListBox2->Items().Lines(),
                f.ComboBox1->Items().Lines(),
                f.Memo1->Lines().Lines()};
    }

    // Names the first part that differs; empty when none does.
    std::string Difference(const WindowState& o) const {
        // Checks in a fixed order and reports only the first mismatch. Label10's three fields and
        // LastAck's four are each reported by a single name, without values.
        if (editIP != o.editIP) return "EditIP " + editIP + " -> " + o.editIP;
        if (label8 != o.label8) return "Label8 " + label8 + " -> " + o.label8;
        if (label10 != o.label10 || label10Visible != o.label10Visible || label10Tag != o.label10Tag) return "Label10";
        if (timer1Tag != o.timer1Tag) return "Timer1 Tag";
        if (timer3Tag != o.timer3Tag) return "Timer3 Tag";
        if (panel != o.panel) return "Panel1 colour";
        if (connectionEstablished != o.connectionEstablished) return "ConnectionEstablished";
        if (lastAck.ac != o.lastAck.ac || lastAck.blv != o.lastAck.blv || lastAck.pn != o.lastAck.pn ||
            lastAck.lpn != o.lastAck.lpn)
            return "LastAck";
        if (log != o.log) return "ListBox2";
        if (deviceList != o.deviceList) return "ComboBox1";
        if (memo != o.memo) return "Memo1";
        return {};
    }
};

class DroppedDatagramTest : public FormTest {
protected:
    // The values are non-default (Label10 Tag 5, Timer1 Tag 3, one device listed), so a datagram
    // that cleared or reset any of them shows up as a difference.
    void SetUp() override {
        FormTest::SetUp();
        ShowWithTimersStopped();
        // A state in which every control a datagram could touch shows a
        // value of its own.
        form->EditIP->SetText(u"10.1.2.3");
        form->Label8->SetCaption(u"127.0.0.1");
        form->Label10->Tag = 5;
        form->Timer1->Tag = 3;
        form->ComboBox1->Items().Add(u"2E:7A:19:0A:1B:2C / 10.1.2.5");
        form->ConnectionEstablished = false;
        LastAck = {1, 2, 3, 4};

        // Counts the datagrams handled and checks the window after each one.
        form->IdUDPServer1->OnUDPRead = [this](const TIdBytes& data, const UnicodeString& peer) {
            const WindowState before = WindowState::Of(*form);
            form->IdUDPServer1UDPRead(data, peer);
            const std::string difference = before.Difference(WindowState::Of(*form));
            if (!difference.empty() && firstTrace.empty()) {
                std::ostringstream trace;
                trace << "datagram " << handled << " (" << data.size() << " bytes from " << Utf8(peer) << ") changed "
                      << difference;
                firstTrace = trace.str();
            }
            ++handled;
        };
    }

    // A second binding is taken to be the IPv6 one; without it the IPv6 cases are skipped.
    bool HasIPv6() const { return form->IdUDPServer1->BindingCount() >= 2; }

    // Sends one datagram and waits until the window has handled it.
    void Deliver(const Bytes& datagram, const QHostAddress& to = V4, const QHostAddress* from = nullptr) {
        // The target is fixed before sending, so a datagram handled straight away is not missed by
        // the wait.
        const int expected = handled + 1;
        // A failing ASSERT here returns only from Deliver. The random test checks HasFatalFailure
        // to stop its loop.
        ASSERT_TRUE(SendToTool(datagram, to, from));
        ASSERT_TRUE(PumpUntil([&] { return handled >= expected; })) << datagram.size() << " bytes not handled";
    }

    int handled = 0;
    std::string firstTrace;
};

// sender chooses the destination and source address. currentDevice is written into Label8 and
// transferRunning shows ProgressBar1 before the datagram goes out.
struct DroppedCase {
    const char* name;
    Bytes datagram;
    enum Sender { Loopback, OtherLoopback, LoopbackIPv6 } sender = Loopback;
    const char* currentDevice = "127.0.0.1";
    bool transferRunning = false;
};

TEST_F(DroppedDatagramTest, NoAnnouncementAndNoAcceptableAcknowledgement) {
    // The bit flip at byte 15 keeps the old CRC, so the outer checksum fails. The other two
    // damaged copies get a fresh CRC and must fail a later check.
    const Bytes validAck = AckFrame(SomeAck, DeviceMac);
    Bytes ackBitFlipped = validAck;
    ackBitFlipped[15] ^= 0x20;
    Bytes ackMagicSwapped = validAck;
    std::swap(ackMagicSwapped[0], ackMagicSwapped[1]);
    FixFrameCrc(ackMagicSwapped);
    Bytes ackPadTooLarge = validAck;  // length no longer B + w + 14
    ackPadTooLarge[4] = 8;
    FixFrameCrc(ackPadTooLarge);

    // The announcement lengths follow from the names: NewMac and NewApp texts are 82 bytes (83
    // with "\n"), so offset 81 is the last byte and offset 70 lies in the MAC. A full Bridge text
    // is 43 bytes with a 26-byte prefix, so offset 25 ends the prefix and offset 37 lies in the
    // MAC. The last cases send a valid acknowledgement whose peer text does not match Label8
    // exactly.
    const DroppedCase cases[] = {
        {"empty datagram", {}},
        {"NewMac while a transfer runs", Text(NewMac("2E:7A:19:00:00:00")), DroppedCase::Loopback, "127.0.0.1", true},
        {"NewApp while a transfer runs", Text(NewApp("2E:7A:19:0A:1B:2C")), DroppedCase::Loopback, "127.0.0.1", true},
        {"Bridge while a transfer runs", Text(Bridge("2E:7A:19:0A:1B:2C")), DroppedCase::Loopback, "127.0.0.1", true},
        {"NewMac with a line end, 83 bytes", Text(NewMac("2E:7A:19:00:00:00") + "\n")},
        {"NewApp with CR LF, 84 bytes", Text(NewApp("2E:7A:19:0A:1B:2C") + "\r\n")},
        {"NewMac with a zero byte in its MAC", Text(WithByte(NewMac("2E:7A:19:00:00:00"), 70, '\0'))},
        {"NewApp with a zero byte in its prefix", Text(WithByte(NewApp("2E:7A:19:0A:1B:2C"), 10, '\0'))},
        {"NewApp with a zero byte as its last byte", Text(WithByte(NewApp("2E:7A:19:0A:1B:2C"), 81, '\0'))},
        {"NewApp behind a leading blank", Text(" " + NewApp("2E:7A:19:0A:1B:2C"))},
        {"NewApp behind a leading blank, 82 bytes", Text((" " + NewApp("2E:7A:19:0A:1B:2C")).substr(0, 82))},
        {"NewMac one byte short", Text(NewMac("2E:7A:19:00:00:0"))},
        {"NewMac prefix in lower case", Text("t" + NewMac("2E:7A:19:00:00:00").substr(1))},
        {"Bridge of 42 bytes", Text(Bridge("2E:7A:19:0A:1B:2"))},
        {"Bridge with a zero byte in its MAC", Text(WithByte(Bridge("2E:7A:19:0A:1B:2C"), 37, '\0'))},
        {"Bridge with a line end in its prefix", Text(WithByte(Bridge("2E:7A:19:0A:1B:2C"), 25, '\n'))},
        {"ack with a flipped bit", ackBitFlipped},
        {"ack with swapped magic", ackMagicSwapped},
        {"ack whose pad breaks the length rule", ackPadTooLarge},
        {"ack with a wrong inner CRC", AckWithWrongInnerCrc()},
        {"ack of type 7", AckOfType(7)},
        {"ack of 10 bytes", AckWithDataLength(7)},
        {"ack of 8 bytes", AckWithDataLength(5)},
        {"type byte only", AckWithDataLength(0)},
        {"empty inner message", FrameAround({})},
        {"record frame", AckWithDataLength(ImageRecordSize)},
        {"valid ack from another address", validAck, DroppedCase::OtherLoopback},
        {"valid ack over IPv6", validAck, DroppedCase::LoopbackIPv6},
        {"valid ack, device written with a leading zero", validAck, DroppedCase::Loopback, "127.0.0.01"},
        {"valid ack, device with a trailing blank", validAck, DroppedCase::LoopbackIPv6, "::1 "},
        {"valid ack, device in the long IPv6 form", validAck, DroppedCase::LoopbackIPv6, "0:0:0:0:0:0:0:1"},
        {"valid ack before any device is known", validAck, DroppedCase::Loopback, "-"},
    };
    for (const DroppedCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sender == DroppedCase::LoopbackIPv6 && !HasIPv6()) continue;
        // Label8 and ProgressBar1 are set before the snapshot, so the comparison covers only what
        // the datagram itself does.
        form->Label8->SetCaption(Utf8ToWide(c.currentDevice));
        form->ProgressBar1->SetVisible(c.transferRunning);
        const WindowState before = WindowState::Of(*form);
        if (c.sender == DroppedCase::OtherLoopback)
            Deliver(c.datagram, V4, &OtherV4);
        else
            Deliver(c.datagram, c.sender == DroppedCase::LoopbackIPv6 ? V6 : V4);
        EXPECT_EQ(before.Difference(WindowState::Of(*form)), "");
    }
    // The handler's trace catches any change made during handling, on top of the per-case
    // comparison.
    EXPECT_EQ(firstTrace, "");
    EXPECT_TRUE(errors.empty());
}

// A mix of random bytes, damaged acknowledgements, damaged announcements and
// valid acknowledgements from a foreign sender; seeded, so a failure repeats.
TEST_F(DroppedDatagramTest, RandomAndDamagedDatagramsLeaveNoTrace) {
    std::mt19937 random(20240603);
    // Uniform in 0 to n - 1; n must not be zero.
    const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const auto byte = [&] { return static_cast<uint8_t>(below(256)); };
    const Bytes validAck = AckFrame(SomeAck, DeviceMac);
    const std::string announcements[] = {NewMac("2E:7A:19:00:00:00"), NewApp("2E:7A:19:0A:1B:2C"),
                                         Bridge("2E:7A:19:0A:1B:2C")};

    constexpr int Rounds = 400;
    for (int round = 0; round < Rounds && !HasFatalFailure(); ++round) {
        Bytes datagram;
        const QHostAddress* from = nullptr;
        QHostAddress to = V4;
        // round % 5 cycles through five kinds, giving 80 rounds of each.
        switch (round % 5) {
            case 0: {  // random bytes, 0 to 8192 of them
                datagram.resize(below(8193));
                for (auto& b : datagram) b = byte();
                break;
            }
            // Bits are drawn until that many distinct ones are found, since flipping the same bit
            // twice would restore it.
            case 1: {  // one to three flipped bits: the frame CRC always tells
                datagram = validAck;
                const std::size_t flips = 1 + below(3);
                std::vector<std::size_t> bits;
                while (bits.size() < flips) {
                    const std::size_t bit = below(datagram.size() * 8);
                    if (std::find(bits.begin(), bits.end(), bit) == bits.end()) bits.push_back(bit);
                }
                for (const std::size_t bit : bits) datagram[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
                break;
            }
            case 2: {  // cut or extended, CRC made good again
                datagram = validAck;
                if (below(2) == 0) {
                    // Lengths from 2 to one byte short of the original, so the frame always
                    // shrinks.
                    datagram.resize(2 + below(datagram.size() - 2));
                } else {
                    const std::size_t extra = 1 + below(64);
                    // Bytes go in before the last two, keeping the CRC position at the end.
                    for (std::size_t i = 0; i < extra; ++i) datagram.insert(datagram.end() - 2, byte());
                }
                // A fresh CRC is written only when a 12-byte header and a 2-byte CRC fit; shorter
                // cuts keep whatever bytes remain.
                if (datagram.size() >= 14) FixFrameCrc(datagram);
                break;
            }
            case 3: {  // an announcement with a zero byte or a line end put in
                const std::string& text = announcements[below(3)];
                datagram = Text(text);
                // Only the bridge text has this length; the converter texts are 82 bytes.
                const bool bridge = text.size() == BridgeAnnouncementMinimumLength;
                // Zero with probability 1/3; otherwise CR or LF, each with probability 1/3.
                const uint8_t intruder = below(3) == 0 ? 0 : (below(2) == 0 ? '\r' : '\n');
                if (intruder == 0) {
                    // Anywhere in a converter's text; within a bridge's first 43 bytes.
                    datagram[below(datagram.size())] = 0;
                } else if (!bridge) {
                    // Any of size + 1 positions, the end included, so the converter text grows by
                    // one byte.
                    datagram.insert(datagram.begin() + static_cast<std::ptrdiff_t>(below(datagram.size() + 1)),
                                    intruder);
                } else {
                    // A bridge's MAC may hold any byte but zero: only its prefix can be spoilt.
                    datagram[below(BridgeAnnouncementPrefix.size())] = intruder;
                }
                break;
            }
            case 4: {  // a valid acknowledgement from a sender that is not the device
                datagram = validAck;
                if (HasIPv6() && below(2) == 0)
                    to = V6;
                else
                    from = &OtherV4;
                break;
            }
        }
        // Placed after the datagram is built, so a failure names its round.
        SCOPED_TRACE("round " + std::to_string(round));
        Deliver(datagram, to, from);
    }
    EXPECT_EQ(handled, Rounds);
    EXPECT_EQ(firstTrace, "");
    EXPECT_TRUE(errors.empty());
}

}  // namespace
