/*
 * Wraps a QTimer that starts at construction and, on each timeout, runs OnTimer under the
 * application's error guard.
 */
#include "platform/timer.h"

#include <QTimer>

#include "platform/application.h"

// A new timer is already enabled; OnTimer can be set afterwards, as ticks come only from event
// processing.
TTimer::TTimer(UnicodeString name, int intervalMs) : TComponent(std::move(name)), timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(intervalMs);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        if (OnTimer) Application->Guard([this] { OnTimer(this); });
    });
    timer_->start();
}

TTimer::~TTimer() = default;
int TTimer::Interval() const { return timer_->interval(); }
bool TTimer::Enabled() const { return timer_->isActive(); }
void TTimer::SetEnabled(bool enabled) {
    // QTimer::start on a running timer restarts its period.
    if (enabled)
        timer_->start();
    else
        timer_->stop();
}
