// The window as its layout creates it, before it is shown.
#include <QUdpSocket>
#include <QWidget>
#include <algorithm>

#include "device_link/udp_ports.h"
#include "support/form_fixture.h"
#include "window/start_up.h"

namespace {

// Expected geometry of one control by its name; for labels only left and top are compared, so
// their width and height stay zero.
struct Place {
    const char* name;
    int left, top, width, height;
};

}  // namespace

// Checks the freshly created, not yet shown window against its layout: captions, which controls
// start hidden, check states, empty inputs and lists, the public state fields at zero, timer
// intervals and the UDP endpoints.
TEST_F(FormTest, CreatedWindowHoldsTheLayoutsStartState) {
    TFormMacSet& f = *form;
    EXPECT_EQ(Utf8(f.Caption()), "KQ Update Tool for Media Converter");
    EXPECT_EQ(Utf8(f.Label8->Caption()), "-");
    EXPECT_EQ(Utf8(f.Label10->Caption()), "-");
    EXPECT_EQ(Utf8(f.Label1->Caption()), "2E:7A:19:");
    EXPECT_EQ(Utf8(f.Label3->Caption()), "IP des Gerätes eingeben");
    EXPECT_EQ(Utf8(f.Label9->Caption()), "MAC des Gerätes eingeben");
    EXPECT_EQ(Utf8(f.Label5->Caption()), "Paramerter /c schließt die App nach erfolg");
    EXPECT_EQ(Utf8(f.Label6->Caption()), "Paramerter /tXX definiert einen timeout (2 stellen für zeit in sec)");
    EXPECT_EQ(Utf8(f.Label7->Caption()), "Paramerter /u updated die App 1x");
    EXPECT_EQ(Utf8(f.Label2->Caption()), "Paramerter /mXXXXXX definiert MAC");
    EXPECT_EQ(Utf8(f.Label4->Caption()), "Paramerter /ixxx.xxx.xxx.xxx definiert IP");
    EXPECT_EQ(Utf8(f.Label11->Caption()), "Zum Update muss die MAC eingetragen sein");
    EXPECT_EQ(Utf8(f.LabelBlReady->Caption()), "Wait for Bootloader to recive DHCP adress:");
    EXPECT_EQ(Utf8(f.ButtonSendArmApplikation->Caption()), "update Firmware");
    EXPECT_EQ(Utf8(f.Button3->Caption()), "send file");
    EXPECT_EQ(Utf8(f.CheckBoxUpdate->Caption()), "update (longer waiting)");
    EXPECT_EQ(Utf8(f.CheckBoxAllowIPChange->Caption()), "AllowIPChange");

    // The failure message names the control, so one loop covers all seven hidden controls.
    for (TControl* hidden : std::initializer_list<TControl*>{f.Label10, f.ListBox1, f.ProgressBar1, f.Button3,
                                                             f.CheckBoxUpdate, f.ProgressBar2, f.Memo1})
        EXPECT_FALSE(hidden->Visible()) << Utf8(hidden->Name());
    EXPECT_TRUE(f.Label11->Visible());
    EXPECT_TRUE(f.ListBox2->Visible());
    EXPECT_TRUE(f.CheckBoxUpdate->Checked());
    EXPECT_TRUE(f.CheckBoxAllowIPChange->Checked());
    for (TEdit* edit : {f.EditIP, f.Edit2, f.Edit3, f.Edit4}) EXPECT_TRUE(edit->Text().empty());
    EXPECT_EQ(f.ComboBox1->Items().Count(), 0);
    EXPECT_EQ(f.ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(f.ListBox1->Items().Count(), 0);
    EXPECT_EQ(f.ListBox2->Items().Count(), 0);
    // ASSERT stops the test before Strings(0) is read when the memo is empty; its single line is
    // the layout's default text.
    ASSERT_EQ(f.Memo1->Lines().Count(), 1);
    EXPECT_EQ(Utf8(f.Memo1->Lines().Strings(0)), "Memo1");
    EXPECT_EQ(f.TrackBarBLReady->Position(), 0);
    EXPECT_EQ(f.TrackBarBLReady->Max(), 60);
    EXPECT_EQ(f.Panel1->Color(), TColor::clBtnFace);
    EXPECT_EQ(f.TimeoutSeconds, 0);
    EXPECT_EQ(f.FirmwareResourceId, 0);
    EXPECT_FALSE(f.ConnectionEstablished);
    EXPECT_EQ(f.Timer1->Tag, 0);
    EXPECT_EQ(f.Label10->Tag, 0);
    EXPECT_EQ(f.Timer3->Tag, 0);

    EXPECT_EQ(f.Timer1->Interval(), 500);
    EXPECT_EQ(f.Timer2->Interval(), 1000);
    EXPECT_EQ(f.Timer3->Interval(), 100);
    // All three timers already run before the window is shown.
    EXPECT_TRUE(f.Timer1->Enabled() && f.Timer2->Enabled() && f.Timer3->Enabled());
    EXPECT_EQ(f.IdUDPClient1->Port, 31461);
    // A nonzero local port means the client socket is already bound when the window is created.
    EXPECT_NE(f.IdUDPClient1->LocalPort(), 0);
    EXPECT_EQ(f.IdUDPServer1->DefaultPort, 31462);
    // The server already listens on its default port at creation, which is why a taken port fails
    // start-up in the last test.
    EXPECT_TRUE(f.IdUDPServer1->Active());
    EXPECT_TRUE(errors.empty());
}

// Compares the window size and every listed control's place and size with the layout values.
TEST_F(FormTest, ControlsStandAtTheirPlacesAndSizes) {
    TFormMacSet& f = *form;
    EXPECT_EQ(f.Widget()->width(), 823);
    EXPECT_EQ(f.Widget()->height(), 509);
    // Labels size themselves to their captions; their places are fixed.
    const Place labels[] = {
        {"Label3", 40, 29, 0, 0},    {"Label1", 40, 159, 0, 0},  {"Label5", 40, 329, 0, 0},
        {"Label6", 40, 348, 0, 0},   {"Label7", 40, 289, 0, 0},  {"Label8", 40, 75, 0, 0},
        {"Label10", 739, 415, 0, 0}, {"Label2", 40, 256, 0, 0},  {"Label9", 40, 140, 0, 0},
        {"Label4", 40, 272, 0, 0},   {"Label11", 40, 124, 0, 0}, {"LabelBlReady", 40, 408, 0, 0},
    };
    // Labels are found in the table by their Name, so the order of the table does not matter.
    for (TLabel* label : {f.Label3, f.Label1, f.Label5, f.Label6, f.Label7, f.Label8, f.Label10, f.Label2, f.Label9,
                          f.Label4, f.Label11, f.LabelBlReady}) {
        const auto* place = std::find_if(std::begin(labels), std::end(labels),
                                         [&](const Place& p) { return Utf8(label->Name()) == p.name; });
        // ASSERT stops the test before a missing table entry would be dereferenced as the end
        // pointer.
        ASSERT_NE(place, std::end(labels));
        EXPECT_EQ(label->Left(), place->left) << place->name;
        EXPECT_EQ(label->Top(), place->top) << place->name;
    }
    // Each expected place is paired with its control pointer; the name check on the first line of
    // the loop body catches a pointer paired with the wrong entry.
    const std::pair<TControl*, Place> controls[] = {
        {f.Image1, {"Image1", 613, 8, 182, 57}},
        {f.EditIP, {"EditIP", 40, 48, 121, 21}},
        {f.Edit2, {"Edit2", 95, 156, 20, 21}},
        {f.Edit3, {"Edit3", 121, 156, 20, 21}},
        {f.Edit4, {"Edit4", 147, 156, 20, 21}},
        {f.Panel1, {"Panel1", 40, 185, 209, 49}},
        {f.ButtonSendArmApplikation, {"ButtonSendArmApplikation", 374, 44, 145, 25}},
        {f.ListBox1, {"ListBox1", 273, 185, 97, 105}},
        {f.ListBox2, {"ListBox2", 578, 71, 217, 338}},
        {f.ProgressBar1, {"ProgressBar1", 0, 492, 823, 17}},
        {f.Button3, {"Button3", 373, 367, 146, 25}},
        {f.CheckBoxUpdate, {"CheckBoxUpdate", 376, 8, 143, 17}},
        {f.ProgressBar2, {"ProgressBar2", 376, 75, 143, 286}},
        {f.CheckBoxAllowIPChange, {"CheckBoxAllowIPChange", 40, 91, 97, 17}},
        {f.TrackBarBLReady, {"TrackBarBLReady", 40, 424, 306, 45}},
        {f.ComboBox1, {"ComboBox1", 177, 48, 191, 21}},
        {f.Memo1, {"Memo1", 832, 8, 241, 473}},
    };
    for (const auto& [control, place] : controls) {
        EXPECT_EQ(Utf8(control->Name()), place.name);
        EXPECT_EQ(control->Left(), place.left) << place.name;
        EXPECT_EQ(control->Top(), place.top) << place.name;
        EXPECT_EQ(control->Width(), place.width) << place.name;
        EXPECT_EQ(control->Height(), place.height) << place.name;
    }
    // The logo is scaled into its box with its proportions kept.
    EXPECT_EQ(f.Image1->PictureWidth(), 182);
    // The box is 182 by 57, the picture 182 by 49: the width is the limiting side, so the height
    // is smaller than the box.
    EXPECT_EQ(f.Image1->PictureHeight(), 49);
}

// After a resize to 1000 by 600, only the bottom bar follows the window: its top becomes 600 - 17
// = 583 and its width 1000, while the other controls keep their layout places.
TEST_F(FormTest, ResizingKeepsOnlyTheTransferBarAtTheBottom) {
    Show();
    form->Widget()->resize(1000, 600);
    // The resize reaches the controls' geometry only after the pending events are processed.
    Application->ProcessMessages();
    EXPECT_EQ(form->ProgressBar1->Top(), 600 - 17);
    EXPECT_EQ(form->ProgressBar1->Width(), 1000);
    EXPECT_EQ(form->ListBox2->Left(), 578);
    EXPECT_EQ(form->ButtonSendArmApplikation->Top(), 44);
}

// Walks Qt's focus chain from each control and expects the next control of the list; the last
// control's successor is not checked.
TEST_F(FormTest, TabOrderFollowsTheLayout) {
    TFormMacSet& f = *form;
    const std::vector<TControl*> order = {f.EditIP,
                                          f.Edit2,
                                          f.Edit3,
                                          f.Edit4,
                                          f.Panel1,
                                          f.ButtonSendArmApplikation,
                                          f.ListBox1,
                                          f.ListBox2,
                                          f.ProgressBar1,
                                          f.Button3,
                                          f.CheckBoxUpdate,
                                          f.ProgressBar2,
                                          f.CheckBoxAllowIPChange,
                                          f.TrackBarBLReady,
                                          f.ComboBox1,
                                          f.Memo1};
    // The condition i + 1 < size keeps order[i + 1] inside the vector.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        // A list's viewport follows the list itself in the chain.
        QWidget* next = order[i]->Widget()->nextInFocusChain();
        while (order[i]->Widget()->isAncestorOf(next)) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]->Widget()) << Utf8(order[i]->Name());
    }
}

// With the tool's UDP port already taken, start-up must report exactly one error box, return 0 and
// leave the application running.
TEST(StartUp, PortTakenShowsOneErrorBoxAndNoWindow) {
    QUdpSocket holder;
    // DontShareAddress keeps the tool from binding the same port alongside this socket.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, ToolPort, QUdpSocket::DontShareAddress));
    std::vector<std::string> boxes;
    // The hook collects the messages instead of showing a box that nobody would close.
    Application->SetErrorBox([&](const UnicodeString& m) { boxes.push_back(Utf8(m)); });
    EXPECT_EQ(StartUp(*Application), 0);
    // The hook is reset before the asserts so that a failure does not leave it in place for later
    // tests.
    Application->SetErrorBox({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("31462"), std::string::npos) << boxes[0];
    // Matching "ould not bind" accepts the message with either a capital or a small first letter.
    EXPECT_NE(boxes[0].find("ould not bind"), std::string::npos) << boxes[0];
    EXPECT_FALSE(Application->Terminated());
}
