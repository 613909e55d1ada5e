// The shown window's start state, the version strings, the old log file and
// the argument list.
#include <QHostAddress>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "device_link/announcement.h"
#include "platform/resources.h"
#include "support/fake_device.h"
#include "window_fixture.h"

// The generated resource unit of the version strings and the firmware image:
// a test takes it away to see the window without its version strings.
int qInitResources_kq_generated();
int qCleanupResources_kq_generated();

namespace {

class FormShowTest : public WindowInWorkDirectory {};

std::vector<std::string> ListLines(const TListBox& list) {
    std::vector<std::string> lines;
    for (const auto& line : list.Items().Lines()) lines.push_back(Utf8(line));
    return lines;
}

TEST_F(FormShowTest, SetsTheStartStateAndLogsReleaseOkFirst) {
    Show();
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(form->TrackBarBLReady->Position(), 16);
    EXPECT_EQ(Utf8(form->LabelBlReady->Caption()), "Wait for BL to be ready: 16 s");
    EXPECT_EQ(form->TimeoutSeconds, -1);
    EXPECT_EQ(form->FirmwareResourceId, 1001);
    EXPECT_FALSE(form->ConnectionEstablished);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Release Ok"});
    EXPECT_EQ(form->ListBox1->Items().Count(), 0);
    EXPECT_TRUE(form->Label11->Visible());
    EXPECT_TRUE(errors.empty());
}

// A datagram that came in while the window was created and ticks of both
// timers that fell due meanwhile wait until FormShow has set the start
// state: before it, a self-close tick would find no time-out set and close
// the window, and an announcement would come into the log before "Release Ok".
TEST_F(FormShowTest, EventsAlreadyDueWhenShownAreHandledAfterFormShow) {
    bool showEnded = false;
    std::set<std::string> handled;
    std::vector<std::string> handledBeforeShowEnded;
    const auto note = [&](const char* event) {
        handled.insert(event);
        if (!showEnded) handledBeforeShowEnded.push_back(event);
    };
    const auto formShow = form->OnShow;
    form->OnShow = [&, formShow] {
        formShow();
        showEnded = true;
    };
    for (TTimer* timer : {form->Timer1, form->Timer2}) {
        const auto tick = timer->OnTimer;
        timer->OnTimer = [&, tick](TObject* sender) {
            note(sender == form->Timer1 ? "Timer1" : "Timer2");
            tick(sender);
        };
    }
    const auto read = form->IdUDPServer1->OnUDPRead;
    form->IdUDPServer1->OnUDPRead = [&, read](const TIdBytes& data, const UnicodeString& peer) {
        note("datagram");
        read(data, peer);
    };

    const std::string mac = "2E:7A:19:AB:0C:D5";
    const std::string announcement = std::string(BridgeAnnouncementPrefix) + mac;
    ASSERT_TRUE(SendToTool({announcement.begin(), announcement.end()}, QHostAddress(QHostAddress::LocalHost)));
    // Longer than both timers' intervals, without handling any event.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    Show();

    EXPECT_EQ(LogLines(), std::vector<std::string>{"Release Ok"});
    EXPECT_EQ(form->TimeoutSeconds, -1);
    ASSERT_TRUE(PumpUntil([&] { return handled.size() == 3; }));
    EXPECT_EQ(handledBeforeShowEnded, std::vector<std::string>{});
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Release Ok", mac, "KQ-MAC"}));
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormShowTest, OldLogFileIsGoneAndArgumentsListedBeforeTheFirstSwitch) {
    WriteBytes(dir.LogFile(), "an old log\r\n");
    UseArguments({"/m0A1B2C", "second"});
    struct Seen {
        std::string edit;
        bool logFileThere;
        int argumentLines;
        bool hintShown;
    };
    std::vector<Seen> seen;
    for (TEdit* edit : {form->Edit2, form->Edit3, form->Edit4}) {
        auto handler = edit->OnChange;
        edit->OnChange = [&, handler](TObject* sender) {
            handler(sender);
            seen.push_back({Utf8(static_cast<TEdit*>(sender)->Name()), std::filesystem::exists(dir.LogFile()),
                            form->ListBox1->Items().Count(), form->Label11->Visible()});
        };
    }
    Show();
    // "/m" sets the three edits one after another; the hint goes with the third.
    ASSERT_EQ(seen.size(), 3u);
    const char* names[] = {"Edit2", "Edit3", "Edit4"};
    const bool hintShown[] = {true, true, false};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].edit, names[i]);
        EXPECT_FALSE(seen[i].logFileThere);
        EXPECT_EQ(seen[i].argumentLines, 2);
        EXPECT_EQ(seen[i].hintShown, hintShown[i]);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.LogFile()));
}

TEST_F(FormShowTest, DirectoryNamedLikeTheLogFileIsLeftAlone) {
    std::filesystem::create_directory(dir.LogFile());
    Show();
    EXPECT_TRUE(std::filesystem::is_directory(dir.LogFile()));
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormShowTest, EachArgumentIsOneLineWithItsBlanksKept) {
    // The quotes of a shell command line are gone by the time the tool starts.
    UseArguments({"first", "with a blank", "", "/x"});
    Show();
    EXPECT_EQ(ListLines(*form->ListBox1), (std::vector<std::string>{"first", "with a blank", "", "/x"}));
    EXPECT_FALSE(form->ListBox1->Visible());
}

TEST_F(FormShowTest, MissingVersionStringsStopTheHandlerAfterReleaseOk) {
    ASSERT_NE(qCleanupResources_kq_generated(), 0);
    ASSERT_TRUE(LoadStringResource(100).empty());
    WriteBytes(dir.LogFile(), "an old log\r\n");
    UseArguments({"/v", "/t05", "/m0A1B2C", "/i10.0.0.7", "/f"});
    Show();
    qInitResources_kq_generated();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'' is not a valid integer value");
    EXPECT_TRUE(WindowOpen());
    // Steps before the version text took place ...
    EXPECT_EQ(form->TrackBarBLReady->Position(), 16);
    EXPECT_EQ(form->TimeoutSeconds, -1);
    EXPECT_EQ(form->FirmwareResourceId, 1001);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Release Ok"});
    // ... the ones after it did not.
    EXPECT_EQ(ReadBytes(dir.LogFile()), "an old log\r\n");
    EXPECT_EQ(form->ListBox1->Items().Count(), 0);
    EXPECT_TRUE(form->Edit2->Text().empty());
    EXPECT_TRUE(form->EditIP->Text().empty());
    EXPECT_FALSE(form->Button3->Visible());
}

}  // namespace
