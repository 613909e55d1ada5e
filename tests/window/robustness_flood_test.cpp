// A full update while a stream of unrelated datagrams reaches the tool's port:
// announcements of every kind, foreign acknowledgements, random bytes and
// damaged frames. The update must end as usual, no announcement may be taken
// while it runs, and the window must go on processing its events.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device_link/ack_message.h"
#include "device_link/announcement.h"
#include "device_link/crc16_arc.h"
#include "device_link/device_frame.h"
#include "device_link/little_endian.h"
#include "resources/tools/demo_image.h"
#include "transfer/image_record.h"
#include "transfer_test_support.h"

namespace {

using namespace transfer_window_test;
using Clock = std::chrono::steady_clock;

constexpr int DemoRecords = static_cast<int>(demo_image::RecordCount);
constexpr std::array<uint8_t, 6> DeviceMac{0x2E, 0x7A, 0x19, 0xAB, 0x0C, 0xD5};
constexpr char StampedMacText[] = "2E:7A:19:ab:0C:d5";

constexpr std::size_t FloodCount = 20000;
// The flood keeps pace with the records the device receives, so that it is
// spread over the whole transfer however fast that runs; it ends this many
// records before the last, so that nothing of it is still queued when the
// transfer ends.
constexpr int FloodStopsBeforeEnd = 10;
constexpr int FloodRecords = static_cast<int>(demo_image::RecordCount) - FloodStopsBeforeEnd;
constexpr std::size_t FloodBatch = 16;
constexpr auto FloodBatchPeriod = std::chrono::milliseconds(1);
// The device answers a little later than at once, as a real one does: each
// record then takes one sleep step, and the flood arrives at an even pace
// that the tool's receive buffer holds between two of its passes.
constexpr int DeviceReplyDelayMs = 5;

// One sleep step of the wait and what scheduling may add to it.
constexpr auto SleepStep = std::chrono::milliseconds(25);
constexpr auto GapMargin = std::chrono::milliseconds(15);

// Announcements come from a second loopback address, so that one taken by
// mistake would show in EditIP and Label8.
constexpr char OtherAddress[] = "127.0.0.2";

using Bytes = std::vector<uint8_t>;

struct FloodDatagram {
    bool fromOtherAddress = false;
    Bytes bytes;
};

struct FloodMix {
    std::size_t announcements = 0;
    std::size_t foreignAcks = 0;
    std::size_t randomBytes = 0;
    std::size_t damagedFrames = 0;
    std::size_t damagedFramesRedrawn = 0;  // drawn again: they still decoded as acknowledgements
};

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

void FixFrameCrc(Bytes& frame) {
    const uint16_t crc = Crc16Arc(frame.data(), frame.size() - 2);
    WriteLittleEndian16(frame.data() + frame.size() - 2, crc);
}

// True when the tool would take these bytes as an acknowledgement.
bool DecodesAsAck(const Bytes& datagram) {
    Bytes copy = datagram;
    copy.push_back(0);
    const auto innerLength = CheckDeviceFrame(copy.data(), datagram.size());
    return innerLength && *innerLength > 0 && DecodeAckMessage(copy.data() + FrameHeaderSize, *innerLength).has_value();
}

class FloodMaker {
public:
    explicit FloodMaker(uint32_t seed)
        : random_(seed), records_(RecordsOf(demo_image::MakeDemoFirmwareImage(), DemoRecords)) {
        for (auto& record : records_) std::copy_n(StampedMacText, MacSlotSize, record.begin() + MacSlotOffset);
    }

    std::vector<FloodDatagram> Make(std::size_t count, FloodMix& mix) {
        std::vector<FloodDatagram> flood;
        flood.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const int kind = Uniform(0, 99);
            if (kind < 25) {
                ++mix.announcements;
                flood.push_back({true, Announcement()});
            } else if (kind < 30) {
                ++mix.foreignAcks;
                flood.push_back({true, AckFrame(ReadRecordKey(AnyRecord().data()), DeviceMac)});
            } else if (kind < 60) {
                ++mix.randomBytes;
                flood.push_back({false, RandomBytes()});
            } else {
                ++mix.damagedFrames;
                Bytes frame = DamagedFrame();
                while (DecodesAsAck(frame)) {
                    ++mix.damagedFramesRedrawn;
                    frame = DamagedFrame();
                }
                flood.push_back({false, std::move(frame)});
            }
        }
        return flood;
    }

private:
    int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    uint8_t Byte() { return static_cast<uint8_t>(Uniform(0, 255)); }
    const std::array<uint8_t, ImageRecordSize>& AnyRecord() {
        return records_[static_cast<std::size_t>(Uniform(0, DemoRecords - 1))];
    }

    std::string MacText(bool vendor, bool lowerCase) {
        static const char digits[] = "0123456789ABCDEF";
        std::string mac = vendor ? "2E:7A:19" : "00:1B:2C";
        for (int octet = 0; octet < 3; ++octet) {
            mac += ':';
            mac += digits[Uniform(0, 15)];
            mac += digits[Uniform(0, 15)];
        }
        if (lowerCase)
            std::transform(mac.begin(), mac.end(), mac.begin(),
                           [](char c) { return static_cast<char>(std::tolower(c)); });
        return mac;
    }

    Bytes Announcement() {
        switch (Uniform(0, 5)) {
            case 0: return Text(std::string(NewMacAnnouncementPrefix) + std::string(BlankMacText));
            case 1: return Text(std::string(NewMacAnnouncementPrefix) + "2e:7a:19:00:00:00");
            case 2: return Text(std::string(NewMacAnnouncementPrefix) + MacText(true, false));
            case 3: return Text(std::string(NewAppAnnouncementPrefix) + MacText(Uniform(0, 1) == 0, false));
            case 4: return Text(std::string(BridgeAnnouncementPrefix) + MacText(true, Uniform(0, 1) == 0));
            default: {
                // A bridge of another maker, with bytes behind its MAC.
                Bytes bytes = Text(std::string(BridgeAnnouncementPrefix) + MacText(false, false));
                for (int n = Uniform(0, 20); n > 0; --n) bytes.push_back(Uniform(0, 3) == 0 ? 0 : Byte());
                return bytes;
            }
        }
    }

    Bytes RandomBytes() {
        const int pick = Uniform(0, 199);
        // Now and then empty, or longer than the receive buffer of 8192 bytes.
        const int length = pick == 0 ? 0 : pick == 1 ? Uniform(8193, 9000) : Uniform(1, 600);
        Bytes bytes(static_cast<std::size_t>(length));
        for (auto& b : bytes) b = Byte();
        if (length >= 2 && Uniform(0, 3) == 0) {
            bytes[0] = 'K';
            bytes[1] = 'Q';
        }
        return bytes;
    }

    Bytes DamagedFrame() {
        Bytes frame = Uniform(0, 1) == 0
                          ? AckFrame(ReadRecordKey(AnyRecord().data()), DeviceMac)
                          : BuildDeviceFrame(RecordMessageType, AnyRecord().data(), ImageRecordSize, DeviceMac);
        const auto at = [&] { return static_cast<std::size_t>(Uniform(0, static_cast<int>(frame.size()) - 1)); };
        switch (Uniform(0, 5)) {
            case 0:  // a few bytes flipped
                for (int n = Uniform(1, 4); n > 0; --n) frame[at()] ^= static_cast<uint8_t>(1u << Uniform(0, 7));
                break;
            case 1:  // an enciphered byte changed, with the frame's CRC made good again
                frame[FrameHeaderSize +
                      static_cast<std::size_t>(Uniform(0, static_cast<int>(frame.size() - FrameOverhead) - 1))] ^=
                    static_cast<uint8_t>(Byte() | 1u);
                FixFrameCrc(frame);
                break;
            case 2:  // cut short
                frame.resize(static_cast<std::size_t>(Uniform(1, static_cast<int>(frame.size()) - 1)));
                break;
            case 3:  // bytes behind it
                for (int n = Uniform(1, 40); n > 0; --n) frame.push_back(Byte());
                break;
            case 4:  // a stated length that does not fit, CRC made good
                frame[2] = Byte();
                frame[3] = Byte();
                FixFrameCrc(frame);
                break;
            default:  // another pad count, CRC made good
                frame[4] = static_cast<uint8_t>(frame[4] + Uniform(1, 15));
                FixFrameCrc(frame);
                break;
        }
        return frame;
    }

    std::mt19937 random_;
    std::vector<std::array<uint8_t, ImageRecordSize>> records_;
};

// A UDP socket of the sender's own, bound to one loopback address.
class SenderSocket {
public:
    explicit SenderSocket(const char* address) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = 0;
        if (fd_ < 0 || ::inet_pton(AF_INET, address, &local.sin_addr) != 1 ||
            ::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            Close();
        }
        tool_.sin_family = AF_INET;
        tool_.sin_port = htons(ToolPort);
        ::inet_pton(AF_INET, DeviceAddress, &tool_.sin_addr);
    }
    ~SenderSocket() { Close(); }
    SenderSocket(const SenderSocket&) = delete;
    SenderSocket& operator=(const SenderSocket&) = delete;

    bool Open() const { return fd_ >= 0; }
    bool Send(const Bytes& datagram) const {
        static const uint8_t none = 0;
        const void* data = datagram.empty() ? &none : datagram.data();
        return ::sendto(fd_, data, datagram.size(), 0, reinterpret_cast<const sockaddr*>(&tool_), sizeof tool_) ==
               static_cast<ssize_t>(datagram.size());
    }

private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    sockaddr_in tool_{};
};

// Datagrams the system dropped for want of receive-buffer room, counted for
// this network namespace; -1 when the count cannot be read.
long long UdpReceiveBufferErrors() {
    std::ifstream snmp("/proc/net/snmp");
    std::string header;
    std::string values;
    while (std::getline(snmp, header)) {
        if (header.rfind("Udp:", 0) != 0) continue;
        if (!std::getline(snmp, values)) break;
        std::istringstream names(header);
        std::istringstream numbers(values);
        std::string name;
        std::string number;
        while (names >> name && numbers >> number)
            if (name == "RcvbufErrors") return std::stoll(number);
        break;
    }
    return -1;
}

// What the window showed at each of its event-processing passes during the
// transfer, and the longest time between two passes.
struct ResponsivenessWatch {
    Clock::time_point last{};
    bool seenPass = false;
    Clock::duration worstGap{};
    std::size_t passes = 0;
    std::size_t stateChanges = 0;
    std::string firstChange;
};

class RobustnessFloodTest : public TransferTest {};

TEST_F(RobustnessFloodTest, UpdateCompletesWhileTwentyThousandDatagramsArrive) {
    FloodMix mix;
    const std::vector<FloodDatagram> flood = FloodMaker(20240611u).Make(FloodCount, mix);

    FakeDevice device(DeviceSettings([](FakeDevice::Settings& s) { s.replyDelayMs = DeviceReplyDelayMs; }));
    ASSERT_TRUE(StartDevice(device));
    ShowForDevice();
    ASSERT_TRUE(form->CheckBoxAllowIPChange->Checked());

    const SenderSocket deviceSide(DeviceAddress);
    const SenderSocket otherSide(OtherAddress);
    ASSERT_TRUE(deviceSide.Open());
    ASSERT_TRUE(otherSide.Open()) << "cannot send from " << OtherAddress;

    // The flood starts once the first record has reached the device, so
    // every datagram of it arrives while the transfer runs.
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> sent{0};
    std::atomic<std::size_t> notSent{0};
    std::atomic<int> recordsAtFloodStart{-1};
    std::atomic<int> recordsAtFloodEnd{-1};
    std::thread sender([&] {
        const auto giveUp = Clock::now() + std::chrono::seconds(20);
        while (!stop && device.RecordCount() < 1 && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        recordsAtFloodStart = static_cast<int>(device.RecordCount());
        std::size_t i = 0;
        while (i < flood.size() && !stop && Clock::now() < giveUp) {
            const std::size_t records = device.RecordCount();
            if (records >= static_cast<std::size_t>(FloodRecords)) break;
            const std::size_t due = std::min(FloodCount, FloodCount * (records + 1) / FloodRecords);
            for (std::size_t n = 0; n < FloodBatch && i < due; ++n, ++i) {
                const bool ok = (flood[i].fromOtherAddress ? otherSide : deviceSide).Send(flood[i].bytes);
                (ok ? sent : notSent)++;
            }
            std::this_thread::sleep_for(FloodBatchPeriod);
        }
        recordsAtFloodEnd = static_cast<int>(device.RecordCount());
    });

    // Each sleep of the tool is a real one, measured.
    uint32_t longestStepAsked = 0;
    Clock::duration longestStepSlept{};
    SetSleepHook([&](uint32_t ms) {
        longestStepAsked = std::max(longestStepAsked, ms);
        const auto before = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        longestStepSlept = std::max(longestStepSlept, Clock::now() - before);
    });

    // A zero-interval timer runs at every pass of the event processing.
    const std::vector<std::string> transferLines{"connecting...", "connection established"};
    ResponsivenessWatch watch;
    QTimer pass;
    pass.setInterval(0);
    pass.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pass, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        if (watch.seenPass) watch.worstGap = std::max(watch.worstGap, now - watch.last);
        watch.last = now;
        watch.seenPass = true;
        ++watch.passes;

        std::ostringstream change;
        if (Utf8(form->EditIP->Text()) != DeviceAddress) change << "EditIP " << Utf8(form->EditIP->Text()) << "; ";
        if (Utf8(form->Label8->Caption()) != DeviceAddress)
            change << "Label8 " << Utf8(form->Label8->Caption()) << "; ";
        if (form->Panel1->Color() != TColor::clBtnFace) change << "Panel1 lit; ";
        if (form->Timer1->Tag != 0) change << "Timer1 Tag " << form->Timer1->Tag << "; ";
        if (form->ComboBox1->Items().Count() != 0) change << "ComboBox1 entries; ";
        const auto lines = LogLines();
        if (lines.size() > transferLines.size() || !std::equal(lines.begin(), lines.end(), transferLines.begin()))
            change << "log line " << lines.back() << "; ";
        if (!change.str().empty()) {
            if (watch.stateChanges++ == 0) watch.firstChange = change.str();
        }
    });
    const long long dropsBefore = UdpReceiveBufferErrors();

    pass.start();
    const auto clicked = Clock::now();
    form->ButtonSendArmApplikation->Click();
    const auto transferTime = Clock::now() - clicked;
    pass.stop();
    SetSleepHook({});
    stop = true;
    sender.join();
    PumpUntil([&] { return device.RecordCount() >= static_cast<std::size_t>(DemoRecords); });
    const long long dropsAfter = UdpReceiveBufferErrors();

    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::ostringstream figures;
    figures << "flood: " << sent << " datagrams sent (" << notSent << " refused by the sender's socket; "
            << mix.announcements << " announcements, " << mix.foreignAcks << " foreign acknowledgements, "
            << mix.randomBytes << " random, " << mix.damagedFrames << " damaged frames, " << mix.damagedFramesRedrawn
            << " redrawn) from record " << recordsAtFloodStart << " to record " << recordsAtFloodEnd
            << "; receive-buffer drops "
            << (dropsBefore < 0 || dropsAfter < 0 ? std::string("unknown") : std::to_string(dropsAfter - dropsBefore))
            << "\n"
            << "transfer " << ms(transferTime) << " ms, " << watch.passes << " event passes, worst gap "
            << ms(watch.worstGap) << " ms, longest sleep step asked " << longestStepAsked << " ms, slept "
            << ms(longestStepSlept) << " ms\n";
    std::cout << figures.str();
    RecordProperty("DatagramsSent", static_cast<int>(sent.load()));
    RecordProperty("WorstGapMicroseconds",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(watch.worstGap).count()));

    // The update ran as without the flood.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"connecting...", "connection established", "Firmware transfered",
                                                    "update finished"}));
    std::vector<int> inOrder(DemoRecords);
    for (int n = 0; n < DemoRecords; ++n) inOrder[static_cast<std::size_t>(n)] = n;
    EXPECT_EQ(PnsOf(device.Records()), inOrder);
    EXPECT_EQ(form->Label10->Tag, DemoRecords) << "only the device's own acknowledgements count";
    EXPECT_EQ(form->Memo1->Lines().Count(), 2 * DemoRecords);

    // The flood ran during the transfer, and none of it was taken as an announcement.
    EXPECT_GE(recordsAtFloodStart, 1);
    EXPECT_LT(recordsAtFloodEnd, DemoRecords);
    EXPECT_EQ(sent + notSent, FloodCount) << "the sender fell behind the transfer";
    EXPECT_EQ(watch.stateChanges, 0u) << watch.firstChange;
    EXPECT_EQ(Utf8(form->EditIP->Text()), DeviceAddress);
    EXPECT_EQ(Utf8(form->Label8->Caption()), DeviceAddress);
    EXPECT_EQ(form->Panel1->Color(), TColor::clBtnFace);
    EXPECT_EQ(form->ComboBox1->Items().Count(), 0);

    // The window kept processing its events.
    EXPECT_GT(watch.passes, static_cast<std::size_t>(DemoRecords));
    EXPECT_LE(longestStepAsked, 25u);
    EXPECT_LE(watch.worstGap, SleepStep + GapMargin);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
