#include "window/UnitMacSetUpdate.h"

void TFormMacSet::TransferImage(const uint8_t*, uint32_t, bool&, UnicodeString, UnicodeString, int32_t) {}
