#include "session/AnswerWait.h"

#include "device/qdm_device.h"

#include <algorithm>

std::chrono::steady_clock::duration QuietNeeded(const LinkActivity& link, const AnswerWait& wait) {
    using std::chrono::milliseconds;
    const std::chrono::steady_clock::duration longest = milliseconds(wait.longestMs);
    if (link.answerDelay < std::chrono::steady_clock::duration::zero()) return longest;
    return std::min(longest, std::max<std::chrono::steady_clock::duration>(milliseconds(wait.quietMs), 2 * link.answerDelay));
}

bool AnswersSettled(qdm_device& model, std::chrono::steady_clock::time_point sent, const AnswerWait& wait) {
    const LinkActivity link = model.GetLinkActivity();
    // Packets the worker delivered still wait in the event queue.
    if (link.delivered != model.PacketsHandled()) return false;
    const std::chrono::milliseconds longest(wait.longestMs);
    // The worker found the device silent once the longest wait had passed:
    // whatever it had to say by then has been read.
    if (link.lastSilence - sent >= longest) return true;
    // A device that keeps talking is given up on.
    if (link.lastLook - sent >= 2 * longest) return true;
    const auto since = std::max(sent, link.lastArrival);
    return link.lastSilence - since >= QuietNeeded(link, wait);
}
