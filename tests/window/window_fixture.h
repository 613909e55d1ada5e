#pragma once
// A window created in a fresh current directory, with no command-line
// arguments unless the test gives some before Show().
#include <QWidget>

#include "support/form_fixture.h"
#include "work_directory.h"

class WindowInWorkDirectory : public FormTest {
protected:
    void SetUp() override {
        UseArguments({});
        FormTest::SetUp();
    }
    // Closes the window as its close button does: errors go to the error box.
    void CloseByOperator() { form->Widget()->close(); }
    bool WindowOpen() const { return form->Widget()->isVisible(); }

    WorkDirectory dir;
};
