#include "link/Frame.h"

#include <string.h>

namespace frame {

void Wipe(void* bytes, std::size_t count) {
    if (bytes && count) explicit_bzero(bytes, count);
}

std::uint16_t CheckValue(const std::uint8_t* payload, int length) {
    std::uint32_t sum = 0;
    for (int i = 0; i < length; ++i) sum += payload[i];
    return static_cast<std::uint16_t>(sum & 0x7FFF);
}

std::vector<std::uint8_t> Build(const std::uint8_t* payload, int length) {
    std::vector<std::uint8_t> out;
    if (payload == nullptr || length < 1 || length > kMaxPayload) return out;
    out.reserve(length + 4);
    out.push_back(kStartByte);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), payload, payload + length);
    const std::uint16_t check = CheckValue(payload, length);
    out.push_back(static_cast<std::uint8_t>(check >> 8));
    out.push_back(static_cast<std::uint8_t>(check & 0xFF));
    return out;
}

int Receiver::FeedByte(std::uint8_t b) {
    switch (state_) {
    case 0:
        if (b != kStartByte) return -1;
        state_ = 1;
        return 0;
    case 1:
        length_ = b;
        remaining_ = b;
        count_ = 0;
        sum_ = 0;
        check_ = 0;
        state_ = (b >= 1 && b <= kMaxPayload) ? 2 : 0;
        if (state_ == 0) ++damaged_;
        return 0;
    case 2:
        buffer_[count_++] = b;
        sum_ += b;
        if (--remaining_ == 0) state_ = 3;
        return 0;
    case 3:
        check_ = static_cast<std::uint32_t>(b) << 8;
        state_ = 4;
        return 0;
    default:  // 4: check low byte; bit 7 of the high byte is not part of the check
        check_ = (check_ | b) & 0x7FFF;
        state_ = 0;
        if (check_ != (sum_ & 0x7FFF))
            ++damaged_;
        else if (deliver_)
            deliver_(buffer_, length_);
        return 0;
    }
}

void Receiver::FeedReport(const std::uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        if (FeedByte(bytes[i]) == 0) continue;
        // Refused: the rest of the report is dropped. Zeros after a frame are
        // the report's padding; anything else was a frame (its start byte
        // damaged, or a report that begins inside a frame whose start was
        // lost), and a frame thrown away counts as damaged.
        for (int j = i; j < count; ++j)
            if (bytes[j] != 0) {
                ++damaged_;
                break;
            }
        break;
    }
}

}  // namespace frame
