#pragma once
// The tool's one window and the routines of its three subsystems. The
// handlers live in files of their subsystem (device_link/form_*.cpp,
// transfer/form_*.cpp, window/form_*.cpp).
#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/lists.h"
#include "platform/open_dialog.h"
#include "platform/progress.h"
#include "platform/timer.h"
#include "platform/udp.h"

class TFormMacSet : public TForm {
public:
    // Builds the window and its components from the layout and activates the
    // UDP client, then the UDP server; a binding that fails ends the creation.
    TFormMacSet();
    ~TFormMacSet() override;

    // Components, in the order of their declaration.
    TLabel* Label3;
    TLabel* Label1;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label10;
    TLabel* Label2;
    TImage* Image1;
    TLabel* Label9;
    TLabel* Label4;
    TLabel* Label11;
    TLabel* LabelBlReady;
    TEdit* EditIP;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TPanel* Panel1;
    TButton* ButtonSendArmApplikation;
    TListBox* ListBox1;
    TListBox* ListBox2;
    TProgressBar* ProgressBar1;
    TButton* Button3;
    TCheckBox* CheckBoxUpdate;
    TProgressBar* ProgressBar2;
    TCheckBox* CheckBoxAllowIPChange;
    TTrackBar* TrackBarBLReady;
    TIdUDPClient* IdUDPClient1;
    TIdUDPServer* IdUDPServer1;
    TTimer* Timer1;
    TTimer* Timer2;
    TOpenDialog* OpenDialog1;
    TTimer* Timer3;
    TComboBox* ComboBox1;
    TMemo* Memo1;

    // Own state.
    bool ConnectionEstablished = false;
    int32_t TimeoutSeconds = 0;
    int32_t FirmwareResourceId = 0;

    // Event handlers, bound to their events when the window is created.
    void Edit2Change(TObject* Sender);
    void TrackBarBLReadyChange(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void Timer3Timer(TObject* Sender);
    void ButtonSendArmApplikationClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormShow(TObject* Sender);
    void IdUDPServer1UDPRead(const TIdBytes& AData, const UnicodeString& PeerIP);
    void ComboBox1Change(TObject* Sender);

    // Routines the handlers call.
    void SendFrame(const UnicodeString& deviceAddress, const UnicodeString& macText, int messageType, int dataLength,
                   const uint8_t* data);
    void ProcessAck(const uint8_t* message, int32_t length, const UnicodeString& senderAddress);
    void TransferImage(const uint8_t* image, uint32_t length, bool& verdict, UnicodeString deviceAddress,
                       UnicodeString macText, int32_t baseTimeMs);
    bool WaitForAck(const uint8_t* sentRecord, int32_t timeoutMs);
    bool SendFirmwareResource(const UnicodeString& deviceAddress, const UnicodeString& macText, uint16_t resourceId,
                              int32_t baseTimeMs);
    void SplitPastedMac(UnicodeString text);

private:
    void BindEvents();
};
