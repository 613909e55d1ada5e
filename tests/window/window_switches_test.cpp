// The command-line switches as the shown window applies them, in argument order.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

// The line each "/v" adds to the log after the start line, once per occurrence.
const char* const VersionLine = "Version ARM:  1.50.0  SVN: 10";

// What the switches leave in the window; the defaults are the start state.
struct SwitchCase {
    const char* name;
    std::vector<std::string> arguments;
    // The three fields "/m" fills with two characters each, in order and with case kept:
    // "/m0A1B2C" gives "0A", "1B", "2C".
    std::array<const char*, 3> octets = {"", "", ""};
    bool hintShown = true;
    bool updateTicked = false;
    // -1 is the start value, and a "/t" value that is no number also sets it.
    int32_t timeoutSeconds = -1;
    bool sendFileShown = false;
    const char* ipAddress = "";
    // Every start logs "Release Ok" first.
    std::vector<std::string> log = {"Release Ok"};
};

// Two name characters and 298 ones make a 300-character argument, too long for "/m" or "/i".
std::string Long300(const char* name) { return name + std::string(298, '1'); }

// Only the exact lowercase switch of its exact length counts: "/m" takes 8 characters, "/t" 4, and
// "/i" 9 to 17 without checking the address; "/u", "/f" and "/v" stand alone. Later switches
// override earlier ones, and "/t$F" reads as hexadecimal 15.
const SwitchCase Cases[] = {
    {.name = "NoArguments", .arguments = {}},
    {.name = "Mac", .arguments = {"/m0A1B2C"}, .octets = {"0A", "1B", "2C"}, .hintShown = false},
    {.name = "MacKeepsLowerCase", .arguments = {"/m0a1b2c"}, .octets = {"0a", "1b", "2c"}, .hintShown = false},
    {.name = "MacOfOtherCaseOrLength", .arguments = {"/M0A1B2C", "/m0A1B2", "/m0A1B2C3", Long300("/m")}},
    {.name = "Update", .arguments = {"/u"}, .updateTicked = true},
    {.name = "UpdateOfOtherCaseOrLength", .arguments = {"/U", "/u1"}},
    {.name = "Timeout30", .arguments = {"/t30"}, .timeoutSeconds = 30},
    {.name = "Timeout05", .arguments = {"/t05"}, .timeoutSeconds = 5},
    {.name = "Timeout00", .arguments = {"/t00"}, .timeoutSeconds = 0},
    {.name = "TimeoutMinus5", .arguments = {"/t-5"}, .timeoutSeconds = -5},
    {.name = "TimeoutHex", .arguments = {"/t$F"}, .timeoutSeconds = 15},
    // A value that is no number sets -1 over an earlier value.
    {.name = "TimeoutMinus1", .arguments = {"/t30", "/t-1"}},
    {.name = "TimeoutLetters", .arguments = {"/t30", "/tab"}},
    {.name = "TimeoutDigitAndLetter", .arguments = {"/t30", "/t3s"}},
    // Another length leaves the earlier value.
    {.name = "TimeoutOfOtherLength", .arguments = {"/t30", "/t5", "/t300", "/T10"}, .timeoutSeconds = 30},
    {.name = "LaterTimeoutWins", .arguments = {"/t10", "/t20"}, .timeoutSeconds = 20},
    {.name = "SendFile", .arguments = {"/f"}, .sendFileShown = true},
    {.name = "SendFileOfOtherCase", .arguments = {"/F", "/f1"}},
    {.name = "Version", .arguments = {"/v"}, .log = {"Release Ok", VersionLine}},
    {.name = "VersionTwice", .arguments = {"/v", "/v"}, .log = {"Release Ok", VersionLine, VersionLine}},
    {.name = "VersionOfOtherCase", .arguments = {"/V", "/v1"}},
    {.name = "Ip", .arguments = {"/i192.168.1.10"}, .ipAddress = "192.168.1.10"},
    {.name = "IpOf9", .arguments = {"/i1.2.3.4"}, .ipAddress = "1.2.3.4"},
    {.name = "IpOf17", .arguments = {"/i255.255.255.255"}, .ipAddress = "255.255.255.255"},
    {.name = "IpNotChecked", .arguments = {"/ihostname1"}, .ipAddress = "hostname1"},
    {.name = "IpOf8Or18Or300", .arguments = {"/i1.2.34", "/i255.255.255.2555", Long300("/i")}},
    {.name = "LaterIpWins", .arguments = {"/i1.2.3.4", "/i10.0.0.7"}, .ipAddress = "10.0.0.7"},
    {.name = "OthersArePassedOver", .arguments = {"", "/c", "/x", "/", "hello", "-v", " /v"}},
    {.name = "AllInArgumentOrder",
     .arguments = {"/v", "/m0A1B2C", "/u", "/t01", "/f", "/i10.0.0.7", "/c", "/v"},
     .octets = {"0A", "1B", "2C"},
     .hintShown = false,
     .updateTicked = true,
     .timeoutSeconds = 1,
     .sendFileShown = true,
     .ipAddress = "10.0.0.7",
     .log = {"Release Ok", VersionLine, VersionLine}},
};

// Lets the test output name a case instead of dumping its bytes.
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class SwitchesTest : public WindowInWorkDirectory, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchesTest, LeaveTheWindowAsTabled) {
    const SwitchCase& c = GetParam();
    // The layout ticks the box already; untick it to see what "/u" does.
    form->CheckBoxUpdate->SetChecked(false);
    // Must precede Show, since the switches are read as the window shows.
    UseArguments(c.arguments);
    Show();
    EXPECT_EQ(Utf8(form->Edit2->Text()), c.octets[0]);
    EXPECT_EQ(Utf8(form->Edit3->Text()), c.octets[1]);
    EXPECT_EQ(Utf8(form->Edit4->Text()), c.octets[2]);
    // The hint label hides once "/m" fills the fields.
    EXPECT_EQ(form->Label11->Visible(), c.hintShown);
    EXPECT_EQ(form->CheckBoxUpdate->Checked(), c.updateTicked);
    EXPECT_EQ(form->TimeoutSeconds, c.timeoutSeconds);
    EXPECT_EQ(form->Button3->Visible(), c.sendFileShown);
    EXPECT_EQ(Utf8(form->EditIP->Text()), c.ipAddress);
    EXPECT_EQ(LogLines(), c.log);
    // ListBox1 gets one item per argument, passed-over ones included.
    EXPECT_EQ(form->ListBox1->Items().Count(), static_cast<int>(c.arguments.size()));
    // Switches start nothing and report nothing.
    EXPECT_FALSE(form->ProgressBar1->Visible());
    // A zero tag means no transfer start has been requested of the third timer.
    EXPECT_EQ(form->Timer3->Tag, 0);
    EXPECT_TRUE(errors.empty());
}

// Each case name becomes the test's name, so names stay unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, SwitchesTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SwitchCase>& param) { return param.param.name; });

}  // namespace
