#pragma once
// The worker thread of one open device. It alone holds the device's hidapi
// handle: it finds and opens the device, runs the link, takes work from the
// model's request queue and tells the owner window what happens.
#include "link/AckBoard.h"
#include "link/AnswerPace.h"
#include "link/DeviceEntry.h"
#include "link/LinkCore.h"

#include "link/PostedEvent.h"

#include <wx/event.h>
#include <wx/msgqueue.h>
#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct hid_device_;

// Message from the GUI thread to the worker.
struct LinkRequest {
    std::int32_t type = 0;        // 0 send the payload, 1 search for the device again, 2 only wake
    std::int32_t length = 0;      // payload length
    std::uint8_t* data = nullptr; // payload (new[]), freed by the worker; null for type 1
    std::uint32_t ticket = 0;     // sender waiting for this payload's release, 0 for none
    int answerCode = -1;          // first byte of the device's answer to the payload, -1 for none
    std::uint32_t losses = 0;     // the link's loss count when it was queued
};
enum : std::int32_t { kLinkSend = 0, kLinkSearch = 1, kLinkWake = 2 };

// Event of the worker. Data events carry the device's serial number as their
// id, the payload length as their integer and the payload itself.
class LinkEvent : public PostedEvent {
public:
    LinkEvent(wxEventType type = wxEVT_NULL, int id = -1) : PostedEvent(type, id) {}
    wxEvent* Clone() const override { return new LinkEvent(*this); }
    std::vector<std::uint8_t> payload;
};
wxDECLARE_EVENT(EVT_COMM_STARTED, LinkEvent);
wxDECLARE_EVENT(EVT_COMM_DATA, LinkEvent);
wxDECLARE_EVENT(EVT_COMM_DISCONNECTED, LinkEvent);
wxDECLARE_EVENT(EVT_COMM_CONNECTED, LinkEvent);

// Timing of the worker loop; tests may shorten it.
//
// While the device is open, a pass waits in one of three ways:
//  - a frame (or its rest) is ready to go out: it does not wait at all;
//  - a sent frame waits for its acknowledgement, or the device's frame is
//    half received: it reads for one link cycle (`readTimeoutMs`), which the
//    device's bytes end at once; these silent cycles are what the link's
//    retransmission and half-frame rules count;
//  - nothing is in flight: it looks at the device without waiting and then
//    waits on the request queue, so that a request goes out the moment it is
//    posted. While commands flow it looks again after `activeWaitMs`; after
//    `activeForMs` without traffic it waits up to `idleWaitMs`, which keeps an
//    idle open link nearly free.
struct LinkTiming {
    int readTimeoutMs = 10;    // one link cycle
    int activeWaitMs = 1;      // idle look at the device while commands flow
    int activeForMs = 250;     // commands "flow" this long after the last traffic
    int idleWaitMs = 50;       // idle look at the device once traffic stopped
    int closedWaitMs = 100;    // wait for a request while the device is not open
    int closedSleepMs = 100;   // pause between passes while the device is not open
};

// What the worker has seen of the device, for a window that waits for the
// device's answers: times are the worker's own, taken as it looks, so a
// worker held up by a busy machine reports no silence it did not see.
struct LinkActivity {
    using Clock = std::chrono::steady_clock;
    std::uint32_t delivered = 0;    // data packets handed to the owner window
    std::uint32_t damaged = 0;      // device frames thrown away as damaged
    Clock::time_point lastArrival;  // the device's latest bytes
    Clock::time_point lastSilence;  // start of the latest look that found the device silent
    Clock::time_point lastLook;     // start of the latest look at the device
    // The longest the device took from acknowledging a request to sending
    // its answer since the pace was last forgotten; negative while unknown.
    Clock::duration answerDelay{-1};
};

// What the model shares with its worker; the model keeps it alive until the
// worker has ended (`threadAlive` back to 0).
struct LinkShared {
    wxMessageQueue<LinkRequest> requestQueue;
    wxCriticalSection deviceLock;
    AckBoard acks;
    std::uint8_t threadAlive = 0;  // under deviceLock
    std::atomic<bool> connected{false};  // the device is open; read without a lock

    // Written by the worker only; read by the GUI thread (Activity).
    std::atomic<std::uint32_t> delivered{0};
    std::atomic<std::uint32_t> damaged{0};
    // Counted before the lost device's waiting commands are released, so a
    // command that fails with the loss finds it counted.
    std::atomic<std::uint32_t> losses{0};
    // Frames sent again because their acknowledgement did not come.
    std::atomic<std::uint32_t> retransmissions{0};
    std::atomic<LinkActivity::Clock::rep> lastArrival{0};
    std::atomic<LinkActivity::Clock::rep> lastSilence{0};
    std::atomic<LinkActivity::Clock::rep> lastLook{0};
    LinkActivity Activity();

    // The device's pace (AnswerPace): noted by the worker, forgotten by the
    // owner when a new measure begins.
    void NoteAnswerAwaited(std::uint8_t code);
    void NoteArrival(std::uint8_t code);
    void ForgetAnswerPace();

    // The worker is to end: set once by the owner, seen by every wait.
    void RequestStop();
    bool StopRequested();
    // Sleeps up to `ms`, less when the stop is requested meanwhile.
    void SleepUnlessStopped(int ms);

private:
    std::mutex paceMutex;
    AnswerPace pace;  // under paceMutex
    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool stopRequested = false;
};

// A joinable thread: its owner (WorkerLink) asks it to end and joins it.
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
    void AnswerAwaited(std::uint8_t answerCode) override;
    void Retransmitting() override;

    using Clock = std::chrono::steady_clock;

    void Post(wxEventType type, const std::uint8_t* payload = nullptr, int length = 0);
    // `deviceBusy`: the device is present but cannot be opened.
    void TakeRequest(LinkRequest& request, bool deviceOpen, bool deviceBusy = false);
    // Takes every request waiting in the queue; true when there was one.
    bool TakeWaitingRequests(bool deviceOpen, bool deviceBusy = false);
    void RunOpenPass();
    void RunClosedPass();
    bool ShouldEnd();
    void CloseDevice();
    void LoseDevice();
    void DrainQueue();

    wxEvtHandler* owner;
    LinkShared* shared;
    DeviceEntry device;
    LinkTiming timing;
    hid_device_* handle = nullptr;
    bool searchRequested = false;
    Clock::time_point lastTraffic{};
    LinkCore link;
    std::uint8_t reportBuffer[frame::kReportSize] = {};
};
