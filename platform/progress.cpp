#include "platform/progress.h"

#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "platform/application.h"
#include "platform/show_watcher.h"

TProgressBar::TProgressBar(UnicodeString name, QProgressBar* bar)
    : TControl(std::move(name), bar),
      bar_(bar),
      showWatcher_(std::make_unique<TShowWatcher>(bar, [this] { Refresh(); })) {
    bar_->setRange(min_, max_);
    bar_->setValue(position_);
    // A smooth bar fills continuously rather than in blocks.
    if (bar_->property("Smooth").toBool())
        bar_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: palette(highlight); }"));
}

TProgressBar::~TProgressBar() = default;

void TProgressBar::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    Refresh();
}

void TProgressBar::SetMax(int max) {
    max_ = std::max(max, min_);
    position_ = std::min(position_, max_);
    Refresh();
}

void TProgressBar::Refresh() {
    // A hidden bar is brought up to date when it is shown.
    if (bar_->isHidden()) return;
    if (bar_->minimum() == min_ && bar_->maximum() == max_ && bar_->value() == position_) return;
    // QProgressBar paints itself at once on every change; a transfer changes
    // it for each record, so it is painted with the window's next update.
    bar_->setUpdatesEnabled(false);
    bar_->setRange(min_, max_);
    bar_->setValue(position_);
    bar_->setUpdatesEnabled(true);
}

TTrackBar::TTrackBar(UnicodeString name, QSlider* slider) : TControl(std::move(name), slider), slider_(slider) {
    // Moving the slider by the operator: the change handler as a window event.
    QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int) {
        if (OnChange) Application->Guard([this] { OnChange(this); });
    });
}

int TTrackBar::Position() const { return slider_->value(); }
int TTrackBar::Max() const { return slider_->maximum(); }

void TTrackBar::SetPosition(int position) {
    const int kept = std::clamp(position, slider_->minimum(), slider_->maximum());
    if (kept == slider_->value()) return;
    {
        QSignalBlocker block(slider_);
        slider_->setValue(kept);
    }
    if (OnChange) OnChange(this);
}
