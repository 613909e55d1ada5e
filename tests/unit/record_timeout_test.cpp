/*
 * Pins down the record wait times derived from a base time in milliseconds, how they add up by
 * record position, and the rule for whether a record may still be resent.
 */
#include <gtest/gtest.h>

#include "transfer/record_timeout.h"

TEST(RecordTimeoutTest, WaitsFromBaseTime) {
    // For 225 ms the short wait is 1.05 times the base with the fraction dropped (236.25 gives
    // 236). The long wait is ten times the base, and the extra wait is 1.8 times the base, kept
    // fractional.
    const RecordWaits waits = DeriveRecordWaits(225);
    EXPECT_EQ(236, waits.shortWaitMs);
    EXPECT_EQ(2250, waits.longWaitMs);
    EXPECT_DOUBLE_EQ(405.0, waits.extraWaitMs);
}

TEST(RecordTimeoutTest, TimeoutByPosition) {
    struct Case {
        int32_t position;
        int32_t bootLoaderWaitMs;
        int32_t expected;
    } cases[] = {
        {0, 16000, 18891},  // window start values
        {0, 60000, 62891},  // track bar at its maximum
        {0, 0, 2891},       // CheckBoxUpdate not ticked
        {1, 16000, 2891},   // the boot-loader wait counts for the first record only
        {2, 16000, 641},   {3, 0, 641}, {4, 0, 641}, {5, 16000, 236}, {9, 0, 236}, {422, 0, 236},
    };
    // Positions 0 and 1 wait extra plus long plus short, 405 + 2250 + 236 = 2891, and position 0
    // adds the boot-loader wait on top. Positions 2 to 4 wait extra plus short, 641, and later
    // positions wait the short wait alone.
    const RecordWaits waits = DeriveRecordWaits(225);
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RecordTimeoutMs(waits, c.position, c.bootLoaderWaitMs))
            << "position " << c.position << " boot-loader wait " << c.bootLoaderWaitMs;
}

TEST(RecordTimeoutTest, TruncatedNotRounded) {
    // B = 7: short 7.35 -> 7, extra 12.6; B = 10: short 10.5 -> 10, extra 18.
    struct Case {
        int32_t baseTimeMs;
        int32_t position;
        int32_t expected;
    } cases[] = {
        {7, 2, 19},                                          // 12.6 + 7
        {7, 1, 89},                                          // 12.6 + 70 + 7
        {7, 5, 7},  {10, 5, 10}, {10, 2, 28}, {10, 0, 128},  // 18 + 100 + 10 + 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RecordTimeoutMs(DeriveRecordWaits(c.baseTimeMs), c.position, 0))
            << "base " << c.baseTimeMs << " position " << c.position;
}

TEST(RecordTimeoutTest, ResendRule) {
    struct Case {
        int32_t position;
        int32_t retryCount;
        bool expected;
    } cases[] = {
        {0, 0, true},  {9, 0, true},   {9, 7, true},   {0, 7, true},
        {0, 8, false}, {10, 0, false}, {10, 7, false}, {422, 0, false},
    };
    // Resends remain possible for positions 0 to 9 while the retry count is at most 7.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ResendPossible(c.position, c.retryCount))
            << "position " << c.position << " retries " << c.retryCount;
}
