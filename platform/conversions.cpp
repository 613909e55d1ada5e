/*
 * Converts between UTF-16 text and 8-bit text in a named character set, and also parses, prints
 * and upper-cases text. A set is sorted by its code-page number: UTF-8, ASCII and Latin-1 are
 * converted by hand, and every other set goes through an iconv converter opened for each call.
 * When iconv cannot open a set, ASCII rules apply instead. UTF-16 is walked one code point at a
 * time through ForEachCodePoint, so an unpaired surrogate is replaced rather than passed on. The
 * locale-bound functions read the locale's character set again on every call, so a locale change
 * takes effect at the next conversion.
 */
#include "platform/conversions.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <optional>
#include <vector>

#include "platform/conversions_codeset.h"
#include "platform/exceptions.h"

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Calls visit(codePoint, valid) for each character of UTF-16 text; an
// unpaired surrogate comes as itself with valid false.
template <class Visit>
void ForEachCodePoint(const UnicodeString& text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // A valid pair combines into one code point. For example, D83D DE00 gives 0x10000 +
            // (0x3D << 10) + (0xDE00 - 0xDC00) = 0x1F600.
            visit(0x10000 + ((unit - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00), true);
            i += 2;
        } else {
            // This covers a high surrogate at the end or before a non-low unit, and a lone low
            // surrogate. Each of these is visited alone with valid false.
            visit(unit, !IsSurrogate(unit));
            ++i;
        }
    }
}

// Callers pass only scalar values up to U+10FFFF, or U+FFFD. For example, U+1F600 has offset
// 0xF600, so 0xF600 >> 10 = 0x3D gives D83D and 0xF600 & 0x3FF = 0x200 gives DE00.
void AppendUtf16(UnicodeString& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else {
        const char32_t offset = codePoint - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
}

// The callers pass only valid code points or U+FFFD, so no surrogate is ever encoded. For example,
// U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Upper-cased, without blanks, dashes and underscores: "utf8" and "UTF-8"
// name the same set.
std::string NormalisedCodeSetName(const std::string& name) {
    std::string normalised;
    for (const char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        normalised.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return normalised;
}

// Gives a number only when the text is the prefix followed by one or more digits and nothing else,
// so "ISO8859" alone gives nullopt. Testing number > 100000 before each multiplication keeps the
// unsigned value from wrapping.
std::optional<unsigned> NumberAfter(const std::string& text, const std::string& prefix) {
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    unsigned number = 0;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || number > 100000) return std::nullopt;
        number = number * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return number;
}

// The sets converted by hand; every other one goes through iconv.
enum class CodeSetKind { Utf8, Ascii, Latin1, Other };

// For example, "iso-8859-1" normalises to ISO88591 and maps to 28591, so it is Latin-1. "CP1252"
// maps to 1252, so it is Other.
CodeSetKind KindOfCodeSet(const std::string& codeSetName) {
    switch (CodePageOfCodeSet(codeSetName)) {
        case 65001: return CodeSetKind::Utf8;
        case 20127: return CodeSetKind::Ascii;
        case 28591: return CodeSetKind::Latin1;
        default: return CodeSetKind::Other;
    }
}

// Closes the converter when it leaves scope. iconv_open reports failure as (iconv_t)-1, which is
// what IsOpen tests.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (IsOpen()) iconv_close(handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return handle_; }

private:
    iconv_t handle_;
};

constexpr std::size_t IconvFailed = static_cast<std::size_t>(-1);

// In ASCII and Latin-1 each byte equals its code point, so the code point is stored as is when it
// is at most the limit. For example, U+00E9 gives byte 0xE9 with limit 0xFF and '?' with limit
// 0x7F. A surrogate pair gives a single '?'.
AnsiString WideToAsciiLike(const UnicodeString& text, char32_t highestByteCharacter) {
    AnsiString out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c, bool valid) {
        out.push_back(valid && c <= highestByteCharacter ? static_cast<char>(c) : '?');
    });
    return out;
}

AnsiString WideToIconvText(const UnicodeString& text, const std::string& codeSetName) {
    // UTF-32LE input gives each code point as exactly four bytes, with no byte-order mark.
    IconvHandle converter(codeSetName.c_str(), "UTF-32LE");
    // A set that iconv cannot open is narrowed under ASCII rules.
    if (!converter.IsOpen()) return WideToAsciiLike(text, 0x7F);
    AnsiString out;
    out.reserve(text.size());
    // One character at a time, so that a character the set cannot hold is
    // replaced on its own.
    ForEachCodePoint(text, [&](char32_t c, bool valid) {
        if (!valid) {
            out.push_back('?');
            return;
        }
        char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                      static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
        char buffer[32];
        char* inPointer = in;
        std::size_t inLeft = sizeof in;
        char* outPointer = buffer;
        std::size_t outLeft = sizeof buffer;
        // A character that the set cannot hold makes the call fail, and it is written as one '?'.
        if (iconv(converter.Get(), &inPointer, &inLeft, &outPointer, &outLeft) == IconvFailed) {
            out.push_back('?');
            return;
        }
        out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
    });
    // A stateful set may still need its shift back to the initial state.
    char buffer[32];
    char* outPointer = buffer;
    std::size_t outLeft = sizeof buffer;
    // Calling with null input asks iconv to write any shift sequence that returns a stateful
    // encoding to its initial state.
    if (iconv(converter.Get(), nullptr, nullptr, &outPointer, &outLeft) != IconvFailed) {
        out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
    }
    return out;
}

// A trailing group of fewer than four bytes is ignored. A value above U+10FFFF or a surrogate
// becomes U+FFFD, so AppendUtf16 only ever gets scalar values.
void AppendUtf32LeUnits(UnicodeString& out, const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i + 4 <= length; i += 4) {
        const char32_t c = char32_t{static_cast<unsigned char>(bytes[i])} |
                           char32_t{static_cast<unsigned char>(bytes[i + 1])} << 8 |
                           char32_t{static_cast<unsigned char>(bytes[i + 2])} << 16 |
                           char32_t{static_cast<unsigned char>(bytes[i + 3])} << 24;
        AppendUtf16(out, c > 0x10FFFF || IsSurrogate(c) ? ReplacementCharacter : c);
    }
}

UnicodeString IconvTextToWide(const AnsiString& text, const std::string& codeSetName) {
    IconvHandle converter("UTF-32LE", codeSetName.c_str());
    UnicodeString out;
    out.reserve(text.size());
    // When the set cannot be opened, widening follows ASCII rules: bytes below 0x80 stay as they
    // are and every other byte becomes U+FFFD.
    if (!converter.IsOpen()) {
        for (const char byte : text) {
            const auto b = static_cast<unsigned char>(byte);
            out.push_back(b < 0x80 ? char16_t{b} : char16_t{ReplacementCharacter});
        }
        return out;
    }
    // The input is copied because iconv takes a non-const char** and moves inPointer forward.
    std::vector<char> in(text.begin(), text.end());
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPointer = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.Get(), &inPointer, &inLeft, &outPointer, &outLeft);
        // errno is saved at once, before any other call can overwrite it.
        const int error = errno;
        AppendUtf32LeUnits(out, buffer, static_cast<std::size_t>(outPointer - buffer));
        // On success all input is consumed and the loop ends. E2BIG only means the buffer filled;
        // its output has been appended, so the loop goes on with the rest.
        if (result != IconvFailed || error == E2BIG) continue;
        // An invalid or incomplete sequence: replace its first byte, go on.
        out.push_back(char16_t{ReplacementCharacter});
        // After EILSEQ or EINVAL one byte is skipped and conversion restarts. An incomplete
        // sequence at the end therefore yields one U+FFFD per remaining byte.
        ++inPointer;
        --inLeft;
    }
    return out;
}

// The limit is 2^31 for a negative number and 2^31-1 otherwise, checked after every digit so the
// 64-bit value cannot overflow. For example, "-2147483648" reaches exactly 2^31 and gives
// INT32_MIN, while "2147483648" fails. "$FF" gives 255 and "-$10" gives -16.
std::optional<int32_t> ParseInteger(const UnicodeString& text) {
    std::size_t i = 0;
    const std::size_t length = text.size();
    while (i < length && text[i] == u' ') ++i;
    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    unsigned base = 10;
    if (i < length && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < length && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // This rejects the empty text, and also text holding only blanks, a sign or a prefix, such as
    // "0x" or "-$".
    if (i == length) return std::nullopt;
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    uint64_t value = 0;
    for (; i < length; ++i) {
        const char16_t c = text[i];
        unsigned digit;
        if (c >= u'0' && c <= u'9') {
            digit = static_cast<unsigned>(c - u'0');
        } else if (base == 16 && c >= u'a' && c <= u'f') {
            digit = static_cast<unsigned>(c - u'a' + 10);
        } else if (base == 16 && c >= u'A' && c <= u'F') {
            digit = static_cast<unsigned>(c - u'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > limit) return std::nullopt;
    }
    // Negating in 64 bits keeps -2^31 representable before it is narrowed.
    const int64_t signedValue = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return static_cast<int32_t>(signedValue);
}

}  // namespace

std::string SystemCodeSetName() {
    const char* name = nl_langinfo(CODESET);
    // A null or empty answer falls back to the ASCII name, which maps to 20127.
    return name != nullptr && *name != '\0' ? std::string(name) : std::string("ANSI_X3.4-1968");
}

unsigned CodePageOfCodeSet(const std::string& codeSetName) {
    const std::string name = NormalisedCodeSetName(codeSetName);
    if (name == "UTF8") return 65001;
    if (name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII") return 20127;
    if (name == "KOI8R") return 20866;
    if (name == "KOI8U") return 21866;
    if (const auto part = NumberAfter(name, "ISO8859")) {
        // Any part other than 1 to 15, 12 excluded, gives 0 without trying the later prefixes. For
        // example, ISO-8859-15 gives 28605 and ISO-8859-12 gives 0.
        if (*part >= 1 && *part <= 15 && *part != 12) return 28590 + *part;
        return 0;
    }
    // For example, "windows-1251" normalises to WINDOWS1251 and gives 1251.
    if (const auto number = NumberAfter(name, "WINDOWS")) return *number;
    if (const auto number = NumberAfter(name, "CP")) return *number;
    return 0;
}

AnsiString WideToCodeSetText(const UnicodeString& text, const std::string& codeSetName) {
    switch (KindOfCodeSet(codeSetName)) {
        case CodeSetKind::Utf8: return WideToUtf8(text);
        case CodeSetKind::Ascii: return WideToAsciiLike(text, 0x7F);
        case CodeSetKind::Latin1: return WideToAsciiLike(text, 0xFF);
        case CodeSetKind::Other: break;
    }
    return WideToIconvText(text, codeSetName);
}

UnicodeString CodeSetToWideText(const AnsiString& text, const std::string& codeSetName) {
    UnicodeString out;
    switch (KindOfCodeSet(codeSetName)) {
        case CodeSetKind::Utf8: return Utf8ToWide(text);
        case CodeSetKind::Ascii:
            out.reserve(text.size());
            for (const char byte : text) {
                const auto b = static_cast<unsigned char>(byte);
                out.push_back(b < 0x80 ? char16_t{b} : char16_t{ReplacementCharacter});
            }
            return out;
        case CodeSetKind::Latin1:
            out.reserve(text.size());
            for (const char byte : text) out.push_back(char16_t{static_cast<unsigned char>(byte)});
            return out;
        case CodeSetKind::Other: break;
    }
    return IconvTextToWide(text, codeSetName);
}

UnicodeString IntegerToText(int64_t value) {
    // The magnitude is computed in unsigned arithmetic so that INT64_MIN works: 0 - 2^63 wraps to
    // 2^63.
    uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    UnicodeString digits;
    // The do-while makes 0 give "0" rather than the empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits.insert(digits.begin(), u'-');
    return digits;
}

int32_t TextToInteger(const UnicodeString& text) {
    if (const auto value = ParseInteger(text)) return *value;
    throw EConvertError(u"'" + text + u"' is not a valid integer value");
}

int32_t TextToIntegerOrDefault(const UnicodeString& text, int32_t defaultValue) {
    return ParseInteger(text).value_or(defaultValue);
}

// a to z are mapped directly. Other BMP characters go through towupper, which depends on the
// current C locale. Surrogates are skipped, so characters outside the BMP stay unchanged.
UnicodeString UpperCaseText(const UnicodeString& text) {
    UnicodeString upper = text;
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        } else if (c >= 0x80 && !IsSurrogate(c)) {
            // Only a mapping to a single BMP character keeps the length.
            const auto mapped = static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
            if (mapped < 0x10000 && !IsSurrogate(mapped)) c = static_cast<char16_t>(mapped);
        }
    }
    return upper;
}

void CharUpperBuffA(char* text, std::size_t length) {
    if (text == nullptr) return;
    // Bytes above 0x7F are whole characters only in a single-byte set.
    const bool singleByteSet = MB_CUR_MAX == 1;
    for (std::size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 'a' && b <= 'z') {
            text[i] = static_cast<char>(b - 'a' + 'A');
        } else if (b >= 0x80 && singleByteSet) {
            text[i] = static_cast<char>(std::toupper(b));
        }
    }
}

// These three read the locale's character set again on each call.
unsigned SystemCodePage() { return CodePageOfCodeSet(SystemCodeSetName()); }

AnsiString WideToNarrowText(const UnicodeString& text) { return WideToCodeSetText(text, SystemCodeSetName()); }

UnicodeString NarrowToWideText(const AnsiString& text) { return CodeSetToWideText(text, SystemCodeSetName()); }

std::string WideToUtf8(const UnicodeString& text) {
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c, bool valid) { AppendUtf8(out, valid ? c : ReplacementCharacter); });
    return out;
}

// Lead bytes C0, C1 and F5 to FF, and stray continuation bytes, each give one U+FFFD. For example,
// E0 A0 80 gives U+0800. E0 80 80 fails at its second byte (below 0xA0), giving three U+FFFD. ED
// A0 80, which would be a surrogate, and F4 90 80 80, which is above U+10FFFF, are rejected the
// same way.
UnicodeString Utf8ToWide(const std::string& text) {
    UnicodeString out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t length = text.size();
    std::size_t i = 0;
    while (i < length) {
        const unsigned char lead = bytes[i++];
        if (lead < 0x80) {
            out.push_back(char16_t{lead});
            continue;
        }
        std::size_t needed;
        char32_t c;
        // The allowed range of the second byte rules out overlong forms,
        // surrogates and values above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            c = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            c = lead & 0x0Fu;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            c = lead & 0x07u;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(char16_t{ReplacementCharacter});
            continue;
        }
        std::size_t taken = 0;
        while (taken < needed && i < length && bytes[i] >= low && bytes[i] <= high) {
            c = (c << 6) | (bytes[i] & 0x3Fu);
            // Only the second byte has a narrowed range; every later byte accepts the full range
            // 80 to BF.
            low = 0x80;
            high = 0xBF;
            ++i;
            ++taken;
        }
        // A broken sequence gives one replacement for the bytes taken so far;
        // the byte that broke it is read afresh.
        AppendUtf16(out, taken == needed ? c : ReplacementCharacter);
    }
    return out;
}
