/*
 * Adapts the record transfer to the window: each hook forwards to the application object, a
 * control or a form routine. TransferImage builds a fresh set of hooks for every call, so nothing
 * is kept in them between transfers, and the hooks' reference to the form lives only as long as
 * the call.
 */
#include "device_link/device_frame.h"
#include "device_link/last_ack.h"
#include "platform/application.h"
#include "transfer/image_record.h"
#include "transfer/record_transfer.h"
#include "window/UnitMacSetUpdate.h"

namespace {

// The record transfer applied to the window's controls and its link.
class WindowTransferHooks final : public RecordTransferHooks {
public:
    explicit WindowTransferHooks(TFormMacSet& form) : form_(form) {}

    bool Terminated() override { return Application->Terminated(); }
    void SetProgress(int position) override { form_.ProgressBar1->SetPosition(position); }
    void ProcessMessages() override { Application->ProcessMessages(); }
    void ResetLastAck() override { ::ResetLastAck(); }
    bool AllowIPChange() override { return form_.CheckBoxAllowIPChange->Checked(); }
    UnicodeString EditIPText() override { return form_.EditIP->Text(); }
    void SetActiveDeviceAddress(const UnicodeString& address) override { form_.Label8->SetCaption(address); }
    int32_t BootLoaderWaitMs() override {
        // With the track bar at 16, the first record gets 16000 ms of boot-loader wait; with the
        // box unticked it gets none.
        return form_.CheckBoxUpdate->Checked() ? form_.TrackBarBLReady->Position() * 1000 : 0;
    }
    void MemoLine(const UnicodeString& line) override { form_.Memo1->Lines().Add(line); }
    void LogLine(const UnicodeString& line) override { form_.ListBox2->Items().Add(line); }
    void SendRecord(const UnicodeString& address, const UnicodeString& macText, const uint8_t* record) override {
        // The record always goes out as 280 bytes of data, with the MAC stamp already written into
        // it by the walk.
        form_.SendFrame(address, macText, RecordMessageType, static_cast<int>(ImageRecordSize), record);
    }
    bool WaitForAck(const uint8_t* record, int32_t timeoutMs) override { return form_.WaitForAck(record, timeoutMs); }

private:
    TFormMacSet& form_;
};

}  // namespace

void TFormMacSet::TransferImage(const uint8_t* image, uint32_t length, bool& verdict, UnicodeString deviceAddress,
                                UnicodeString macText, int32_t baseTimeMs) {
    WindowTransferHooks hooks(*this);
    // The address is moved in because the walk takes its own copy and may replace it with EditIP's
    // text.
    RunRecordTransfer(image, length, verdict, std::move(deviceAddress), macText, baseTimeMs, hooks);
}
