// "update Firmware" end to end: the built-in image through the real sockets
// to the fake device on loopback.
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/tools/demo_image.h"
#include "transfer_test_support.h"

namespace {

using namespace transfer_window_test;

// The last record is pn 422, so DemoRecords is 423; it is kept as an int to be compared with pn
// values and passed to Iota.
constexpr int DemoRecords = static_cast<int>(demo_image::RecordCount);
// The record's MAC slot keeps the text's mixed case, while the device reports the octets; both are
// checked for each record.
constexpr std::array<uint8_t, 6> StampedOctets{0x2E, 0x7A, 0x19, 0xAB, 0x0C, 0xD5};
constexpr char StampedMacText[] = "2E:7A:19:ab:0C:d5";

// Half-open range from from up to to - 1; empty when from is not below to.
std::vector<int> Iota(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

class UpdateActionTest : public TransferTest {
protected:
    void ClickUpdate() { form->ButtonSendArmApplikation->Click(); }

    // The device takes its datagrams in its own thread; the last ones may
    // still be on their way when the action returns.
    void WaitForRecords(FakeDevice& device, std::size_t count) {
        PumpUntil([&] { return device.RecordCount() >= count; }, 2000);
    }
};

TEST_F(UpdateActionTest, FullUpdateSendsEveryRecordOnceInOrderStamped) {
    FakeDevice device;
    ASSERT_TRUE(StartDevice(device));
    ShowForDevice();
    form->CheckBoxUpdate->SetChecked(true);  // an answered first record never waits long

    ClickUpdate();
    WaitForRecords(device, DemoRecords);

    EXPECT_EQ(LogLines(), (std::vector<std::string>{"connecting...", "connection established", "Firmware transfered",
                                                    "update finished"}));
    const auto image = demo_image::MakeDemoFirmwareImage();
    const auto expected = RecordsOf(image, DemoRecords);
    const auto received = device.Records();
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t n = 0; n < received.size(); ++n) {
        SCOPED_TRACE("record " + std::to_string(n));
        auto stamped = expected[n];
        // Each record received carries the MAC text written into its slot, so the expected record
        // gets the same bytes before the comparison.
        std::memcpy(stamped.data() + MacSlotOffset, StampedMacText, MacSlotSize);
        EXPECT_EQ(received[n].record, stamped);
        EXPECT_EQ(received[n].mac, StampedOctets);
    }
    // One datagram per record: nothing went out twice or besides the records.
    EXPECT_EQ(device.DatagramCount(), expected.size());

    // One line per record sent, one per acknowledgement accepted.
    ASSERT_EQ(form->Memo1->Lines().Count(), 2 * DemoRecords);
    // The first record is ac 2, blv 3, pn 0 of lpn 422.
    EXPECT_EQ(Utf8(form->Memo1->Lines().Strings(0)), "BLF ac 2 blv 3 pn 0 lpn 422");
    EXPECT_EQ(Utf8(form->Memo1->Lines().Strings(1)), "ACK ac 2 blv 3 pn 0 lpn 422");
    // Tag ends at the number of records, 423, while the label is hidden again.
    EXPECT_EQ(form->Label10->Tag, DemoRecords);
    EXPECT_FALSE(form->Label10->Visible());
    EXPECT_EQ(Utf8(form->Label8->Caption()), DeviceAddress);
    EXPECT_FALSE(form->ProgressBar1->Visible());
    // The bar stops at 99, not 100, after a full update.
    EXPECT_EQ(form->ProgressBar1->Position(), 99);
    EXPECT_FALSE(form->ProgressBar2->Visible());
    EXPECT_TRUE(form->ButtonSendArmApplikation->Enabled());
    EXPECT_TRUE(form->Button3->Enabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(UpdateActionTest, AnswersLeftOutAmongFirstTenAreResentAndTheUpdateSucceeds) {
    // Received records 1, 5 and 6: the first sending of pn 1, and the first
    // two sendings of pn 4.
    FakeDevice device(DeviceSettings([](FakeDevice::Settings& s) {
        s.leaveOut = [](std::size_t index, const AckFields&) { return index == 1 || index == 5 || index == 6; };
    }));
    ASSERT_TRUE(StartDevice(device));
    ShowForDevice();
    const FastClock clock(4);

    ClickUpdate();
    // Three records more than the image: one resend of pn 1 and two of pn 4.
    WaitForRecords(device, DemoRecords + 3);

    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"connecting...", "connection established", "timeout (1 3 1 422)",
                                        "retry 1 of 8", "timeout (1 3 4 422)", "retry 2 of 8", "timeout (1 3 4 422)",
                                        "retry 3 of 8", "Firmware transfered", "update finished"}));
    // Each left-out record is sent again at once, pn 1 twice and pn 4 three times; the retry count
    // runs on over the whole update, 1 to 3 of 8, not per record.
    std::vector<int> pns{0, 1, 1, 2, 3, 4, 4, 4};
    const auto rest = Iota(5, DemoRecords);
    pns.insert(pns.end(), rest.begin(), rest.end());
    EXPECT_EQ(PnsOf(device.Records()), pns);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UpdateActionTest, UnansweredRecordThatMustBeAcknowledgedFailsTheUpdate) {
    // The last record has ac 2 and stands past the first ten: no resend.
    FakeDevice device(DeviceSettings([](FakeDevice::Settings& s) {
        // Only pn 422, the last, goes unanswered; its timeout is logged as (2 3 422 422) and
        // followed by no retry line.
        s.leaveOut = [](std::size_t, const AckFields& key) { return key.pn == DemoRecords - 1; };
    }));
    ASSERT_TRUE(StartDevice(device));
    ShowForDevice();
    const FastClock clock(4);

    ClickUpdate();
    WaitForRecords(device, DemoRecords);

    EXPECT_EQ(LogLines(), (std::vector<std::string>{"connecting...", "connection established", "timeout (2 3 422 422)",
                                                    "Update failed"}));
    // No record went out twice.
    EXPECT_EQ(device.RecordCount(), static_cast<std::size_t>(DemoRecords));
    // A failed update goes on showing the count.
    EXPECT_TRUE(form->Label10->Visible());
    EXPECT_EQ(Utf8(form->Label10->Caption()), "ACK 422");
    EXPECT_FALSE(form->ProgressBar1->Visible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(UpdateActionTest, NoAnswerGivesTimeOutsRetriesOfTheFirstRecordAndFails) {
    struct Case {
        const char* name;
        bool deviceListens;
        const char* octets;   // each of the three MAC edits
        const char* address;  // EditIP
        std::size_t records;  // what reaches the device
    } cases[] = {
        {"silent device", true, "ab", DeviceAddress, 9},
        {"no device", false, "ab", DeviceAddress, 0},
        // Nothing goes out, yet every sending is logged and waited for.
        {"MAC edits empty", true, "", DeviceAddress, 0},
        {"EditIP empty", true, "ab", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device(DeviceSettings([](FakeDevice::Settings& s) { s.leaveOut = Always; }));
        if (c.deviceListens) {
            ASSERT_TRUE(StartDevice(device));
        }
        ShowForDevice(c.octets, c.octets, c.octets);
        form->EditIP->SetText(Utf8ToWide(c.address));
        form->CheckBoxUpdate->SetChecked(true);
        form->TrackBarBLReady->SetPosition(16);
        // No answer is awaited: the waits are counted, not slept.
        std::vector<uint32_t> sleeps;
        SetSleepHook([&](uint32_t ms) { sleeps.push_back(ms); });

        ClickUpdate();
        SetSleepHook({});
        // Only the silent device receives anything, one first record per sending; the other cases
        // have no records to wait for.
        if (c.records > 0) WaitForRecords(device, c.records);
        Pump(50);

        // Nine sendings, the first and eight retries, each log a timeout for the first record, ac
        // 2 pn 0, and the no-connection line, since no connection is ever established; only the
        // ninth is followed by the verdict instead of a retry.
        std::vector<std::string> expected{"connecting..."};
        for (int sending = 1; sending <= 9; ++sending) {
            expected.push_back("timeout (2 3 0 422)");
            expected.push_back("no connection possible in time");
            if (sending <= 8) expected.push_back("retry " + std::to_string(sending) + " of 8");
        }
        expected.push_back("Update failed");
        EXPECT_EQ(LogLines(), expected);
        // One Memo1 line per sending and no acknowledgement lines.
        EXPECT_EQ(form->Memo1->Lines().Count(), 9);
        // Label8 shows the EditIP text as entered, even when it is empty.
        EXPECT_EQ(Utf8(form->Label8->Caption()), c.address);
        if (c.deviceListens) {
            EXPECT_EQ(device.DatagramCount(), c.records);
            EXPECT_EQ(PnsOf(device.Records()), std::vector<int>(c.records, 0));
        }
        // Each sending of the first record waits 18891 ms again, boot-loader wait included.
        ASSERT_EQ(sleeps.size(), 9u * 756u);
        uint64_t total = 0;
        for (uint32_t ms : sleeps) total += ms;
        EXPECT_EQ(total, 9u * 18891u);
        EXPECT_FALSE(form->ConnectionEstablished);
        EXPECT_FALSE(form->ProgressBar1->Visible());
        EXPECT_FALSE(form->ProgressBar2->Visible());
        EXPECT_TRUE(errors.empty());

        device.Stop();
        RenewWindow();
    }
}

TEST_F(UpdateActionTest, MissingImageResourceFailsWithoutSending) {
    FakeDevice device;
    ASSERT_TRUE(StartDevice(device));
    ShowForDevice();
    // The window starts with 1001; under 4242 the action finds no image and sends nothing.
    form->FirmwareResourceId = 4242;
    // Both are preset so the checks below show the failed action still resets them, to false and
    // 0.
    form->ConnectionEstablished = true;
    form->Label10->Tag = 7;

    ClickUpdate();
    Pump(100);

    EXPECT_EQ(LogLines(), (std::vector<std::string>{"connecting...", "Update failed"}));
    EXPECT_EQ(device.DatagramCount(), 0u);
    EXPECT_EQ(Utf8(form->Label8->Caption()), DeviceAddress);
    EXPECT_FALSE(form->ProgressBar1->Visible());
    // Unlike the no-answer failures, this one leaves ProgressBar2 visible.
    EXPECT_TRUE(form->ProgressBar2->Visible());
    EXPECT_FALSE(form->ConnectionEstablished);
    EXPECT_EQ(form->Label10->Tag, 0);
    EXPECT_EQ(form->Memo1->Lines().Count(), 0);
    EXPECT_TRUE(form->ButtonSendArmApplikation->Enabled());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
