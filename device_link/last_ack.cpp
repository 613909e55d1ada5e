/*
 * Holds the single shared last-acknowledgement record and its pre-send reset.
 */
#include "device_link/last_ack.h"

TLastAck LastAck = {0, 0, 0, 0};

void ResetLastAck() { LastAck = TLastAck{255, 255, 0, 0}; }
