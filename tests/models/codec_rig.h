#pragma once
// A settings codec bound to test doubles: an image, marks, an identity whose
// features the test sets, a sink that keeps the information texts, a sender
// that records every packet and answers with scripted results, and recorders
// for the access state, the response value, the received environments and
// file-service requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/DeviceIdentity.h"
#include "device/InfoSink.h"
#include "device/PacketSender.h"
#include "device/SettingMarks.h"
#include "codec/SettingsCodec.h"
#include "codec/SettingsImage.h"

namespace codectest {

using Bytes = std::vector<std::uint8_t>;

// "2C 02 ff" -> {0x2C, 0x02, 0xFF}; anything but hex digits separates bytes.
inline Bytes Hex(const std::string& text) {
    Bytes out;
    int nibbles = 0;
    unsigned value = 0;
    auto flush = [&] {
        if (nibbles) out.push_back(static_cast<std::uint8_t>(value));
        nibbles = 0;
        value = 0;
    };
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) {
            flush();
            continue;
        }
        value = value * 16 + static_cast<unsigned>(d);
        if (++nibbles == 2) flush();
    }
    flush();
    return out;
}

inline std::string ToHex(const Bytes& b) {
    std::string s;
    char buf[4];
    for (std::size_t i = 0; i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        s += buf;
    }
    return s;
}

// Concatenation of byte groups.
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes Fill(std::size_t n, std::uint8_t b) { return Bytes(n, b); }
// The text's bytes, then `filler` up to `width` (no terminator unless asked).
inline Bytes Text(const std::string& s, std::size_t width, std::uint8_t filler = 0x00) {
    Bytes out(s.begin(), s.end());
    out.resize(width, filler);
    return out;
}
// Packet form of a text field: the text, a NUL when room is left, 0xFF after.
inline Bytes Padded(const std::string& s, std::size_t width) {
    Bytes out(s.begin(), s.end());
    if (out.size() < width) out.push_back(0x00);
    out.resize(width, 0xFF);
    return out;
}

class TestIdentity : public DeviceIdentity {
public:
    bool features = true;
    bool HasFeature(unsigned int) override { return features; }
};

class RecordingSink : public InfoSink {
public:
    std::map<InfoLabel, wxString> texts;
    void SetInfoText(InfoLabel label, const wxString& text) override { texts[label] = text; }
};

class FakeSender : public PacketSender {
public:
    std::vector<Bytes> sent;
    std::deque<int> results;  // answers in order; 0 once they run out
    int SendAndWaitAck(const std::uint8_t* payload, int length) override {
        sent.emplace_back(payload, payload + length);
        if (results.empty()) return 0;
        const int r = results.front();
        results.pop_front();
        return r;
    }
};

struct CodecRig {
    explicit CodecRig(ModelId model) : image(model), codec(Bind()) {
        identity.infoSink = &sink;
    }

    CodecBindings Bind() {
        CodecBindings b;
        b.image = &image;
        b.marks = &marks;
        b.sender = &sender;
        b.identity = &identity;
        b.info = nullptr;  // through identity.infoSink, as the models do
        b.sessionState = &sessionState;
        b.setResponseValue = [this](std::int32_t v) { responseValue = v; };
        b.receivedEnvironments = &receivedEnvironments;
        b.fileService = [this](const std::uint8_t* p, int n) { fileRequests.emplace_back(p, p + n); };
        return b;
    }

    void Decode(const Bytes& packet) {
        // A copy of exactly the packet's bytes, so that the sanitizer sees any
        // read past its end.
        std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[packet.size() ? packet.size() : 1]);
        std::copy(packet.begin(), packet.end(), copy.get());
        codec.DecodePacket(copy.get(), static_cast<int>(packet.size()));
    }

    Bytes Field(int id) const {
        const std::uint8_t* f = image.Field(id);
        return f ? Bytes(f, f + image.FieldSize(id)) : Bytes();
    }
    Bytes ImageBytes() const { return Bytes(image.Data(), image.Data() + image.Size()); }

    // Present bits of every setting, for "nothing changed" checks.
    std::vector<std::uint32_t> PresentBits() const {
        std::vector<std::uint32_t> out;
        for (int id = 0; id < SettingMarks::kIdCount; ++id) {
            std::uint32_t bits = 0;
            for (int e = 0; e < SettingMarks::kEntryBits; ++e)
                if (marks.IsEntryPresent(id, e)) bits |= 1u << e;
            out.push_back(bits);
        }
        return out;
    }

    SettingsImage image;
    SettingMarks marks;
    TestIdentity identity;
    RecordingSink sink;
    FakeSender sender;
    std::uint8_t sessionState = 0;
    std::int32_t responseValue = 0;
    std::uint32_t receivedEnvironments = 0;
    std::vector<Bytes> fileRequests;
    SettingsCodec codec;
};

constexpr ModelId kTwins[] = {ModelId::qdm04, ModelId::qdm04_93};

}  // namespace codectest
