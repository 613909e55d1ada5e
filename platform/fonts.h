#pragma once
// The window layout's font.
//
// "Tahoma" is not among Debian's default fonts.
// Debian's package fonts-wine ships a Tahoma of the same metrics, in a folder
// that fontconfig does not search, so the application adds it itself.

inline constexpr const char* kLayoutFontFile = "/usr/share/wine/fonts/tahoma.ttf";
inline constexpr const char* kLayoutBoldFontFile = "/usr/share/wine/fonts/tahomabd.ttf";

// Adds both faces to the application's fonts where their files are there, so
// that the layout's family name resolves to them; without them the window
// shows in the fallback font.
void AddLayoutFonts();

class QWidget;

// Turns the layout's font, stored in points, into pixels at the layout's own
// 96 per inch, on the window and on every control that holds a copy of it.
void UseLayoutFontInPixels(QWidget* window);
