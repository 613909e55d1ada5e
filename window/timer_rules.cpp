#include "window/timer_rules.h"

PanelHighlightStep PanelHighlightTick(int32_t tag) {
    if (tag <= 0) return PanelHighlightStep{tag, false};
    const int32_t left = tag - 1;
    return PanelHighlightStep{left, left == 0};
}

SelfCloseStep SelfCloseTick(int32_t timeoutSeconds) {
    if (timeoutSeconds == -1) return SelfCloseStep{-1, false};
    // After a failed close the count goes on below zero; unsigned arithmetic
    // makes the step past the lowest value wrap instead of overflowing.
    const auto lowered = static_cast<int32_t>(static_cast<uint32_t>(timeoutSeconds) - 1u);
    return SelfCloseStep{lowered, timeoutSeconds <= 1};
}
