#pragma once
// What the packet encoders need of a device: a way to send one payload and
// learn whether the device acknowledged it.
#include <cstdint>

// What a write of a setting gives when the model has no packet for it (an
// id it cannot encode, an entry beyond its list): nothing was sent, and the
// setting does not count as written.
constexpr int kNotEncodable = 1;

class PacketSender {
public:
    virtual ~PacketSender() = default;
    // 0 when the device acknowledged the payload, -1 otherwise (given up,
    // timed out, link lost, or no device at all).
    virtual int SendAndWaitAck(const std::uint8_t* payload, int length) = 0;
};
