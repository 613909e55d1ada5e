#pragma once
// Base of every component of a window: a name and the integer Tag that
// every component carries for the program's own use.
#include <cstdint>

#include "platform/strings.h"

class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(UnicodeString name) : name_(std::move(name)) {}
    const UnicodeString& Name() const { return name_; }

    int32_t Tag = 0;

private:
    UnicodeString name_;
};
