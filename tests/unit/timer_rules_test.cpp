/*
 * Checks the two per-tick rules behind the window's timers. SelfCloseTick counts the timeout down
 * by one and asks for the window to close once the count before the tick is 1 or below, leaving -1
 * alone. PanelHighlightTick counts a positive tag down and asks for the panel colour back when the
 * tag reaches 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "window/timer_rules.h"

namespace {

TEST(SelfCloseTickTest, ClosesOnTheTickGivenByTheTimeout) {
    constexpr int MaxTicks = 100;
    const struct {
        int32_t timeoutSeconds;
        int closingTick;  // 0: never
        int32_t afterClose;
    } cases[] = {
        {1, 1, 0}, {5, 5, 0}, {0, 1, -1}, {-5, 1, -6}, {-2, 1, -3}, {-1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeoutSeconds);
        int32_t value = c.timeoutSeconds;
        int closingTick = 0;
        // The loop stops at the first close, so afterClose is the value just after it; -1 never
        // closes and runs all 100 ticks.
        for (int tick = 1; tick <= MaxTicks && closingTick == 0; ++tick) {
            const SelfCloseStep step = SelfCloseTick(value);
            value = step.timeoutSeconds;
            if (step.closeWindow) closingTick = tick;
        }
        EXPECT_EQ(closingTick, c.closingTick);
        EXPECT_EQ(value, c.afterClose);
    }
}

TEST(SelfCloseTickTest, FailedClosesAreTriedAgainAsTheCountGoesOn) {
    // When the log file cannot be written the window stays open and the
    // timer keeps ticking.
    constexpr int Ticks = 20;
    const struct {
        int32_t timeoutSeconds;
        int closeAttempts;
    } cases[] = {
        {1, 2}, {5, 2}, {0, 1}, {-5, Ticks}, {-1, 0},
    };
    for (const auto& c : cases) {
        int32_t value = c.timeoutSeconds;
        int attempts = 0;
        // A close that fails leaves the timer running. From 1, the second tick closes again on 0
        // and lands on -1, where counting stops; below -1, every tick closes.
        for (int tick = 1; tick <= Ticks; ++tick) {
            const SelfCloseStep step = SelfCloseTick(value);
            value = step.timeoutSeconds;
            attempts += step.closeWindow ? 1 : 0;
        }
        EXPECT_EQ(attempts, c.closeAttempts) << c.timeoutSeconds;
    }
}

TEST(SelfCloseTickTest, LowestValueWrapsAround) {
    // The step from the lowest int32 value wraps to the highest and still closes.
    const SelfCloseStep step = SelfCloseTick(INT32_MIN);
    EXPECT_TRUE(step.closeWindow);
    EXPECT_EQ(step.timeoutSeconds, INT32_MAX);
}

// Runs Timer1 for a number of ticks, lighting the panel (Tag 10) before the
// ticks listed; gives the ticks on which the colour came back.
std::vector<int> RestoringTicks(int32_t startTag, std::vector<int> lightBefore, int ticks) {
    std::vector<int> restored;
    int32_t tag = startTag;
    for (int tick = 1; tick <= ticks; ++tick) {
        // Lighting is applied before the tick's step, so that step already counts down from 10.
        for (const int light : lightBefore) {
            if (light == tick) tag = 10;
        }
        const PanelHighlightStep step = PanelHighlightTick(tag);
        tag = step.tag;
        if (step.restoreColour) restored.push_back(tick);
    }
    return restored;
}

TEST(PanelHighlightTickTest, ColourComesBackOnTheTenthTickAfterTheLastLighting) {
    const struct {
        int32_t startTag;
        std::vector<int> lightBefore;
        std::vector<int> restored;
    } cases[] = {
        {10, {}, {10}},       {1, {}, {1}},   {0, {}, {}},
        {-3, {}, {}},         {0, {5}, {14}}, {10, {7}, {16}},  // lit again three seconds later: starts over
        {10, {11}, {10, 20}},                                   // lit again after it went out
    };
    for (const auto& c : cases) {
        // Lit before tick 5 from rest, the tag counts 10 down over ticks 5 to 14. Lit again before
        // tick 7 from 10, counting starts over and ends on tick 16.
        EXPECT_EQ(RestoringTicks(c.startTag, c.lightBefore, 40), c.restored) << c.startTag;
    }
}

TEST(PanelHighlightTickTest, TagAtRestIsLeftAlone) {
    for (const int32_t tag : {0, -1, INT32_MIN}) {
        const PanelHighlightStep step = PanelHighlightTick(tag);
        EXPECT_EQ(step.tag, tag);
        EXPECT_FALSE(step.restoreColour);
    }
    const PanelHighlightStep step = PanelHighlightTick(10);
    EXPECT_EQ(step.tag, 9);
    EXPECT_FALSE(step.restoreColour);
}

}  // namespace
