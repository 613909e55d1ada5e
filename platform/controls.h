#pragma once
// The window's simple controls. Each wraps the widget that the layout made
// and offers the properties and events that the program relies on.
#include <functional>

#include "platform/component.h"
#include "platform/strings.h"

class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QFrame;

class TControl : public TComponent {
public:
    TControl(UnicodeString name, QWidget* widget);

    // The control's own Visible flag, not whether it is on screen now.
    bool Visible() const;
    void SetVisible(bool visible);

    // The control's own Enabled flag, not whether a parent disables it too.
    bool Enabled() const;
    void SetEnabled(bool enabled);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    QWidget* Widget() const { return widget_; }

private:
    QWidget* widget_;
};

class TLabel : public TControl {
public:
    TLabel(UnicodeString name, QLabel* label);
    UnicodeString Caption() const;
    // Labels size themselves to their captions.
    void SetCaption(const UnicodeString& caption);

private:
    QLabel* label_;
};

class TEdit : public TControl {
public:
    TEdit(UnicodeString name, QLineEdit* edit);
    UnicodeString Text() const;
    // A changed text runs OnChange before this returns; the same text does nothing.
    void SetText(const UnicodeString& text);

    std::function<void(TObject* sender)> OnChange;

private:
    QLineEdit* edit_;
};

class TButton : public TControl {
public:
    TButton(UnicodeString name, QPushButton* button);
    UnicodeString Caption() const;
    // What a click by the operator does: OnClick under the error guard.
    void Click();

    std::function<void(TObject* sender)> OnClick;

private:
    QPushButton* button_;
};

class TCheckBox : public TControl {
public:
    TCheckBox(UnicodeString name, QCheckBox* box);
    UnicodeString Caption() const;
    bool Checked() const;
    void SetChecked(bool checked);

private:
    QCheckBox* box_;
};

enum class TColor { clBtnFace, clRed, clAqua };

class TPanel : public TControl {
public:
    TPanel(UnicodeString name, QFrame* frame);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

private:
    QFrame* frame_;
    TColor color_ = TColor::clBtnFace;
};

// Shows the layout's picture; with Proportional set it is scaled down to fit
// its box, proportions kept, at the box's top-left corner.
class TImage : public TControl {
public:
    TImage(UnicodeString name, QLabel* label);
    int PictureWidth() const;
    int PictureHeight() const;

private:
    QLabel* label_;
};
