#include "window/UnitMacSetUpdate.h"
#include "window/timer_rules.h"

void TFormMacSet::Timer1Timer(TObject*) {
    const PanelHighlightStep step = PanelHighlightTick(Timer1->Tag);
    Timer1->Tag = step.tag;
    if (step.restoreColour) Panel1->SetColor(TColor::clBtnFace);
}

void TFormMacSet::Timer2Timer(TObject*) {
    const SelfCloseStep step = SelfCloseTick(TimeoutSeconds);
    TimeoutSeconds = step.timeoutSeconds;
    if (!step.closeWindow) return;
    ListBox2->Items().Add(u"timeout");
    // The log file is written inside Close, so "timeout" is its last line. When
    // it cannot be written the error passes on to the error box and the
    // window stays open.
    Close();
}

// A deferred start of the update action. Nothing sets the Tag to 1, so a
// tick changes nothing; the timer is off while the action runs, so none of
// its ticks is handled inside the action's own event processing.
void TFormMacSet::Timer3Timer(TObject*) {
    Timer3->SetEnabled(false);
    if (Timer3->Tag == 1) {
        Timer3->Tag = 0;
        ButtonSendArmApplikationClick(Timer3);
    }
    Timer3->SetEnabled(true);
}
