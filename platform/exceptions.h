#pragma once
// The run-time library's error classes. Every error the platform raises is an
// Exception carrying the text that the error box shows.
#include <exception>
#include <string>

#include "platform/strings.h"

class Exception : public std::exception {
public:
    explicit Exception(UnicodeString message);
    const UnicodeString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    UnicodeString message_;
    std::string utf8_;
};

// A text that is not a whole number was given to TextToInteger.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A socket could not be bound, a host not resolved or a datagram not sent.
class ESocketError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be created or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};
