#pragma once
// A device model's side of its worker thread: starts it, hands it requests,
// waits for the release of a sent payload, and ends it. The worker is a
// joinable thread: Stop() asks it to end, wakes it, and joins it, so that no
// worker outlives its model (nor the toolkit).
#include "link/CommunicationThread.h"

#include <memory>
#include <optional>

// How long a sender waits for its payload's release.
constexpr int kAckWaitMs = 9000;

class WorkerLink {
public:
    WorkerLink();
    ~WorkerLink();
    WorkerLink(const WorkerLink&) = delete;
    WorkerLink& operator=(const WorkerLink&) = delete;

    // Starts a worker for the entry's device when it names one (vendor and
    // product id not 0). False when no worker runs.
    bool Start(wxEvtHandler* owner, const DeviceEntry& entry, LinkTiming timing = LinkTiming());
    // Asks the worker to end and waits until it has (no events run meanwhile).
    void Stop();

    bool HasWorker() const { return running_; }
    bool IsDeviceOpen() const { return running_ && shared_->connected.load(); }

    // Queues a new search for the device (effective while it is not open).
    int RequestDeviceSearch();
    // Queues a payload without waiting; 0 when queued.
    int PostPayload(const std::uint8_t* payload, int length);
    // Queues a payload and waits until the device acknowledged it (0), or it
    // failed, the link was lost or `timeoutMs` passed (-1). -1 at once when
    // no worker runs or the length is outside 1..127. `answerCode`: the first
    // byte of the packet the device answers it with (-1: none), for the
    // device's pace (LinkActivity::answerDelay).
    int SendAndWaitAck(const std::uint8_t* payload, int length, int timeoutMs = kAckWaitMs, int answerCode = -1);
    // The link's loss count when the payload of the latest SendAndWaitAck was
    // queued (LinkRequest::losses); none when that call queued nothing. The
    // worker sends a payload only while the count is still the one it was
    // queued with, so an acknowledged payload was acknowledged on that link.
    std::optional<std::uint32_t> LossesAtLastQueue() const { return lastQueueLosses_; }

    LinkShared& Shared() { return *shared_; }
    wxCriticalSection& DeviceLock() { return shared_->deviceLock; }

private:
    // `losses`: where the request's loss count goes, when queued.
    int Queue(const std::uint8_t* payload, int length, std::uint32_t ticket, int answerCode = -1,
              std::uint32_t* losses = nullptr);

    std::unique_ptr<LinkShared> shared_;
    CommunicationThread* thread_ = nullptr;  // owned; joined and deleted by Stop
    bool running_ = false;
    std::optional<std::uint32_t> lastQueueLosses_;
};
