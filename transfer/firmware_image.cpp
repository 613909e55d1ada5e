/*
 * Checks the image's header and judges each entry before the walk reads it, taking every bound
 * from the image length.
 */
#include "transfer/firmware_image.h"

#include "transfer/image_record.h"

ImageStart ExamineImageStart(const uint8_t* image, uint32_t length) {
    // An image too short for a header counts as well formed; the entry at 0 then ends the walk as
    // EndOfData.
    if (length < 2) return {0, true};
    if (image[0] != ImageHeaderByte) return {0, false};
    return {2, true};
}

bool EntryWithinImage(uint32_t length, uint64_t offset) { return offset + RecordOffsetInEntry <= length; }

EntryVerdict ExamineEntry(const uint8_t* image, uint32_t length, uint32_t offset) {
    if (!EntryWithinImage(length, offset)) return EntryVerdict::EndOfData;
    const uint8_t kind = image[offset];
    if (kind == EndEntryKind) return EntryVerdict::EndEntry;
    if (kind != RecordEntryKind) return EntryVerdict::Malformed;
    if (image[offset + 1] != RecordLengthHigh || image[offset + 2] != RecordLengthLow) return EntryVerdict::Malformed;
    // Computed in 64 bits, so an offset near the top of the range cannot wrap round past length.
    if (static_cast<uint64_t>(offset) + RecordEntrySize > length) return EntryVerdict::Malformed;
    return EntryVerdict::Record;
}
