#include "platform/arguments.h"

#include <vector>

#include "platform/conversions.h"

namespace {

// Kept as the 8-bit text the system gave; converted when read, in the locale
// of that moment.
std::vector<AnsiString>& StoredArguments() {
    static std::vector<AnsiString> arguments;
    return arguments;
}

}  // namespace

void SetArguments(int argc, const char* const* argv) {
    auto& arguments = StoredArguments();
    arguments.clear();
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
}

int ArgumentCount() { return static_cast<int>(StoredArguments().size()); }

UnicodeString ArgumentText(int index) {
    const auto& arguments = StoredArguments();
    if (index < 1 || index > static_cast<int>(arguments.size())) return UnicodeString();
    return NarrowToWideText(arguments[static_cast<std::size_t>(index - 1)]);
}
