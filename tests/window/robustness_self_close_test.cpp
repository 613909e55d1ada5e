// The "/t" time-out running out while an update is under way: the log file
// holds what the log held at the close, and the transfer stops there.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "support/fake_device.h"
#include "transfer_test_support.h"
#include "window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the window's close found.
struct CloseSeen {
    bool closed = false;
    std::vector<std::string> lines;
    std::size_t recordsReceived = 0;
    Clock::time_point at{};
};

class RobustnessSelfCloseTest : public WindowInWorkDirectory {};

TEST_F(RobustnessSelfCloseTest, TimeoutSwitchClosingDuringAnUpdateWritesTheLogOfThatMoment) {
    // An end request taken by an earlier test of this process would stop the
    // transfer before the time-out.
    Application->ProcessMessages();
    if (Application->Terminated()) GTEST_SKIP() << "needs a process of its own";

    FakeDevice device(transfer_window_test::DeviceSettings([](FakeDevice::Settings& s) { s.replyDelayMs = 10; }));
    ASSERT_TRUE(transfer_window_test::StartDevice(device));
    UseArguments({"/i127.0.0.1", "/m0A1B2C", "/t02"});
    Show();
    ASSERT_EQ(form->TimeoutSeconds, 2);
    // With every record answered the 423 records take more than ten seconds.
    form->CheckBoxUpdate->SetChecked(false);

    CloseSeen seen;
    const auto formClose = form->OnClose;
    form->OnClose = [&, formClose](TCloseAction& action) {
        seen.closed = true;
        seen.lines = LogLines();
        seen.recordsReceived = device.RecordCount();
        seen.at = Clock::now();
        formClose(action);
    };

    const auto clicked = Clock::now();
    form->ButtonSendArmApplikation->Click();
    const auto returned = Clock::now();
    Pump(300);  // any record still sent would have reached the device by now

    ASSERT_TRUE(seen.closed);
    const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::cout << "closed " << ms(seen.at - clicked) << " ms after the click with " << seen.recordsReceived
              << " records received; the update returned " << ms(returned - seen.at) << " ms later; "
              << device.RecordCount() << " records in all\n";

    // The close came in the middle of the update, after "/t02"'s two ticks.
    EXPECT_GE(seen.at - clicked, std::chrono::milliseconds(900));
    EXPECT_GT(seen.recordsReceived, 10u);
    EXPECT_LT(seen.recordsReceived, 423u);

    // The file holds exactly the lines of that moment, "timeout" last.
    ASSERT_FALSE(seen.lines.empty());
    EXPECT_EQ(seen.lines.back(), "timeout");
    EXPECT_EQ(std::count(seen.lines.begin(), seen.lines.end(), "timeout"), 1);
    EXPECT_EQ(std::vector<std::string>(seen.lines.begin(), seen.lines.begin() + 3),
              (std::vector<std::string>{"Release Ok", "connecting...", "connection established"}));
    EXPECT_EQ(ReadBytes(dir.LogFile()), ExpectedLogBytes(seen.lines));

    // The transfer stopped there: at most the record whose sending was under
    // way followed, and what it logged after the close stayed out of the file.
    EXPECT_LE(device.RecordCount(), seen.recordsReceived + 1);
    EXPECT_LT(returned - seen.at, std::chrono::milliseconds(500));
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(WindowOpen());
    const std::vector<std::string> log = LogLines();
    ASSERT_GE(log.size(), seen.lines.size());
    EXPECT_TRUE(std::equal(seen.lines.begin(), seen.lines.end(), log.begin()));
    std::vector<std::string> after(log.begin() + static_cast<std::ptrdiff_t>(seen.lines.size()), log.end());
    for (const auto& line : after) std::cout << "logged after the close: " << line << "\n";
    // A wait cut short ends as a time-out; the walk then returns with the
    // verdict it had, which the action reports.
    if (!after.empty() && after.front().rfind("timeout (", 0) == 0) after.erase(after.begin());
    EXPECT_EQ(after, (std::vector<std::string>{"Firmware transfered", "update finished"}));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
