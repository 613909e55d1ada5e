#pragma once
// The fields of the last accepted acknowledgement, one record for the whole
// program; the acknowledgement wait compares it with the record just sent.
#include "device_link/ack_message.h"

using TLastAck = AckFields;

extern TLastAck LastAck;  // all 0 at start

// Before each record is sent: ac and blv 255, pn and lpn 0.
void ResetLastAck();
