// Entry point: the application object, the one window, the message loop.
// The exit code is 0 in every case.
#include "platform/application.h"
#include "window/UnitMacSetUpdate.h"
#include "window/start_up.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    return StartUp(application);
}
