#pragma once
// Sends a firmware image to one device record by record: stamp, send, wait
// for the acknowledgement, send again or pass over, and give the verdict.
// The window supplies the controls and the link through the hooks, so the
// walk itself runs without them (tests, fuzzing).
#include <cstdint>

#include "platform/strings.h"

struct RecordTransferHooks {
    // The application's termination flag.
    virtual bool Terminated() = 0;
    // ProgressBar1's position, 0 to 99.
    virtual void SetProgress(int position) = 0;
    // Lets the window process its pending events.
    virtual void ProcessMessages() = 0;
    // LastAck := ac 255, blv 255, pn 0, lpn 0.
    virtual void ResetLastAck() = 0;
    // CheckBoxAllowIPChange ticked.
    virtual bool AllowIPChange() = 0;
    // EditIP's text.
    virtual UnicodeString EditIPText() = 0;
    // Label8's caption, the address acknowledgements are accepted from.
    virtual void SetActiveDeviceAddress(const UnicodeString& address) = 0;
    // TrackBarBLReady position * 1000 when CheckBoxUpdate is ticked, else 0;
    // read each time the first record is sent.
    virtual int32_t BootLoaderWaitMs() = 0;
    // Appends a line to Memo1.
    virtual void MemoLine(const UnicodeString& line) = 0;
    // Appends a line to ListBox2.
    virtual void LogLine(const UnicodeString& line) = 0;
    // Sends the 280-byte working record as a record message.
    virtual void SendRecord(const UnicodeString& address, const UnicodeString& macText, const uint8_t* record) = 0;
    // Waits for the acknowledgement of the record; true when it came.
    virtual bool WaitForAck(const uint8_t* record, int32_t timeoutMs) = 0;

    virtual ~RecordTransferHooks() = default;
};

// Walks the image (length bytes, never more are read). The verdict is only
// ever cleared: for a malformed image, or for a record whose ac is 2 that
// stays unacknowledged once no resend is possible. Exceptions of the hooks
// pass through.
void RunRecordTransfer(const uint8_t* image, uint32_t length, bool& verdict, UnicodeString deviceAddress,
                       const UnicodeString& macText, int32_t baseTimeMs, RecordTransferHooks& hooks);
