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

CommunicationThread::CommunicationThread(wxEvtHandler* ownerWindow, LinkShared* linkShared,
                                         const DeviceEntry& entry, LinkTiming linkTiming)
    : wxThread(wxTHREAD_DETACHED),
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
    return handle ? hid_write(handle, report, frame::kReportSize) : -1;
}

void CommunicationThread::DeliverData(const std::uint8_t* payload, int length) {
    Post(EVT_COMM_DATA, payload, length);
}

void CommunicationThread::ReleaseSender(std::uint32_t ticket, int result) {
    shared->acks.Release(ticket, result);
}

void CommunicationThread::TakeRequest(const LinkRequest& request, bool deviceOpen) {
    if (request.type == kLinkSend && request.data) {
        if (!link.FramePacket(request.data, request.length, request.ticket) && request.ticket)
            shared->acks.Release(request.ticket, -1);  // refused payload: nothing will be sent
    } else if (request.type == kLinkSearch && !deviceOpen) {
        searchRequested = true;
    }
    delete[] request.data;
}

void CommunicationThread::CloseDevice() {
    if (handle) hid_close(handle);
    handle = nullptr;
    shared->connected = false;
}

void CommunicationThread::LoseDevice() {
    CloseDevice();
    link.OnDeviceLost();
    Post(EVT_COMM_DISCONNECTED);
}

void CommunicationThread::DrainQueue() {
    LinkRequest request;
    while (shared->requestQueue.ReceiveTimeout(0, request) == wxMSGQUEUE_NO_ERROR) {
        if (request.ticket) shared->acks.Release(request.ticket, -1);
        delete[] request.data;
    }
}

wxThread::ExitCode CommunicationThread::Entry() {
    {
        wxCriticalSectionLocker lock(shared->deviceLock);
        shared->threadAlive = 1;
    }
    CloseDevice();
    searchRequested = true;
    Post(EVT_COMM_DISCONNECTED);
    Post(EVT_COMM_STARTED);

    for (;;) {
        if (TestDestroy()) {
            CloseDevice();
            link.OnDeviceLost();
            DrainQueue();
            return 0;
        }
        if (handle) {
            // A lost device shows as -1 from a read or a write.
            const int n = hid_read_timeout(handle, reportBuffer, frame::kReportSize, timing.readTimeoutMs);
            if (n < 0) {
                LoseDevice();
                continue;
            }
            if (n > 0) link.FeedReport(reportBuffer, n);
            // At most one request per pass, framed before this pass's sending
            // step so that a command to an idle link goes out at once.
            LinkRequest request;
            if (shared->requestQueue.ReceiveTimeout(0, request) == wxMSGQUEUE_NO_ERROR)
                TakeRequest(request, true);
            if (n == 0 && link.PumpSend() < 0) {
                LoseDevice();
                continue;
            }
            link.EndCycle();
            continue;
        }
        if (searchRequested) {
            searchRequested = IsDevicePresent(device.vendorId, device.productId, device.serialText);
            if (searchRequested) {
                const std::wstring serial = ToWide(device.serialText);
                handle = hid_open(device.vendorId, device.productId, serial.c_str());
                if (handle) {
                    link.OnDeviceOpened();
                    shared->connected = true;
                    Post(EVT_COMM_CONNECTED);
                    continue;
                }
            }
        } else {
            LinkRequest request;
            if (shared->requestQueue.ReceiveTimeout(timing.closedWaitMs, request) == wxMSGQUEUE_NO_ERROR)
                TakeRequest(request, false);
        }
        wxMilliSleep(timing.closedSleepMs);
    }
}

void CommunicationThread::OnExit() {
    if (handle) {
        CloseDevice();
        wxMilliSleep(500);
    }
    link.OnDeviceLost();
}
