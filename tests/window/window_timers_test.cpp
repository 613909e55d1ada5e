// The panel highlight, the self-close count-down and the third timer.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

class WindowTimersTest : public WindowInWorkDirectory {};

TEST_F(WindowTimersTest, PanelGetsItsColourBackOnTheTickThatEndsTheCount) {
    const struct {
        int32_t tag;
        int ticks;
        int32_t tagAfter;
        TColor colourAfter;
    } cases[] = {
        {10, 9, 1, TColor::clRed},    {10, 10, 0, TColor::clBtnFace}, {10, 12, 0, TColor::clBtnFace},
        {1, 1, 0, TColor::clBtnFace}, {0, 3, 0, TColor::clRed},       {-3, 3, -3, TColor::clRed},
    };
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " ticked " + std::to_string(c.ticks));
        form->Panel1->SetColor(TColor::clRed);
        form->Timer1->Tag = c.tag;
        for (int i = 0; i < c.ticks; ++i) form->Timer1Timer(form->Timer1);
        EXPECT_EQ(form->Timer1->Tag, c.tagAfter);
        EXPECT_EQ(form->Panel1->Color(), c.colourAfter);
    }
}

TEST_F(WindowTimersTest, LightingAgainStartsTheTenTicksOver) {
    Show();
    form->Panel1->SetColor(TColor::clAqua);
    form->Timer1->Tag = 10;
    for (int i = 0; i < 6; ++i) form->Timer1Timer(form->Timer1);  // three seconds
    form->Panel1->SetColor(TColor::clRed);
    form->Timer1->Tag = 10;
    for (int i = 0; i < 9; ++i) form->Timer1Timer(form->Timer1);
    EXPECT_EQ(form->Panel1->Color(), TColor::clRed);
    form->Timer1Timer(form->Timer1);
    EXPECT_EQ(form->Panel1->Color(), TColor::clBtnFace);
}

// TimeoutSeconds before the first tick; after each tick until the closing one.
struct CountDownCase {
    const char* name;
    int32_t start;
    std::vector<int32_t> afterEachTick;
    bool closes;
};

void PrintTo(const CountDownCase& c, std::ostream* out) { *out << c.name; }

const CountDownCase CountDowns[] = {
    {"Off", -1, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, false},
    {"One", 1, {0}, true},
    {"Two", 2, {1, 0}, true},
    {"Five", 5, {4, 3, 2, 1, 0}, true},
    {"Zero", 0, {-1}, true},
    {"MinusTwo", -2, {-3}, true},
    {"MinusFive", -5, {-6}, true},
};

class SelfCloseTest : public WindowInWorkDirectory, public ::testing::WithParamInterface<CountDownCase> {};

TEST_P(SelfCloseTest, ClosesOnTheTickThatTheTimeoutGives) {
    const CountDownCase& c = GetParam();
    Show();
    form->TimeoutSeconds = c.start;
    for (std::size_t tick = 0; tick < c.afterEachTick.size(); ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick + 1));
        ASSERT_TRUE(WindowOpen());
        form->Timer2Timer(form->Timer2);
        EXPECT_EQ(form->TimeoutSeconds, c.afterEachTick[tick]);
    }
    EXPECT_EQ(WindowOpen(), !c.closes);
    if (!c.closes) {
        EXPECT_EQ(LogLines(), std::vector<std::string>{"Release Ok"});
        EXPECT_FALSE(std::filesystem::exists(dir.LogFile()));
        return;
    }
    // "timeout" is logged before the close writes the file: it is the last line.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Release Ok", "timeout"}));
    const std::string bytes = ReadBytes(dir.LogFile());
    EXPECT_EQ(bytes, ExpectedLogBytes({"Release Ok", "timeout"}));
    EXPECT_EQ(bytes.size(), SystemCodePage() == 65001 ? 24u : 21u);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SelfCloseTest, ::testing::ValuesIn(CountDowns),
                         [](const ::testing::TestParamInfo<CountDownCase>& param) { return param.param.name; });

TEST_F(WindowTimersTest, TimeoutSwitchClosesTheWindowAfterItsSecondsOfTicks) {
    UseArguments({"/t02", "/v"});
    const auto start = std::chrono::steady_clock::now();
    Show();
    ASSERT_TRUE(PumpUntil([&] { return !WindowOpen(); }, 6000));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(1500));
    EXPECT_EQ(ReadBytes(dir.LogFile()), ExpectedLogBytes({"Release Ok", "Version ARM:  1.50.0  SVN: 10", "timeout"}));
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTimersTest, SelfCloseInTheMiddleOfATransferWritesWhatTheLogHeldThen) {
    // The end request of an earlier test in this process would stop the
    // transfer before the time-out.
    Application->ProcessMessages();
    if (Application->Terminated()) GTEST_SKIP() << "needs a process of its own";
    // Nothing answers on loopback; with the boot-loader wait the first record
    // waits 16 s, so the one-second time-out falls inside that wait.
    UseArguments({"/i127.0.0.1", "/m0A1B2C", "/t01"});
    Show();
    const auto start = std::chrono::steady_clock::now();
    form->ButtonSendArmApplikation->Click();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(WindowOpen());

    const std::vector<std::string> log = LogLines();
    const auto timeout = std::find(log.begin(), log.end(), "timeout");
    ASSERT_NE(timeout, log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "connecting..."), 1);
    // Lines logged after the close do not reach the file.
    EXPECT_EQ(ReadBytes(dir.LogFile()), ExpectedLogBytes({log.begin(), timeout + 1}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTimersTest, ThirdTimerStartsNothingUnlessItsTagAsks) {
    UseArguments({"/i127.0.0.1", "/m0A1B2C", "/u", "/f", "/v"});
    Show();
    const std::vector<std::string> logAfterShow = LogLines();
    // Its real ticks while the window runs: no switch has armed it.
    Pump(350);
    EXPECT_EQ(form->Timer3->Tag, 0);
    EXPECT_EQ(LogLines(), logAfterShow);
    EXPECT_TRUE(form->Timer3->Enabled());

    // A request is taken once and the timer runs again afterwards. A shown
    // transfer bar stands for a transfer in progress, which refuses a start.
    form->ProgressBar1->SetVisible(true);
    form->Timer3->Tag = 1;
    form->Timer3Timer(form->Timer3);
    EXPECT_EQ(form->Timer3->Tag, 0);
    EXPECT_TRUE(form->Timer3->Enabled());
    EXPECT_EQ(LogLines(), logAfterShow);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
