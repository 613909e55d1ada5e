#pragma once
// A fresh temporary directory made the process's current directory for one
// test: the window deletes and writes "output.txt" there. The earlier current
// directory comes back, and the directory goes, when the test ends.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/arguments.h"
#include "platform/conversions.h"

class WorkDirectory {
public:
    WorkDirectory() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kq_window_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~WorkDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        // A test may have taken away the write permission.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path LogFile() const { return path_ / "output.txt"; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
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
