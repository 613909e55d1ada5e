#include "window/UnitMacSetUpdate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <memory>

#include "ui_FormMacSet.h"

namespace {
void SetupLayout(QWidget* window) {
    Ui::FormMacSet layout;
    layout.setupUi(window);
}

template <class Control, class Widget>
std::unique_ptr<Control> Wrap(QWidget* child) {
    const auto name = child->objectName().toStdU16String();
    return std::make_unique<Control>(name, static_cast<Widget*>(child));
}
}  // namespace

TFormMacSet::TFormMacSet() : TForm(u"FormMacSet", SetupLayout) {
    // Components in the order the layout stores them.
    Label3 = Own(Wrap<TLabel, QLabel>(Child("Label3")));
    Label1 = Own(Wrap<TLabel, QLabel>(Child("Label1")));
    Label5 = Own(Wrap<TLabel, QLabel>(Child("Label5")));
    Label6 = Own(Wrap<TLabel, QLabel>(Child("Label6")));
    Label7 = Own(Wrap<TLabel, QLabel>(Child("Label7")));
    Label8 = Own(Wrap<TLabel, QLabel>(Child("Label8")));
    Label10 = Own(Wrap<TLabel, QLabel>(Child("Label10")));
    Label2 = Own(Wrap<TLabel, QLabel>(Child("Label2")));
    Image1 = Own(Wrap<TImage, QLabel>(Child("Image1")));
    Label9 = Own(Wrap<TLabel, QLabel>(Child("Label9")));
    Label4 = Own(Wrap<TLabel, QLabel>(Child("Label4")));
    Label11 = Own(Wrap<TLabel, QLabel>(Child("Label11")));
    LabelBlReady = Own(Wrap<TLabel, QLabel>(Child("LabelBlReady")));
    EditIP = Own(Wrap<TEdit, QLineEdit>(Child("EditIP")));
    Edit2 = Own(Wrap<TEdit, QLineEdit>(Child("Edit2")));
    Edit3 = Own(Wrap<TEdit, QLineEdit>(Child("Edit3")));
    Edit4 = Own(Wrap<TEdit, QLineEdit>(Child("Edit4")));
    Panel1 = Own(Wrap<TPanel, QFrame>(Child("Panel1")));
    ButtonSendArmApplikation = Own(Wrap<TButton, QPushButton>(Child("ButtonSendArmApplikation")));
    ListBox1 = Own(Wrap<TListBox, QListWidget>(Child("ListBox1")));
    ListBox2 = Own(Wrap<TListBox, QListWidget>(Child("ListBox2")));
    ProgressBar1 = Own(Wrap<TProgressBar, QProgressBar>(Child("ProgressBar1")));
    Button3 = Own(Wrap<TButton, QPushButton>(Child("Button3")));
    CheckBoxUpdate = Own(Wrap<TCheckBox, QCheckBox>(Child("CheckBoxUpdate")));
    ProgressBar2 = Own(Wrap<TProgressBar, QProgressBar>(Child("ProgressBar2")));
    CheckBoxAllowIPChange = Own(Wrap<TCheckBox, QCheckBox>(Child("CheckBoxAllowIPChange")));
    TrackBarBLReady = Own(Wrap<TTrackBar, QSlider>(Child("TrackBarBLReady")));
    ComboBox1 = Own(Wrap<TComboBox, QComboBox>(Child("ComboBox1")));
    Memo1 = Own(Wrap<TMemo, QPlainTextEdit>(Child("Memo1")));
    IdUDPClient1 = Own(std::make_unique<TIdUDPClient>(u"IdUDPClient1", 31461));
    IdUDPServer1 = Own(std::make_unique<TIdUDPServer>(u"IdUDPServer1", 31462));
    Timer1 = Own(std::make_unique<TTimer>(u"Timer1", 500));
    Timer2 = Own(std::make_unique<TTimer>(u"Timer2", 1000));
    OpenDialog1 = Own(std::make_unique<TOpenDialog>(u"OpenDialog1"));
    Timer3 = Own(std::make_unique<TTimer>(u"Timer3", 100));

    BindEvents();

    // The components stored as active begin their work once the layout is read.
    IdUDPClient1->SetActive(true);
    IdUDPServer1->SetActive(true);
}

TFormMacSet::~TFormMacSet() = default;

void TFormMacSet::BindEvents() {
    Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
    Edit3->OnChange = [this](TObject* s) { Edit2Change(s); };
    Edit4->OnChange = [this](TObject* s) { Edit2Change(s); };
    TrackBarBLReady->OnChange = [this](TObject* s) { TrackBarBLReadyChange(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
    Timer2->OnTimer = [this](TObject* s) { Timer2Timer(s); };
    Timer3->OnTimer = [this](TObject* s) { Timer3Timer(s); };
    ButtonSendArmApplikation->OnClick = [this](TObject* s) { ButtonSendArmApplikationClick(s); };
    OnClose = [this](TCloseAction& action) { FormClose(this, action); };
    OnShow = [this] { FormShow(this); };
    IdUDPServer1->OnUDPRead = [this](const TIdBytes& data, const UnicodeString& peer) {
        IdUDPServer1UDPRead(data, peer);
    };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
}
