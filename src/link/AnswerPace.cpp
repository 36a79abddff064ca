/*
 * Pairs an arrival with the queued request of its code and keeps the longest delay.
 */
#include "link/AnswerPace.h"

#include <algorithm>

void AnswerPace::Acknowledged(std::uint8_t code, Clock::time_point at) {
    // Expired entries go first, so an old one of this code cannot block a fresh start time.
    while (!awaited.empty() && (at - awaited.front().at > kForgetAfter || awaited.size() >= kMaxAwaited))
        awaited.pop_front();
    for (const Awaited& a : awaited)
        if (a.code == code) return;
    awaited.push_back(Awaited{code, at});
}

void AnswerPace::Arrived(std::uint8_t code, Clock::time_point at) {
    const auto it = std::find_if(awaited.begin(), awaited.end(), [code](const Awaited& a) { return a.code == code; });
    if (it == awaited.end()) return;
    const Clock::duration delay = at - it->at;
    if (delay >= Clock::duration::zero() && delay <= kForgetAfter) longest = std::max(longest, delay);
    // With A, B, C queued, B leaves only C.
    awaited.erase(awaited.begin(), it + 1);
}
