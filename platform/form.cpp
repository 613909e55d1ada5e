/*
 * Builds a window from a layout routine, then wraps named widgets of that layout in the platform's
 * control classes, which the form owns. The constructor lets the layout fill the widget, turns its
 * fonts into pixels, sets the icon and installs a TFormEvents filter. That filter sends the close
 * button to Close and each resize to AlignControls. Bind finds a widget by name through Child,
 * checks its Qt class against the WidgetOf table and hands the new wrapper to Own. Close asks
 * OnClose whether to go on, then hides the window and ends the application.
 */
#include "platform/form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/exceptions.h"
#include "platform/fonts.h"
#include "platform/lists.h"
#include "platform/progress.h"

// Turns the window's close button into a Close and keeps bottom-aligned
// controls at the bottom edge when the window is resized.
class TFormEvents : public QObject {
public:
    explicit TFormEvents(TForm& form) : form_(form) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == form_.widget_) {
            // The close event is ignored so that Qt does not close the window itself; whether it
            // hides is decided by TForm::Close, run under the application's error guard.
            if (e->type() == QEvent::Close) {
                e->ignore();
                Application->Guard([this] { form_.Close(); });
                // Returning true stops the close event here, so no other handler sees it.
                return true;
            }
            // A resize is not consumed: after the bottom-aligned controls are placed it passes on
            // to the widget as usual.
            if (e->type() == QEvent::Resize) form_.AlignControls();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TForm& form_;
};

TForm::TForm(UnicodeString name, const std::function<void(QWidget*)>& setupLayout)
    : TComponent(std::move(name)), widget_(new QWidget), events_(std::make_unique<TFormEvents>(*this)) {
    // The layout runs first, so the controls it creates exist when the fonts are turned into
    // pixels below.
    setupLayout(widget_);
    UseLayoutFontInPixels(widget_);
    widget_->setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    widget_->installEventFilter(events_.get());
}

TForm::~TForm() {
    // The filter goes first, so events raised while the widgets are deleted no longer reach a form
    // whose components are already gone.
    widget_->removeEventFilter(events_.get());
    components_.clear();  // the wrappers go before the widgets they wrap
    // Deleting the window widget also deletes every child widget the layout created.
    delete widget_;
}

UnicodeString TForm::Caption() const { return widget_->windowTitle().toStdU16String(); }

QWidget* TForm::Child(const char* name) const {
    auto* child = widget_->findChild<QWidget*>(QString::fromLatin1(name));
    // A name missing from the layout fails when it is bound, with the control's name in the
    // message.
    if (!child) throw Exception(u"The window layout lacks the control " + QString::fromLatin1(name).toStdU16String());
    return child;
}

namespace {
// One line each: the table reads better than the format.
// clang-format off
template <class Control> struct WidgetOf;
// Gives the Qt class the layout must have made for each control class; TLabel and TImage both wrap
// a QLabel, and a class without an entry cannot be bound.
template <> struct WidgetOf<TLabel> { using Type = QLabel; };
template <> struct WidgetOf<TImage> { using Type = QLabel; };
template <> struct WidgetOf<TEdit> { using Type = QLineEdit; };
template <> struct WidgetOf<TPanel> { using Type = QFrame; };
template <> struct WidgetOf<TButton> { using Type = QPushButton; };
template <> struct WidgetOf<TCheckBox> { using Type = QCheckBox; };
template <> struct WidgetOf<TListBox> { using Type = QListWidget; };
template <> struct WidgetOf<TComboBox> { using Type = QComboBox; };
template <> struct WidgetOf<TMemo> { using Type = QPlainTextEdit; };
template <> struct WidgetOf<TProgressBar> { using Type = QProgressBar; };
template <> struct WidgetOf<TTrackBar> { using Type = QSlider; };
// clang-format on
}  // namespace

template <class Control>
Control* TForm::Bind(const char* name) {
    using Widget = typename WidgetOf<Control>::Type;
    const UnicodeString controlName = QString::fromLatin1(name).toStdU16String();
    // qobject_cast gives null when the named widget is of another class, for example a QLineEdit
    // bound as a TButton.
    auto* widget = qobject_cast<Widget*>(Child(name));
    if (!widget) throw Exception(u"The window layout's control " + controlName + u" is not of the expected kind");
    // The form keeps the wrapper in components_; the returned pointer stays valid as long as the
    // form.
    return Own(std::make_unique<Control>(controlName, widget));
}

// Bind is defined only in this file, so each control class it serves is instantiated here for
// callers elsewhere to link against.
template TLabel* TForm::Bind<TLabel>(const char*);
template TImage* TForm::Bind<TImage>(const char*);
template TEdit* TForm::Bind<TEdit>(const char*);
template TPanel* TForm::Bind<TPanel>(const char*);
template TButton* TForm::Bind<TButton>(const char*);
template TCheckBox* TForm::Bind<TCheckBox>(const char*);
template TListBox* TForm::Bind<TListBox>(const char*);
template TComboBox* TForm::Bind<TComboBox>(const char*);
template TMemo* TForm::Bind<TMemo>(const char*);
template TProgressBar* TForm::Bind<TProgressBar>(const char*);
template TTrackBar* TForm::Bind<TTrackBar>(const char*);

void TForm::Close() {
    // Without an OnClose handler the window hides and the application ends; every value other than
    // caNone, caFree and caMinimize included, does the same.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(action);
    if (action == TCloseAction::caNone) return;
    widget_->hide();
    Application->Terminate();
}

void TForm::ShowMainWindow() {
    widget_->show();
    AlignControls();
    if (OnShow) Application->Guard(OnShow);
}

void TForm::AlignControls() {
    const QRect client = widget_->rect();
    // Only direct children whose Align property is alBottom are moved; for a 400 by 300 client, a
    // child 20 high goes to y 280, 400 wide.
    for (QWidget* child : widget_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->property("Align").toString() == QLatin1String("alBottom"))
            child->setGeometry(0, client.height() - child->height(), client.width(), child->height());
    }
}
