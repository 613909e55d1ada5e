#pragma once
// The progress bars and the track bar. Positions are kept within the range,
// and read back as they were kept.
#include <functional>
#include <memory>

#include "platform/controls.h"

class QProgressBar;
class TShowWatcher;
class QSlider;

class TProgressBar : public TControl {
public:
    TProgressBar(UnicodeString name, QProgressBar* bar);
    ~TProgressBar() override;
    int Position() const { return position_; }
    void SetPosition(int position);
    int Max() const { return max_; }
    void SetMax(int max);

private:
    // Hands the kept range and position to the widget, while it is shown.
    void Refresh();

    QProgressBar* bar_;
    std::unique_ptr<TShowWatcher> showWatcher_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

class TTrackBar : public TControl {
public:
    TTrackBar(UnicodeString name, QSlider* slider);
    int Position() const;
    // A changed position runs OnChange before this returns.
    void SetPosition(int position);
    int Max() const;

    std::function<void(TObject* sender)> OnChange;

private:
    QSlider* slider_;
};
