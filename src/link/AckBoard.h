#pragma once
// Where a sender on the GUI thread waits for the worker to release its frame.
// Each frame carries its own ticket, so a late release of an earlier frame
// (one whose sender already timed out) can never end a later wait.
#include <condition_variable>
#include <cstdint>
#include <mutex>

class AckBoard {
public:
    // A new ticket; from now on it is the one awaited, and any result of an
    // earlier ticket is forgotten.
    std::uint32_t NewTicket();
    // Worker side: the frame of `ticket` was acknowledged (0) or failed (-1).
    void Release(std::uint32_t ticket, int result);
    // GUI side: 0 when the frame was acknowledged, -1 when it failed or
    // `timeoutMs` passed first.
    int WaitForAck(std::uint32_t ticket, int timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::uint32_t nextTicket_ = 1;
    std::uint32_t awaited_ = 0;
    bool haveResult_ = false;
    int result_ = -1;
};
