#include "link/CommunicationThread.h"

#include <hidapi.h>

#include <string>

wxDEFINE_EVENT(EVT_COMM_STARTED, LinkEvent);
wxDEFINE_EVENT(EVT_COMM_DATA, LinkEvent);
wxDEFINE_EVENT(EVT_COMM_DISCONNECTED, LinkEvent);
wxDEFINE_EVENT(EVT_COMM_CONNECTED, LinkEvent);

namespace {
std::wstring ToWide(const char16_t* text) {
    std::wstring out;
    for (; text && *text; ++text) out.push_back(static_cast<wchar_t>(*text));
    return out;
}
}  // namespace

LinkActivity LinkShared::Activity() {
    using Clock = LinkActivity::Clock;
    LinkActivity a;
    a.delivered = delivered.load();
    a.damaged = damaged.load();
    a.lastArrival = Clock::time_point(Clock::duration(lastArrival.load()));
    a.lastSilence = Clock::time_point(Clock::duration(lastSilence.load()));
    a.lastLook = Clock::time_point(Clock::duration(lastLook.load()));
    std::lock_guard<std::mutex> lock(paceMutex);
    a.answerDelay = pace.Longest();
    return a;
}

void LinkShared::NoteAnswerAwaited(std::uint8_t code) {
    std::lock_guard<std::mutex> lock(paceMutex);
    pace.Acknowledged(code, AnswerPace::Clock::now());
}

void LinkShared::NoteArrival(std::uint8_t code) {
    std::lock_guard<std::mutex> lock(paceMutex);
    pace.Arrived(code, AnswerPace::Clock::now());
}

void LinkShared::ForgetAnswerPace() {
    std::lock_guard<std::mutex> lock(paceMutex);
    pace.Forget();
}

void LinkShared::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        stopRequested = true;
    }
    stopSignal.notify_all();
}

bool LinkShared::StopRequested() {
    std::lock_guard<std::mutex> lock(stopMutex);
    return stopRequested;
}

void LinkShared::SleepUnlessStopped(int ms) {
    std::unique_lock<std::mutex> lock(stopMutex);
    stopSignal.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return stopRequested; });
}

CommunicationThread::CommunicationThread(wxEvtHandler* ownerWindow, LinkShared* linkShared,
                                         const DeviceEntry& entry, LinkTiming linkTiming)
    : wxThread(wxTHREAD_JOINABLE),
      owner(ownerWindow),
      shared(linkShared),
      device(entry),
      timing(linkTiming),
      link(*this) {}

CommunicationThread::~CommunicationThread() {
    wxCriticalSectionLocker lock(shared->deviceLock);
    shared->threadAlive = 0;
}

bool CommunicationThread::IsDevicePresent(std::uint16_t vendorId, std::uint16_t productId,
                                          const char16_t* serialText) {
    const std::wstring wanted = ToWide(serialText);
    hid_device_info* list = hid_enumerate(vendorId, productId);
    bool found = false;
    for (hid_device_info* it = list; it && !found; it = it->next)
        found = it->serial_number != nullptr && wanted == it->serial_number;
    hid_free_enumeration(list);
    return found;
}

void CommunicationThread::Post(wxEventType type, const std::uint8_t* payload, int length) {
    if (!owner) return;
    auto* event = new LinkEvent(type, type == EVT_COMM_DATA ? device.serialNumber : -1);
    if (payload && length > 0) {
        event->payload.assign(payload, payload + length);
        event->SetInt(length);
    }
    owner->QueueEvent(event);
}

int CommunicationThread::WriteReport(const std::uint8_t* report) {
    lastTraffic = Clock::now();
    return handle ? hid_write(handle, report, frame::kReportSize) : -1;
}

void CommunicationThread::DeliverData(const std::uint8_t* payload, int length) {
    if (length > 0) shared->NoteArrival(payload[0]);
    // Counted before it is queued: a reader that finds fewer packets
    // handled than delivered knows that some still wait in the queue.
    shared->delivered.fetch_add(1);
    Post(EVT_COMM_DATA, payload, length);
}

void CommunicationThread::ReleaseSender(std::uint32_t ticket, int result) {
    shared->acks.Release(ticket, result);
}

void CommunicationThread::AnswerAwaited(std::uint8_t answerCode) { shared->NoteAnswerAwaited(answerCode); }

void CommunicationThread::Retransmitting() { shared->retransmissions.fetch_add(1); }

void CommunicationThread::TakeRequest(LinkRequest& request, bool deviceOpen, bool deviceBusy) {
    lastTraffic = Clock::now();
    if (request.type == kLinkSend && request.data) {
        if (request.ticket && request.losses != shared->losses.load()) {
            // Sent to a device that has been lost since: the device that comes
            // back is a new link that never had it, and its sender must not
            // take that link's acknowledgement for the old one's.
            shared->acks.Release(request.ticket, -1);
        } else if (deviceBusy && request.ticket) {
            // The device is there but cannot be opened: a sender must not
            // wait for it, it fails at once. Payloads nobody waits for are
            // kept and go out once the device is open.
            shared->acks.Release(request.ticket, -1);
        } else if (!link.FramePacket(request.data, request.length, request.ticket, request.answerCode) &&
                   request.ticket) {
            shared->acks.Release(request.ticket, -1);  // refused payload: nothing will be sent
        }
    } else if (request.type == kLinkSearch && !deviceOpen) {
        searchRequested = true;
    }
    if (request.data) frame::Wipe(request.data, static_cast<std::size_t>(request.length > 0 ? request.length : 0));
    delete[] request.data;
    request.data = nullptr;
}

bool CommunicationThread::TakeWaitingRequests(bool deviceOpen, bool deviceBusy) {
    bool any = false;
    LinkRequest request;
    while (shared->requestQueue.ReceiveTimeout(0, request) == wxMSGQUEUE_NO_ERROR) {
        TakeRequest(request, deviceOpen, deviceBusy);
        any = true;
    }
    return any;
}

void CommunicationThread::CloseDevice() {
    if (handle) hid_close(handle);
    handle = nullptr;
    shared->connected = false;
}

void CommunicationThread::LoseDevice() {
    ++shared->losses;
    CloseDevice();
    link.OnDeviceLost();
    Post(EVT_COMM_DISCONNECTED);
}

void CommunicationThread::DrainQueue() {
    LinkRequest request;
    while (shared->requestQueue.ReceiveTimeout(0, request) == wxMSGQUEUE_NO_ERROR) {
        if (request.ticket) shared->acks.Release(request.ticket, -1);
        if (request.data) frame::Wipe(request.data, static_cast<std::size_t>(request.length > 0 ? request.length : 0));
        delete[] request.data;
    }
}

bool CommunicationThread::ShouldEnd() { return shared->StopRequested() || TestDestroy(); }

wxThread::ExitCode CommunicationThread::Entry() {
    {
        wxCriticalSectionLocker lock(shared->deviceLock);
        shared->threadAlive = 1;
    }
    CloseDevice();
    searchRequested = true;
    Post(EVT_COMM_DISCONNECTED);
    Post(EVT_COMM_STARTED);

    while (!ShouldEnd()) {
        if (handle)
            RunOpenPass();
        else
            RunClosedPass();
    }
    CloseDevice();
    link.OnDeviceLost();
    DrainQueue();
    return 0;
}

void CommunicationThread::RunOpenPass() {
    // How long this pass may wait for the device (see LinkTiming).
    const bool sending = link.HasFrameToSend();
    const bool linkCycle = !sending && (link.AwaitsAck() || link.IsReceivingFrame());
    const Clock::time_point lookedAt = Clock::now();
    const int n = hid_read_timeout(handle, reportBuffer, frame::kReportSize, linkCycle ? timing.readTimeoutMs : 0);
    if (n < 0) {  // a lost device shows as -1 from a read or a write
        LoseDevice();
        return;
    }
    if (n > 0) {
        lastTraffic = Clock::now();
        link.FeedReport(reportBuffer, n);
        shared->lastArrival = lastTraffic.time_since_epoch().count();
    } else {
        shared->lastSilence = lookedAt.time_since_epoch().count();
    }
    shared->lastLook = lookedAt.time_since_epoch().count();
    // Requests are framed before this pass's sending step, so that a
    // command to an idle link goes out at once.
    const bool tookRequest = TakeWaitingRequests(true);
    // A frame goes out in a pass that found the device silent; a silent
    // link cycle counts towards the acknowledgement's time-out.
    if (n == 0 && (link.HasFrameToSend() || linkCycle)) {
        if (link.PumpSend() < 0) {
            LoseDevice();
            return;
        }
    }
    if (linkCycle) link.EndCycle();
    shared->damaged = link.DamagedFrames();
    if (n > 0 || tookRequest || link.HasFrameToSend() || link.AwaitsAck() || link.IsReceivingFrame()) return;

    // Nothing in flight: wait on the request queue, looking at the device
    // again soon while commands flow and seldom once they stopped.
    const bool flowing = Clock::now() - lastTraffic < std::chrono::milliseconds(timing.activeForMs);
    LinkRequest request;
    if (shared->requestQueue.ReceiveTimeout(flowing ? timing.activeWaitMs : timing.idleWaitMs, request) ==
        wxMSGQUEUE_NO_ERROR)
        TakeRequest(request, true);
}

void CommunicationThread::RunClosedPass() {
    if (searchRequested) {
        searchRequested = IsDevicePresent(device.vendorId, device.productId, device.serialText);
        if (searchRequested) {
            const std::wstring serial = ToWide(device.serialText);
            handle = hid_open(device.vendorId, device.productId, serial.c_str());
            if (handle) {
                // The flag stays set: after a later loss the next pass looks
                // for the device once, at once, and opens it again when it is
                // there (a reboot, a read error while it stays on the bus).
                link.OnDeviceOpened();
                shared->connected = true;
                Post(EVT_COMM_CONNECTED);
                return;
            }
            // Present but not to be opened (busy): the queue is still served.
            TakeWaitingRequests(false, true);
        }
    } else {
        LinkRequest request;
        if (shared->requestQueue.ReceiveTimeout(timing.closedWaitMs, request) == wxMSGQUEUE_NO_ERROR)
            TakeRequest(request, false);
    }
    shared->SleepUnlessStopped(timing.closedSleepMs);
}

void CommunicationThread::OnExit() {
    CloseDevice();
    link.OnDeviceLost();
}
