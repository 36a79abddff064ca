#pragma once
// The computer's side of the link, stepped one worker cycle at a time: frames
// waiting to be sent, their acknowledgement and retransmission, and the
// reassembly of the device's frames. No threads and no hidapi: the worker
// feeds it reports and gives it a way to write one.
#include "link/Frame.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// An acknowledgement must come within this many idle cycles (a silent read of
// one link cycle each) after a frame was sent completely, or the frame is
// sent again.
constexpr int kAckIdleCycles = 100;
// A frame is transmitted at most this many times.
constexpr int kMaxTransmissions = 3;
// A frame begun by the device is forgotten after this many cycles without bytes.
constexpr int kHalfFrameCycles = 200;

class LinkCore {
public:
    struct Io {
        virtual ~Io() = default;
        // Writes one 65-byte report; -1 when the device is gone.
        virtual int WriteReport(const std::uint8_t* report) = 0;
        // A data packet from the device (anything but an acknowledgement).
        virtual void DeliverData(const std::uint8_t* payload, int length) = 0;
        // The sender of frame `ticket` may go on: 0 acknowledged, -1 failed
        // (given up after its last transmission, or discarded with the link).
        virtual void ReleaseSender(std::uint32_t ticket, int result) = 0;
        // A frame the device answers was acknowledged: its answer, a packet
        // beginning with `answerCode`, is on its way.
        virtual void AnswerAwaited(std::uint8_t answerCode) {}
        // The frame at the head of the send list goes out once more: its
        // acknowledgement did not come (the device may have handled it).
        virtual void Retransmitting() {}
    };

    explicit LinkCore(Io& io);

    // Frames a payload and appends it to the send list. `ticket` names the
    // sender to release (0: nobody waits); `answerCode` the first byte of the
    // device's answer to it (-1: none). False, and nothing queued, when the
    // length is outside 1..127.
    bool FramePacket(const std::uint8_t* payload, int length, std::uint32_t ticket, int answerCode = -1);
    // One sending step of an idle cycle. 0 when nothing waits to be sent,
    // 1 otherwise, -1 when writing the report failed.
    int PumpSend();
    // A report's link bytes from the device.
    void FeedReport(const std::uint8_t* bytes, int count);
    // End of a cycle with the device open: the half-frame drop.
    void EndCycle();

    // The device was (re)opened: sending and receiving start fresh; frames
    // queued meanwhile are sent from their first byte.
    void OnDeviceOpened();
    // The device was lost or closed: every frame is discarded and its sender
    // released with a failure.
    void OnDeviceLost();
    void DropSentPacket();

    // What the link is doing, for the worker's choice of how long to wait:
    // a frame (or its rest) may go out now; a sent frame waits for its
    // acknowledgement; the device's frame is half received.
    bool HasFrameToSend() const { return maySend && !sendList.empty(); }
    bool AwaitsAck() const { return !maySend && !sendList.empty(); }
    bool IsReceivingFrame() const { return receiver.State() != 0; }

    std::size_t QueuedFrames() const { return sendList.size(); }
    int RetryCount() const { return retryCount; }
    int ReceiveState() const { return receiver.State(); }
    // The device's frames thrown away as damaged (bad check value, bad
    // length, half received and forgotten) since the link was made.
    std::uint32_t DamagedFrames() const { return receiver.Damaged(); }

private:
    struct SendFrame {
        std::vector<std::uint8_t> bytes;
        std::uint32_t ticket;
        int answerCode;
    };
    void DeliverPacket(const std::uint8_t* payload, int length);
    // Removes the first frame; its bytes (a password, perhaps) are wiped.
    void PopFront();

    Io& io;
    std::deque<SendFrame> sendList;
    std::size_t sendOffset = 0;
    bool maySend = false;
    int retryCount = 0;
    int idleCycles = 0;
    int rxIdleCycles = 0;
    frame::Receiver receiver;
};
