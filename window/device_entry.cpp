/*
 * Cuts fixed character ranges out of a device-list entry using 1-based positions, and builds the
 * track-bar caption; CutAny serves both string kinds.
 */
#include "window/device_entry.h"

#include "device_link/mac_address.h"
#include "platform/conversions.h"

namespace {

template <class Text>
Text CutAny(const Text& text, std::size_t start, std::size_t count) {
    // Start 1 and start 0 both map to index 0.
    const std::size_t first = start == 0 ? 0 : start - 1;
    // A start past the end gives an empty text rather than reaching substr.
    if (first >= text.size()) return Text();
    return text.substr(first, count);
}

}  // namespace

AnsiString CutText(const AnsiString& text, std::size_t start, std::size_t count) { return CutAny(text, start, count); }

UnicodeString CutText(const UnicodeString& text, std::size_t start, std::size_t count) {
    return CutAny(text, start, count);
}

DeviceEntryFields CutDeviceEntry(const UnicodeString& entry) {
    const AnsiString narrow = WideToNarrowText(entry);
    const AnsiString macPart = CutText(narrow, 1, MacTextLength);
    const AnsiString addressPart = CutText(narrow, 21, 15);
    return DeviceEntryFields{
        NarrowToWideText(addressPart),
        {NarrowToWideText(CutText(macPart, 10, 2)), NarrowToWideText(CutText(macPart, 13, 2)),
         NarrowToWideText(CutText(macPart, 16, 2))},
    };
}

UnicodeString BootLoaderWaitCaption(int32_t seconds) {
    return u"Wait for BL to be ready: " + IntegerToText(seconds) + u" s";
}
