/*
 * Turns the log lines into the bytes of the log file and writes them over any earlier file of that
 * name. LogFileBytes builds the whole byte string first, and WriteFileReplacing then opens with
 * truncation, writes in a loop and closes. Each failure of open, write or close becomes an
 * EFileError through RaiseFileError, whose message carries the absolute path (when it can be
 * formed) and the system's text for the error code. WriteLogFile joins the two steps using the
 * system code page.
 */
#include "window/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/conversions.h"
#include "platform/exceptions.h"

namespace {

constexpr unsigned Utf8CodePage = 65001;

UnicodeString FullPathText(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload does not throw; when the absolute path cannot be formed, the message
    // shows the path as given.
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return NarrowToWideText(error ? path.string() : full.string());
}

[[noreturn]] void RaiseFileError(const char16_t* verb, const std::filesystem::path& path, int error) {
    throw EFileError(UnicodeString(verb) + u" file \"" + FullPathText(path) + u"\". " +
                     NarrowToWideText(std::strerror(error)));
}

}  // namespace

std::string LogFileBytes(const std::vector<UnicodeString>& lines, unsigned codePage) {
    std::string bytes;
    if (lines.empty()) return bytes;
    // The byte-order mark goes only before the first line and only for the UTF-8 code page, so an
    // empty list still gives zero bytes.
    if (codePage == Utf8CodePage) bytes = "\xEF\xBB\xBF";
    for (const UnicodeString& line : lines) {
        bytes += WideToNarrowText(line);
        bytes += "\r\n";
    }
    return bytes;
}

void WriteFileReplacing(const UnicodeString& fileName, const std::string& bytes) {
    const std::filesystem::path path(WideToNarrowText(fileName));
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) RaiseFileError(u"Cannot create", path, errno);
    // The system may take fewer bytes than asked; go on until all are written.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal before taking any byte is simply retried.
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) {
            // A write that takes no bytes and reports no error would loop forever, so it is
            // reported as a full device.
            const int error = result < 0 ? errno : ENOSPC;
            ::close(file);
            RaiseFileError(u"Cannot write", path, error);
        }
        written += static_cast<std::size_t>(result);
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(file) != 0 && errno != EINTR) RaiseFileError(u"Cannot write", path, errno);
}

void WriteLogFile(const std::vector<UnicodeString>& lines, const UnicodeString& fileName) {
    WriteFileReplacing(fileName, LogFileBytes(lines, SystemCodePage()));
}
