#pragma once
// The open-file dialog: modal, no filter, no title, no initial folder.
#include <functional>
#include <optional>

#include "platform/component.h"
#include "platform/strings.h"

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(UnicodeString name) : TComponent(std::move(name)) {}

    // True when the operator confirmed a file; FileName then holds its full name.
    bool Execute();
    UnicodeString FileName;

    // Tests put a file choice in place of the modal dialog (nullopt: cancelled).
    using Chooser = std::function<std::optional<UnicodeString>()>;
    static void SetChooser(Chooser chooser);
};
