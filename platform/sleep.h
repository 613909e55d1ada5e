#pragma once
// Suspends the window's thread. Tests put a recorder in place of the real
// sleep to count the steps of a wait without waiting.
#include <cstdint>
#include <functional>

void Sleep(uint32_t milliseconds);

using SleepHook = std::function<void(uint32_t milliseconds)>;
void SetSleepHook(SleepHook hook);
