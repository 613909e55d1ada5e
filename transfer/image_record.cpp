/*
 * Reads, writes and stamps fields at fixed offsets of a 280-byte record. The key offsets 0, 1, 20
 * and 22 lie outside the MAC slot at 2 to 18, so stamping a record never changes its key.
 */
#include "transfer/image_record.h"

#include <algorithm>

#include "device_link/little_endian.h"

RecordKey ReadRecordKey(const uint8_t* record) {
    RecordKey key{};
    key.ac = record[0];
    key.blv = record[1];
    key.pn = ReadLittleEndian16(record + 20);
    key.lpn = ReadLittleEndian16(record + 22);
    return key;
}

void WriteRecordKey(uint8_t* record, const RecordKey& key) {
    record[0] = key.ac;
    record[1] = key.blv;
    WriteLittleEndian16(record + 20, key.pn);
    WriteLittleEndian16(record + 22, key.lpn);
}

void StampMacText(uint8_t record[ImageRecordSize], const UnicodeString& macText) {
    const std::size_t count = std::min<std::size_t>(macText.size(), MacSlotSize);
    for (std::size_t i = 0; i < count; ++i) record[MacSlotOffset + i] = static_cast<uint8_t>(macText[i] & 0xFF);
}
