/*
 * Runs the worker thread of one device and passes it requests through the queue in LinkShared. A
 * payload is copied into a request, which the worker takes from the queue; a sender that wants the
 * outcome waits on a ticket. The thread holds a plain pointer to the shared state, so it must be
 * joined before that state goes, which the destructor ensures through Stop.
 */
#include "link/WorkerLink.h"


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
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        // The thread is joinable and does not delete itself, so a failed start must free it here.
        delete thread;
        return false;
    }
    thread_ = thread;
    running_ = true;
    return true;
}

void WorkerLink::Stop() {
    if (running_) {
        // Every wait of the worker ends at once: its sleeps see the stop, its
        // wait on the queue gets a request that only wakes it.
        shared_->RequestStop();
        LinkRequest wake;
        wake.type = kLinkWake;
        shared_->requestQueue.Post(wake);
        thread_->Wait(wxTHREAD_WAIT_BLOCK);  // joins it
        delete thread_;
        thread_ = nullptr;
        running_ = false;
        shared_->connected = false;
    }
    // Requests nobody will read any more.
    LinkRequest request;
    // Safe to drain only after the join, when no worker reads the queue. It also runs without a
    // worker, as requests can be posted before one is started.
    while (shared_->requestQueue.ReceiveTimeout(0, request) == wxMSGQUEUE_NO_ERROR) {
        // The bytes may hold a password, so they are wiped before the memory is released.
        if (request.data) frame::Wipe(request.data, static_cast<std::size_t>(request.length > 0 ? request.length : 0));
        delete[] request.data;
    }
}

int WorkerLink::RequestDeviceSearch() {
    LinkRequest request;
    request.type = kLinkSearch;
    return shared_->requestQueue.Post(request) == wxMSGQUEUE_NO_ERROR ? 0 : -1;
}

int WorkerLink::Queue(const std::uint8_t* payload, int length, std::uint32_t ticket, int answerCode,
                      std::uint32_t* losses) {
    LinkRequest request;
    request.type = kLinkSend;
    request.length = length;
    // The buffer goes with the request: whoever takes it from the queue frees it, and only a
    // failed post leaves it to be freed here.
    request.data = new std::uint8_t[length];
    std::memcpy(request.data, payload, length);
    request.ticket = ticket;
    request.answerCode = answerCode;
    request.losses = shared_->losses.load();
    if (shared_->requestQueue.Post(request) != wxMSGQUEUE_NO_ERROR) {
        delete[] request.data;
        return -1;
    }
    if (losses) *losses = request.losses;
    return 0;
}

int WorkerLink::PostPayload(const std::uint8_t* payload, int length) {
    if (payload == nullptr || length < 1 || length > frame::kMaxPayload) return -1;
    return Queue(payload, length, 0);
}

int WorkerLink::SendAndWaitAck(const std::uint8_t* payload, int length, int timeoutMs, int answerCode) {
    // Cleared before any check, so that a call that queues nothing leaves no count from an earlier
    // one.
    lastQueueLosses_.reset();
    if (!running_ || payload == nullptr || length < 1 || length > frame::kMaxPayload) return -1;
    // The ticket must exist before the payload is queued, as the worker may release it before this
    // thread starts waiting.
    const std::uint32_t ticket = shared_->acks.NewTicket();
    std::uint32_t losses = 0;
    if (Queue(payload, length, ticket, answerCode, &losses) != 0) return -1;
    lastQueueLosses_ = losses;
    // Nothing here withdraws the request after a timeout, so -1 does not prove that the device
    // never got the payload.
    return shared_->acks.WaitForAck(ticket, timeoutMs);
}
