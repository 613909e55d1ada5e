#include "window/UnitMacSetUpdate.h"

void TFormMacSet::ProcessAck(const uint8_t*, int32_t, const UnicodeString&) {}
