/*
 * Carries a model's commands to the device and takes in the packets that come back. The one-byte
 * queries, setting requests and tests build a small payload and pass it to SendAndWaitAck, whose
 * result concerns the acknowledgement alone. The content of an answer arrives separately through
 * HandleDeliveredPacket, which counts the packet and gives it to the model's DecodePacket. The
 * response value is shared state, read and set under the link's device lock.
 */
#include "device/qdm_device.h"

#include <wx/window.h>

#include <vector>

LinkTiming qdm_device::defaultLinkTiming;

qdm_device::qdm_device(wxWindow* ownerWindow, wxTreeCtrl* tree, const DeviceEntry& entry)
    : owner(ownerWindow), treeCtrl(tree), device(entry) {
    // The catalogue fills itself in the language installed now.
    ClearSettingMarks();
}

// The model's own part is already destroyed when this runs, so a model cannot leave the stopping
// to this call.
qdm_device::~qdm_device() { StopWorker(); }

void qdm_device::StartWorker() { link.Start(owner, device, defaultLinkTiming); }

void qdm_device::StopWorker() { link.Stop(); }

int qdm_device::LoadSettingsXml(const wxString&, const wxString&) { return kLoadOk; }
bool qdm_device::HasCallNumberLimit() { return false; }
bool qdm_device::CheckSosEventLimit() { return true; }

// A null or empty packet is counted too, though not decoded, so the count keeps up with what the
// link delivered. The counters move before DecodePacket runs, so the model's code already sees
// this packet in them.
void qdm_device::HandleDeliveredPacket(const std::uint8_t* payload, int length) {
    ++packetsHandled;
    if (payload && length >= 2 && payload[0] == proto::kAccessAnswer && payload[1] == proto::kAccessGranted)
        ++accessGrants;
    if (payload && length > 0) DecodePacket(payload, length);
}

int qdm_device::RequestDeviceSearch() { return link.RequestDeviceSearch(); }

int qdm_device::PostPayload(const std::uint8_t* payload, int length) {
    return link.PostPayload(payload, length);
}

int qdm_device::SendAndWaitAck(const std::uint8_t* payload, int length) {
    // Nothing can acknowledge a command while the device is away: fail at
    // once rather than freeze the window for the whole wait, and keep the
    // command from reaching the device later, when nobody waits for it.
    lastCommandQueuedAt.reset();
    if (!link.IsDeviceOpen()) return -1;
    const int result = link.SendAndWaitAck(payload, length, ackWaitMs, proto::AnswerCodeOf(payload, length));
    // Read after the call, because the command is queued inside it.
    lastCommandQueuedAt = link.LossesAtLastQueue();
    return result;
}

void qdm_device::ForgetAnswerPace() { link.Shared().ForgetAnswerPace(); }

int qdm_device::SendBytes(std::initializer_list<std::uint8_t> bytes) {
    return SendAndWaitAck(bytes.begin(), static_cast<int>(bytes.size()));
}

int qdm_device::QueryInfo0D() { return SendBytes({proto::kQueryIdentity}); }
int qdm_device::QueryInfo0E() { return SendBytes({proto::kQueryImei}); }
int qdm_device::QueryInfo13() { return SendBytes({proto::kQueryHardwareCode}); }
int qdm_device::QueryInfo0F() { return SendBytes({proto::kQueryRevision}); }
int qdm_device::QueryInfo10() { return SendBytes({proto::kQueryGpsFirmware}); }
int qdm_device::QueryInfo2B() { return SendBytes({proto::kQueryModuleInfo}); }
int qdm_device::RebootDevice() { return SendBytes({proto::kReboot}); }
int qdm_device::ResetToDefaults() { return SendBytes({proto::kResetToDefaults}); }

int qdm_device::StartRfLearn() {
    // Cleared before the command goes out: a value left from an earlier run cannot pass for a new
    // answer, and one that arrives during the wait is not wiped.
    SetResponseValue(-1);
    return SendBytes({proto::kTest, proto::kTestStartRfLearn});
}

int qdm_device::StopRfLearn() { return SendBytes({proto::kTest, proto::kTestStopRfLearn}); }

int qdm_device::SendTestPacket(const std::uint8_t* bytes, int count) {
    // Only the low eight bits of the count are used. SendVibraTest's two bytes make a payload of
    // three: the test code, the vibra code, the pattern. With null `bytes` the places after the
    // test code stay zero.
    const int n = count & 0xFF;
    std::vector<std::uint8_t> payload(1 + n);
    payload[0] = proto::kTest;
    for (int i = 0; i < n && bytes; ++i) payload[1 + i] = bytes[i];
    return SendAndWaitAck(payload.data(), static_cast<int>(payload.size()));
}

int qdm_device::SendVibraTest(std::uint8_t pattern) {
    const std::uint8_t bytes[] = {proto::kTestVibra, pattern};
    return SendTestPacket(bytes, 2);
}

int qdm_device::RequestSetting(std::uint8_t id) { return SendBytes({proto::kRequestSetting, id}); }

// Does not go through SendAndWaitAck, so the 0 tells nothing about delivery.
int qdm_device::PostWifiScanCommand(std::uint8_t channel) {
    const std::uint8_t payload[] = {proto::kWifiScan, proto::kWifiScanStart, channel};
    link.PostPayload(payload, 3);
    return 0;
}

int qdm_device::GetResponseValue() {
    wxCriticalSectionLocker lock(link.DeviceLock());
    return responseValue;
}

void qdm_device::SetResponseValue(int value) {
    wxCriticalSectionLocker lock(link.DeviceLock());
    responseValue = value;
}
