#include "platform/form.h"

#include <QCloseEvent>
#include <QIcon>
#include <QObject>
#include <QWidget>

#include "platform/application.h"
#include "platform/exceptions.h"

// Turns the window's close button into a Close and keeps bottom-aligned
// controls at the bottom edge when the window is resized.
class TFormEvents : public QObject {
public:
    explicit TFormEvents(TForm& form) : form_(form) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == form_.widget_) {
            if (e->type() == QEvent::Close) {
                e->ignore();
                Application->Guard([this] { form_.Close(); });
                return true;
            }
            if (e->type() == QEvent::Resize) form_.AlignControls();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TForm& form_;
};

TForm::TForm(UnicodeString name, const std::function<void(QWidget*)>& setupLayout)
    : TComponent(std::move(name)), widget_(new QWidget), events_(std::make_unique<TFormEvents>(*this)) {
    setupLayout(widget_);
    widget_->setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    widget_->installEventFilter(events_.get());
}

TForm::~TForm() {
    widget_->removeEventFilter(events_.get());
    components_.clear();  // the wrappers go before the widgets they wrap
    delete widget_;
}

UnicodeString TForm::Caption() const { return widget_->windowTitle().toStdU16String(); }

QWidget* TForm::Child(const char* name) const {
    auto* child = widget_->findChild<QWidget*>(QString::fromLatin1(name));
    if (!child) throw Exception(u"The window layout lacks the control " + QString::fromLatin1(name).toStdU16String());
    return child;
}

void TForm::Close() {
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
    for (QWidget* child : widget_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->property("Align").toString() == QLatin1String("alBottom"))
            child->setGeometry(0, client.height() - child->height(), client.width(), child->height());
    }
}
