/*
 * Computes the per-transfer waits and each record's time-out from them, and tells the walk whether
 * a failed record may be sent again.
 */
#include "transfer/record_timeout.h"

RecordWaits DeriveRecordWaits(int32_t baseTimeMs) {
    RecordWaits waits{};
    waits.shortWaitMs = static_cast<int32_t>(baseTimeMs * 1.05);
    waits.longWaitMs = baseTimeMs * 10;
    waits.extraWaitMs = baseTimeMs * 1.8;
    return waits;
}

int32_t RecordTimeoutMs(const RecordWaits& waits, int32_t position, int32_t bootLoaderWaitMs) {
    // With B = 1000: 1800 + 10000 + 1050 + 16000 = 28850 at position 0, then 12850 at 1, 2850 at 2
    // to 4, and 1050 later.
    if (position == 0)
        return static_cast<int32_t>(waits.extraWaitMs + (waits.longWaitMs + waits.shortWaitMs + bootLoaderWaitMs));
    if (position == 1) return static_cast<int32_t>(waits.extraWaitMs + (waits.longWaitMs + waits.shortWaitMs));
    if (position <= 4) return static_cast<int32_t>(waits.extraWaitMs + waits.shortWaitMs);
    return waits.shortWaitMs;
}

bool ResendPossible(int32_t position, int32_t retryCount) {
    return position < ResendPositionLimit && retryCount < ResendBudget;
}
