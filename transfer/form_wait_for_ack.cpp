#include "window/UnitMacSetUpdate.h"

bool TFormMacSet::WaitForAck(const uint8_t*, int32_t) { return false; }
