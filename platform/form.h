#pragma once
// A window built from its layout: the controls are looked up by name in the
// widgets that the layout made, and the form owns every component.
#include <functional>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/strings.h"

class QWidget;
class TFormEvents;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public TComponent {
public:
    // `setupLayout` fills the window's widget from the layout resource.
    TForm(UnicodeString name, const std::function<void(QWidget*)>& setupLayout);
    ~TForm() override;

    QWidget* Widget() const { return widget_; }
    UnicodeString Caption() const;

    // Runs OnClose; when it fails the error passes on and the window stays
    // open. Otherwise the window hides and, being the main window, asks the
    // application to end.
    void Close();

    // Shows the window and runs OnShow under the error guard.
    void ShowMainWindow();

    std::function<void()> OnShow;
    std::function<void(TCloseAction&)> OnClose;

protected:
    // Takes ownership of a component and gives it back typed.
    template <class T>
    T* Own(std::unique_ptr<T> component) {
        T* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }
    QWidget* Child(const char* name) const;
    // The control of that name in the layout, wrapped and owned by the form.
    // Defined for every control class of the platform.
    template <class Control>
    Control* Bind(const char* name);

private:
    friend class TFormEvents;
    void AlignControls();

    QWidget* widget_ = nullptr;
    std::unique_ptr<TFormEvents> events_;
    std::vector<std::unique_ptr<TComponent>> components_;
};
