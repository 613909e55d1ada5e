// Every close writes the log list to "output.txt"; a file that cannot be
// written keeps the window open with its log.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/conversions.h"
#include "window_fixture.h"

namespace {

class LogFileCloseTest : public WindowInWorkDirectory {};

TEST_F(LogFileCloseTest, OperatorCloseWritesEveryLineAndNoTimeout) {
    UseArguments({"/v"});
    Show();
    form->ListBox2->Items().Add(u"");
    form->ListBox2->Items().Add(u"connecting...");
    CloseByOperator();
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(ReadBytes(dir.LogFile()),
              ExpectedLogBytes({"Release Ok", "Version ARM:  1.50.0  SVN: 10", "", "connecting..."}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(LogFileCloseTest, LongerFileFromBeforeKeepsNoneOfItsBytes) {
    Show();
    // Written after the window was shown, so the start did not delete it.
    WriteBytes(dir.LogFile(), std::string(5000, 'x'));
    CloseByOperator();
    EXPECT_EQ(ReadBytes(dir.LogFile()), ExpectedLogBytes({"Release Ok"}));
}

TEST_F(LogFileCloseTest, ClosedInAnotherDirectoryTheLogGoesThere) {
    Show();
    const WorkDirectory later;  // the current directory when the window closes
    CloseByOperator();
    EXPECT_EQ(ReadBytes(later.LogFile()), ExpectedLogBytes({"Release Ok"}));
    EXPECT_FALSE(std::filesystem::exists(dir.LogFile()));
}

// A way to make "output.txt" unwritable, and to undo it.
struct Unwritable {
    const char* name;
    void (*make)(const WorkDirectory&);
    void (*undo)(const WorkDirectory&);
    const char* reason;
    bool byPermission;  // a user who may write anywhere is not stopped by it
};

void PrintTo(const Unwritable& u, std::ostream* out) { *out << u.name; }

const Unwritable UnwritableWays[] = {
    {"LogFileIsADirectory", [](const WorkDirectory& d) { std::filesystem::create_directory(d.LogFile()); },
     [](const WorkDirectory& d) { std::filesystem::remove(d.LogFile()); }, "Is a directory", false},
    {"DirectoryWithoutWritePermission",
     [](const WorkDirectory& d) {
         using std::filesystem::perms;
         std::filesystem::permissions(d.Path(), perms::owner_read | perms::owner_exec);
     },
     [](const WorkDirectory& d) { std::filesystem::permissions(d.Path(), std::filesystem::perms::owner_all); },
     "Permission denied", true},
};

class UnwritableLogFileTest : public WindowInWorkDirectory, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableLogFileTest, ErrorBoxKeepsTheWindowAndTheNextCloseTriesAgain) {
    const Unwritable& way = GetParam();
    Show();
    way.make(dir);
    if (way.byPermission && ::access(dir.Path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes into any directory";
    const std::vector<std::string> log = LogLines();

    const std::string expectedBox =
        "Cannot create file \"" + (dir.Path() / "output.txt").string() + "\". " + way.reason;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        CloseByOperator();
        ASSERT_EQ(errors.size(), static_cast<std::size_t>(attempt));
        EXPECT_EQ(errors.back(), expectedBox);
        EXPECT_TRUE(WindowOpen());
        EXPECT_EQ(LogLines(), log);
    }

    way.undo(dir);
    CloseByOperator();
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(ReadBytes(dir.LogFile()), ExpectedLogBytes(log));
}

INSTANTIATE_TEST_SUITE_P(Ways, UnwritableLogFileTest, ::testing::ValuesIn(UnwritableWays),
                         [](const ::testing::TestParamInfo<Unwritable>& param) { return param.param.name; });

TEST_F(LogFileCloseTest, FailingSelfCloseShowsOneBoxAtATimeAndKeepsEveryLine) {
    Show();
    std::filesystem::create_directory(dir.LogFile());
    form->TimeoutSeconds = -5;  // every tick closes
    const auto tick = [&] { Application->Guard([&] { form->Timer2Timer(form->Timer2); }); };

    // A box that returns at once: one box for each failed close.
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(form->TimeoutSeconds, -8);

    // A box that stays open for 2.5 s, as the modal one does, with the
    // window's events going on behind it: the real ticks meanwhile fail
    // their closes too, but show no second box.
    int boxes = 0;
    Application->SetErrorBox([&](const UnicodeString& message) {
        ++boxes;
        errors.push_back(Utf8(message));
        Pump(2500);
    });
    tick();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(WindowOpen());
    const std::vector<std::string> log = LogLines();
    const auto timeouts = std::count(log.begin(), log.end(), "timeout");
    EXPECT_GE(timeouts, 3 + 1 + 2);  // at least two real ticks behind the box
    EXPECT_EQ(log.front(), "Release Ok");
    EXPECT_EQ(log.size(), static_cast<std::size_t>(timeouts) + 1);

    // Once the file can be written the next tick's close succeeds.
    Application->SetErrorBox([&](const UnicodeString& message) { errors.push_back(Utf8(message)); });
    std::filesystem::remove(dir.LogFile());
    tick();
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(errors.size(), 4u);
    std::vector<std::string> written = log;
    written.push_back("timeout");
    EXPECT_EQ(ReadBytes(dir.LogFile()), ExpectedLogBytes(written));
}

}  // namespace
