#pragma once
// Waits a given time for the acknowledgement of the record just sent, in
// short sleeps with the window's events processed before each comparison,
// counting the remaining time down on ProgressBar2.
#include <cstdint>

#include "platform/strings.h"
#include "transfer/image_record.h"

struct AckWaitHooks {
    // ProgressBar2: position and maximum are set and read back from the bar.
    virtual void SetBarPosition(int32_t position) = 0;
    virtual void SetBarMaximum(int32_t maximum) = 0;
    virtual int32_t BarPosition() = 0;
    virtual int32_t BarMaximum() = 0;
    virtual bool BarVisible() = 0;
    virtual void ShowBar() = 0;
    virtual void HideBar() = 0;
    // Lets the window process its pending events (acknowledgements arrive here).
    virtual void ProcessMessages() = 0;
    // LastAck's four values.
    virtual RecordKey LastAckKey() = 0;
    // Suspends the window's thread; never given a negative time.
    virtual void Sleep(int32_t ms) = 0;
    // The application's termination flag.
    virtual bool Terminated() = 0;
    // True once an acknowledgement has been accepted in this transfer.
    virtual bool ConnectionEstablished() = 0;
    // Appends a line to ListBox2.
    virtual void LogLine(const UnicodeString& line) = 0;

    virtual ~AckWaitHooks() = default;
};

constexpr int32_t AckSleepStepMs = 25;
// The bar shows once a fifth of the time-out has passed.
constexpr double AckBarDisplayThreshold = 0.8;

// True when LastAck matched the record (280 bytes) within the time-out; false
// on time-out or termination, after logging the time-out lines. A negative
// time-out counts as 0.
bool RunAckWait(const uint8_t* record, int32_t timeoutMs, AckWaitHooks& hooks);
