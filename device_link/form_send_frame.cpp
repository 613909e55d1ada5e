#include "window/UnitMacSetUpdate.h"

void TFormMacSet::SendFrame(const UnicodeString&, const UnicodeString&, int, int, const uint8_t*) {}
