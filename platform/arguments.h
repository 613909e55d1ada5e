#pragma once
// The process's command-line arguments after the program's name. main() hands
// them over once with SetArguments.
#include "platform/strings.h"

void SetArguments(int argc, const char* const* argv);
int ArgumentCount();
UnicodeString ArgumentText(int index);  // 1 to ArgumentCount()
