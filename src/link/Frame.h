#pragma once
// Link frames: 0xBE, payload length (1..127), payload, 15-bit sum of the
// payload bytes (high byte, low byte). Pure byte work shared by the worker's
// link and the device emulator; no threads, no hidapi, no toolkit.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace frame {

constexpr std::uint8_t kStartByte = 0xBE;
constexpr int kMaxPayload = 127;
constexpr int kReportSize = 65;       // report id 0 and 64 link bytes
constexpr int kReportDataSize = 64;
constexpr std::uint8_t kAckByte = 0xFF;

// Overwrites bytes with zeros in a way the compiler keeps (payloads may hold
// a password; they are wiped once sent or dropped).
void Wipe(void* bytes, std::size_t count);

// Sum of the payload bytes kept to 15 bits.
std::uint16_t CheckValue(const std::uint8_t* payload, int length);

// The frame of a payload; empty when the length is outside 1..127.
std::vector<std::uint8_t> Build(const std::uint8_t* payload, int length);

// Receive state machine: turns link bytes back into payloads. Frames may follow
// each other inside a report and continue across reports.
class Receiver {
public:
    using Deliver = std::function<void(const std::uint8_t* payload, int length)>;
    explicit Receiver(Deliver deliver) : deliver_(std::move(deliver)) {}

    // One byte; -1 when it is not a start byte while no frame is being received.
    int FeedByte(std::uint8_t b);
    // A report's link bytes: fed until a byte is refused, the rest is
    // dropped (and counts as a damaged frame unless it is all padding zeros).
    void FeedReport(const std::uint8_t* bytes, int count);
    // Forgets a frame begun; it counts as damaged.
    void Reset() {
        if (state_ != 0) ++damaged_;
        state_ = 0;
    }
    int State() const { return state_; }
    // Frames thrown away so far: a bad check value, a length outside 1..127,
    // a frame begun and forgotten (Reset), or a report refused for bytes
    // that start no frame.
    std::uint32_t Damaged() const { return damaged_; }

private:
    Deliver deliver_;
    int state_ = 0;            // 0 wait start, 1 length, 2 payload, 3 check high, 4 check low
    int length_ = 0;
    int remaining_ = 0;
    int count_ = 0;
    std::uint32_t sum_ = 0;
    std::uint32_t check_ = 0;
    std::uint32_t damaged_ = 0;
    std::uint8_t buffer_[256] = {};
};

}  // namespace frame
