#pragma once
// The firmware variants a device reports in its identity, and what a device
// of each variant holds: the model's fixture, less the assistance numbers a
// qdm03 of the variants E and S does not have (it has two).
#include "FixturePackets.h"
#include "codec/ModelId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The variant letters of the identity's firmware version ("KR4B.01.045.0000": B).
constexpr char kFirmwareVariants[] = {'B', 'N', 'E', 'A', 'S'};

inline std::string FirmwareOfVariant(char variant) {
    std::string firmware = "KR4B.01.045.0000";
    firmware[3] = variant;
    return firmware;
}

// The identity packet (0) of a device of that variant.
inline std::vector<std::uint8_t> IdentityPacket(char variant) {
    const std::string text = std::string("KXV94EU") + '\0' + "A" + '\0' + "B" + '\0' + "C" + '\0' +
                             FirmwareOfVariant(variant) + '\0' + '\0';  // the device ends it with two
    std::vector<std::uint8_t> packet{0};
    packet.insert(packet.end(), text.begin(), text.end());
    return packet;
}

// True for a packet a device of the variant does not send: a qdm03 of the
// variants E and S has assistance numbers 0 and 1 only (58, and their texts 173).
inline bool VariantLacks(ModelId model, char variant, const std::vector<std::uint8_t>& packet) {
    const bool twoAssistanceNumbers = model == ModelId::qdm03 && (variant == 'E' || variant == 'S');
    return twoAssistanceNumbers && packet.size() > 1 && (packet[0] == 58 || packet[0] == 173) && packet[1] >= 2;
}

// The fixture text of the model, as a device of the variant answers it.
inline std::string FixtureOfVariant(const std::string& fixture, ModelId model, char variant) {
    std::string out;
    std::istringstream lines(fixture);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::vector<std::uint8_t>> packets = FixturePackets(line);
        if (packets.size() == 1 && VariantLacks(model, variant, packets[0])) continue;
        out += line + "\n";
    }
    return out;
}

}  // namespace testsupport
