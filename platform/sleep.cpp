#include "platform/sleep.h"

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
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
