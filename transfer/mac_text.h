#pragma once
// The device's MAC address as text, composed when an action starts from the
// prefix label's caption and the three octet fields, with a colon between
// each two fields. The texts are taken as they stand: nothing is trimmed,
// upper-cased or checked, so only two characters per field give the 17
// characters that a frame needs.
#include "platform/strings.h"

UnicodeString ComposeMacText(const UnicodeString& prefixCaption, const UnicodeString& octet4,
                             const UnicodeString& octet5, const UnicodeString& octet6);
