#pragma once
class TApplication;

// Creates the main window and runs the message loop until it closes. An
// error that escapes is shown in the error box. Gives the exit code, 0.
int StartUp(TApplication& application);
