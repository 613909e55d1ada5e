/*
 * With caption "2E:7A:19:" and octets 0A, 1B and 2C, the result is "2E:7A:19:0A:1B:2C".
 */
#include "transfer/mac_text.h"

UnicodeString ComposeMacText(const UnicodeString& prefixCaption, const UnicodeString& octet4,
                             const UnicodeString& octet5, const UnicodeString& octet6) {
    return prefixCaption + octet4 + u":" + octet5 + u":" + octet6;
}
