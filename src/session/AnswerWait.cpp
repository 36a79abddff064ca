#include "session/AnswerWait.h"

#include "device/qdm_device.h"

#include <algorithm>

bool AnswersSettled(qdm_device& model, std::chrono::steady_clock::time_point sent, const AnswerWait& wait) {
    const LinkActivity link = model.GetLinkActivity();
    if (link.lastLook - sent >= std::chrono::milliseconds(wait.longestMs)) return true;
    // Packets the worker delivered still wait in the event queue.
    if (link.delivered != model.PacketsHandled()) return false;
    const auto since = std::max(sent, link.lastArrival);
    return link.lastSilence - since >= std::chrono::milliseconds(wait.quietMs);
}
