/*
 * Runs a stop-and-wait link over the Io callbacks: one frame at a time goes out, and the next
 * waits until the device acknowledges it or its transmissions run out. FramePacket queues frames,
 * PumpSend writes them or counts silence, and FeedReport passes received bytes through the
 * receiver to DeliverPacket, which ends the wait or hands data on. Both directions meet in
 * maySend, which is false while a fully sent frame awaits its acknowledgement.
 */
#include "link/LinkCore.h"

LinkCore::LinkCore(Io& ioRef)
    : io(ioRef), receiver([this](const std::uint8_t* p, int n) { DeliverPacket(p, n); }) {}

bool LinkCore::FramePacket(const std::uint8_t* payload, int length, std::uint32_t ticket, int answerCode) {
    std::vector<std::uint8_t> bytes = frame::Build(payload, length);
    if (bytes.empty()) return false;
    sendList.push_back(SendFrame{std::move(bytes), ticket, answerCode});
    return true;
}

void LinkCore::PopFront() {
    std::vector<std::uint8_t>& bytes = sendList.front().bytes;
    frame::Wipe(bytes.data(), bytes.size());
    sendList.pop_front();
}

void LinkCore::DropSentPacket() {
    if (!sendList.empty()) PopFront();
    sendOffset = 0;
}

// Writes at most one report per call, with sendOffset carrying over: a 127-byte payload makes a
// 131-byte frame, sent as 64, 64 and 3 bytes, zeros filling the last report.
int LinkCore::PumpSend() {
    if (sendList.empty()) return 0;
    if (maySend) {
        const std::vector<std::uint8_t>& bytes = sendList.front().bytes;
        std::uint8_t report[frame::kReportSize] = {};
        for (int i = 0; i < frame::kReportDataSize && sendOffset < bytes.size(); ++i)
            report[1 + i] = bytes[sendOffset++];
        const int written = io.WriteReport(report);
        frame::Wipe(report, sizeof report);
        if (written < 0) return -1;
        if (sendOffset >= bytes.size()) {
            idleCycles = 0;
            maySend = false;
        }
        return 1;
    }
    if (++idleCycles <= kAckIdleCycles) return 1;
    // No acknowledgement in time.
    if (++retryCount < kMaxTransmissions) {
        idleCycles = 0;
        maySend = true;
        sendOffset = 0;
        io.Retransmitting();
        return 1;
    }
    // Last transmission unanswered: give the frame up; its sender learns that
    // it was not acknowledged, and the next frame gets its own three tries.
    const std::uint32_t ticket = sendList.front().ticket;
    DropSentPacket();
    retryCount = 0;
    maySend = true;
    idleCycles = 0;
    if (ticket != 0) io.ReleaseSender(ticket, -1);
    return 1;
}

void LinkCore::FeedReport(const std::uint8_t* bytes, int count) {
    if (count <= 0) return;
    rxIdleCycles = 0;
    receiver.FeedReport(bytes, count);
}

void LinkCore::EndCycle() {
    if (receiver.State() == 0) return;
    // Arriving bytes set the count back to 0, so only a run of cycles without them abandons a
    // half-received frame.
    if (rxIdleCycles > kHalfFrameCycles)
        receiver.Reset();
    else
        ++rxIdleCycles;
}

void LinkCore::DeliverPacket(const std::uint8_t* payload, int length) {
    if (length == 1 && payload[0] == frame::kAckByte) {
        // An acknowledgement counts only while a completely sent frame waits
        // for one; a late or duplicate one must not end a later command.
        if (maySend || sendList.empty()) return;
        // Copied first, because dropping the packet destroys the frame that holds them.
        const std::uint32_t ticket = sendList.front().ticket;
        const int answerCode = sendList.front().answerCode;
        DropSentPacket();
        maySend = true;
        retryCount = 0;
        if (answerCode >= 0 && answerCode <= 0xFF) io.AnswerAwaited(static_cast<std::uint8_t>(answerCode));
        if (ticket != 0) io.ReleaseSender(ticket, 0);
        return;
    }
    io.DeliverData(payload, length);
}

void LinkCore::OnDeviceOpened() {
    sendOffset = 0;
    retryCount = 0;
    idleCycles = 0;
    rxIdleCycles = 0;
    // A half frame from the previous connection would otherwise swallow the first bytes of this
    // one.
    receiver.Reset();
    maySend = true;
}

void LinkCore::OnDeviceLost() {
    while (!sendList.empty()) {
        const std::uint32_t ticket = sendList.front().ticket;
        PopFront();
        if (ticket != 0) io.ReleaseSender(ticket, -1);
    }
    sendOffset = 0;
    // Frames queued while the device is closed stay listed until OnDeviceOpened sets this again.
    maySend = false;
}
