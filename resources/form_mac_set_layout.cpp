/*
 * Applies the generated FormMacSet layout to a window; the layout object itself is temporary.
 */
#include "resources/form_mac_set_layout.h"

#include "ui_FormMacSet.h"

void SetupFormMacSetLayout(QWidget* window) {
    Ui::FormMacSet layout;
    layout.setupUi(window);
}
