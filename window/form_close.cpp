#include "window/UnitMacSetUpdate.h"

void TFormMacSet::FormClose(TObject*, TCloseAction&) {}
