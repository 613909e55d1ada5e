/*
 * Builds the window. The layout supplies the visual components, which are bound by name to the
 * form's fields, while the UDP client and server, three timers and the open dialog are created
 * here and handed to the form. Event handlers are attached only after every field is set, and the
 * UDP components are activated last, so the read handler is in place before the server is
 * activated.
 */
#include "window/UnitMacSetUpdate.h"

#include <memory>

#include "device_link/udp_ports.h"
#include "resources/form_mac_set_layout.h"

TFormMacSet::TFormMacSet() : TForm(u"FormMacSet", SetupFormMacSetLayout) {
    // Components in the order the layout stores them.
    Label3 = Bind<TLabel>("Label3");
    Label1 = Bind<TLabel>("Label1");
    Label5 = Bind<TLabel>("Label5");
    Label6 = Bind<TLabel>("Label6");
    Label7 = Bind<TLabel>("Label7");
    Label8 = Bind<TLabel>("Label8");
    Label10 = Bind<TLabel>("Label10");
    Label2 = Bind<TLabel>("Label2");
    Image1 = Bind<TImage>("Image1");
    Label9 = Bind<TLabel>("Label9");
    Label4 = Bind<TLabel>("Label4");
    Label11 = Bind<TLabel>("Label11");
    LabelBlReady = Bind<TLabel>("LabelBlReady");
    EditIP = Bind<TEdit>("EditIP");
    Edit2 = Bind<TEdit>("Edit2");
    Edit3 = Bind<TEdit>("Edit3");
    Edit4 = Bind<TEdit>("Edit4");
    Panel1 = Bind<TPanel>("Panel1");
    ButtonSendArmApplikation = Bind<TButton>("ButtonSendArmApplikation");
    ListBox1 = Bind<TListBox>("ListBox1");
    ListBox2 = Bind<TListBox>("ListBox2");
    ProgressBar1 = Bind<TProgressBar>("ProgressBar1");
    Button3 = Bind<TButton>("Button3");
    CheckBoxUpdate = Bind<TCheckBox>("CheckBoxUpdate");
    ProgressBar2 = Bind<TProgressBar>("ProgressBar2");
    CheckBoxAllowIPChange = Bind<TCheckBox>("CheckBoxAllowIPChange");
    TrackBarBLReady = Bind<TTrackBar>("TrackBarBLReady");
    ComboBox1 = Bind<TComboBox>("ComboBox1");
    Memo1 = Bind<TMemo>("Memo1");
    // The client is created with DevicePort and the server with ToolPort.
    IdUDPClient1 = Own(std::make_unique<TIdUDPClient>(u"IdUDPClient1", DevicePort));
    IdUDPServer1 = Own(std::make_unique<TIdUDPServer>(u"IdUDPServer1", ToolPort));
    Timer1 = Own(std::make_unique<TTimer>(u"Timer1", 500));
    Timer2 = Own(std::make_unique<TTimer>(u"Timer2", 1000));
    OpenDialog1 = Own(std::make_unique<TOpenDialog>(u"OpenDialog1"));
    Timer3 = Own(std::make_unique<TTimer>(u"Timer3", 100));

    // Bound before activation, so no event of a live component fires without its handler.
    BindEvents();

    // The components stored as active begin their work once the layout is read.
    IdUDPClient1->SetActive(true);
    IdUDPServer1->SetActive(true);
}

TFormMacSet::~TFormMacSet() = default;

void TFormMacSet::BindEvents() {
    // All three octet edits share Edit2Change, which works on whichever edit is the Sender.
    Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
    Edit3->OnChange = [this](TObject* s) { Edit2Change(s); };
    Edit4->OnChange = [this](TObject* s) { Edit2Change(s); };
    TrackBarBLReady->OnChange = [this](TObject* s) { TrackBarBLReadyChange(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
    Timer2->OnTimer = [this](TObject* s) { Timer2Timer(s); };
    Timer3->OnTimer = [this](TObject* s) { Timer3Timer(s); };
    ButtonSendArmApplikation->OnClick = [this](TObject* s) { ButtonSendArmApplikationClick(s); };
    // Each close goes through FormClose, which writes the log.
    OnClose = [this](TCloseAction& action) { FormClose(this, action); };
    OnShow = [this] { FormShow(this); };
    // Every datagram is passed on with the sender's address, which IdUDPServer1UDPRead gets as
    // PeerIP.
    IdUDPServer1->OnUDPRead = [this](const TIdBytes& data, const UnicodeString& peer) {
        IdUDPServer1UDPRead(data, peer);
    };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
}
