/*
 * Tests the log file writer in two layers. LogFileBytes turns lines into bytes in a given code
 * page, puts CR LF after every line, and adds a UTF-8 byte-order mark only for code page 65001.
 * WriteFileReplacing and WriteLogFile replace a file's whole content. Their failures surface as
 * EFileError messages that name the absolute path and the system's reason text. The locale cases
 * show that the log's code page follows the active locale.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "scoped_locale.h"
#include "support/temporary_directory.h"
#include "window/log_file.h"

namespace {

// Reads the file back in binary mode, so CR LF and zero bytes are compared exactly.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LogFileBytesTest, EveryLineEndsInCrLfAndOnlyUtf8GetsAMark) {
    const std::vector<UnicodeString> twoLines = {u"Release Ok", u"timeout"};
    const struct {
        std::vector<UnicodeString> lines;
        unsigned codePage;
        std::string bytes;
    } cases[] = {
        {twoLines, 20127, "Release Ok\r\ntimeout\r\n"},
        {twoLines, 1252, "Release Ok\r\ntimeout\r\n"},
        {twoLines, 65001, "\xEF\xBB\xBFRelease Ok\r\ntimeout\r\n"},
        {{}, 20127, ""},
        {{}, 65001, ""},
        {{u""}, 20127, "\r\n"},
        {{u""}, 65001, "\xEF\xBB\xBF\r\n"},
        {{u"a", u"", u"b"}, 28591, "a\r\n\r\nb\r\n"},
    };
    // Pins the locale, so the conversion of these lines does not depend on the machine's settings.
    ScopedLocale scoped("C");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(LogFileBytes(c.lines, c.codePage), c.bytes);
    }
    // Worked sizes: 10 and 7 characters plus two CR LF pairs give 21 bytes, and the three-byte
    // mark gives 24.
    EXPECT_EQ(LogFileBytes(twoLines, 20127).size(), 21u);
    EXPECT_EQ(LogFileBytes(twoLines, 65001).size(), 24u);
}

TEST(LogFileBytesTest, LinesAreInTheLocalesEncoding) {
    const std::vector<UnicodeString> lines = {u"Gr\u00FC\u00DFe"};
    {
        ScopedLocale scoped("C");
        // The C locale has no form for ü or ß, so each becomes one question mark.
        EXPECT_EQ(LogFileBytes(lines, SystemCodePage()), "Gr??e\r\n");
    }
    {
        ScopedLocale scoped(Utf8LocaleName);
        if (!scoped.Active()) GTEST_SKIP() << "no UTF-8 locale";
        // The leading mark shows the UTF-8 locale maps to code page 65001, and each of the two
        // letters takes two bytes.
        EXPECT_EQ(LogFileBytes(lines, SystemCodePage()),
                  "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                  "e\r\n");
    }
}

class WriteFileTest : public ::testing::Test {
protected:
    UnicodeString Name(const std::string& leaf) const { return NarrowToWideText((dir_ / leaf).string()); }
    // The reason part of an expected message: the C library's text for the errno value.
    static UnicodeString Reason(int error) { return NarrowToWideText(std::strerror(error)); }

    TemporaryDirectory directory_{"kq_log_file"};
    const std::filesystem::path& dir_ = directory_.Path();
};

TEST_F(WriteFileTest, CreatesOrReplacesTheWholeFile) {
    const auto path = dir_ / "output.txt";
    // Rows with longer prior content show the file is truncated, not overwritten in place; the
    // last row shows an embedded zero byte is written through.
    const struct {
        const char* before;  // nothing: no file yet
        std::string bytes;
    } cases[] = {
        {nullptr, "Release Ok\r\ntimeout\r\n"},
        {"an older and much longer log of an earlier run\r\n", "new\r\n"},
        {"old", ""},
        {nullptr, ""},
        {"old", std::string("a\0b\r\n", 5)},
    };
    for (const auto& c : cases) {
        // Removes the previous row's output so each row starts from its own prior state.
        std::filesystem::remove(path);
        if (c.before != nullptr) std::ofstream(path, std::ios::binary) << c.before;
        WriteFileReplacing(Name("output.txt"), c.bytes);
        EXPECT_EQ(ReadFile(path), c.bytes) << (c.before ? c.before : "(no file)");
    }
}

TEST_F(WriteFileTest, ErrorNamesTheFullPathAndTheReason) {
    // A directory named output.txt makes creating that file fail with EISDIR; a name inside a
    // missing folder fails with ENOENT.
    std::filesystem::create_directory(dir_ / "output.txt");
    const struct {
        UnicodeString name;
        std::string fullPath;
        int error;
    } cases[] = {
        {Name("output.txt"), (dir_ / "output.txt").string(), EISDIR},
        {Name("missing/output.txt"), (dir_ / "missing/output.txt").string(), ENOENT},
    };
    for (const auto& c : cases) {
        try {
            WriteFileReplacing(c.name, "x\r\n");
            ADD_FAILURE() << "no error for " << c.fullPath;
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Message(),
                      u"Cannot create file \"" + NarrowToWideText(c.fullPath) + u"\". " + Reason(c.error));
        }
    }
}

TEST_F(WriteFileTest, RelativeNameIsReportedWithTheCurrentDirectory) {
    std::filesystem::create_directory(dir_ / "output.txt");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    UnicodeString message;
    try {
        // The error names output.txt under the current directory, so LogFileName resolves there,
        // onto the blocking folder.
        WriteLogFile({u"Release Ok"}, LogFileName);
    } catch (const EFileError& error) {
        message = error.Message();
    }
    // Restored before the check, so the process no longer sits in the directory that the fixture
    // removes afterwards.
    std::filesystem::current_path(saved);
    EXPECT_EQ(message, u"Cannot create file \"" + Name("output.txt") + u"\". " + Reason(EISDIR));
}

TEST_F(WriteFileTest, AFullDeviceIsAWriteError) {
    // /dev/full opens but fails writes with ENOSPC, so this reaches the write error rather than
    // the create error.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    try {
        WriteFileReplacing(u"/dev/full", "Release Ok\r\n");
        ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Message(), u"Cannot write file \"/dev/full\". " + Reason(ENOSPC));
    }
}

TEST_F(WriteFileTest, LogFileIsWrittenInTheLocalesCodePage) {
    const struct {
        const char* locale;
        std::string bytes;
    } cases[] = {
        {"C", "Release Ok\r\ntimeout\r\n"},
        {Utf8LocaleName, "\xEF\xBB\xBFRelease Ok\r\ntimeout\r\n"},
    };
    for (const auto& c : cases) {
        ScopedLocale scoped(c.locale);
        // A missing UTF-8 locale skips only its own row.
        if (!scoped.Active()) continue;
        WriteLogFile({u"Release Ok", u"timeout"}, Name("output.txt"));
        EXPECT_EQ(ReadFile(dir_ / "output.txt"), c.bytes) << c.locale;
    }
}

}  // namespace
