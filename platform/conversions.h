#pragma once
// The run-time library's conversions of numbers and texts, free of Qt.
#include <cstdint>
#include <string>

#include "platform/strings.h"

// Decimal text of a value: minus sign for negative values, no leading zeros.
UnicodeString IntegerToText(int64_t value);

// Whole number of a text, as a signed 32-bit value. Leading blanks (U+0020
// only, not tabs) are skipped, an optional "+" or "-" is taken, and
// hexadecimal digits are read after a "$", "x", "X", "0x" or "0X" prefix.
// Raises EConvertError for any other text, a leading tab, the empty text and
// a trailing blank included, and for a value outside the 32-bit range.
int32_t TextToInteger(const UnicodeString& text);

// As TextToInteger, but gives the default for a text that is not a number.
int32_t TextToIntegerOrDefault(const UnicodeString& text, int32_t defaultValue);

// Upper-cased copy of the same length (a to z become A to Z at the least).
UnicodeString UpperCaseText(const UnicodeString& text);

// Upper-cases 8-bit text in place (a to z become A to Z at the least).
void CharUpperBuffA(char* text, std::size_t length);

// The system's 8-bit code page: the character set of the process's locale.
// 65001 when that is UTF-8.
unsigned SystemCodePage();

// UTF-16 text to the system's 8-bit code page and back. A character outside
// the code page becomes the substitute "?".
AnsiString WideToNarrowText(const UnicodeString& text);
UnicodeString NarrowToWideText(const AnsiString& text);

// UTF-16 to UTF-8 and back, whatever the system's code page.
std::string WideToUtf8(const UnicodeString& text);
UnicodeString Utf8ToWide(const std::string& text);
