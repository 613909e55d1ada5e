#include "platform/sleep.h"

#include <sys/prctl.h>

#include <chrono>
#include <thread>

namespace {
SleepHook& CurrentHook() {
    static SleepHook hook;
    return hook;
}
}  // namespace

void SetSleepHook(SleepHook hook) { CurrentHook() = std::move(hook); }

void Sleep(uint32_t milliseconds) {
    if (CurrentHook()) {
        CurrentHook()(milliseconds);
        return;
    }
    // The waits sleep in short steps; the default timer slack would add to each.
    static const bool preciseTimers = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)preciseTimers;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
