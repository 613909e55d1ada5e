#pragma once
// The 8-bit conversions for a character set given by name, as the C library
// names them ("UTF-8", "ANSI_X3.4-1968", "ISO-8859-1", ...). The locale-bound
// conversions of conversions.h use these with the locale's own character set.
#include <string>

#include "platform/strings.h"

// The character set of the process's locale (nl_langinfo(CODESET)).
std::string SystemCodeSetName();

// The Windows code-page number of a character set: 65001 for UTF-8, 20127
// for ASCII, 28591 to 28605 for ISO-8859-n, n for CPn and WINDOWS-n, 20866
// and 21866 for KOI8-R and KOI8-U; 0 for any other.
unsigned CodePageOfCodeSet(const std::string& codeSetName);

// UTF-16 text to the character set and back. Narrowing writes one "?" for a
// character that the set cannot hold (UTF-8 writes U+FFFD for an unpaired
// surrogate instead). Widening gives U+FFFD in place of each invalid byte
// sequence, for ASCII each byte above 0x7F. A set that the system cannot
// convert is treated as ASCII.
AnsiString WideToCodeSetText(const UnicodeString& text, const std::string& codeSetName);
UnicodeString CodeSetToWideText(const AnsiString& text, const std::string& codeSetName);
