/*
 * Tests FileExistsTest against real entries made in a temporary directory. It must report true for
 * regular files, empty or not, and for a symlink that resolves to one. It must report false for a
 * folder, a link to a folder, a dangling link, a missing name, a path through a file and the empty
 * name. A relative name is resolved against the current directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/conversions.h"
#include "platform/files.h"
#include "support/temporary_directory.h"

namespace {

class FileExistsTestTest : public ::testing::Test {
protected:
    // Builds the absolute wide-string name of a leaf inside the temporary directory.
    UnicodeString Name(const std::string& leaf) const { return Utf8ToWide((dir_ / leaf).string()); }

    TemporaryDirectory directory_{"kq_file_exists"};
    // Bound after directory_ because members are initialised in declaration order, so the
    // directory already exists when this reference is taken.
    const std::filesystem::path& dir_ = directory_.Path();
};

TEST_F(FileExistsTestTest, TrueForFilesAndLinksToFilesOnly) {
    std::ofstream(dir_ / "file.txt") << "x";
    std::ofstream(dir_ / "empty.txt");
    std::filesystem::create_directory(dir_ / "folder");
    std::filesystem::create_symlink(dir_ / "file.txt", dir_ / "link_to_file");
    std::filesystem::create_symlink(dir_ / "folder", dir_ / "link_to_folder");
    std::filesystem::create_symlink(dir_ / "gone", dir_ / "dangling");

    const struct {
        const char* leaf;
        bool exists;
    } cases[] = {
        {"file.txt", true},        {"empty.txt", true}, {"link_to_file", true}, {"folder", false},
        {"link_to_folder", false}, {"dangling", false}, {"missing.txt", false}, {"file.txt/x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExistsTest(Name(c.leaf)), c.exists) << c.leaf;
    }
    EXPECT_FALSE(FileExistsTest(u""));
}

TEST_F(FileExistsTestTest, RelativeNameMeansTheCurrentDirectory) {
    std::ofstream(dir_ / "output.txt") << "old";
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const bool found = FileExistsTest(u"output.txt");
    // Restored before the check, so the process no longer sits in the directory that the fixture
    // removes afterwards.
    std::filesystem::current_path(saved);
    EXPECT_TRUE(found);
}

}  // namespace
