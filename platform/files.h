#pragma once
// File services of the system: whether a file exists, opening a file for
// reading while other programs may go on reading and writing it, its size,
// one read, deletion.
#include <cstdint>
#include <optional>

#include "platform/strings.h"

// True when a file, not a directory, of that name exists; a symbolic link
// counts as its target.
bool FileExistsTest(const UnicodeString& name);

class TFileHandle {
public:
    // Opens an existing regular file for reading only, without ever waiting;
    // nothing when it cannot be opened or is no regular file (a named pipe,
    // a device, a folder).
    static std::optional<TFileHandle> OpenForReading(const UnicodeString& name);

    TFileHandle(TFileHandle&& other) noexcept;
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle();

    // The full size of the file in bytes.
    uint64_t Size() const;
    // One read into the buffer; gives the number of bytes delivered.
    uint32_t Read(uint8_t* buffer, uint32_t count);
    void Close();

private:
    explicit TFileHandle(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Deletes the file; the result is not reported.
void DeleteFileA(const UnicodeString& name);
