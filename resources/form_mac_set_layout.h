#pragma once
// Builds the main window's controls from its layout (FormMacSet.ui).
class QWidget;

void SetupFormMacSetLayout(QWidget* window);
