#include "platform/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QWidget>
#include <QtMath>

namespace {
// The layout's places and sizes are pixels at this density, and so is its font.
constexpr double kLayoutPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

// A point size would grow with the display's density while the places stay
// put; in pixels the texts keep the room the layout gives them everywhere.
void FontInLayoutPixels(QWidget* widget) {
    QFont font = widget->font();
    if (font.pixelSize() > 0) return;
    font.setPixelSize(qRound(font.pointSizeF() * kLayoutPixelsPerInch / kPointsPerInch));
    widget->setFont(font);
}

void AddFontFile(const char* path) {
    const QString file = QString::fromLatin1(path);
    if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
}
}  // namespace

void AddLayoutFonts() {
    AddFontFile(kLayoutFontFile);
    AddFontFile(kLayoutBoldFontFile);
}

void UseLayoutFontInPixels(QWidget* window) {
    FontInLayoutPixels(window);
    // A control with a style sheet took its own copy of the window's font
    // when the sheet was set, and no longer follows the window's.
    for (QWidget* control : window->findChildren<QWidget*>()) FontInLayoutPixels(control);
}
