// "send file" end to end: images from temporary files through the real
// sockets to the fake device on loopback.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "transfer_test_support.h"

namespace {

using namespace transfer_window_test;

constexpr char StampedMacText[] = "2E:7A:19:ab:0C:d5";

class SendFileActionTest : public TransferTest {
protected:
    void ClickSendFile() { form->Button3->Click(); }

    // Every datagram the action sent has arrived once the device counts it.
    void SettleDevice(FakeDevice& device, std::size_t expectedRecords)
    {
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

std::vector<FileCase> FileCases()
{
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

TEST_F(SendFileActionTest, FilesAreSentUpToTheirEndOrTheirFault)
{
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

TEST_F(SendFileActionTest, NoFileChosenOrOpenedLeavesTheLogUnchanged)
{
    const std::optional<UnicodeString> choices[] = {std::nullopt, u"/tmp/kq_no_such_file_for_send_file"};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice ? "missing file" : "cancelled");
        FakeDevice device;
        ASSERT_TRUE(StartDevice(device));
        ShowForDevice();
        form->ListBox2->Items().Add(u"earlier line");
        form->EditIP->SetText(u"127.0.0.1");
        form->ConnectionEstablished = true;
        const ChosenFile chosen(choice);

        ClickSendFile();
        Pump(50);

        EXPECT_EQ(chosen.shown, 1);
        EXPECT_EQ(LogLines(), std::vector<std::string>{"earlier line"});
        EXPECT_EQ(device.DatagramCount(), 0u);
        EXPECT_EQ(Utf8(form->Label8->Caption()), "127.0.0.1");
        EXPECT_FALSE(form->ConnectionEstablished);
        EXPECT_FALSE(form->ProgressBar1->Visible());
        EXPECT_TRUE(form->Button3->Enabled());
        EXPECT_TRUE(errors.empty());

        device.Stop();
        RenewWindow();
    }
}

// Taking only the low 32 bits of such a size would send a wrong piece of the
// file, or overrun the block: the file is refused whole.
TEST_F(SendFileActionTest, FileTooLargeForTheWorkingCopyIsRefused)
{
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

TEST_F(SendFileActionTest, OnlyAMatchingAnswerAcknowledgesARecord)
{
    const auto firstSendingOfPn = [](std::size_t pn) {
        return [pn](std::size_t index, const AckFields&) { return index == pn; };
    };
    const DeviceCase cases[] = {
        {"lpn one off", [&](FakeDevice::Settings& s) { s.wrongAnswer = firstSendingOfPn(3); },
         {"timeout (1 3 3 11)", "retry 1 of 8"}, {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"stale answer of the previous record only",
         [&](FakeDevice::Settings& s) {
             s.leaveOut = firstSendingOfPn(6);
             s.lateAnswerOfPrevious = firstSendingOfPn(6);
         },
         {"timeout (1 3 6 11)", "retry 1 of 8"}, {0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 11}},
        {"stale answer before the right one", [](FakeDevice::Settings& s) { s.lateAnswerOfPrevious = Always; },
         {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"every answer twice", [](FakeDevice::Settings& s) { s.answerTwice = Always; },
         {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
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
