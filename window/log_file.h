#pragma once
// The log list as the file "output.txt" holds it, and writing that file.
#include <string>
#include <vector>

#include "platform/strings.h"

inline constexpr char16_t LogFileName[] = u"output.txt";

// Each line in the system's 8-bit code page followed by CR LF, the last one
// too; the UTF-8 byte-order mark first when codePage is 65001. No lines give
// no bytes at all.
std::string LogFileBytes(const std::vector<UnicodeString>& lines, unsigned codePage);

// Creates the file, or cuts an existing one to length 0, and writes the bytes.
// Raises EFileError naming the file's full path and the system's reason when
// it cannot be created or written in full; a part already written stays.
void WriteFileReplacing(const UnicodeString& fileName, const std::string& bytes);

// The log file of the lines, in the system's code page.
void WriteLogFile(const std::vector<UnicodeString>& lines, const UnicodeString& fileName);
