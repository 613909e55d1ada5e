#include "platform/controls.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/application.h"

namespace {
QString Q(const UnicodeString& s) { return QString::fromStdU16String(s); }
UnicodeString U(const QString& s) { return s.toStdU16String(); }
}  // namespace

TControl::TControl(UnicodeString name, QWidget* widget) : TComponent(std::move(name)), widget_(widget) {}
bool TControl::Visible() const { return !widget_->isHidden(); }
void TControl::SetVisible(bool visible) { widget_->setVisible(visible); }
bool TControl::Enabled() const { return !widget_->testAttribute(Qt::WA_ForceDisabled); }
void TControl::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

TLabel::TLabel(UnicodeString name, QLabel* label) : TControl(std::move(name), label), label_(label) {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->adjustSize();
}
UnicodeString TLabel::Caption() const { return U(label_->text()); }
void TLabel::SetCaption(const UnicodeString& caption) {
    label_->setText(Q(caption));
    label_->adjustSize();
}

TEdit::TEdit(UnicodeString name, QLineEdit* edit) : TControl(std::move(name), edit), edit_(edit) {
    // QLineEdit keeps 2 pixels inside its frame on either side of the text,
    // and a pixel for the cursor: in the layout's 20-pixel octet fields two
    // characters would scroll their start out of sight. One pixel a side goes
    // back to the text.
    edit_->setTextMargins(-1, 0, -1, 0);
    // Typing and pasting by the operator: the change handler as a window event.
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this](const QString&) {
        if (OnChange) Application->Guard([this] { OnChange(this); });
    });
}
UnicodeString TEdit::Text() const { return U(edit_->text()); }
void TEdit::SetText(const UnicodeString& text) {
    const QString q = Q(text);
    if (edit_->text() == q) return;
    {
        // An assignment by the program runs the handler as a plain call, so
        // its errors pass to whoever made the assignment.
        QSignalBlocker block(edit_);
        edit_->setText(q);
    }
    if (OnChange) OnChange(this);
}

TButton::TButton(UnicodeString name, QPushButton* button) : TControl(std::move(name), button), button_(button) {
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Click(); });
}
UnicodeString TButton::Caption() const { return U(button_->text()); }
void TButton::Click() {
    if (OnClick) Application->Guard([this] { OnClick(this); });
}

TCheckBox::TCheckBox(UnicodeString name, QCheckBox* box) : TControl(std::move(name), box), box_(box) {}
UnicodeString TCheckBox::Caption() const { return U(box_->text()); }
bool TCheckBox::Checked() const { return box_->isChecked(); }
void TCheckBox::SetChecked(bool checked) { box_->setChecked(checked); }

TPanel::TPanel(UnicodeString name, QFrame* frame) : TControl(std::move(name), frame), frame_(frame) {
    frame_->setAutoFillBackground(true);
    SetColor(TColor::clBtnFace);
}
void TPanel::SetColor(TColor color) {
    color_ = color;
    QPalette palette = frame_->palette();
    QColor shade = QPalette().color(QPalette::Button);
    if (color == TColor::clRed) shade = QColor(255, 0, 0);
    if (color == TColor::clAqua) shade = QColor(0, 255, 255);
    palette.setColor(QPalette::Window, shade);
    frame_->setPalette(palette);
}

TImage::TImage(UnicodeString name, QLabel* label) : TControl(std::move(name), label), label_(label) {
    QPixmap picture(label_->property("Picture").toString());
    if (!picture.isNull() && label_->property("Proportional").toBool() &&
        (picture.width() > label_->width() || picture.height() > label_->height()))
        picture = picture.scaled(label_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setPixmap(picture);
}
int TImage::PictureWidth() const { return label_->pixmap().width(); }
int TImage::PictureHeight() const { return label_->pixmap().height(); }
