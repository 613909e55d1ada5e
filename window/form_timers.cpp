#include "window/UnitMacSetUpdate.h"

void TFormMacSet::Timer1Timer(TObject*) {}
void TFormMacSet::Timer2Timer(TObject*) {}
void TFormMacSet::Timer3Timer(TObject*) {}
