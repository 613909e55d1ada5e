// With the layout's font installed, every caption and field text fits its
// control and the labels keep about the widths the layout was made with.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/fonts.h"
#include "window_fixture.h"

namespace {

class WindowTextFit : public WindowInWorkDirectory {
protected:
    void SetUp() override {
        if (!QFile::exists(QString::fromLatin1(kLayoutFontFile)))
            GTEST_SKIP() << kLayoutFontFile << " is missing (Debian package fonts-wine): the window shows in "
                         << "the fallback font, for which the layout's places and sizes were not made";
        WindowInWorkDirectory::SetUp();
    }

    QList<QWidget*> Controls() const { return form->Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }
};

// The room the text has inside a button or check box, as the style lays it out.
QRect ButtonTextRoom(QAbstractButton* button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(contents, &option, button);
}

// The room for a line edit's text: the style's rectangle inside the frame,
// less the edit's text margins and the 2 pixels that QLineEdit keeps on
// either side of the text inside that (a constant of its own, not published).
QRect LineEditTextRoom(QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect inside = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    constexpr int kLineEditOwnMargin = 2;
    return inside.marginsRemoved(edit->textMargins()).adjusted(kLineEditOwnMargin, 0, -kLineEditOwnMargin, 0);
}

TEST_F(WindowTextFit, EveryControlShowsTahomaElevenPixelsHigh) {
    for (QWidget* control : Controls()) {
        const QFontInfo shown(control->font());
        EXPECT_EQ(shown.family().toStdString(), "Tahoma") << control->objectName().toStdString();
        EXPECT_EQ(shown.pixelSize(), 11) << control->objectName().toStdString();
        // Asked for in pixels, so that no display's density changes it.
        EXPECT_EQ(control->font().pixelSize(), 11) << control->objectName().toStdString();
    }
}

TEST_F(WindowTextFit, LabelsComeCloseToTheLayoutsWidths) {
    TFormMacSet& f = *form;
    const std::pair<TLabel*, int> widths[] = {
        {f.Label3, 118}, {f.Label1, 49},  {f.Label5, 201}, {f.Label6, 306}, {f.Label7, 164},  {f.Label8, 4},
        {f.Label10, 4},  {f.Label2, 173}, {f.Label9, 130}, {f.Label4, 203}, {f.Label11, 210}, {f.LabelBlReady, 208},
    };
    for (const auto& [label, width] : widths) {
        // The layout's rasteriser rounded every glyph's advance to whole pixels,
        // FreeType keeps the fractions: a caption drifts by a share of a pixel per
        // character. A fifth of a pixel per character (at least 2) holds all of
        // these (the widest drift: 7 pixels over 41 characters), while a wider
        // fallback font drifts by about half a pixel or more per character.
        const int characters = static_cast<int>(label->Caption().size());
        const int tolerance = std::max(2, characters / 5);
        EXPECT_NEAR(label->Width(), width, tolerance) << Utf8(label->Name()) << " \"" << Utf8(label->Caption()) << "\"";
    }
}

TEST_F(WindowTextFit, NoCaptionOrFieldTextIsCut) {
    Show();
    TFormMacSet& f = *form;
    for (TCheckBox* box : {f.CheckBoxAllowIPChange, f.CheckBoxUpdate}) {
        auto* widget = static_cast<QCheckBox*>(box->Widget());
        const QRect room = ButtonTextRoom(widget, QStyle::SE_CheckBoxContents);
        EXPECT_LE(widget->fontMetrics().horizontalAdvance(widget->text()), room.width()) << Utf8(box->Name());
        EXPECT_LE(widget->fontMetrics().height(), room.height()) << Utf8(box->Name());
    }
    for (TButton* button : {f.ButtonSendArmApplikation, f.Button3}) {
        auto* widget = static_cast<QPushButton*>(button->Widget());
        const QRect room = ButtonTextRoom(widget, QStyle::SE_PushButtonContents);
        EXPECT_LE(widget->fontMetrics().horizontalAdvance(widget->text()), room.width()) << Utf8(button->Name());
        EXPECT_LE(widget->fontMetrics().height(), room.height()) << Utf8(button->Name());
    }
    const std::pair<TEdit*, const char16_t*> fields[] = {
        {f.Edit2, u"0A"}, {f.Edit3, u"1B"}, {f.Edit4, u"2C"}, {f.EditIP, u"255.255.255.255"}};
    for (const auto& [edit, text] : fields) {
        edit->SetText(text);
        auto* widget = static_cast<QLineEdit*>(edit->Widget());
        const QRect room = LineEditTextRoom(widget);
        // The cursor stands after the last character; a line edit scrolls the
        // text to the left, cutting its start, when the two do not fit.
        const int cursor = widget->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, widget);
        EXPECT_LE(widget->fontMetrics().horizontalAdvance(widget->text()) + cursor, room.width())
            << Utf8(edit->Name()) << " \"" << Utf8(edit->Text()) << "\"";
        EXPECT_LE(widget->fontMetrics().height(), room.height()) << Utf8(edit->Name());
    }
}

TEST_F(WindowTextFit, NoLabelRunsIntoAnotherControl) {
    Show();
    TFormMacSet& f = *form;
    // What a running update shows, with the widest device address and the
    // "send file" button of "/f".
    f.Label8->SetCaption(u"255.255.255.255");
    f.Label10->SetCaption(u"ACK 423");
    for (TControl* shown : std::initializer_list<TControl*>{f.Label10, f.ProgressBar1, f.ProgressBar2, f.Button3})
        shown->SetVisible(true);
    for (TLabel* label : {f.Label3, f.Label1, f.Label5, f.Label6, f.Label7, f.Label8, f.Label10, f.Label2, f.Label9,
                          f.Label4, f.Label11, f.LabelBlReady}) {
        for (QWidget* other : Controls()) {
            if (other == label->Widget() || other->isHidden()) continue;
            EXPECT_FALSE(label->Widget()->geometry().intersects(other->geometry()))
                << Utf8(label->Name()) << " \"" << Utf8(label->Caption()) << "\" runs into "
                << other->objectName().toStdString();
        }
    }
}

}  // namespace
