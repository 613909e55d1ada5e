// Sending a record: one datagram to the device's port 31461, byte for byte
// the frame the codec builds, or nothing at all.
#include <QHostAddress>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "device_link/device_frame.h"
#include "support/fake_device.h"
#include "support/form_fixture.h"
#include "transfer/image_record.h"

namespace {

// Each byte is seed + i * 7, cut to 8 bits: seed 2 gives 2, 9, 16 and so on. Different seeds
// therefore give different records, so a payload that is wrong or out of order fails the byte
// comparison.
std::array<uint8_t, ImageRecordSize> Record(uint8_t seed) {
    std::array<uint8_t, ImageRecordSize> record{};
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(seed + i * 7);
    return record;
}

class SendFrameTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Show();
        form->Timer2->SetEnabled(false);
        // The test stops here if the fake device cannot take its port, since nothing sent could
        // then be seen.
        ASSERT_TRUE(device.Start()) << "UDP port 31461 is taken";
        // The starting item count lets each test check that a send adds no line to ListBox2.
        logBefore = form->ListBox2->Items().Count();
    }

    void Send(const char* address, const char* macText, const std::array<uint8_t, ImageRecordSize>& record) {
        form->SendFrame(Utf8ToWide(address), Utf8ToWide(macText), RecordMessageType, static_cast<int>(record.size()),
                        record.data());
    }

    // The device runs in its own thread: no events of the window are needed.
    bool WaitForDatagrams(std::size_t count, int ms = 2000) {
        // The wait polls every millisecond until the deadline. It returns false if fewer than
        // count datagrams have arrived by then.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (device.DatagramCount() < count) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    FakeDevice device;
    int logBefore = 0;
};

struct SentCase {
    const char* name;
    const char* address;
    const char* macText;
    std::array<uint8_t, 6> octets;
};

TEST_F(SendFrameTest, OneDatagramByteForByteAsTheCodecBuildsIt) {
    const SentCase cases[] = {
        {"upper case", "127.0.0.1", "2E:7A:19:0A:1B:2C", {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C}},
        {"lower case reads alike", "127.0.0.1", "2e:7a:19:0a:1b:2c", {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C}},
        {"other separators", "127.0.0.1", "2E-7A 19x0A.1B/2C", {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C}},
        {"pairs that are not hexadecimal", "127.0.0.1", "2E:7A:19:0G:  :-1", {0x2E, 0x7A, 0x19, 0, 0, 0}},
        {"top octets", "127.0.0.1", "FF:FF:FF:FF:FF:FF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"a host name", "localhost", "2E:7A:19:00:00:01", {0x2E, 0x7A, 0x19, 0, 0, 1}},
    };
    // The device keeps every datagram it received, so sent counts them across all cases. The
    // running count also seeds each case's record, giving each case its own payload.
    std::size_t sent = 0;
    for (const SentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = Record(static_cast<uint8_t>(sent));
        // The expected frame comes straight from the codec, using the octets the MAC text should
        // read as. Pairs that are not hexadecimal ("0G", blanks, "-1") read as 0.
        const auto expected = BuildDeviceFrame(RecordMessageType, record.data(), record.size(), c.octets);
        // Twice: nothing in a frame varies from call to call.
        Send(c.address, c.macText, record);
        Send(c.address, c.macText, record);
        sent += 2;
        ASSERT_TRUE(WaitForDatagrams(sent));
        const auto datagrams = device.Datagrams();
        ASSERT_EQ(datagrams.size(), sent);
        // Only the two newest datagrams belong to this case. After the third case, for example,
        // sent is 6 and indices 4 and 5 are checked.
        for (std::size_t i = sent - 2; i < sent; ++i) {
            ASSERT_EQ(datagrams[i].size(), RecordFrameSize);
            EXPECT_EQ(datagrams[i], expected);
        }
        // Records() decodes the frames, so back() holds this case's second send.
        const auto records = device.Records();
        ASSERT_EQ(records.size(), sent);
        EXPECT_EQ(records.back().record, record);
        EXPECT_EQ(records.back().mac, c.octets);
        // The address stays set after the send.
        EXPECT_EQ(Utf8(form->IdUDPClient1->Host), c.address);
    }
    // Six cases with twelve sends, and the log gained no line.
    EXPECT_EQ(form->ListBox2->Items().Count(), logBefore);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SendFrameTest, NothingForAnEmptyAddressOrAMacTextNotOf17Characters) {
    const struct {
        const char* name;
        const char* address;
        const char* macText;
    } refused[] = {
        {"empty address", "", "2E:7A:19:0A:1B:2C"},
        {"16 characters", "127.0.0.1", "2E:7A:19:0A:1B:2"},
        {"18 characters", "127.0.0.1", "2E:7A:19:0A:1B:2C:"},
        {"no MAC text", "127.0.0.1", ""},
    };
    // None of these sends may produce a datagram; the single good send below proves it.
    for (const auto& c : refused) Send(c.address, c.macText, Record(1));
    // The marker host shows that a refused send leaves the client's Host as it was.
    form->IdUDPClient1->Host = u"unchanged";
    Send("", "2E:7A:19:0A:1B:2C", Record(1));
    EXPECT_EQ(Utf8(form->IdUDPClient1->Host), "unchanged");

    // A good send behind them arrives as the first and only datagram.
    const auto last = Record(9);
    Send("127.0.0.1", "2E:7A:19:0A:1B:2C", last);
    ASSERT_TRUE(WaitForDatagrams(1));
    // The extra 50 ms gives any late datagram from the refused sends time to arrive before the
    // count is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(device.DatagramCount(), 1u);
    // Being the first and only record, it must be the one from the good send.
    EXPECT_EQ(device.Records().front().record, last);
    EXPECT_EQ(form->ListBox2->Items().Count(), logBefore);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SendFrameTest, ASendErrorPassesToTheCaller) {
    // The client sends over IPv4 only: an IPv6 address cannot be sent to.
    EXPECT_THROW(Send("::1", "2E:7A:19:0A:1B:2C", Record(1)), ESocketError);
    // The pause gives a datagram that went out anyway time to reach the device.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(device.DatagramCount(), 0u);
    EXPECT_EQ(form->ListBox2->Items().Count(), logBefore);
}

// Ends the application of this test process: it stays terminated.
TEST_F(SendFrameTest, NothingIsSentOrTakenOnceTheApplicationEnds) {
    // Processing messages after Terminate lets the end request take effect before Terminated() is
    // checked.
    Application->Terminate();
    Application->ProcessMessages();
    ASSERT_TRUE(Application->Terminated());

    Send("127.0.0.1", "2E:7A:19:0A:1B:2C", Record(1));
    // An acknowledgement and an announcement reach the tool's port. If either were taken, Memo1
    // would grow or EditIP would change.
    ASSERT_TRUE(SendToTool(AckFrame({1, 2, 3, 4}, {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C}),
                           QHostAddress(QHostAddress::LocalHost)));
    const std::string announcement =
        "This is KQ Tessaline Media Converter searching for new App. MAC: 2E:7A:19:0A:1B:2C";
    ASSERT_TRUE(SendToTool({announcement.begin(), announcement.end()}, QHostAddress(QHostAddress::LocalHost)));
    form->Label8->SetCaption(u"127.0.0.1");
    form->EditIP->SetText(u"10.1.2.3");
    const int memoBefore = form->Memo1->Lines().Count();
    // The window processes events for 150 ms, so anything it would still do with the datagrams has
    // done its work before the checks.
    Pump(150);
    EXPECT_EQ(device.DatagramCount(), 0u);
    EXPECT_EQ(Utf8(form->EditIP->Text()), "10.1.2.3");
    EXPECT_EQ(form->Memo1->Lines().Count(), memoBefore);
}

}  // namespace
