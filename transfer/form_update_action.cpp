#include "window/UnitMacSetUpdate.h"

void TFormMacSet::ButtonSendArmApplikationClick(TObject*) {}
bool TFormMacSet::SendFirmwareResource(const UnicodeString&, const UnicodeString&, uint16_t, int32_t) { return false; }
