#pragma once
// The answer packets of a device fixture: one packet a line as hex bytes; a
// '#' starts a comment.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::vector<std::uint8_t>> FixturePackets(const std::string& text) {
    std::vector<std::vector<std::uint8_t>> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::uint8_t> packet;
        unsigned v;
        while (words >> std::hex >> v) packet.push_back(static_cast<std::uint8_t>(v));
        if (!packet.empty()) out.push_back(packet);
    }
    return out;
}

// A packet as a line of a fixture: its bytes in hex.
inline std::string HexLine(const std::vector<std::uint8_t>& packet) {
    std::string line;
    for (std::uint8_t b : packet) {
        static const char kDigits[] = "0123456789ABCDEF";
        line += kDigits[b >> 4];
        line += kDigits[b & 0x0F];
        line += ' ';
    }
    return line + "\n";
}

// True when `packet` is one of those `withheld` names: each names a
// setting (`id`) and an entry of it (`entry`), or every packet of the
// setting (an entry below 0).
template <class Withheld>
bool IsWithheld(const std::vector<std::uint8_t>& packet, const std::vector<Withheld>& withheld) {
    for (const Withheld& w : withheld)
        if (packet[0] == w.id && (w.entry < 0 || (packet.size() > 1 && packet[1] == w.entry))) return true;
    return false;
}

}  // namespace testsupport
