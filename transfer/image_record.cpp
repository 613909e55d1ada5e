#include "transfer/image_record.h"

#include <algorithm>

RecordKey ReadRecordKey(const uint8_t* record)
{
    RecordKey key{};
    key.ac = record[0];
    key.blv = record[1];
    key.pn = static_cast<uint16_t>(record[20] | (record[21] << 8));
    key.lpn = static_cast<uint16_t>(record[22] | (record[23] << 8));
    return key;
}

void WriteRecordKey(uint8_t* record, const RecordKey& key)
{
    record[0] = key.ac;
    record[1] = key.blv;
    record[20] = static_cast<uint8_t>(key.pn & 0xFF);
    record[21] = static_cast<uint8_t>(key.pn >> 8);
    record[22] = static_cast<uint8_t>(key.lpn & 0xFF);
    record[23] = static_cast<uint8_t>(key.lpn >> 8);
}

void StampMacText(uint8_t record[ImageRecordSize], const UnicodeString& macText)
{
    const std::size_t count = std::min<std::size_t>(macText.size(), MacSlotSize);
    for (std::size_t i = 0; i < count; ++i)
        record[MacSlotOffset + i] = static_cast<uint8_t>(macText[i] & 0xFF);
}
