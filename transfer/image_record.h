#pragma once
// One firmware record as the image holds it and as it is sent: its size, the
// four values the device echoes back, and the MAC stamp.
#include <cstdint>

#include "device_link/ack_message.h"
#include "device_link/mac_address.h"
#include "platform/strings.h"

constexpr uint32_t ImageRecordSize = 280;
// Kind byte, two length bytes, then the record.
constexpr uint32_t RecordEntrySize = ImageRecordSize + 3;

constexpr uint32_t MacSlotOffset = 2;
constexpr uint32_t MacSlotSize = MacTextLength;

// The values a device echoes in its acknowledgement of a record.
using RecordKey = AckFields;

// ac at offset 0, blv at 1, pn at 20 and lpn at 22 (both little-endian).
RecordKey ReadRecordKey(const uint8_t* record);

// Writes the four values into their places in a record.
void WriteRecordKey(uint8_t* record, const RecordKey& key);

// Writes the first min(n, 17) characters of the MAC text, one byte each (the
// low 8 bits of the UTF-16 unit), from offset 2 on. Slot bytes beyond a shorter
// text, and offset 19, keep what the record held.
void StampMacText(uint8_t record[ImageRecordSize], const UnicodeString& macText);
