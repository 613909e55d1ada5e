#pragma once
// The application object: the message loop, ProcessMessages, the
// termination flag and the error box that shows an error escaping a handler.
#include <functional>
#include <memory>

#include "platform/exceptions.h"
#include "platform/strings.h"

class QApplication;
class TForm;
class TApplicationEvents;

class TApplication {
public:
    // Makes the process's one application object; argc and argv must outlive it.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    bool MainFormOnTaskBar = false;

    // Shows the main window, runs its OnShow handler, then dispatches events
    // until the application terminates.
    void Run(TForm& mainForm);

    // Runs every pending event once and returns.
    void ProcessMessages();

    // True once the end request posted by Terminate has been taken.
    bool Terminated() const { return terminated_; }
    void Terminate();

    // Shows the error's text in a modal error box. While one box is open a
    // further error shows no second box: repeated failures must not pile up.
    void ShowException(const Exception& error);

    // Runs one event handler; an error that escapes it goes to the error box.
    void Guard(const std::function<void()>& handler);

    // Tests put a recorder in place of the modal box.
    using ErrorBox = std::function<void(const UnicodeString& message)>;
    void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

private:
    friend class TApplicationEvents;
    void TakeEndRequest();

    int qtArgc_ = 1;
    char* qtArgv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<TApplicationEvents> events_;
    bool terminated_ = false;
    bool endRequested_ = false;
    bool errorBoxOpen_ = false;
    ErrorBox errorBox_;
    TForm* mainForm_ = nullptr;
};

// The process's application object, as the window framework offers it.
extern TApplication* Application;

// Turns the error being handled (inside a catch block) into an Exception.
Exception CurrentException();
