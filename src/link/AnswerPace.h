#pragma once
// How long the device takes to answer: from the acknowledgement of a request
// that it answers to the arrival of the answer, measured on the worker as the
// link reads both. The device answers in order, one answer per request (a
// list in several packets, of which the first counts), so an answer also
// ends the wait for every request acknowledged before its own: those answers
// were lost, or never sent. Pure bookkeeping: the worker passes the times.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>

class AnswerPace {
public:
    using Clock = std::chrono::steady_clock;

    // A request whose answer begins with `code` was acknowledged at `at`. An
    // earlier request for the same answer still waiting keeps its place: its
    // answer may still come, and the longer delay is the one that counts.
    void Acknowledged(std::uint8_t code, Clock::time_point at);
    // A packet beginning with `code` arrived at `at`.
    void Arrived(std::uint8_t code, Clock::time_point at);
    // The longest delay seen since the pace was last forgotten; negative
    // while none was seen.
    Clock::duration Longest() const { return longest; }
    // Starts a new measure (a new read): the delays seen so far no longer
    // count. Requests still waiting for their answers do.
    void Forget() { longest = Clock::duration(-1); }

    // Requests waiting longer than this are taken as unanswered: the link
    // gives a device no longer than a second to answer.
    static constexpr std::chrono::milliseconds kForgetAfter{1000};
    // At most this many requests wait at once (a read sends one at a time).
    static constexpr std::size_t kMaxAwaited = 64;

private:
    struct Awaited {
        std::uint8_t code;
        Clock::time_point at;
    };
    std::deque<Awaited> awaited;  // oldest first
    Clock::duration longest{-1};
};
