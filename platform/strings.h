#pragma once
// Text types of the run-time library: UTF-16 text for everything the window
// shows, 8-bit text in the system's code page where the system works on bytes.
#include <string>

using UnicodeString = std::u16string;
using AnsiString = std::string;
