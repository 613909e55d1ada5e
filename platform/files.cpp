#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/conversions.h"

std::optional<TFileHandle> TFileHandle::OpenForReading(const UnicodeString& name) {
    const AnsiString path = WideToNarrowText(name);
    // Opened without waiting, as a named pipe would hold a plain open until
    // some program writes to it; a terminal must not become the tool's own.
    // Only a regular file counts as opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    TFileHandle file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Reads of a regular file go on as if it had been opened plainly.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
    return file;
}

TFileHandle::TFileHandle(TFileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}
TFileHandle::~TFileHandle() { Close(); }

uint64_t TFileHandle::Size() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
    return static_cast<uint64_t>(info.st_size);
}

uint32_t TFileHandle::Read(uint8_t* buffer, uint32_t count) {
    if (fd_ < 0) return 0;
    // One read of the whole count, as the system's single call delivers it;
    // a POSIX read stops at about 2 GiB, so it goes on until the end.
    uint32_t delivered = 0;
    while (delivered < count) {
        const ssize_t got = ::read(fd_, buffer + delivered, count - delivered);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        delivered += static_cast<uint32_t>(got);
    }
    return delivered;
}

void TFileHandle::Close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void DeleteFileA(const UnicodeString& name) {
    const AnsiString path = WideToNarrowText(name);
    ::unlink(path.c_str());
}

bool FileExistsTest(const UnicodeString& name) {
    if (name.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(WideToNarrowText(name)), error);
}
