/*
 * Lets RunAckWait run against the window. Its hooks read and set ProgressBar2, pump the
 * application's events, sleep, and read both the form's ConnectionEstablished flag and the shared
 * LastAck. A new hook set is built for every wait, so nothing is kept in the hooks from one wait
 * to the next.
 */
#include "device_link/last_ack.h"
#include "platform/application.h"
#include "platform/sleep.h"
#include "transfer/ack_wait.h"
#include "window/UnitMacSetUpdate.h"

namespace {

// The acknowledgement wait applied to the window: ProgressBar2 counts down,
// the datagram handler fills LastAck while events are processed.
class WindowAckWaitHooks final : public AckWaitHooks {
public:
    explicit WindowAckWaitHooks(TFormMacSet& form) : form_(form) {}

    void SetBarPosition(int32_t position) override { form_.ProgressBar2->SetPosition(position); }
    void SetBarMaximum(int32_t maximum) override { form_.ProgressBar2->SetMax(maximum); }
    int32_t BarPosition() override { return form_.ProgressBar2->Position(); }
    int32_t BarMaximum() override { return form_.ProgressBar2->Max(); }
    bool BarVisible() override { return form_.ProgressBar2->Visible(); }
    void ShowBar() override { form_.ProgressBar2->SetVisible(true); }
    void HideBar() override { form_.ProgressBar2->SetVisible(false); }
    void ProcessMessages() override { Application->ProcessMessages(); }
    // Read each time it is asked, so an acknowledgement stored by the datagram handler during
    // ProcessMessages is seen at once.
    RecordKey LastAckKey() override { return LastAck; }
    void Sleep(int32_t ms) override { ::Sleep(static_cast<uint32_t>(ms)); }
    bool Terminated() override { return Application->Terminated(); }
    // Both actions clear this flag before their transfer starts.
    bool ConnectionEstablished() override { return form_.ConnectionEstablished; }
    void LogLine(const UnicodeString& line) override { form_.ListBox2->Items().Add(line); }

private:
    TFormMacSet& form_;
};

}  // namespace

bool TFormMacSet::WaitForAck(const uint8_t* sentRecord, int32_t timeoutMs) {
    WindowAckWaitHooks hooks(*this);
    return RunAckWait(sentRecord, timeoutMs, hooks);
}
