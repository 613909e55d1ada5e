// The transfer's hold on the window: one transfer at a time, the buttons
// while it runs, its end on an error, and the acknowledgement wait's steps.
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "device_link/last_ack.h"
#include "resources/tools/demo_image.h"
#include "transfer_test_support.h"

namespace {

using namespace transfer_window_test;

// Adds nothing to TransferTest; the tests use its form, its errors list and its device helpers as
// they stand.
class TransferWindowTest : public TransferTest {};

// What the window showed when a click came in during a transfer.
struct ClickDuringTransfer {
    bool came = false;
    bool transferShown = false;
    // Both enabled flags start true, so the EXPECT_FALSE checks can pass only after the poll has
    // really read a disabled button.
    bool updateEnabled = true;
    bool sendFileEnabled = true;
};

TEST_F(TransferWindowTest, ClicksDuringATransferStartNoSecondTransfer) {
    const Bytes image = MakeImage(6);
    struct Case {
        const char* name;
        bool update;             // the running transfer: update action, else send file
        std::size_t records;     // records the running transfer sends
        std::size_t clickAfter;  // records received when both buttons are clicked
    } cases[] = {
        {"during update", true, demo_image::RecordCount, 100},
        {"during send file", false, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The send-file case has only six records and a 30 ms reply delay; the update case, with
        // all the image's records, replies at once.
        FakeDevice device(DeviceSettings([&](FakeDevice::Settings& s) { s.replyDelayMs = c.update ? 0 : 30; }));
        ASSERT_TRUE(StartDevice(device));
        ShowForDevice();
        const TempFile file(image);
        const ChosenFile chosen(file.Name());
        const FastClock clock(c.update ? 4 : 1);
        // An earlier state of a button is given back after the transfer.
        form->Button3->SetEnabled(!c.update);

        ClickDuringTransfer seen;
        // The poll is stopped right after the click returns, so it can only fire while the click's
        // transfer is handling events.
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The clicks wait until the device has counted clickAfter records, 100 of the update
            // or 2 of the six sent files, so they fall inside the running transfer.
            if (device.RecordCount() < c.clickAfter) return;
            // Stopped before the clicks, so this handler cannot run a second time should the
            // clicks handle events themselves.
            poll.stop();
            seen.came = true;
            seen.transferShown = form->ProgressBar1->Visible();
            seen.updateEnabled = form->ButtonSendArmApplikation->Enabled();
            seen.sendFileEnabled = form->Button3->Enabled();
            form->ButtonSendArmApplikation->Click();
            form->Button3->Click();
        });
        poll.start();
        if (c.update)
            form->ButtonSendArmApplikation->Click();
        else
            form->Button3->Click();
        poll.stop();
        PumpUntil([&] { return device.RecordCount() >= c.records; });
        // The extra 50 ms gives records of a second transfer, had one started, time to reach the
        // device before the exact count is checked.
        Pump(50);

        ASSERT_TRUE(seen.came);
        EXPECT_TRUE(seen.transferShown);
        EXPECT_FALSE(seen.updateEnabled);
        EXPECT_FALSE(seen.sendFileEnabled);
        EXPECT_EQ(device.RecordCount(), c.records);
        const auto lines = LogLines();
        if (c.update) {
            EXPECT_EQ(lines, (std::vector<std::string>{"connecting...", "connection established", "Firmware transfered",
                                                       "update finished"}));
            // The update sends the built-in image and shows no file chooser; in the send-file case
            // the count of one means the second click did not show it again.
            EXPECT_EQ(chosen.shown, 0);
            EXPECT_EQ(form->Memo1->Lines().Count(), 2 * static_cast<int>(c.records));
        } else {
            EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(image.size()), "ok", "connection established",
                                                       "App transfered"}));
            EXPECT_EQ(chosen.shown, 1);
        }
        EXPECT_TRUE(form->ButtonSendArmApplikation->Enabled());
        EXPECT_EQ(form->Button3->Enabled(), !c.update);
        EXPECT_FALSE(form->ProgressBar1->Visible());
        EXPECT_TRUE(errors.empty());

        // Stopping the device and renewing the window lets the next case start with neither the
        // old socket nor the old window state.
        device.Stop();
        RenewWindow();
    }
}

TEST_F(TransferWindowTest, ErrorDuringATransferEndsTheActionAndFreesTheWindow) {
    const Bytes image = MakeImage(3);
    struct Case {
        const char* name;
        bool update;
        std::vector<std::string> lines;  // no verdict line follows the error
    } cases[] = {
        {"update", true, {"connecting..."}},
        {"send file", false, {std::to_string(image.size()), "ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device never answers, so each action comes to a sleep, where the hook throws.
        FakeDevice device(DeviceSettings([](FakeDevice::Settings& s) { s.leaveOut = Always; }));
        ASSERT_TRUE(StartDevice(device));
        ShowForDevice();
        const TempFile file(image);
        ChosenFile chosen(file.Name());
        // Every sleep throws; the single entry in errors shows the action ended at its first
        // sleep.
        SetSleepHook([](uint32_t) { throw std::runtime_error("sleep failed"); });

        if (c.update)
            form->ButtonSendArmApplikation->Click();
        else
            form->Button3->Click();
        SetSleepHook({});

        EXPECT_EQ(errors, std::vector<std::string>{"sleep failed"});
        EXPECT_EQ(LogLines(), c.lines);
        EXPECT_FALSE(form->ProgressBar1->Visible());
        EXPECT_TRUE(form->ButtonSendArmApplikation->Enabled());
        EXPECT_TRUE(form->Button3->Enabled());

        // The window takes the next action.
        const TempFile empty(Bytes{});
        const ChosenFile next(empty.Name());
        // Emptied so only the next action's lines are compared; an empty file gives "0", "ok" and
        // "App transfered" without sending any record.
        form->ListBox2->Items().Clear();
        form->Button3->Click();
        EXPECT_EQ(LogLines(), (std::vector<std::string>{"0", "ok", "App transfered"}));

        device.Stop();
        // The window is rebuilt by hand and errors emptied, since the next case checks errors for
        // exactly one entry.
        form.reset();
        errors.clear();
        form = std::make_unique<TFormMacSet>();
    }
}

TEST_F(TransferWindowTest, AckWaitSleepsInStepsAndLogsItsTimeOut) {
    // The timeout line prints ac, blv, pn and lpn, so this record is ac 1, blv 3, pn 17, lpn 422.
    const auto record = MakeRecord(1, 17, 422);
    // Kept as written: the format would put every field of a case on a line of its own.
    // clang-format off
    struct Case {
        const char* name;
        int32_t timeoutMs;
        bool connection;
        // Acknowledged only when all four fields match: lpn 421 against the record's 422 is not
        // enough.
        TLastAck lastAck;
        bool acknowledged;
        // The wait sleeps in steps of 25 ms with the remainder last, 236 = 9 × 25 + 11; zero or a
        // negative time-out gives one sleep of 0, and an early match gives none.
        std::vector<uint32_t> sleeps;
        // "no connection possible in time" follows the timeout only when ConnectionEstablished is
        // false.
        std::vector<std::string> lines;
    } cases[] = {
        {"236 ms", 236, false, {255, 255, 0, 0}, false,
         {25, 25, 25, 25, 25, 25, 25, 25, 25, 11},
         {"timeout (1 3 17 422)", "no connection possible in time"}},
        {"connection established", 236, true, {255, 255, 0, 0}, false,
         {25, 25, 25, 25, 25, 25, 25, 25, 25, 11}, {"timeout (1 3 17 422)"}},
        {"lpn differs", 50, true, {1, 3, 17, 421}, false, {25, 25}, {"timeout (1 3 17 422)"}},
        {"0 ms", 0, false, {255, 255, 0, 0}, false, {0},
         {"timeout (1 3 17 422)", "no connection possible in time"}},
        {"negative", -40, true, {255, 255, 0, 0}, false, {0}, {"timeout (1 3 17 422)"}},
        {"already acknowledged", 236, false, {1, 3, 17, 422}, true, {}, {}},
    };
    // clang-format on
    ShowForDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ListBox2->Items().Clear();
        form->ConnectionEstablished = c.connection;
        LastAck = c.lastAck;
        std::vector<uint32_t> sleeps;
        SetSleepHook([&](uint32_t ms) { sleeps.push_back(ms); });

        const bool acknowledged = form->WaitForAck(record.data(), c.timeoutMs);
        SetSleepHook({});

        EXPECT_EQ(acknowledged, c.acknowledged);
        EXPECT_EQ(sleeps, c.sleeps);
        EXPECT_EQ(LogLines(), c.lines);
        EXPECT_FALSE(form->ProgressBar2->Visible());
        // Max takes the time-out clamped at zero, so -40 leaves it at 0.
        EXPECT_EQ(form->ProgressBar2->Max(), std::max(c.timeoutMs, 0));
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
