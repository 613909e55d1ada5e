#include "window/UnitMacSetUpdate.h"

void TFormMacSet::FormShow(TObject*) {}
