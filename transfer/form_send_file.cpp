#include "window/UnitMacSetUpdate.h"

void TFormMacSet::Button3Click(TObject*) {}
