#include "resources/form_mac_set_layout.h"

#include <QFont>
#include <QWidget>
#include <QtMath>

#include "ui_FormMacSet.h"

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
}  // namespace

void SetupFormMacSetLayout(QWidget* window) {
    Ui::FormMacSet layout;
    layout.setupUi(window);
    FontInLayoutPixels(window);
    // A control with a style sheet took its own copy of the window's font
    // when the sheet was set, and no longer follows the window's.
    for (QWidget* control : window->findChildren<QWidget*>()) FontInLayoutPixels(control);
}
