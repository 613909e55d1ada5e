#pragma once
// Reading the firmware image container: a header byte "V" and one more byte,
// then entries up to an end entry. The walk itself lives in record_transfer.
#include <cstdint>

constexpr uint8_t ImageHeaderByte = 0x56;   // "V"
constexpr uint8_t RecordEntryKind = 0x50;   // "P"
constexpr uint8_t EndEntryKind = 0x45;      // "E"
constexpr uint8_t RecordLengthHigh = 0x01;  // 280, big-endian
constexpr uint8_t RecordLengthLow = 0x18;
// The record of an entry follows its kind byte and two length bytes.
constexpr uint32_t RecordOffsetInEntry = 3;

struct ImageStart {
    uint32_t offset;  // offset of the first entry (0 for an image under 2 bytes)
    bool wellFormed;  // false when the header byte is not "V"
};

// Header verdict and first entry offset. The header is looked at only in an
// image of at least 2 bytes.
ImageStart ExamineImageStart(const uint8_t* image, uint32_t length);

// True when the entry at this offset is examined at all: at least 3 bytes of
// the image remain from its kind byte on.
bool EntryWithinImage(uint32_t length, uint64_t offset);

enum class EntryVerdict {
    EndOfData,  // fewer than 3 bytes remain: the walk is over, nothing is read
    EndEntry,   // "E": the walk is over
    Record,     // "P" 01 18 with all 280 record bytes inside the image
    Malformed,  // anything else, a record cut short by the image's end included
};

// Examines the entry whose kind byte is at offset. Never reads beyond the
// image: a record entry that lacks some of its 283 bytes is malformed, so a
// truncated image fails instead of passing as complete.
EntryVerdict ExamineEntry(const uint8_t* image, uint32_t length, uint32_t offset);
