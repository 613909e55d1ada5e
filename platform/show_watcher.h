#pragma once
// Runs a routine each time a widget is about to be shown: controls that keep
// their state themselves hand it to their widget only while it is shown.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

class TShowWatcher : public QObject {
public:
    TShowWatcher(QWidget* widget, std::function<void()> onShow) : widget_(widget), onShow_(std::move(onShow)) {
        widget_->installEventFilter(this);
    }
    ~TShowWatcher() override { widget_->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == widget_ && e->type() == QEvent::Show) onShow_();
        return QObject::eventFilter(watched, e);
    }

private:
    QWidget* widget_;
    std::function<void()> onShow_;
};
