/*
 * Runs the record walk over built images through ScriptedTransferHooks, which records every hook
 * call by name and lets each test script acknowledgements, termination, the IP field and
 * exceptions. The tests pin down the call order per record, the memo and retry log lines, and
 * which record numbers are sent and resent under a retry budget shared by the whole image. They
 * also cover the timeout given to each wait, the address each sending uses, where termination
 * stops the walk, and progress on the demo image and on an image too large for 32-bit progress
 * arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_transfer_hooks.h"
#include "resources/tools/demo_image.h"
#include "transfer/firmware_image.h"
#include "transfer/record_transfer.h"

using namespace transfer_test;

namespace {

// Expected log lines for count resends, from "retry 1 of 8" on; the digit is made by adding to
// '0', which covers the counts of at most 8 used here.
std::vector<UnicodeString> RetryLines(int count) {
    std::vector<UnicodeString> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(u"retry " + UnicodeString(1, static_cast<char16_t>(u'0' + i)) + u" of 8");
    return lines;
}

std::vector<int> Repeat(int value, int times) { return std::vector<int>(times, value); }

// Appends b to a copy of a, so Join(Repeat(0, 9), Range(1, 11)) gives nine zeros followed by 1 to
// 11.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int i = first; i <= last; ++i) numbers.push_back(i);
    return numbers;
}

}  // namespace

TEST(RecordTransferTest, CallOrderPerRecord) {
    // Two records and an end entry that is examined (three bytes remain).
    Bytes image = MakeImage(2);
    // The added bytes leave enough behind the last record for the walk to examine the end entry.
    // That entry adds a third Terminated, SetProgress 99, ProcessMessages group with no sending.
    image.insert(image.end(), {0x00, 0x00});
    ScriptedTransferHooks hooks;
    hooks.allowIPChange = true;
    // Only the first record asks BootLoaderWaitMs, and its 18891 is that wait plus the 2891 of
    // position 0; progress goes 0, 49, 99 over the three entries examined.
    EXPECT_TRUE(Transfer(image, hooks));

    // Each record's calls on their own rows.
    // clang-format off
    const std::vector<std::string> expected = {
        "Terminated", "SetProgress 0", "ProcessMessages", "ResetLastAck", "AllowIPChange",
        "EditIPText", "SetActiveDeviceAddress", "MemoLine", "SendRecord", "BootLoaderWaitMs",
        "WaitForAck 18891",
        "Terminated", "SetProgress 49", "ProcessMessages", "ResetLastAck", "AllowIPChange",
        "EditIPText", "SetActiveDeviceAddress", "MemoLine", "SendRecord", "WaitForAck 2891",
        "Terminated", "SetProgress 99", "ProcessMessages",
    };
    // clang-format on
    EXPECT_EQ(expected, hooks.calls);
    EXPECT_EQ((std::vector<UnicodeString>{u"BLF ac 1 blv 3 pn 0 lpn 1", u"BLF ac 1 blv 3 pn 1 lpn 1"}), hooks.memo);
    EXPECT_TRUE(hooks.log.empty());
}

TEST(RecordTransferTest, MemoLineShowsUnsignedValues) {
    Bytes image{0x56, 0x00};
    // Each field sits at the top of its range (255 and 128 for the bytes, 65535 for pn), so a
    // signed reading would print them as negative numbers.
    AppendRecordEntry(image, {255, 128, 65535, 300});
    ScriptedTransferHooks hooks;
    EXPECT_TRUE(Transfer(image, hooks));
    EXPECT_EQ((std::vector<UnicodeString>{u"BLF ac 255 blv 128 pn 65535 lpn 300"}), hooks.memo);
}

TEST(RecordTransferTest, ResendsAndVerdict) {
    // Each record number's sendings so far decide whether its wait succeeds.
    using AckRule = std::function<bool(int pn, int sending)>;
    struct Case {
        const char* name;
        int records;
        std::function<uint8_t(int)> acOf;
        AckRule ack;
        std::vector<int> sent;
        int retries;
        bool verdict;
    };
    const auto ac1 = [](int) { return uint8_t{1}; };
    const auto never = [](int, int) { return false; };
    // Kept as written: the format would put every field of a case on a line of its own.
    // clang-format off
    const Case cases[] = {
        {"never acknowledged: the first record takes the whole budget", 12, ac1, never,
         Join(Repeat(0, 9), Range(1, 11)), 8, true},
        {"budget shared by the image", 12, ac1, [](int, int sending) { return sending > 0; },
         {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11}, 8, true},
        {"ac 1 at position 10 passed over at once", 12, ac1,
         [](int pn, int) { return pn != 10; }, Range(0, 11), 0, true},
        {"ac 1 at position 3 passed over once the budget is spent", 6, ac1,
         [](int pn, int) { return pn != 0 && pn != 3; }, Join(Repeat(0, 9), Range(1, 5)), 8,
         true},
        {"ac 2 resent within the budget, then acknowledged", 3,
         [](int pn) { return uint8_t(pn == 0 ? 2 : 1); },
         [](int pn, int sending) { return pn != 0 || sending == 2; }, {0, 0, 0, 1, 2}, 2, true},
        {"ac 2 resent up to the budget, then fails", 3,
         [](int pn) { return uint8_t(pn == 0 ? 2 : 1); }, never, Repeat(0, 9), 8, false},
        {"ac 2 at position 10 fails without a resend", 12,
         [](int pn) { return uint8_t(pn == 10 ? 2 : 1); }, [](int pn, int) { return pn != 10; },
         Range(0, 10), 0, false},
        {"ac 2 after the budget is spent fails without a resend", 8,
         [](int pn) { return uint8_t(pn == 5 ? 2 : 1); },
         [](int pn, int) { return pn != 0 && pn != 5; }, Join(Repeat(0, 9), Range(1, 5)), 8,
         false},
        {"ac 2 acknowledged needs no resend", 12, [](int) { return uint8_t{2}; },
         [](int, int) { return true; }, Range(0, 11), 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTransferHooks hooks;
        std::map<int, int> sendings;
        // sendings counts per record number, so the rule sees 0 for a record's first sending, 1
        // for its first resend, and so on.
        hooks.ack = [&](const SentRecord& sent, int) { return c.ack(sent.key.pn, sendings[sent.key.pn]++); };
        // ac 1 records may go unanswered: once no resend is possible they are passed over and the
        // walk goes on. ac 2 records must be answered: with no acknowledgement and no resend left,
        // the walk stops there and the verdict is false.
        EXPECT_EQ(c.verdict, Transfer(MakeImage(c.records, true, c.acOf), hooks));
        // In the first case record 0 is sent nine times, one sending plus the eight resends of the
        // budget, after which records 1 to 11 each get one sending.
        EXPECT_EQ(c.sent, hooks.SentNumbers());
        // One log line per resend, numbered across the whole image rather than per record.
        EXPECT_EQ(RetryLines(c.retries), hooks.log);
    }
}

TEST(RecordTransferTest, ResentRecordWaitsItsFullTimeoutAgain) {
    ScriptedTransferHooks hooks;
    int waits = 0;
    hooks.ack = [&](const SentRecord&, int) {
        // The operator moves the track bar during the first wait.
        hooks.bootLoaderWaitMs = 60000;
        // Only the first two waits fail, so record 0 is sent three times before the walk moves on.
        return ++waits > 2;
    };
    EXPECT_TRUE(Transfer(MakeImage(7), hooks));
    // Each sending of record 0 reads the boot-loader wait again, so both resends wait 60000 + 2891
    // = 62891. The later records then wait 2891, three times 641 and twice 236.
    EXPECT_EQ((std::vector<int32_t>{18891, 62891, 62891, 2891, 641, 641, 641, 236, 236}), hooks.timeouts);
}

TEST(RecordTransferTest, AddressTakenFromEditIPForFirstThreePositions) {
    ScriptedTransferHooks hooks;
    hooks.allowIPChange = true;
    // read counts the earlier reads of EditIP, so every read gives a new address and the sends
    // show which sending read which value.
    hooks.editIP = [](int read) { return u"10.0.1." + UnicodeString(1, char16_t(u'0' + read)); };
    // The first and the third record are each sent twice.
    std::map<int, int> sendings;
    hooks.ack = [&](const SentRecord& sent, int) {
        const int n = sendings[sent.key.pn]++;
        return !((sent.key.pn == 0 || sent.key.pn == 2) && n == 0);
    };
    EXPECT_TRUE(Transfer(MakeImage(5), hooks));

    std::vector<UnicodeString> addresses;
    for (const auto& s : hooks.sends) addresses.push_back(s.address);
    // Sendings run 0, 0, 1, 2, 2, 3, 4. The first five, which are the sendings of positions 0 to
    // 2, each read EditIP once, and positions 3 and 4 reuse the last value read.
    const std::vector<UnicodeString> expected = {u"10.0.1.0", u"10.0.1.1", u"10.0.1.2", u"10.0.1.3",
                                                 u"10.0.1.4", u"10.0.1.4", u"10.0.1.4"};
    EXPECT_EQ(expected, addresses);
    EXPECT_EQ(std::vector<UnicodeString>(expected.begin(), expected.begin() + 5), hooks.activeAddresses);
    EXPECT_EQ(5, std::count(hooks.calls.begin(), hooks.calls.end(), "AllowIPChange"));
}

TEST(RecordTransferTest, AddressKeptWhenIPChangeNotAllowed) {
    ScriptedTransferHooks hooks;
    hooks.allowIPChange = false;
    // Every sending is expected to carry this address and TestMacText when the IP field is not
    // consulted.
    EXPECT_TRUE(Transfer(MakeImage(5), hooks, u"192.168.0.5"));
    ASSERT_EQ(5u, hooks.sends.size());
    for (const auto& s : hooks.sends) {
        EXPECT_EQ(u"192.168.0.5", s.address);
        EXPECT_EQ(TestMacText, s.macText);
    }
    EXPECT_TRUE(hooks.activeAddresses.empty());
    // Without permission, EditIP is never read and no active device address is set.
    EXPECT_EQ(0, std::count(hooks.calls.begin(), hooks.calls.end(), "EditIPText"));
}

TEST(RecordTransferTest, Termination) {
    struct Case {
        const char* name;
        std::function<uint8_t(int)> acOf;
        int terminateDuringWaitOf;  // pn, or -1: terminated before the first record
        std::vector<int> sent;
        std::vector<UnicodeString> log;
        bool verdict;
    } cases[] = {
        {"before the first record", [](int) { return uint8_t{2}; }, -1, {}, {}, true},
        // The wait ends as a time-out, the record is handled as unacknowledged,
        // and the walk returns at the next loop head.
        {"first record, resend possible", [](int) { return uint8_t{2}; }, 0, {0}, {u"retry 1 of 8"}, true},
        {"ac 1 record passed over", [](int) { return uint8_t{1}; }, 11, Range(0, 11), {}, true},
        {"ac 2 record without resend fails",
         [](int pn) { return uint8_t(pn == 11 ? 2 : 1); },
         11,
         Range(0, 11),
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTransferHooks hooks;
        // Case -1 starts out terminated. Otherwise the flag is raised inside the wait for the
        // named record, which then reports no acknowledgement.
        bool terminated = c.terminateDuringWaitOf < 0;
        hooks.terminated = [&](int) { return terminated; };
        hooks.ack = [&](const SentRecord& sent, int) {
            if (sent.key.pn == c.terminateDuringWaitOf) terminated = true;
            return !terminated;
        };
        // Stopping by termination leaves the verdict true except in the last case, where the ac 2
        // record at position 11, beyond the resend range, fails.
        EXPECT_EQ(c.verdict, Transfer(MakeImage(20, true, c.acOf), hooks));
        EXPECT_EQ(c.sent, hooks.SentNumbers());
        EXPECT_EQ(c.log, hooks.log);
    }
}

TEST(RecordTransferTest, DemoImageProgressAndTimeouts) {
    const std::vector<uint8_t> demo = demo_image::MakeDemoFirmwareImage();
    ScriptedTransferHooks hooks;
    EXPECT_TRUE(Transfer(demo, hooks));

    ASSERT_EQ(423u, hooks.sends.size());
    ASSERT_EQ(424u, hooks.progress.size());  // the end entry is examined too
    EXPECT_EQ(0, hooks.progress.front());
    EXPECT_EQ(99, hooks.progress.back());
    for (std::size_t i = 1; i < hooks.progress.size(); ++i) {
        EXPECT_LE(hooks.progress[i - 1], hooks.progress[i]);
        EXPECT_LE(hooks.progress[i], 99);
    }
    EXPECT_EQ(u"BLF ac 2 blv 3 pn 0 lpn 422", hooks.memo.front());
    EXPECT_EQ(u"BLF ac 2 blv 3 pn 422 lpn 422", hooks.memo.back());
    // Position 0 carries the 16000 boot-loader wait; position 1 waits 2891, positions 2 to 4 wait
    // 641, and later records wait 236.
    EXPECT_EQ((std::vector<int32_t>{18891, 2891, 641, 641, 641, 236}),
              std::vector<int32_t>(hooks.timeouts.begin(), hooks.timeouts.begin() + 6));
    EXPECT_EQ(236, hooks.timeouts.back());
}

TEST(RecordTransferTest, DemoImageUnansweredFails) {
    // Nothing reaches a device (no address): every record is still logged and
    // waited for, and the first record, which must be acknowledged, fails the
    // update after its resends.
    ScriptedTransferHooks hooks;
    hooks.ack = [](const SentRecord&, int) { return false; };
    // Record 0 is ac 2 in the demo image, so its one sending and eight resends give nine memo
    // lines and the eight retry lines before the walk gives up.
    EXPECT_FALSE(Transfer(demo_image::MakeDemoFirmwareImage(), hooks, u""));
    EXPECT_EQ(9u, hooks.memo.size());
    EXPECT_EQ(RetryLines(8), hooks.log);
}

TEST(RecordTransferTest, ProgressOfLargeImageDoesNotOverflow) {
    // offset * 100 passes 2^32 beyond 42.9 MB.
    struct ProgressHooks : RecordTransferHooks {
        int last = -1;
        bool monotonic = true;
        bool Terminated() override { return false; }
        void SetProgress(int position) override {
            // Stays true only while each position is no lower than the one before and no higher
            // than 99.
            monotonic = monotonic && position >= last && position <= 99;
            last = position;
        }
        void ProcessMessages() override {}
        void ResetLastAck() override {}
        bool AllowIPChange() override { return false; }
        UnicodeString EditIPText() override { return {}; }
        void SetActiveDeviceAddress(const UnicodeString&) override {}
        int32_t BootLoaderWaitMs() override { return 0; }
        void MemoLine(const UnicodeString&) override {}
        void LogLine(const UnicodeString&) override {}
        void SendRecord(const UnicodeString&, const UnicodeString&, const uint8_t*) override {}
        bool WaitForAck(const uint8_t*, int32_t) override { return true; }
    } hooks;
    constexpr uint32_t records = 180000;
    // Two header bytes, then the records, then three bytes behind them for the end entry.
    Bytes image(2 + records * RecordEntrySize + 3, 0);
    image[0] = 0x56;
    for (uint32_t i = 0; i < records; ++i) {
        image[2 + i * RecordEntrySize] = 0x50;
        image[3 + i * RecordEntrySize] = 0x01;
        image[4 + i * RecordEntrySize] = 0x18;
    }
    image[2 + records * RecordEntrySize] = 0x45;
    bool verdict = true;
    // The arguments after the verdict are the address, the MAC text, the base time in milliseconds
    // and the hooks; the verdict is passed by reference and read afterwards.
    RunRecordTransfer(image.data(), static_cast<uint32_t>(image.size()), verdict, u"", u"", 225, hooks);
    EXPECT_TRUE(verdict);
    EXPECT_TRUE(hooks.monotonic);
    EXPECT_EQ(99, hooks.last);
}

TEST(RecordTransferTest, ExceptionFromSendPropagates) {
    ScriptedTransferHooks hooks;
    // The first SendRecord throws std::runtime_error after it has been recorded.
    hooks.throwAtSend = 1;
    bool verdict = true;
    const Bytes image = MakeImage(3);
    EXPECT_THROW(RunRecordTransfer(image.data(), static_cast<uint32_t>(image.size()), verdict, u"10.0.0.7", TestMacText,
                                   225, hooks),
                 std::runtime_error);
    EXPECT_EQ(1u, hooks.sends.size());
    EXPECT_EQ("SendRecord", hooks.calls.back());
    // The walk leaves at the throwing call with no later hook calls, and the verdict still holds
    // the value it was given.
    EXPECT_TRUE(verdict);
}
