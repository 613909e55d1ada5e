#include "window/UnitMacSetUpdate.h"

void TFormMacSet::IdUDPServer1UDPRead(const TIdBytes&, const UnicodeString&) {}
