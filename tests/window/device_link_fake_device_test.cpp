// Records sent with SendFrame to the test device, and its answers as the
// window takes them in: the device's settings do what the transfer tests
// rely on.
#include <chrono>
#include <string>
#include <vector>

#include "device_link/device_frame.h"
#include "device_link/last_ack.h"
#include "support/fake_device.h"
#include "support/form_fixture.h"
#include "transfer/image_record.h"

namespace {

// The text form goes to SendFrame; the byte form is checked against what the device received.
constexpr char DeviceMacText[] = "2E:7A:19:0A:1B:2C";
constexpr std::array<uint8_t, 6> DeviceMac = {0x2E, 0x7A, 0x19, 0x0A, 0x1B, 0x2C};

// A record with ac 1, blv 2, pn = number and lpn = 100 + number.
std::array<uint8_t, ImageRecordSize> Record(uint16_t number) {
    // 0xA5 ^ i gives each position its own value. WriteRecordKey then overwrites the key fields;
    // for number 2 that means pn 2 and lpn 102.
    std::array<uint8_t, ImageRecordSize> record{};
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0xA5 ^ i);
    WriteRecordKey(record.data(), RecordKey{1, 2, number, static_cast<uint16_t>(100 + number)});
    return record;
}

std::string Memo(uint16_t pn, uint16_t lpn) {
    return "ACK ac 1 blv 2 pn " + std::to_string(pn) + " lpn " + std::to_string(lpn);
}

class FakeDeviceTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Show();
        // Timer2 is stopped and Label8 points at the device's address, so its answers come from
        // the current device.
        form->Timer2->SetEnabled(false);
        form->Label8->SetCaption(u"127.0.0.1");
        memoBefore = form->Memo1->Lines().Count();
    }

    // Only lines added since memoBefore, so earlier memo text is ignored.
    std::vector<std::string> NewMemoLines() const {
        std::vector<std::string> lines;
        for (int i = memoBefore; i < form->Memo1->Lines().Count(); ++i)
            lines.push_back(Utf8(form->Memo1->Lines().Strings(i)));
        return lines;
    }

    int memoBefore = 0;
};

// Indices count the records in the order sent, from 0.
const auto IndexIs = [](std::size_t wanted) {
    return [wanted](std::size_t index, const AckFields&) { return index == wanted; };
};

// Settings with only the parts a case names.
template <class Set>
FakeDevice::Settings With(Set set) {
    FakeDevice::Settings settings;
    set(settings);
    return settings;
}

struct SettingCase {
    const char* name;
    FakeDevice::Settings settings;
    std::vector<std::string> answers;  // memo lines, in order
};

TEST_F(FakeDeviceTest, AnswersEachRecordAsItsSettingsSay) {
    const auto pnIsTwo = [](std::size_t, const AckFields& key) { return key.pn == 2; };
    // Each case sends records 0 to 2. A late answer repeats the previous record's acknowledgement
    // before the current one, and record 0 has no predecessor, so "late answers" gives 5 lines. A
    // wrong answer turns record 0's lpn into 101.
    const SettingCase cases[] = {
        {"every record answered", {}, {Memo(0, 100), Memo(1, 101), Memo(2, 102)}},
        {"second left out", With([](auto& s) { s.leaveOut = IndexIs(1); }), {Memo(0, 100), Memo(2, 102)}},
        {"first answered wrongly",
         With([](auto& s) { s.wrongAnswer = IndexIs(0); }),
         {Memo(0, 101), Memo(1, 101), Memo(2, 102)}},
        {"last answered twice",
         With([&](auto& s) { s.answerTwice = pnIsTwo; }),
         {Memo(0, 100), Memo(1, 101), Memo(2, 102), Memo(2, 102)}},
        {"late answers of the predecessors",
         With([](auto& s) { s.lateAnswerOfPrevious = [](std::size_t, const AckFields&) { return true; }; }),
         {Memo(0, 100), Memo(0, 100), Memo(1, 101), Memo(1, 101), Memo(2, 102)}},
        {"predecessor's answer in place of its own",
         With([](auto& s) {
             s.leaveOut = IndexIs(1);
             s.lateAnswerOfPrevious = IndexIs(1);
         }),
         {Memo(0, 100), Memo(0, 100), Memo(2, 102)}},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, since all cases share one form.
        memoBefore = form->Memo1->Lines().Count();
        FakeDevice device(c.settings);
        ASSERT_TRUE(device.Start()) << "UDP port 31461 is taken";
        for (uint16_t number = 0; number < 3; ++number) {
            const auto record = Record(number);
            form->SendFrame(u"127.0.0.1", Utf8ToWide(DeviceMacText), RecordMessageType, ImageRecordSize, record.data());
        }
        // After enough lines arrive, another 50 ms would reveal any extra answer.
        EXPECT_TRUE(PumpUntil([&] { return NewMemoLines().size() >= c.answers.size(); }));
        Pump(50);  // nothing more comes
        EXPECT_EQ(NewMemoLines(), c.answers);
        EXPECT_EQ(device.AnswerCount(), c.answers.size());
        ASSERT_EQ(device.RecordCount(), 3u);
        for (const FakeDeviceRecord& received : device.Records()) EXPECT_EQ(received.mac, DeviceMac);
    }
}

TEST_F(FakeDeviceTest, AnswersAfterItsDelayAndKeepsBadFramesOutOfItsRecords) {
    FakeDevice device(With([](auto& s) { s.replyDelayMs = 150; }));
    ASSERT_TRUE(device.Start()) << "UDP port 31461 is taken";
    // A frame that is not a record: no record, no answer.
    const auto notARecord = BuildDeviceFrame(RecordMessageType, Record(0).data(), 279, DeviceMac);
    form->IdUDPClient1->Host = u"127.0.0.1";
    form->IdUDPClient1->SendBuffer(TIdBytes(notARecord.begin(), notARecord.end()));

    const auto record = Record(7);
    const auto start = std::chrono::steady_clock::now();
    form->SendFrame(u"127.0.0.1", Utf8ToWide(DeviceMacText), RecordMessageType, ImageRecordSize, record.data());
    ASSERT_TRUE(PumpUntil([&] { return !NewMemoLines().empty(); }));
    // 140 ms leaves 10 ms of slack below the 150 ms delay.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140));
    EXPECT_EQ(NewMemoLines(), std::vector<std::string>{Memo(7, 107)});
    EXPECT_EQ(LastAck.pn, 7);
    EXPECT_EQ(device.DatagramCount(), 2u);
    EXPECT_EQ(device.RecordCount(), 1u);
}

}  // namespace
