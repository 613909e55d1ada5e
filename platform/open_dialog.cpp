/*
 * Lets the operator pick a file, through a chooser that tests put in place or else Qt's modal open
 * dialog; FileName changes only when a file was chosen.
 */
#include "platform/open_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
TOpenDialog::Chooser& CurrentChooser() {
    // One chooser shared by every TOpenDialog, empty until SetChooser fills it.
    static TOpenDialog::Chooser chooser;
    return chooser;
}
}  // namespace

void TOpenDialog::SetChooser(Chooser chooser) { CurrentChooser() = std::move(chooser); }

bool TOpenDialog::Execute() {
    std::optional<UnicodeString> chosen;
    if (CurrentChooser()) {
        chosen = CurrentChooser()();
    } else {
        const QString name = QFileDialog::getOpenFileName(nullptr);
        // An empty name means cancelled; a chosen name is made absolute.
        if (!name.isEmpty()) chosen = QFileInfo(name).absoluteFilePath().toStdU16String();
    }
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}
