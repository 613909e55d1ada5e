// Full updates against devices whose answers go astray: lost at random,
// doubled, or preceded by a late answer to the record before. Only an
// acknowledgement that matches the record waited for may end its wait.
#include <iostream>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "resources/tools/demo_image.h"
#include "transfer/image_record.h"
#include "transfer_test_support.h"

namespace {

using namespace transfer_window_test;

constexpr int DemoRecords = static_cast<int>(demo_image::RecordCount);
constexpr int LastRecord = DemoRecords - 1;
// Unanswered records from here on are passed over, not sent again.
constexpr int FirstPassedOver = 10;

// Positions whose own answer is lost: about one in ten of the records that
// are passed over when unanswered, never one that must be acknowledged.
std::set<int> LostAtRandom(uint32_t seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution lost(0.1);
    std::set<int> positions;
    for (int p = FirstPassedOver; p < DemoRecords; ++p) {
        const bool mustBeAcknowledged = demo_image::RecordAc(static_cast<std::size_t>(p)) == 2;
        if (lost(random) && !mustBeAcknowledged) positions.insert(p);
    }
    return positions;
}

struct AnswerCase {
    const char* name;
    std::set<int> ownAnswerLost;  // positions (the demo image's pn) without an answer of their own
    bool answerTwice;
    bool previousAnsweredLate;  // each record first brings the answer to the one before
    bool updateSucceeds;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

const AnswerCase AnswerCases[] = {
    {"LostAtRandom", LostAtRandom(1001), false, false, true},
    {"AnsweredTwice", {}, true, false, true},
    {"PreviousAnsweredLate", {}, false, true, true},
    {"PreviousAnsweredLateOwnLostAtRandom", LostAtRandom(423), false, true, true},
    // The last record must be acknowledged; its predecessor's late answer does not do it.
    {"PreviousAnsweredLateLastOwnLost", {LastRecord}, false, true, false},
};

std::string TimeoutLine(const std::array<uint8_t, ImageRecordSize>& record) {
    const AckFields key = ReadRecordKey(record.data());
    return "timeout (" + std::to_string(key.ac) + " " + std::to_string(key.blv) + " " + std::to_string(key.pn) + " " +
           std::to_string(key.lpn) + ")";
}

class RobustnessAckTest : public TransferTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RobustnessAckTest, OnlyTheMatchingAcknowledgementEndsAWait) {
    const AnswerCase& c = GetParam();
    const auto records = RecordsOf(demo_image::MakeDemoFirmwareImage(), DemoRecords);
    const auto chosen = [](bool on) { return on ? FakeDevice::RecordChoice(Always) : FakeDevice::RecordChoice(); };
    FakeDevice device(DeviceSettings([&](FakeDevice::Settings& s) {
        s.leaveOut = [&c](std::size_t, const AckFields& key) { return c.ownAnswerLost.count(key.pn) > 0; };
        s.answerTwice = chosen(c.answerTwice);
        s.lateAnswerOfPrevious = chosen(c.previousAnsweredLate);
    }));
    ASSERT_TRUE(StartDevice(device));
    ShowForDevice();
    // Each lost answer costs a whole wait; a faster clock keeps the run short.
    const FastClock clock(4);

    form->ButtonSendArmApplikation->Click();
    PumpUntil([&] { return device.RecordCount() >= static_cast<std::size_t>(DemoRecords); });

    // Every answer the device sent comes from the active device and is
    // intact: each is taken, whether or not it matched a wait.
    const int ownAnswers = DemoRecords - static_cast<int>(c.ownAnswerLost.size());
    const int answers = ownAnswers * (c.answerTwice ? 2 : 1) + (c.previousAnsweredLate ? DemoRecords - 1 : 0);
    PumpUntil([&] { return form->Label10->Tag >= answers; });

    std::vector<std::string> expected{"connecting...", "connection established"};
    for (const int p : c.ownAnswerLost) expected.push_back(TimeoutLine(records[static_cast<std::size_t>(p)]));
    if (c.updateSucceeds) {
        expected.push_back("Firmware transfered");
        expected.push_back("update finished");
    } else {
        expected.push_back("Update failed");
    }
    const auto lines = LogLines();
    EXPECT_EQ(lines, expected);
    for (const auto& line : lines) EXPECT_NE(line.rfind("retry", 0), 0u) << line;

    // Each record went out once, in order: none of them was sent again.
    std::vector<int> inOrder(DemoRecords);
    for (int n = 0; n < DemoRecords; ++n) inOrder[static_cast<std::size_t>(n)] = n;
    EXPECT_EQ(PnsOf(device.Records()), inOrder);
    EXPECT_EQ(device.AnswerCount(), static_cast<std::size_t>(answers));
    EXPECT_EQ(form->Label10->Tag, answers);
    EXPECT_EQ(form->Memo1->Lines().Count(), DemoRecords + answers);
    EXPECT_FALSE(form->ProgressBar1->Visible());
    EXPECT_TRUE(errors.empty());
    std::cout << c.name << ": " << c.ownAnswerLost.size() << " own answers lost, " << answers
              << " acknowledgements taken, " << lines.size() << " log lines\n";
}

INSTANTIATE_TEST_SUITE_P(Devices, RobustnessAckTest, ::testing::ValuesIn(AnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& param) { return param.param.name; });

}  // namespace
