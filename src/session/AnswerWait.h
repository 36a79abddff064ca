#pragma once
// How long a window waits for the device's answers to the requests it sent
// last. The device answers a request after it has acknowledged it, so when
// the last request returns its answer may still be on its way, or read by
// the worker and waiting in the event queue. The answers have settled once
// every packet the worker delivered has been decoded and the worker has
// found the device silent for a while after the request and after its
// latest bytes. The worker's own looks count, so a worker held up by a busy
// machine sees no silence that was not there. The wait ends at the latest
// once the worker finds the device silent after the longest wait; a device
// that keeps talking is given up on after twice that.
//
// How long "a while" is goes by the device's own pace: the quiet time, or
// twice the longest the device was seen to take from acknowledging a
// request to sending its answer since the window began to measure
// (LinkActivity::answerDelay), whichever is longer, but never more than the
// longest wait. A device not yet seen to answer at all is given the longest
// wait: nothing tells how slow it may be.
#include "link/CommunicationThread.h"
#include "link/LinkCore.h"

#include <chrono>

class qdm_device;

// How long the device may take to answer a request it acknowledged: as long
// as the link gives it for an acknowledgement.
constexpr int kAnswerWaitMs = kAckIdleCycles * LinkTiming{}.readTimeoutMs;
// How long the device must stay silent, once its answers stopped, before the
// answers missing are taken as lost: ten link cycles.
constexpr int kAnswerQuietMs = 10 * LinkTiming{}.readTimeoutMs;

struct AnswerWait {
    int quietMs;    // silence that ends the wait
    int longestMs;  // the longest wait while the device keeps talking
};

// How long the device must have been silent for its answers to have settled.
std::chrono::steady_clock::duration QuietNeeded(const LinkActivity& link, const AnswerWait& wait);

// True once nothing more can be expected for requests that returned at `sent`.
bool AnswersSettled(qdm_device& model, std::chrono::steady_clock::time_point sent, const AnswerWait& wait);
