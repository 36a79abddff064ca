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

}  // namespace testsupport
