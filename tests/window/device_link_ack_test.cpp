// Acknowledgements through the real socket: what an accepted one makes known,
// and that it is accepted from the current device only.
#include <QHostAddress>
#include <string>
#include <vector>

#include "device_link/last_ack.h"
#include "support/fake_device.h"
#include "support/form_fixture.h"

namespace {

const QHostAddress V4(QHostAddress::LocalHost);
const QHostAddress V6(QHostAddress::LocalHostIPv6);
constexpr std::array<uint8_t, 6> DeviceMac = {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C};

// Shows the form and counts the log and memo lines already there, so each test inspects only what
// its acknowledgements add.
class AckTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Show();
        form->Timer2->SetEnabled(false);
        logBefore = form->ListBox2->Items().Count();
        memoBefore = form->Memo1->Lines().Count();
        // Clears the stored acknowledgement so each test starts from zero fields.
        LastAck = {0, 0, 0, 0};
    }

    // Sends one acknowledgement frame and lets the window take it in, which
    // an accepted one shows by its memo line.
    void Acknowledge(const AckFields& fields, const QHostAddress& to = V4) {
        const int memoLines = form->Memo1->Lines().Count();
        ASSERT_TRUE(SendToTool(AckFrame(fields, DeviceMac), to));
        // Waits for a new memo line, which only an accepted acknowledgement writes; a frame that
        // is not taken in ends this helper with a failure.
        ASSERT_TRUE(PumpUntil([&] { return form->Memo1->Lines().Count() > memoLines; }));
    }

    std::vector<std::string> NewLogLines() const {
        const auto lines = LogLines();
        return {lines.begin() + logBefore, lines.end()};
    }

    std::vector<std::string> NewMemoLines() const {
        std::vector<std::string> lines;
        for (int i = memoBefore; i < form->Memo1->Lines().Count(); ++i)
            lines.push_back(Utf8(form->Memo1->Lines().Strings(i)));
        return lines;
    }

    int logBefore = 0;
    int memoBefore = 0;
};

// Label8 holds the current device address, matching the loopback the frames come from.
TEST_F(AckTest, AcceptedAcknowledgementsAreCountedStoredAndLogged) {
    form->Label8->SetCaption(u"127.0.0.1");
    form->Label10->Tag = 0;
    form->ConnectionEstablished = false;

    struct Step {
        AckFields ack;
        const char* counter;
        const char* memo;
    };
    // Label10's Tag counts acknowledgements from 0 and its caption shows the count; every accepted
    // frame counts, whether or not it equals the previous one.
    const Step steps[] = {
        {{2, 3, 65535, 4660}, "ACK 1", "ACK ac 2 blv 3 pn 65535 lpn 4660"},
        {{255, 128, 1, 65534}, "ACK 2", "ACK ac 255 blv 128 pn 1 lpn 65534"},
        {{255, 128, 1, 65534}, "ACK 3", "ACK ac 255 blv 128 pn 1 lpn 65534"},  // the same again counts again
        {{0, 0, 0, 0}, "ACK 4", "ACK ac 0 blv 0 pn 0 lpn 0"},
    };
    std::vector<std::string> memo;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.memo);
        Acknowledge(step.ack);
        EXPECT_EQ(LastAck.ac, step.ack.ac);
        EXPECT_EQ(LastAck.blv, step.ack.blv);
        EXPECT_EQ(LastAck.pn, step.ack.pn);
        EXPECT_EQ(LastAck.lpn, step.ack.lpn);
        EXPECT_EQ(Utf8(form->Label10->Caption()), step.counter);
        EXPECT_TRUE(form->Label10->Visible());
        memo.push_back(step.memo);
        EXPECT_EQ(NewMemoLines(), memo);
        // The first accepted acknowledgement sets ConnectionEstablished and writes the log line;
        // later ones find the flag set and log nothing.
        EXPECT_TRUE(form->ConnectionEstablished);
        // Logged once for the transfer's start, however many follow.
        EXPECT_EQ(NewLogLines(), std::vector<std::string>{"connection established"});
    }
    // Four accepted frames leave the counter's Tag at 4.
    EXPECT_EQ(form->Label10->Tag, 4);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AckTest, CounterGoesOnFromItsTagAndTheConnectionIsLoggedOnlyWhenClear) {
    form->Label8->SetCaption(u"127.0.0.1");
    // The counter continues from whatever Tag holds, so 41 becomes "ACK 42".
    form->Label10->Tag = 41;
    form->ConnectionEstablished = true;
    Acknowledge({1, 2, 3, 4});
    EXPECT_EQ(Utf8(form->Label10->Caption()), "ACK 42");
    // With the flag already set, no connection line is logged.
    EXPECT_TRUE(NewLogLines().empty());

    // A new transfer clears the flag: the next acknowledgement logs it again.
    form->ConnectionEstablished = false;
    Acknowledge({1, 2, 3, 5});
    EXPECT_EQ(Utf8(form->Label10->Caption()), "ACK 43");
    EXPECT_EQ(NewLogLines(), std::vector<std::string>{"connection established"});
}

TEST_F(AckTest, AcceptedOverIPv6FromTheCurrentDevice) {
    // The socket has a second binding only when IPv6 is available.
    if (form->IdUDPServer1->BindingCount() < 2) GTEST_SKIP() << "no IPv6 binding";
    // The current device is given as the IPv6 loopback, so the frame from ::1 is accepted.
    form->Label8->SetCaption(u"::1");
    Acknowledge({7, 8, 9, 10}, V6);
    EXPECT_EQ(LastAck.ac, 7);
    EXPECT_EQ(LastAck.lpn, 10);
    EXPECT_EQ(NewMemoLines(), std::vector<std::string>{"ACK ac 7 blv 8 pn 9 lpn 10"});
}

}  // namespace
