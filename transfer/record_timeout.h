#pragma once
// How long the transfer waits for a record's acknowledgement, and when an
// unacknowledged record is sent again.
#include <cstdint>

// The waits derived once per transfer from the base time B.
struct RecordWaits {
    int32_t shortWaitMs;  // B * 1.05, truncated
    int32_t longWaitMs;   // B * 10
    double extraWaitMs;   // B * 1.8, kept as a real number
};

RecordWaits DeriveRecordWaits(int32_t baseTimeMs);

// Time-out for the record at this position (0 for the first record). The
// boot-loader wait counts for position 0 only. Integer terms are summed as
// integers, the extra wait is added as a real and the total truncated.
int32_t RecordTimeoutMs(const RecordWaits& waits, int32_t position, int32_t bootLoaderWaitMs);

// Only the first ten records are sent again, and at most eight times in all
// during one transfer.
constexpr int32_t ResendPositionLimit = 10;
constexpr int32_t ResendBudget = 8;

bool ResendPossible(int32_t position, int32_t retryCount);
