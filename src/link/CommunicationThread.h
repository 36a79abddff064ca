#pragma once
// The worker thread of one open device. It alone holds the device's hidapi
// handle: it finds and opens the device, runs the link, takes work from the
// model's request queue and tells the owner window what happens.
#include "link/AckBoard.h"
#include "link/DeviceEntry.h"
#include "link/LinkCore.h"

#include <wx/event.h>
#include <wx/msgqueue.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <vector>

struct hid_device_;

// Message from the GUI thread to the worker.
struct LinkRequest {
    std::int32_t type = 0;        // 0 send the payload, 1 search for the device again
    std::int32_t length = 0;      // payload length
    std::uint8_t* data = nullptr; // payload (new[]), freed by the worker; null for type 1
    std::uint32_t ticket = 0;     // sender waiting for this payload's release, 0 for none
};
enum : std::int32_t { kLinkSend = 0, kLinkSearch = 1 };

// Event of the worker. Data events carry the device's serial number as their
// id, the payload length as their integer and the payload itself.
class LinkEvent : public wxCommandEvent {
public:
    LinkEvent(wxEventType type = wxEVT_NULL, int id = -1) : wxCommandEvent(type, id) {}
    wxEvent* Clone() const override { return new LinkEvent(*this); }
    std::vector<std::uint8_t> payload;
};
wxDECLARE_EVENT(EVT_COMM_STARTED, LinkEvent);
wxDECLARE_EVENT(EVT_COMM_DATA, LinkEvent);
wxDECLARE_EVENT(EVT_COMM_DISCONNECTED, LinkEvent);
wxDECLARE_EVENT(EVT_COMM_CONNECTED, LinkEvent);

// Timing of the worker loop; tests may shorten it.
struct LinkTiming {
    int readTimeoutMs = 10;    // one read per cycle while the device is open
    int closedWaitMs = 100;    // wait for a request while the device is not open
    int closedSleepMs = 100;   // pause between passes while the device is not open
};

// What the model shares with its worker; the model keeps it alive until the
// worker has ended (`threadAlive` back to 0).
struct LinkShared {
    wxMessageQueue<LinkRequest> requestQueue;
    wxCriticalSection deviceLock;
    AckBoard acks;
    std::uint8_t threadAlive = 0;  // under deviceLock
    std::atomic<bool> connected{false};  // the device is open; read without a lock
};

class CommunicationThread : public wxThread, private LinkCore::Io {
public:
    CommunicationThread(wxEvtHandler* owner, LinkShared* shared, const DeviceEntry& device,
                        LinkTiming timing = LinkTiming());
    ~CommunicationThread() override;

    bool IsDeviceOpen() const { return shared->connected.load(); }

    // True when an interface of (vendor, product) reports exactly this serial.
    static bool IsDevicePresent(std::uint16_t vendorId, std::uint16_t productId,
                                const char16_t* serialText);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    int WriteReport(const std::uint8_t* report) override;
    void DeliverData(const std::uint8_t* payload, int length) override;
    void ReleaseSender(std::uint32_t ticket, int result) override;

    void Post(wxEventType type, const std::uint8_t* payload = nullptr, int length = 0);
    void TakeRequest(const LinkRequest& request, bool deviceOpen);
    void CloseDevice();
    void LoseDevice();
    void DrainQueue();

    wxEvtHandler* owner;
    LinkShared* shared;
    DeviceEntry device;
    LinkTiming timing;
    hid_device_* handle = nullptr;
    bool searchRequested = false;
    LinkCore link;
    std::uint8_t reportBuffer[frame::kReportSize] = {};
};
