#include "platform/application.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>

#include "platform/arguments.h"
#include "platform/conversions.h"
#include "platform/fonts.h"
#include "platform/form.h"

TApplication* Application = nullptr;

namespace {
const QEvent::Type kEndRequest = static_cast<QEvent::Type>(QEvent::User + 1);
}

// Receives the posted end request, so that termination happens when the
// event processing takes it, not when it is asked for.
class TApplicationEvents : public QObject {
public:
    explicit TApplicationEvents(TApplication& app) : app_(app) {}
    bool event(QEvent* e) override {
        if (e->type() == kEndRequest) {
            app_.TakeEndRequest();
            return true;
        }
        return QObject::event(e);
    }

private:
    TApplication& app_;
};

TApplication::TApplication(int& argc, char** argv) {
    // The arguments are the tool's own: Qt is handed only the program's
    // name, so that none of them is taken as one of Qt's options.
    SetArguments(argc, argv);
    qtArgv_[0] = argc > 0 ? argv[0] : nullptr;
    qt_ = std::make_unique<QApplication>(qtArgc_, qtArgv_);
    events_ = std::make_unique<TApplicationEvents>(*this);
    // The main window's close decides when the tool ends, not Qt.
    QApplication::setQuitOnLastWindowClosed(false);
    // The classic Windows look of the window framework the tool was made
    // for; it also paints the progress bars cheaply, once per record.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(classic);
    AddLayoutFonts();
    Application = this;
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Run(TForm& mainForm) {
    mainForm_ = &mainForm;
    mainForm.ShowMainWindow();
    if (!terminated_) QApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() {
    if (endRequested_) return;
    endRequested_ = true;
    QCoreApplication::postEvent(events_.get(), new QEvent(kEndRequest));
}

void TApplication::TakeEndRequest() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ShowException(const Exception& error) {
    if (errorBoxOpen_) {
        std::fprintf(stderr, "error while an error box is open: %s\n", error.what());
        return;
    }
    errorBoxOpen_ = true;
    try {
        if (errorBox_) {
            errorBox_(error.Message());
        } else {
            QWidget* parent = mainForm_ ? mainForm_->Widget() : nullptr;
            QMessageBox::critical(parent, QStringLiteral("KQ Update Tool for Media Converter"),
                                  QString::fromStdU16String(error.Message()));
        }
    } catch (...) {
        errorBoxOpen_ = false;
        throw;
    }
    errorBoxOpen_ = false;
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ShowException(CurrentException());
    }
}

Exception CurrentException() {
    try {
        throw;
    } catch (const Exception& e) {
        return e;
    } catch (const std::exception& e) {
        return Exception(Utf8ToWide(e.what()));
    } catch (...) {
        // Not an error of ours: shown as a box without text.
        return Exception(u"");
    }
}
