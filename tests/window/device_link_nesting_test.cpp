// The NewApp and bridge handling lets the window process its pending events
// once, between taking the device and lighting the panel: timer ticks and a
// datagram of the other binding run there, while the binding whose datagram
// is being handled delivers nothing further.
#include <QHostAddress>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "device_link/announcement.h"
#include "support/fake_device.h"
#include "support/form_fixture.h"

namespace {

const QHostAddress V4(QHostAddress::LocalHost);
const QHostAddress V6(QHostAddress::LocalHostIPv6);

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string NewMac(const std::string& mac) { return std::string(NewMacAnnouncementPrefix) + mac; }
std::string NewApp(const std::string& mac) { return std::string(NewAppAnnouncementPrefix) + mac; }
std::string Bridge(const std::string& mac) { return std::string(BridgeAnnouncementPrefix) + mac; }

class NestingTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ShowWithTimersStopped();
        ResetState();
    }

    void ResetState() {
        form->EditIP->SetText(u"");
        form->Label8->SetCaption(u"-");
        form->Panel1->SetColor(TColor::clBtnFace);
        form->Timer1->Tag = 0;
        form->CheckBoxAllowIPChange->SetChecked(true);
        form->ListBox2->Items().Clear();
        form->ComboBox1->Items().Clear();
    }
};

TEST_F(NestingTest, OtherBindingRunsInsideTheSameBindingWaits) {
    const bool withIPv6 = form->IdUDPServer1->BindingCount() >= 2;
    struct Call {
        int depth;
        std::string sender;
        std::string head;  // the datagram's first bytes
    };
    std::vector<Call> entered;
    std::vector<std::string> order;
    int depth = 0;
    form->IdUDPServer1->OnUDPRead = [&](const TIdBytes& data, const UnicodeString& peer) {
        ++depth;
        const std::string head(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 40));
        entered.push_back({depth, Utf8(peer), head});
        order.push_back("enter " + Utf8(peer) + " " + std::to_string(depth));
        form->IdUDPServer1UDPRead(data, peer);
        order.push_back("leave " + Utf8(peer) + " " + std::to_string(depth));
        --depth;
    };

    ASSERT_TRUE(SendToTool(Bytes(NewApp("2E:7A:19:0A:1B:2C")), V4));
    ASSERT_TRUE(SendToTool(Bytes(NewMac("2E:7A:19:00:00:01")), V4));
    if (withIPv6) {
        ASSERT_TRUE(SendToTool(Bytes(Bridge("00:11:22:33:44:55")), V6));
    }
    // All of them pending before the window looks at any.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    const std::size_t expected = withIPv6 ? 3 : 2;
    ASSERT_TRUE(PumpUntil([&] { return entered.size() == expected && depth == 0; }));

    if (withIPv6) {
        const std::vector<std::string> expectedOrder = {"enter 127.0.0.1 1", "enter ::1 2",       "leave ::1 2",
                                                        "leave 127.0.0.1 1", "enter 127.0.0.1 1", "leave 127.0.0.1 1"};
        EXPECT_EQ(order, expectedOrder);
        EXPECT_EQ(entered[1].head, std::string(BridgeAnnouncementPrefix) + "00:11:22:33:44");
    } else {
        const std::vector<std::string> expectedOrder = {"enter 127.0.0.1 1", "leave 127.0.0.1 1", "enter 127.0.0.1 1",
                                                        "leave 127.0.0.1 1"};
        EXPECT_EQ(order, expectedOrder);
    }
    EXPECT_EQ(entered.front().head, std::string(NewAppAnnouncementPrefix).substr(0, 40));
    EXPECT_EQ(entered.back().head, std::string(NewMacAnnouncementPrefix).substr(0, 40));

    // The outer NewApp lit the panel after the nested bridge, then the second
    // IPv4 datagram (another MAC) emptied the IP field.
    EXPECT_EQ(Utf8(form->EditIP->Text()), "");
    EXPECT_EQ(Utf8(form->Label8->Caption()), withIPv6 ? "::1" : "127.0.0.1");
    EXPECT_EQ(form->Panel1->Color(), TColor::clAqua);
    EXPECT_EQ(form->Timer1->Tag, 10);
}

// What a timer tick that is pending while an announcement is handled sees.
struct TickCase {
    const char* name;
    std::string datagram;
    bool allowIPChange;
    bool tickInside;  // NewMac handling processes no events
    const char* editIPAtTick;
    const char* label8AtTick;
    std::vector<std::string> logAtTick;
    int deviceListAtTick;
    TColor panelAfter;
};

TEST_F(NestingTest, TimerTickRunsBetweenTakingTheDeviceAndLightingThePanel) {
    // Kept as written: the format would put every field of a case on a line of its own.
    // clang-format off
    const TickCase cases[] = {
        {"NewApp", NewApp("2E:7A:19:0A:1B:2C"), true, true, "127.0.0.1", "127.0.0.1", {}, 0, TColor::clAqua},
        {"NewApp, IP change not allowed", NewApp("2E:7A:19:0A:1B:2C"), false, true, "127.0.0.1", "-", {}, 0,
         TColor::clAqua},
        {"Bridge of the vendor", Bridge("2E:7A:19:0A:1B:2C"), true, true, "127.0.0.1", "127.0.0.1",
         {"2E:7A:19:0A:1B:2C", "KQ-MAC"}, 1, TColor::clAqua},
        {"Bridge of another vendor", Bridge("00:11:22:33:44:55"), true, true, "127.0.0.1", "127.0.0.1",
         {"00:11:22:33:44:55"}, 0, TColor::clAqua},
        {"NewMac blank", NewMac("2E:7A:19:00:00:00"), true, false, "", "", {}, 0, TColor::clRed},
    };
    // clang-format on
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetState();
        form->CheckBoxAllowIPChange->SetChecked(c.allowIPChange);

        bool handling = false;
        bool tickedInside = false;
        bool ticked = false;
        std::string editIPAtTick, label8AtTick;
        std::vector<std::string> logAtTick;
        int deviceListAtTick = -1;
        TColor panelAtTick = TColor::clBtnFace;
        int highlightAtTick = -1;
        form->IdUDPServer1->OnUDPRead = [&](const TIdBytes& data, const UnicodeString& peer) {
            // The tick falls due as the handling begins.
            QTimer::singleShot(0, form->Widget(), [&] {
                ticked = true;
                tickedInside = handling;
                editIPAtTick = Utf8(form->EditIP->Text());
                label8AtTick = Utf8(form->Label8->Caption());
                logAtTick = LogLines();
                deviceListAtTick = form->ComboBox1->Items().Count();
                panelAtTick = form->Panel1->Color();
                highlightAtTick = form->Timer1->Tag;
            });
            handling = true;
            form->IdUDPServer1UDPRead(data, peer);
            handling = false;
        };

        ASSERT_TRUE(SendToTool(Bytes(c.datagram), V4));
        ASSERT_TRUE(PumpUntil([&] { return ticked && !handling; }));
        EXPECT_EQ(tickedInside, c.tickInside);
        if (c.tickInside) {
            EXPECT_EQ(editIPAtTick, c.editIPAtTick);
            EXPECT_EQ(label8AtTick, c.label8AtTick);
            EXPECT_EQ(logAtTick, c.logAtTick);
            EXPECT_EQ(deviceListAtTick, c.deviceListAtTick);
            // Not yet lit.
            EXPECT_EQ(panelAtTick, TColor::clBtnFace);
            EXPECT_EQ(highlightAtTick, 0);
        }
        EXPECT_EQ(form->Panel1->Color(), c.panelAfter);
        EXPECT_EQ(form->Timer1->Tag, 10);
    }
}

}  // namespace
