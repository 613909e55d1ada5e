/*
 * Tests RunAckWait through hooks that stand in for the bar, LastAck and the clock. Time passes
 * only through the wait's own Sleep calls, LastAck is scripted by comparison number, and each hook
 * call is recorded in order. The cases fix the wait's shape: a LastAck comparison before each
 * sleep, 25 ms steps with the remainder last, no comparison after the final sleep, the bar shown
 * once the time left is below 80% of the time-out, and timeout lines in the log. Termination is
 * looked at only after a sleep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "fake_transfer_hooks.h"
#include "transfer/ack_wait.h"

using transfer_test::MakeRecord;

namespace {

// A bar, LastAck and a clock driven by the wait's own sleeps.
class ScriptedAckHooks : public AckWaitHooks {
public:
    // LastAck as seen at the n-th comparison (0-based).
    std::function<RecordKey(int comparison)> lastAck = [](int) { return RecordKey{255, 255, 0, 0}; };
    // Termination flag once this much time has been slept (-1: never).
    int32_t terminateAfterMs = -1;
    // Decides whether the second timeout line is logged.
    bool connectionEstablished = true;

    int32_t barPosition = -1;
    int32_t barMaximum = -1;
    bool barVisible = false;
    // ShowBar comes before that pass's ProcessMessages, hence passes + 1.
    int showPass = 0;  // pass (1-based) in which the bar was shown, 0: never
    int passes = 0;    // passes completed, counted by the event processing
    int comparisons = 0;
    int32_t sleptMs = 0;
    std::vector<int32_t> sleeps;
    std::vector<UnicodeString> log;
    std::vector<std::string> calls;

    void SetBarPosition(int32_t position) override {
        calls.push_back("SetBarPosition " + std::to_string(position));
        barPosition = position;
    }
    void SetBarMaximum(int32_t maximum) override {
        calls.push_back("SetBarMaximum " + std::to_string(maximum));
        barMaximum = maximum;
    }
    int32_t BarPosition() override { return barPosition; }
    int32_t BarMaximum() override { return barMaximum; }
    bool BarVisible() override { return barVisible; }
    void ShowBar() override {
        calls.push_back("ShowBar");
        barVisible = true;
        if (showPass == 0) showPass = passes + 1;
    }
    void HideBar() override {
        calls.push_back("HideBar");
        barVisible = false;
    }
    void ProcessMessages() override {
        calls.push_back("ProcessMessages");
        ++passes;
    }
    // Each call is one comparison; the script sees its 0-based number.
    RecordKey LastAckKey() override { return lastAck(comparisons++); }
    // Only advances the counted time; nothing really sleeps.
    void Sleep(int32_t ms) override {
        calls.push_back("Sleep " + std::to_string(ms));
        sleeps.push_back(ms);
        sleptMs += ms;
    }
    // True from the moment the slept time reaches terminateAfterMs.
    bool Terminated() override { return terminateAfterMs >= 0 && sleptMs >= terminateAfterMs; }
    bool ConnectionEstablished() override { return connectionEstablished; }
    void LogLine(const UnicodeString& line) override { log.push_back(line); }
};

// The same key as SentKey, so a LastAck equal to SentKey answers this record.
const auto SentRecord = MakeRecord({1, 3, 17, 422});
constexpr RecordKey SentKey{1, 3, 17, 422};

}  // namespace

// E.g. 236 ms gives nine 25 ms sleeps and one of 11 (225 + 11), ten comparisons, and the bar shown
// in pass 3, when 186 left is below 188.8; with 25 ms nothing is ever below 80% and the bar stays
// hidden.
TEST(AckWaitTest, StepsOfAnUnansweredWait) {
    struct Case {
        int32_t timeoutMs;
        int comparisons;
        int32_t lastSleep;
        int showPass;  // 0: the bar is never shown
    } cases[] = {
        {236, 10, 11, 3},
        {641, 26, 16, 7},
        {2891, 116, 16, 25},
        {18891, 756, 16, 153},
        {25, 1, 25, 0},
        {26, 2, 1, 2},
        {50, 2, 25, 2},
        {0, 1, 0, 0},
        // A negative time-out is taken as 0: never a negative sleep.
        {-1, 1, 0, 0},
        {std::numeric_limits<int32_t>::min(), 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time-out " + std::to_string(c.timeoutMs));
        ScriptedAckHooks hooks;
        EXPECT_FALSE(RunAckWait(SentRecord.data(), c.timeoutMs, hooks));
        EXPECT_EQ(c.comparisons, hooks.comparisons);
        ASSERT_EQ(static_cast<std::size_t>(c.comparisons), hooks.sleeps.size());
        EXPECT_EQ(c.lastSleep, hooks.sleeps.back());
        for (std::size_t i = 0; i + 1 < hooks.sleeps.size(); ++i) EXPECT_EQ(25, hooks.sleeps[i]);
        // The sleeps add up to the time-out, or 0 for a negative one.
        EXPECT_EQ(std::max(c.timeoutMs, 0), hooks.sleptMs);
        EXPECT_EQ(c.showPass, hooks.showPass);
        EXPECT_FALSE(hooks.barVisible);
    }
}

// Pins the order of the first 13 calls: the bar is set to the time left before each
// ProcessMessages and Sleep.
TEST(AckWaitTest, FirstPassesOf236ms) {
    ScriptedAckHooks hooks;
    EXPECT_FALSE(RunAckWait(SentRecord.data(), 236, hooks));
    const std::vector<std::string> firstPasses(hooks.calls.begin(), hooks.calls.begin() + 13);
    const std::vector<std::string> expected = {
        "SetBarPosition 0",
        "SetBarMaximum 236",
        "SetBarPosition 236",
        "ProcessMessages",
        "Sleep 25",
        "SetBarPosition 211",
        "ProcessMessages",
        "Sleep 25",
        // 236 * 0.8 = 188.8 > 186
        "SetBarPosition 186",
        "ShowBar",
        "ProcessMessages",
        "Sleep 25",
        "SetBarPosition 161",
    };
    EXPECT_EQ(expected, firstPasses);
    EXPECT_EQ("HideBar", hooks.calls.back());
}

// A bar already shown is not shown again but is still hidden at the end.
TEST(AckWaitTest, VisibleBarStaysVisibleUntilTheEnd) {
    ScriptedAckHooks hooks;
    hooks.barVisible = true;
    EXPECT_FALSE(RunAckWait(SentRecord.data(), 236, hooks));
    EXPECT_EQ(0, std::count(hooks.calls.begin(), hooks.calls.end(), "ShowBar"));
    EXPECT_EQ(1, std::count(hooks.calls.begin(), hooks.calls.end(), "HideBar"));
    EXPECT_FALSE(hooks.barVisible);
}

// A log line is written only on timeout, so a match leaves the log empty.
TEST(AckWaitTest, MatchEndsTheWait) {
    struct Case {
        const char* name;
        int32_t timeoutMs;
        int matchFrom;  // comparison (0-based) from which LastAck equals the record
        bool result;
        int comparisons;
    } cases[] = {
        {"already there", 236, 0, true, 1},
        {"fourth comparison", 236, 3, true, 4},
        {"last comparison", 236, 9, true, 10},
        // Arrives during the last step: no comparison follows it.
        {"after the last sleep", 236, 10, false, 10},
        {"zero time-out, already there", 0, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAckHooks hooks;
        hooks.lastAck = [&](int n) { return n >= c.matchFrom ? SentKey : RecordKey{255, 255, 0, 0}; };
        EXPECT_EQ(c.result, RunAckWait(SentRecord.data(), c.timeoutMs, hooks));
        EXPECT_EQ(c.comparisons, hooks.comparisons);
        EXPECT_EQ(c.result ? 0u : 1u, hooks.log.size());
        EXPECT_FALSE(hooks.barVisible);
        EXPECT_EQ("HideBar", hooks.calls.back());
    }
}

// The record equals the default script's reset value, so the first comparison matches and no sleep
// happens.
TEST(AckWaitTest, ResetValueRecordCountsAsAcknowledged) {
    const auto record = MakeRecord({255, 255, 0, 0});
    ScriptedAckHooks hooks;
    EXPECT_TRUE(RunAckWait(record.data(), 18891, hooks));
    EXPECT_EQ(1, hooks.comparisons);
    EXPECT_TRUE(hooks.sleeps.empty());
}

// Each miss differs in one field; those differing by 256 prove all 16 bits of pn and lpn are
// compared.
TEST(AckWaitTest, EveryFieldMustMatch) {
    const RecordKey nearMisses[] = {
        {2, 3, 17, 422},
        {1, 4, 17, 422},
        {1, 3, 18, 422},
        {1, 3, 17, 421},
        // Only the low byte of pn or lpn equal.
        {1, 3, 17 + 256, 422},
        {1, 3, 17, 422 - 256},
    };
    for (const RecordKey& ack : nearMisses) {
        ScriptedAckHooks hooks;
        hooks.lastAck = [&](int) { return ack; };
        EXPECT_FALSE(RunAckWait(SentRecord.data(), 236, hooks));
        EXPECT_EQ(10, hooks.comparisons);
    }
}

// The line lists ac, blv, pn and lpn in decimal.
TEST(AckWaitTest, TimeoutLines) {
    struct Case {
        bool connectionEstablished;
        std::vector<UnicodeString> log;
    } cases[] = {
        {true, {u"timeout (1 3 17 422)"}},
        {false, {u"timeout (1 3 17 422)", u"no connection possible in time"}},
    };
    for (const Case& c : cases) {
        ScriptedAckHooks hooks;
        hooks.connectionEstablished = c.connectionEstablished;
        EXPECT_FALSE(RunAckWait(SentRecord.data(), 236, hooks));
        EXPECT_EQ(c.log, hooks.log);
    }
    // Even a zero time-out, after its one comparison, logs the timeout line.
    const auto record = MakeRecord({255, 0, 65535, 0});
    ScriptedAckHooks hooks;
    EXPECT_FALSE(RunAckWait(record.data(), 0, hooks));
    EXPECT_EQ((std::vector<UnicodeString>{u"timeout (255 0 65535 0)"}), hooks.log);
}

// 30 ms ends after the second sleep, at 50; 0 still sleeps once, since the flag is read only after
// a sleep.
TEST(AckWaitTest, TerminationEndsWithinOneStep) {
    struct Case {
        int32_t terminateAfterMs;
        int32_t expectedSleptMs;
    } cases[] = {
        {0, 25},  // only looked at after a sleep
        {30, 50},
        {50, 50},
        {18000, 18000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("terminated after " + std::to_string(c.terminateAfterMs));
        ScriptedAckHooks hooks;
        hooks.terminateAfterMs = c.terminateAfterMs;
        // With no connection, a terminated wait logs both timeout lines too.
        hooks.connectionEstablished = false;
        EXPECT_FALSE(RunAckWait(SentRecord.data(), 18891, hooks));
        EXPECT_EQ(c.expectedSleptMs, hooks.sleptMs);
        EXPECT_EQ((std::vector<UnicodeString>{u"timeout (1 3 17 422)", u"no connection possible in time"}), hooks.log);
        EXPECT_FALSE(hooks.barVisible);
    }
}
