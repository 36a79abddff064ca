/*
 * A single mutex-guarded slot holds the awaited ticket and its first result, passed from Release
 * to WaitForAck.
 */
#include "link/AckBoard.h"

#include <chrono>

std::uint32_t AckBoard::NewTicket() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uint32_t ticket = nextTicket_++;
    if (nextTicket_ == 0) nextTicket_ = 1;  // 0 means "nobody waits"
    awaited_ = ticket;
    haveResult_ = false;
    return ticket;
}

void AckBoard::Release(std::uint32_t ticket, int result) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ticket != awaited_ || haveResult_) return;
        haveResult_ = true;
        result_ = result;
    }
    released_.notify_all();
}

int AckBoard::WaitForAck(std::uint32_t ticket, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A result released before this call satisfies the predicate at once, so the wake-up cannot be
    // missed.
    const bool done = released_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                                         [&] { return awaited_ != ticket || haveResult_; });
    int result = (done && awaited_ == ticket && haveResult_) ? result_ : -1;
    // A release after a timeout then finds no match; a newer ticket stays awaited.
    if (awaited_ == ticket) awaited_ = 0;
    return result;
}
