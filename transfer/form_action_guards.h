#pragma once
// What the two transfer actions hold while they run. A transfer lets the
// window handle clicks during its waits, yet LastAck, the connection flag and
// both progress bars exist once: so a running transfer refuses a click on
// either action, and the buttons show it by being disabled meanwhile.
#include "platform/controls.h"
#include "platform/progress.h"
#include "window/UnitMacSetUpdate.h"

// A transfer runs while its progress bar is shown.
inline bool TransferRunning(const TFormMacSet& form) { return form.ProgressBar1->Visible(); }

// Disables both action buttons and gives them back their earlier state
// however the action ends.
class ActionButtonsDisabled {
public:
    explicit ActionButtonsDisabled(TFormMacSet& form)
        : update_(*form.ButtonSendArmApplikation),
          sendFile_(*form.Button3),
          updateWasEnabled_(update_.Enabled()),
          sendFileWasEnabled_(sendFile_.Enabled()) {
        update_.SetEnabled(false);
        sendFile_.SetEnabled(false);
    }
    ~ActionButtonsDisabled() {
        update_.SetEnabled(updateWasEnabled_);
        sendFile_.SetEnabled(sendFileWasEnabled_);
    }
    ActionButtonsDisabled(const ActionButtonsDisabled&) = delete;
    ActionButtonsDisabled& operator=(const ActionButtonsDisabled&) = delete;

private:
    TControl& update_;
    TControl& sendFile_;
    bool updateWasEnabled_;
    bool sendFileWasEnabled_;
};

// Shows the transfer's progress bar at 0 and hides it again however the
// action ends, an error included.
class TransferProgressShown {
public:
    explicit TransferProgressShown(TProgressBar& bar) : bar_(bar) {
        bar_.SetPosition(0);
        bar_.SetVisible(true);
    }
    ~TransferProgressShown() { bar_.SetVisible(false); }
    TransferProgressShown(const TransferProgressShown&) = delete;
    TransferProgressShown& operator=(const TransferProgressShown&) = delete;

private:
    TProgressBar& bar_;
};
