/*
 * Creates and runs the window inside one try block, so an exception from initialising,
 * constructing or running is shown, and StartUp still returns 0.
 */
#include <memory>

#include "platform/application.h"
#include "window/UnitMacSetUpdate.h"
#include "window/start_up.h"

int StartUp(TApplication& application) {
    std::unique_ptr<TFormMacSet> FormMacSet;
    try {
        application.Initialize();
        application.MainFormOnTaskBar = true;
        FormMacSet = std::make_unique<TFormMacSet>();
        application.Run(*FormMacSet);
    } catch (...) {
        application.ShowException(CurrentException());
    }
    return 0;
}
