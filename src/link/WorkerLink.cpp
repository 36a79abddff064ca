#include "link/WorkerLink.h"

#include <wx/utils.h>

#include <cstring>

WorkerLink::WorkerLink() : shared_(std::make_unique<LinkShared>()) {}

WorkerLink::~WorkerLink() { Stop(); }

bool WorkerLink::Start(wxEvtHandler* owner, const DeviceEntry& entry, LinkTiming timing) {
    if (running_ || entry.vendorId == 0 || entry.productId == 0) return false;
    auto* thread = new CommunicationThread(owner, shared_.get(), entry, timing);
    if (thread->Create() != wxTHREAD_NO_ERROR) {
        delete thread;
        return false;
    }
    // Marked alive before it runs, so that a Stop() that comes before the
    // worker's first instruction still waits for the object to go.
    {
        wxCriticalSectionLocker lock(shared_->deviceLock);
        shared_->threadAlive = 1;
    }
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        {
            wxCriticalSectionLocker lock(shared_->deviceLock);
            shared_->threadAlive = 0;
        }
        delete thread;
        return false;
    }
    thread_ = thread;
    running_ = true;
    return true;
}

void WorkerLink::Stop() {
    if (running_) {
        thread_->Delete();
        thread_ = nullptr;
        for (;;) {
            {
                wxCriticalSectionLocker lock(shared_->deviceLock);
                if (shared_->threadAlive == 0) break;
            }
            wxMilliSleep(kStopPollMs);
        }
        running_ = false;
        shared_->connected = false;
    }
    // Requests nobody will read any more.
    LinkRequest request;
    while (shared_->requestQueue.ReceiveTimeout(0, request) == wxMSGQUEUE_NO_ERROR) delete[] request.data;
}

int WorkerLink::RequestDeviceSearch() {
    LinkRequest request;
    request.type = kLinkSearch;
    return shared_->requestQueue.Post(request) == wxMSGQUEUE_NO_ERROR ? 0 : -1;
}

int WorkerLink::Queue(const std::uint8_t* payload, int length, std::uint32_t ticket) {
    LinkRequest request;
    request.type = kLinkSend;
    request.length = length;
    request.data = new std::uint8_t[length];
    std::memcpy(request.data, payload, length);
    request.ticket = ticket;
    if (shared_->requestQueue.Post(request) != wxMSGQUEUE_NO_ERROR) {
        delete[] request.data;
        return -1;
    }
    return 0;
}

int WorkerLink::PostPayload(const std::uint8_t* payload, int length) {
    if (payload == nullptr || length < 1 || length > frame::kMaxPayload) return -1;
    return Queue(payload, length, 0);
}

int WorkerLink::SendAndWaitAck(const std::uint8_t* payload, int length, int timeoutMs) {
    if (!running_ || payload == nullptr || length < 1 || length > frame::kMaxPayload) return -1;
    const std::uint32_t ticket = shared_->acks.NewTicket();
    if (Queue(payload, length, ticket) != 0) return -1;
    return shared_->acks.WaitForAck(ticket, timeoutMs);
}
