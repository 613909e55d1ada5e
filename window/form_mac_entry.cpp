#include "window/UnitMacSetUpdate.h"

void TFormMacSet::Edit2Change(TObject*) {}
void TFormMacSet::SplitPastedMac(UnicodeString) {}
void TFormMacSet::ComboBox1Change(TObject*) {}
void TFormMacSet::TrackBarBLReadyChange(TObject*) {}
