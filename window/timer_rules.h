#pragma once
// One tick of each of the window's two working timers, as pure rules.
#include <cstdint>

// Timer1: the status panel's highlight count-down in Timer1's Tag.
struct PanelHighlightStep {
    int32_t tag = 0;             // the Tag to store
    bool restoreColour = false;  // give Panel1 clBtnFace back
};
// A Tag of 0 or less means nothing is pending: the tick changes nothing.
PanelHighlightStep PanelHighlightTick(int32_t tag);

// Timer2: the self-close count-down in TimeoutSeconds; -1 means off.
struct SelfCloseStep {
    int32_t timeoutSeconds = -1;  // the value to store
    bool closeWindow = false;     // log "timeout" and close the window
};
// Stores the value read minus one, and closes when that value was 1 or less.
SelfCloseStep SelfCloseTick(int32_t timeoutSeconds);
