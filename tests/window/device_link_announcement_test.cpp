// Device announcements through the real socket: what each one does to the
// IP field, the current device, the status panel, the log and the device list.
#include <QHostAddress>
#include <string>
#include <vector>

#include "device_link/announcement.h"
#include "support/fake_device.h"
#include "support/form_fixture.h"

namespace {

// The datagram is the text's bytes, zero bytes included.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Each announcement is its prefix followed by the MAC text.
std::string NewMac(const std::string& mac) { return std::string(NewMacAnnouncementPrefix) + mac; }
std::string NewApp(const std::string& mac) { return std::string(NewAppAnnouncementPrefix) + mac; }
std::string Bridge(const std::string& mac) { return std::string(BridgeAnnouncementPrefix) + mac; }

const QHostAddress V4(QHostAddress::LocalHost);
const QHostAddress V6(QHostAddress::LocalHostIPv6);

// EditIP, Label8 and Timer1's Tag are set to these values before each case so a change shows;
// OldHighlight stands apart from the 10 that an announcement sets.
constexpr char OldIP[] = "10.1.2.3";
constexpr char OldDevice[] = "10.1.2.4";
constexpr int OldHighlight = 3;

class AnnouncementTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ShowWithTimersStopped();
        logBefore = form->ListBox2->Items().Count();
    }

    // A second binding of the tool's socket means it listens on IPv6 too.
    bool HasIPv6() const { return form->IdUDPServer1->BindingCount() >= 2; }

    // Lines the announcements added to the log.
    std::vector<std::string> NewLogLines() const {
        const auto lines = LogLines();
        return {lines.begin() + logBefore, lines.end()};
    }

    std::vector<std::string> DeviceList() const {
        std::vector<std::string> items;
        for (const auto& item : form->ComboBox1->Items().Lines()) items.push_back(Utf8(item));
        return items;
    }

    // Sends an announcement and lets the window handle it; every one sent
    // here changes EditIP, which is emptied before.
    void Announce(const std::string& text, const QHostAddress& to, const QHostAddress* from = nullptr) {
        form->EditIP->SetText(u"");
        ASSERT_TRUE(SendToTool(Bytes(text), to, from));
        ASSERT_TRUE(PumpUntil([&] { return !form->EditIP->Text().empty(); }));
    }

    int logBefore = 0;
};

// Whether EditIP ends with the sender's address or empty, and whether Label8 takes the sender's
// address or keeps the old device.
enum class IpAfter { Sender, Empty };
enum class DeviceAfter { Sender, Unchanged };

// One datagram with the window state expected after it: panel colour, Timer1's Tag, new log lines
// and the device list.
struct AnnouncementCase {
    const char* name;
    std::string datagram;
    bool fromIPv6;
    bool allowIPChange;
    IpAfter editIP;
    DeviceAfter label8;
    TColor panel;
    int highlight;
    std::vector<std::string> log;
    std::vector<std::string> deviceList;
};

TEST_F(AnnouncementTest, EachAnnouncementChangesItsPartOfTheWindow) {
    // Zero bytes after the MAC; the text behind them must not reach the log or the list.
    const std::string zeros(5, '\0');
    // Kept as written: the format would put every field of a case on a line of its own.
    // clang-format off
    const AnnouncementCase cases[] = {
        {"NewMac blank", NewMac("2E:7A:19:00:00:00"), false, true, IpAfter::Sender, DeviceAfter::Unchanged,
         TColor::clRed, 10, {}, {}},
        {"NewMac blank in lower case", NewMac("2e:7a:19:00:00:00"), false, true, IpAfter::Sender,
         DeviceAfter::Unchanged, TColor::clRed, 10, {}, {}},
        {"NewMac other MAC", NewMac("2E:7A:19:00:00:01"), false, true, IpAfter::Empty, DeviceAfter::Unchanged,
         TColor::clBtnFace, OldHighlight, {}, {}},
        {"NewMac other vendor", NewMac("00:00:00:00:00:00"), false, true, IpAfter::Empty, DeviceAfter::Unchanged,
         TColor::clBtnFace, OldHighlight, {}, {}},
        {"NewApp", NewApp("2E:7A:19:0A:1B:2C"), false, true, IpAfter::Sender, DeviceAfter::Sender, TColor::clAqua,
         10, {}, {}},
        {"NewApp, IP change not allowed", NewApp("2E:7A:19:0A:1B:2C"), false, false, IpAfter::Sender,
         DeviceAfter::Unchanged, TColor::clAqua, 10, {}, {}},
        {"NewApp, MAC not looked at", NewApp("zz zz zz zz zz zz"), false, true, IpAfter::Sender,
         DeviceAfter::Sender, TColor::clAqua, 10, {}, {}},
        {"NewApp over IPv6", NewApp("2E:7A:19:0A:1B:2C"), true, true, IpAfter::Sender, DeviceAfter::Sender,
         TColor::clAqua, 10, {}, {}},
        {"Bridge of the vendor, lower case", Bridge("2e:7a:19:0a:1b:2c"), false, true, IpAfter::Sender,
         DeviceAfter::Sender, TColor::clAqua, 10, {"2E:7A:19:0A:1B:2C", "KQ-MAC"},
         {"2E:7A:19:0A:1B:2C / 127.0.0.1"}},
        {"Bridge longer than 43 bytes, zero bytes behind", Bridge("2E:7A:19:0A:1B:2C") + zeros + "tail", false,
         true, IpAfter::Sender, DeviceAfter::Sender, TColor::clAqua, 10, {"2E:7A:19:0A:1B:2C", "KQ-MAC"},
         {"2E:7A:19:0A:1B:2C / 127.0.0.1"}},
        {"Bridge of another vendor", Bridge("00:11:22:33:44:55"), false, true, IpAfter::Sender,
         DeviceAfter::Sender, TColor::clAqua, 10, {"00:11:22:33:44:55"}, {}},
        {"Bridge, IP change not allowed", Bridge("2E:7A:19:0A:1B:2C"), false, false, IpAfter::Sender,
         DeviceAfter::Unchanged, TColor::clAqua, 10, {"2E:7A:19:0A:1B:2C", "KQ-MAC"},
         {"2E:7A:19:0A:1B:2C / 127.0.0.1"}},
        {"Bridge over IPv6", Bridge("2E:7A:19:0A:1B:2C"), true, true, IpAfter::Sender, DeviceAfter::Sender,
         TColor::clAqua, 10, {"2E:7A:19:0A:1B:2C", "KQ-MAC"}, {"2E:7A:19:0A:1B:2C / ::1"}},
    };
    // clang-format on
    for (const AnnouncementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // IPv6 cases are left out when the socket has no IPv6 binding.
        if (c.fromIPv6 && !HasIPv6()) continue;
        // The list and the log are emptied for each case, so logBefore restarts at 0 and every
        // expectation covers this datagram alone.
        form->ComboBox1->Items().Clear();
        form->ListBox2->Items().Clear();
        logBefore = 0;
        form->Label8->SetCaption(Utf8ToWide(OldDevice));
        form->Panel1->SetColor(TColor::clBtnFace);
        form->Timer1->Tag = OldHighlight;
        // Some cases expect Label8 to take the sender's address only when IP change is allowed.
        form->CheckBoxAllowIPChange->SetChecked(c.allowIPChange);
        form->EditIP->SetText(Utf8ToWide(OldIP));
        const std::string sender = c.fromIPv6 ? "::1" : "127.0.0.1";

        ASSERT_TRUE(SendToTool(Bytes(c.datagram), c.fromIPv6 ? V6 : V4));
        // Every case moves EditIP off OldIP, either to the sender or to empty, which is what this
        // waits for.
        ASSERT_TRUE(PumpUntil([&] { return Utf8(form->EditIP->Text()) != OldIP; }));

        // A NewMac of the blank address, in upper or lower case, sets the sender and turns the
        // panel red; any other MAC empties EditIP and leaves panel and highlight alone. In these
        // cases, NewApp and Bridge set EditIP, turn the panel aqua, and move Label8 only when IP
        // change is allowed.
        EXPECT_EQ(Utf8(form->EditIP->Text()), c.editIP == IpAfter::Sender ? sender : "");
        EXPECT_EQ(Utf8(form->Label8->Caption()), c.label8 == DeviceAfter::Sender ? sender : OldDevice);
        EXPECT_EQ(form->Panel1->Color(), c.panel);
        EXPECT_EQ(form->Timer1->Tag, c.highlight);
        // A Bridge logs its MAC upper-cased. Only a MAC with the 2E:7A:19 vendor part adds the
        // second log line and a "MAC / sender" list entry.
        EXPECT_EQ(NewLogLines(), c.log);
        EXPECT_EQ(DeviceList(), c.deviceList);
        // No announcement asks for an automatic update.
        EXPECT_EQ(form->Timer3->Tag, 0);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnnouncementTest, DeviceListHoldsEachBridgeAndAddressOnce) {
    const QHostAddress otherLoopback(QStringLiteral("127.0.0.2"));
    // The pre-filled entries show that duplicates are looked for over the whole list, not only
    // against its last item.
    form->ComboBox1->Items().Add(u"00:11:22:33:44:55 / 10.0.0.1");
    form->ComboBox1->Items().Add(u"2E:7A:19:0A:1B:2C / 127.0.0.2");
    form->ComboBox1->Items().Add(u"00:11:22:33:44:66 / 10.0.0.1");

    Announce(Bridge("2E:7A:19:0A:1B:2C"), V4);
    Announce(Bridge("2E:7A:19:0A:1B:2C"), V4);
    Announce(Bridge("2e:7a:19:0a:1b:2c"), V4);                  // the same MAC once upper-cased
    Announce(Bridge("2E:7A:19:0A:1B:2C"), V4, &otherLoopback);  // already listed, not last
    std::vector<std::string> expected = {"00:11:22:33:44:55 / 10.0.0.1", "2E:7A:19:0A:1B:2C / 127.0.0.2",
                                         "00:11:22:33:44:66 / 10.0.0.1", "2E:7A:19:0A:1B:2C / 127.0.0.1"};
    if (HasIPv6()) {
        Announce(Bridge("2E:7A:19:0A:1B:2C"), V6);
        // The same MAC from ::1 is a new address and gets its own entry.
        expected.push_back("2E:7A:19:0A:1B:2C / ::1");
    }
    EXPECT_EQ(DeviceList(), expected);

    // Every announcement is logged, listed or not.
    const auto log = NewLogLines();
    const std::size_t announcements = HasIPv6() ? 5 : 4;
    // Each Bridge of this vendor writes two log lines, the MAC and "KQ-MAC", whether or not it
    // changed the list.
    ASSERT_EQ(log.size(), 2 * announcements);
    for (std::size_t i = 0; i < announcements; ++i) {
        EXPECT_EQ(log[2 * i], "2E:7A:19:0A:1B:2C");
        EXPECT_EQ(log[2 * i + 1], "KQ-MAC");
    }
    // Adding entries leaves the list with no item selected.
    EXPECT_EQ(form->ComboBox1->ItemIndex(), -1);
}

}  // namespace
