// Configures the emulator from the environment when it is preloaded under the
// real program:
//   QUIB_EMU_DEVICES   comma-separated devices, each pid:serial[:name[:password]]
//                      (default "8:00012345:QDM04")
//   QUIB_EMU_SETTINGS  answer packets to seed every device with (hex, one per line)
//   QUIB_EMU_LIST_IDS  comma-separated setting ids whose lines are list entries
//   QUIB_EMU_STATE     file that receives the devices' stored settings at exit
//   QUIB_EMU_DROP, QUIB_EMU_CORRUPT   fault rates between 0 and 1
//   QUIB_EMU_LOG       file that receives a line per device search and open,
//                      and per packet the tool sends ("packet 2b"; a written
//                      setting as "write 03"), never a payload
#include "Emulator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The devices set up here. Built on first use and never destroyed: the set-up
// below runs as a library constructor, possibly before this file's statics
// are initialised, and the state is dumped at exit, possibly after they are
// gone.
std::vector<int>& Ids() {
    static auto* ids = new std::vector<int>();
    return *ids;
}

emu::Bytes TextPacket(std::uint8_t id, const std::string& text, std::size_t width, std::size_t skip = 0) {
    emu::Bytes packet{id};
    packet.insert(packet.end(), skip, 0x00);
    packet.insert(packet.end(), text.begin(), text.end());
    packet.resize(1 + skip + width, 0x00);
    return packet;
}

// A demo device answers every information query.
void AnswerEveryInformationQuery(int id) {
    // Hardware code with GPS, motion sensor and short-range radio on board.
    emu::SetInfoAnswer(id, 0x13, TextPacket(61, "QDMX061A0021000012345678", 24));
    emu::SetInfoAnswer(id, 0x0F, TextPacket(64, "REVISION 12.04", 26));
    emu::SetInfoAnswer(id, 0x10, TextPacket(65, "GSD4e_4.1.2", 26, 1));
    emu::Bytes module{77, 'S', 'R', 'D', '1', 0x00, 0x01, '1', '.', '0', '2', '.', '0', '3', 0x00, 0x02};
    module.resize(24, 0x00);
    emu::SetInfoAnswer(id, 0x2B, module);
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Env(const char* name, const char* fallback = "") {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

FILE* g_log = nullptr;

void LogLine(const char* line) {
    if (!g_log) return;
    std::fprintf(g_log, "%s\n", line);
    std::fflush(g_log);
}

void SaveState() {
    const std::string path = Env("QUIB_EMU_STATE");
    if (path.empty()) return;
    std::ofstream out(path);
    for (int id : Ids()) out << "# device " << id << "\n" << emu::DumpFixture(id);
}

__attribute__((constructor)) void ConfigureFromEnvironment() {
    std::vector<std::uint8_t> listIds;
    for (const std::string& id : Split(Env("QUIB_EMU_LIST_IDS"), ','))
        if (!id.empty()) listIds.push_back(static_cast<std::uint8_t>(std::atoi(id.c_str())));
    std::string seed;
    const std::string seedPath = Env("QUIB_EMU_SETTINGS");
    if (!seedPath.empty()) {
        std::ifstream in(seedPath);
        std::stringstream buffer;
        buffer << in.rdbuf();
        seed = buffer.str();
    }
    for (const std::string& device : Split(Env("QUIB_EMU_DEVICES", "8:00012345:QDM04"), ',')) {
        const std::vector<std::string> f = Split(device, ':');
        if (f.empty() || f[0].empty()) continue;
        emu::DeviceConfig config;
        config.productId = static_cast<std::uint16_t>(std::atoi(f[0].c_str()));
        if (f.size() > 1) config.serial = Widen(f[1]);
        config.productName = f.size() > 2 ? Widen(f[2]) : u"Emulated device";
        if (f.size() > 3) config.password = f[3];
        config.dropRate = std::atof(Env("QUIB_EMU_DROP", "0").c_str());
        config.corruptRate = std::atof(Env("QUIB_EMU_CORRUPT", "0").c_str());
        const int id = emu::Plug(config);
        AnswerEveryInformationQuery(id);
        if (!seed.empty()) emu::LoadFixture(id, seed, listIds);
        Ids().push_back(id);
    }
    const std::string logPath = Env("QUIB_EMU_LOG");
    if (!logPath.empty() && (g_log = std::fopen(logPath.c_str(), "a")) != nullptr) emu::SetCallLog(LogLine);
    std::atexit(SaveState);
}

}  // namespace
