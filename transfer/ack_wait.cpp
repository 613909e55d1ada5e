/*
 * Waits for the acknowledgement of one record in sleeps of at most 25 ms. Before each comparison
 * of LastAck with the record's key, it lets the window take its events. It counts the remaining
 * time down on the bar.
 */
#include "transfer/ack_wait.h"

#include <algorithm>

#include "platform/conversions.h"

bool RunAckWait(const uint8_t* record, int32_t timeoutMs, AckWaitHooks& hooks) {
    const RecordKey sent = ReadRecordKey(record);
    // A negative time would reach Sleep otherwise.
    const int32_t timeout = std::max(timeoutMs, 0);

    hooks.SetBarPosition(0);
    hooks.SetBarMaximum(timeout);
    int32_t remaining = timeout;

    for (;;) {
        if (remaining >= 0) {
            hooks.SetBarPosition(remaining);
            const int32_t position = hooks.BarPosition();
            const int32_t maximum = hooks.BarMaximum();
            // At 1000 ms the bar appears once remaining falls below 800, at 775 after nine sleeps.
            // At 0 ms it never shows.
            if (maximum * AckBarDisplayThreshold > position && !hooks.BarVisible()) hooks.ShowBar();
        }
        hooks.ProcessMessages();
        if (hooks.LastAckKey() == sent) {
            hooks.HideBar();
            return true;
        }
        // The last sleep is cut short, so a 60 ms wait sleeps 25, 25 and then 10.
        const int32_t step = std::min(remaining, AckSleepStepMs);
        hooks.Sleep(step);
        remaining -= step;
        if (remaining <= 0 || hooks.Terminated()) break;
    }

    hooks.LogLine(u"timeout (" + IntegerToText(sent.ac) + u" " + IntegerToText(sent.blv) + u" " +
                  IntegerToText(sent.pn) + u" " + IntegerToText(sent.lpn) + u")");
    if (!hooks.ConnectionEstablished()) hooks.LogLine(u"no connection possible in time");
    hooks.HideBar();
    return false;
}
