#pragma once
// A fresh temporary directory made the process's current directory for one
// test: the window deletes and writes "output.txt" there. The earlier current
// directory comes back, and the directory goes, when the test ends.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/conversions.h"
#include "support/temporary_directory.h"

class WorkDirectory {
public:
    WorkDirectory() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(directory_.Path()); }
    ~WorkDirectory() {
        // The earlier current directory comes back before the directory goes.
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    const std::filesystem::path& Path() const { return directory_.Path(); }
    std::filesystem::path LogFile() const { return Path() / "output.txt"; }

private:
    std::filesystem::path previous_;
    TemporaryDirectory directory_{"kq_window"};
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The command line that FormShow finds, as if the tool had been started with it.
inline void UseArguments(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"kq_update_tool"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    SetArguments(static_cast<int>(argv.size()), argv.data());
}

// The log file's bytes for these lines as this process's code page gives them.
inline std::string ExpectedLogBytes(const std::vector<std::string>& lines) {
    std::string bytes = SystemCodePage() == 65001 ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}
