#pragma once
// A timer of the window: while enabled it runs OnTimer every Interval
// milliseconds, from the window's event processing, under the error guard.
// A timer holds at most one pending tick.
#include <functional>
#include <memory>

#include "platform/component.h"

class QTimer;

class TTimer : public TComponent {
public:
    TTimer(UnicodeString name, int intervalMs);
    ~TTimer() override;
    int Interval() const;
    bool Enabled() const;
    // Enabling starts a fresh period.
    void SetEnabled(bool enabled);

    std::function<void(TObject* sender)> OnTimer;

private:
    std::unique_ptr<QTimer> timer_;
};
