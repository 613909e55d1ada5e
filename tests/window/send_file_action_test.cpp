// "send file" end to end: images from temporary files through the real
// sockets to the fake device on loopback.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHostAddress>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "device_link/announcement.h"
#include "transfer_test_support.h"
#include "work_directory.h"

namespace {

using namespace transfer_window_test;

constexpr char StampedMacText[] = "2E:7A:19:ab:0C:d5";

class SendFileActionTest : public TransferTest {
protected:
    void ClickSendFile() { form->Button3->Click(); }

    // Every datagram the action sent has arrived once the device counts it.
    void SettleDevice(FakeDevice& device, std::size_t expectedRecords) {
        PumpUntil([&] { return device.RecordCount() >= expectedRecords; }, 2000);
        Pump(50);
    }
};

struct FileCase {
    const char* name;
    Bytes bytes;
    int recordsSent;  // the image's first records, in order
    bool answered;    // whether the device's answers show in the log
};

std::vector<FileCase> FileCases() {
    const Bytes good = MakeImage(3);
    Bytes wrongHeader = good;
    wrongHeader[0] = 0x57;
    // A lower-case "p" in front of the third record: two records go out.
    Bytes wrongKind = MakeImage(5);
    wrongKind[2 + 2 * 283] = 0x70;
    Bytes wrongLength = MakeImage(4);
    wrongLength[2 + 1 * 283 + 2] = 0x19;
    // The last record entry lacks its last 180 bytes.
    Bytes truncated = MakeImage(3);
    truncated.pop_back();
    AppendRecordEntry(truncated, MakeRecord(1, 3, 3));
    truncated.resize(truncated.size() - 180);
    // No end entry, two bytes left over behind the last record.
    Bytes noEnd = MakeImage(2);
    noEnd.back() = 0x11;
    noEnd.push_back(0x22);
    return {
        {"good image", good, 3, true},
        {"empty file", {}, 0, false},
        {"no leading byte", wrongHeader, 0, false},
        {"wrong kind byte", wrongKind, 2, true},
        {"wrong length bytes", wrongLength, 1, true},
        {"truncated last record", truncated, 3, true},
        {"no end entry", noEnd, 2, true},
    };
}

TEST_F(SendFileActionTest, FilesAreSentUpToTheirEndOrTheirFault) {
    for (const FileCase& c : FileCases()) {
        SCOPED_TRACE(c.name);
        FakeDevice device;
        ASSERT_TRUE(StartDevice(device));
        ShowForDevice();
        const TempFile file(c.bytes);
        const ChosenFile chosen(file.Name());

        ClickSendFile();
        SettleDevice(device, static_cast<std::size_t>(c.recordsSent));

        std::vector<std::string> expected{std::to_string(c.bytes.size()), "ok"};
        if (c.answered) expected.push_back("connection established");
        expected.push_back("App transfered");
        EXPECT_EQ(LogLines(), expected);
        EXPECT_EQ(chosen.shown, 1);

        const auto received = device.Records();
        ASSERT_EQ(received.size(), static_cast<std::size_t>(c.recordsSent));
        EXPECT_EQ(device.DatagramCount(), received.size());
        const auto records = RecordsOf(c.bytes, received.size());
        for (std::size_t n = 0; n < received.size(); ++n) {
            auto stamped = records[n];
            std::memcpy(stamped.data() + MacSlotOffset, StampedMacText, MacSlotSize);
            EXPECT_EQ(received[n].record, stamped) << "record " << n;
        }
        EXPECT_EQ(Utf8(form->Label8->Caption()), DeviceAddress);
        EXPECT_FALSE(form->ProgressBar1->Visible());
        EXPECT_TRUE(form->ButtonSendArmApplikation->Enabled());
        EXPECT_TRUE(errors.empty());

        // The next case starts from a fresh window.
        device.Stop();
        RenewWindow();
    }
}

// Stands by while a click might wait for good on a named pipe: unless the
// click has returned within a few seconds, it opens the pipe's other end for
// a moment, now and then for a bounded time, which ends an open that waits
// for a writer; and it records that it had to.
class PipeOpenWatchdog {
public:
    explicit PipeOpenWatchdog(std::string pipe) : pipe_(std::move(pipe)), thread_([this] { Run(); }) {}
    ~PipeOpenWatchdog() {
        ClickReturned();
        thread_.join();
    }
    PipeOpenWatchdog(const PipeOpenWatchdog&) = delete;
    PipeOpenWatchdog& operator=(const PipeOpenWatchdog&) = delete;

    void ClickReturned() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            returned_ = true;
        }
        changed_.notify_all();
    }
    bool HadToReleaseTheClick() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return released_;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, std::chrono::seconds(5), [this] { return returned_; })) return;
        released_ = true;
        for (int attempt = 0; attempt < 500 && !returned_; ++attempt) {
            lock.unlock();
            // Without a reader waiting this fails at once; it never blocks.
            const int writer = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return returned_; });
        }
    }

    const std::string pipe_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool returned_ = false;
    bool released_ = false;
    std::thread thread_;
};

// What the operator chose in the dialog, made in a fresh folder; nothing
// when the dialog was cancelled.
struct UnopenedChoice {
    const char* name;
    std::function<std::optional<std::string>(const std::filesystem::path& folder)> make;
    bool namedPipe;
};

std::vector<UnopenedChoice> UnopenedChoices() {
    return {
        {"cancelled", [](const std::filesystem::path&) { return std::optional<std::string>(); }, false},
        {"missing file",
         [](const std::filesystem::path& folder) { return std::optional((folder / "missing").string()); }, false},
        {"named pipe without a writer",
         [](const std::filesystem::path& folder) {
             const std::string pipe = (folder / "pipe").string();
             if (::mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
             return std::optional(pipe);
         },
         true},
        {"folder",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directory(folder / "folder");
             return std::optional((folder / "folder").string());
         },
         false},
        {"device", [](const std::filesystem::path&) { return std::optional<std::string>("/dev/null"); }, false},
    };
}

// Only a regular file is sent; anything else ends the action at once, as a
// cancelled dialog does, and the window goes on handling its events.
TEST_F(SendFileActionTest, NoFileChosenOrOpenedLeavesTheLogUnchanged) {
    for (const UnopenedChoice& c : UnopenedChoices()) {
        SCOPED_TRACE(c.name);
        const WorkDirectory folder;
        const std::optional<std::string> path = c.make(folder.Path());
        FakeDevice device;
        ASSERT_TRUE(StartDevice(device));
        ShowForDevice();
        form->ListBox2->Items().Add(u"earlier line");
        form->EditIP->SetText(u"127.0.0.1");
        form->ConnectionEstablished = true;
        const ChosenFile chosen(path ? std::optional(Utf8ToWide(*path)) : std::nullopt);

        {
            std::optional<PipeOpenWatchdog> watchdog;
            if (c.namedPipe) watchdog.emplace(*path);
            ClickSendFile();
            if (watchdog) {
                watchdog->ClickReturned();
                EXPECT_FALSE(watchdog->HadToReleaseTheClick()) << "the open waited for a writer";
            }
        }
        Pump(50);

        EXPECT_EQ(chosen.shown, 1);
        EXPECT_EQ(LogLines(), std::vector<std::string>{"earlier line"});
        EXPECT_EQ(device.DatagramCount(), 0u);
        EXPECT_EQ(Utf8(form->Label8->Caption()), "127.0.0.1");
        EXPECT_FALSE(form->ConnectionEstablished);
        EXPECT_FALSE(form->ProgressBar1->Visible());
        EXPECT_TRUE(form->Button3->Enabled());
        EXPECT_TRUE(errors.empty());

        // An announcement is taken again, now that no transfer runs.
        form->EditIP->SetText(u"");
        const std::string announcement = std::string(NewAppAnnouncementPrefix) + StampedMacText;
        ASSERT_TRUE(SendToTool({announcement.begin(), announcement.end()}, QHostAddress(QHostAddress::LocalHost)));
        EXPECT_TRUE(PumpUntil([&] { return !form->EditIP->Text().empty(); }));
        EXPECT_EQ(Utf8(form->EditIP->Text()), "127.0.0.1");

        device.Stop();
        RenewWindow();
    }
}

// Unlike the update action, this one prepares neither the diagnostic memo,
// nor the acknowledgement count, nor the wait bar, and logs no
// "connecting...". A file without the image's leading byte sends nothing, so
// only the action's own preparation could change them.
TEST_F(SendFileActionTest, LeavesTheMemoTheCountAndTheWaitBarAsTheyWere) {
    const struct {
        const char* name;
        bool waitBarShown;
        int waitBarPosition;
    } cases[] = {{"wait bar hidden", false, 40}, {"wait bar shown", true, 25}};
    Bytes notAnImage = MakeImage(2);
    notAnImage[0] = 0x57;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowForDevice();
        form->Memo1->Lines().Add(u"earlier memo line");
        const std::vector<UnicodeString> memoBefore = form->Memo1->Lines().Lines();
        form->Label10->Tag = 7;
        form->ProgressBar2->SetPosition(c.waitBarPosition);
        form->ProgressBar2->SetVisible(c.waitBarShown);
        const TempFile file(notAnImage);
        const ChosenFile chosen(file.Name());

        ClickSendFile();
        Pump(50);

        EXPECT_EQ(LogLines(), (std::vector<std::string>{std::to_string(notAnImage.size()), "ok", "App transfered"}));
        EXPECT_EQ(form->Memo1->Lines().Lines(), memoBefore);
        EXPECT_EQ(form->Label10->Tag, 7);
        EXPECT_EQ(form->ProgressBar2->Visible(), c.waitBarShown);
        EXPECT_EQ(form->ProgressBar2->Position(), c.waitBarPosition);
        EXPECT_TRUE(errors.empty());

        RenewWindow();
    }
}

// Taking only the low 32 bits of such a size would send a wrong piece of the
// file, or overrun the block: the file is refused whole.
TEST_F(SendFileActionTest, FileTooLargeForTheWorkingCopyIsRefused) {
    const uint64_t sizes[] = {4294967196ull, (uint64_t{1} << 32) + 285};
    for (uint64_t size : sizes) {
        SCOPED_TRACE(size);
        FakeDevice device;
        ASSERT_TRUE(StartDevice(device));
        ShowForDevice();
        const TempFile file = TempFile::Sparse(size);
        const ChosenFile chosen(file.Name());

        ClickSendFile();
        Pump(50);

        EXPECT_EQ(LogLines(), (std::vector<std::string>{std::to_string(size), "file too large"}));
        EXPECT_EQ(device.DatagramCount(), 0u);
        EXPECT_FALSE(form->ProgressBar1->Visible());
        EXPECT_TRUE(errors.empty());

        device.Stop();
        RenewWindow();
    }
}

// A device that answers wrongly, twice, or with the previous record's answer
// never lets a record count as acknowledged unless all four values match.
struct DeviceCase {
    const char* name;
    std::function<void(FakeDevice::Settings&)> misbehave;
    std::vector<std::string> transferLines;  // between "connection established" and "App transfered"
    std::vector<int> pns;
};

TEST_F(SendFileActionTest, OnlyAMatchingAnswerAcknowledgesARecord) {
    const auto firstSendingOfPn = [](std::size_t pn) {
        return [pn](std::size_t index, const AckFields&) { return index == pn; };
    };
    const DeviceCase cases[] = {
        {"lpn one off",
         [&](FakeDevice::Settings& s) { s.wrongAnswer = firstSendingOfPn(3); },
         {"timeout (1 3 3 11)", "retry 1 of 8"},
         {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"stale answer of the previous record only",
         [&](FakeDevice::Settings& s) {
             s.leaveOut = firstSendingOfPn(6);
             s.lateAnswerOfPrevious = firstSendingOfPn(6);
         },
         {"timeout (1 3 6 11)", "retry 1 of 8"},
         {0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 11}},
        {"stale answer before the right one",
         [](FakeDevice::Settings& s) { s.lateAnswerOfPrevious = Always; },
         {},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"every answer twice",
         [](FakeDevice::Settings& s) { s.answerTwice = Always; },
         {},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    const Bytes image = MakeImage(12);
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device(DeviceSettings(c.misbehave));
        ASSERT_TRUE(StartDevice(device));
        ShowForDevice();
        const TempFile file(image);
        const ChosenFile chosen(file.Name());

        ClickSendFile();
        SettleDevice(device, c.pns.size());

        std::vector<std::string> expected{std::to_string(image.size()), "ok", "connection established"};
        expected.insert(expected.end(), c.transferLines.begin(), c.transferLines.end());
        expected.push_back("App transfered");
        EXPECT_EQ(LogLines(), expected);
        EXPECT_EQ(PnsOf(device.Records()), c.pns);
        EXPECT_TRUE(errors.empty());

        device.Stop();
        RenewWindow();
    }
}

}  // namespace
