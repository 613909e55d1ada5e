/*
 * Builds an Exception, keeping a UTF-8 copy for what().
 */
#include "platform/exceptions.h"

#include "platform/conversions.h"

Exception::Exception(UnicodeString message) : message_(std::move(message)), utf8_(WideToUtf8(message_)) {}
