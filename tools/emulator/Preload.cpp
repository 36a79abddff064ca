// Configures the emulator from the environment when it is preloaded under the
// real program:
//   QUIB_EMU_DEVICES   comma-separated devices, each pid:serial[:name[:password]]
//                      (default "8:00012345:QDM04")
//   QUIB_EMU_SETTINGS  answer packets to seed every device with (hex, one per line);
//                      several files, comma-separated, seed the devices in their
//                      order (the last file seeds the devices beyond the list)
//   QUIB_EMU_LIST_IDS  comma-separated setting ids whose lines are list entries
//   QUIB_EMU_STATE     file that receives the devices' stored settings at exit
//   QUIB_EMU_DROP, QUIB_EMU_CORRUPT   fault rates between 0 and 1: the tool's
//                      frames lost, the device's answers corrupted
//   QUIB_EMU_ACK_DROP, QUIB_EMU_ACK_CORRUPT   the same for acknowledgements
//   QUIB_EMU_START_CORRUPT   share of the device's answers sent with a damaged
//                      start byte (the link refuses the whole report)
//   QUIB_EMU_ANSWER_DELAY_MS   how long after its acknowledgement the device
//                      sends its answer (default 0)
//   QUIB_EMU_SEED      seed of the random faults (default: a random one); the
//                      seed of every run is printed to stderr
//   QUIB_EMU_CONTROL   a FIFO (made when missing) that takes a command per
//                      line while the program runs: "unplug [DEVICE]" and
//                      "plug [DEVICE]", DEVICE its serial or its place in
//                      QUIB_EMU_DEVICES (1, 2, ...), all devices without it.
//                      The program hears of it as of a real device, through
//                      its udev monitor (see UdevStandIn.cpp).
//   QUIB_EMU_LOG       file that receives a line per device search and open,
//                      and per packet the tool sends ("packet 2b"; a written
//                      setting as "write 03"), never a payload, and a line
//                      per control command done ("unplug 00012345")
#include "Emulator.h"
#include "UdevStandIn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The devices set up here. Built on first use and never destroyed: the set-up
// below runs as a library constructor, possibly before this file's statics
// are initialised, and the state is dumped at exit, possibly after they are
// gone.
struct Emulated {
    int id;
    std::string serial;
};
std::vector<Emulated>& Ids() {
    static auto* ids = new std::vector<Emulated>();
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
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(static_cast<char>(c));
    return out;
}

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
    for (const Emulated& device : Ids()) out << "# device " << device.id << "\n" << emu::DumpFixture(device.id);
}

double Rate(const char* name) { return std::atof(Env(name, "0").c_str()); }

// A delay in milliseconds between 0 and a minute; 0 when unset or not a number.
int DelayMs(const char* name) {
    const long ms = std::strtol(Env(name, "0").c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(ms, 0L, 60000L));
}

// The seed of the random faults: QUIB_EMU_SEED, or a random one. Printed
// either way, so that a run can be repeated.
void ChooseSeed() {
    const std::string text = Env("QUIB_EMU_SEED");
    std::uint32_t seed = std::random_device{}();
    if (!text.empty()) {
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(text.c_str(), &end, 10);
        if (*end == 0 && errno == 0 && value <= 0xFFFFFFFFul)
            seed = static_cast<std::uint32_t>(value);
        else
            std::fprintf(stderr, "quib emulator: QUIB_EMU_SEED=%s is not a number below 2^32; a random seed is used\n",
                         text.c_str());
    }
    emu::SetSeed(seed);
    std::fprintf(stderr, "quib emulator: QUIB_EMU_SEED=%lu\n", static_cast<unsigned long>(seed));
}

// The devices a control command names: its serial or its place (from 1); all
// without a name.
std::vector<int> Named(const std::string& name) {
    std::vector<int> ids;
    const std::vector<Emulated>& all = Ids();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (name.empty() || name == all[i].serial || name == std::to_string(i + 1)) ids.push_back(all[i].id);
    return ids;
}

void RunCommand(const std::string& line) {
    std::istringstream words(line);
    std::string command, name;
    words >> command >> name;
    if (command.empty()) return;
    const bool plug = command == "plug";
    if (!plug && command != "unplug") {
        std::fprintf(stderr, "quib emulator: unknown control command \"%s\" (unplug or plug)\n", command.c_str());
        return;
    }
    const std::vector<int> ids = Named(name);
    if (ids.empty()) std::fprintf(stderr, "quib emulator: no emulated device \"%s\"\n", name.c_str());
    for (int id : ids) {
        if (plug)
            emu::Replug(id);
        else
            emu::Unplug(id);
        for (const Emulated& device : Ids())
            if (device.id == id) LogLine((command + " " + device.serial).c_str());
    }
}

// Reads commands from the control FIFO for as long as the program runs. It is
// opened for writing too, so that it never ends when a writer closes it.
void ServeControl(std::string path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "quib emulator: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    std::string line;
    char buffer[256];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                if (line.size() < 1024) line.push_back(buffer[i]);
                continue;
            }
            RunCommand(line);
            line.clear();
        }
    }
    close(fd);
}

void StartControl() {
    const std::string path = Env("QUIB_EMU_CONTROL");
    if (path.empty()) return;
    if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "quib emulator: cannot make the FIFO %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
        std::fprintf(stderr, "quib emulator: %s is not a FIFO; no control\n", path.c_str());
        return;
    }
    std::thread(ServeControl, path).detach();
}

// The program hears of an unplugged or replugged device through its udev monitor.
void AnnounceHotPlug(const emu::HotPlugNotice& notice) {
    AnnounceThroughUdevStandIn(notice.arrival, notice.vendorId, notice.productId, Narrow(notice.serial));
}

__attribute__((constructor)) void ConfigureFromEnvironment() {
    ChooseSeed();
    std::vector<std::uint8_t> listIds;
    for (const std::string& id : Split(Env("QUIB_EMU_LIST_IDS"), ','))
        if (!id.empty()) listIds.push_back(static_cast<std::uint8_t>(std::atoi(id.c_str())));
    std::vector<std::string> seeds;
    for (const std::string& path : Split(Env("QUIB_EMU_SETTINGS"), ',')) {
        if (path.empty()) continue;
        std::ifstream in(path);
        if (!in) std::fprintf(stderr, "quib emulator: cannot read the settings file %s\n", path.c_str());
        std::stringstream buffer;
        buffer << in.rdbuf();
        seeds.push_back(buffer.str());
    }
    for (const std::string& device : Split(Env("QUIB_EMU_DEVICES", "8:00012345:QDM04"), ',')) {
        const std::vector<std::string> f = Split(device, ':');
        if (f.empty() || f[0].empty()) continue;
        emu::DeviceConfig config;
        config.productId = static_cast<std::uint16_t>(std::atoi(f[0].c_str()));
        if (f.size() > 1) config.serial = Widen(f[1]);
        config.productName = f.size() > 2 ? Widen(f[2]) : u"Emulated device";
        if (f.size() > 3) config.password = f[3];
        config.dropRate = Rate("QUIB_EMU_DROP");
        config.corruptRate = Rate("QUIB_EMU_CORRUPT");
        config.ackDropRate = Rate("QUIB_EMU_ACK_DROP");
        config.ackCorruptRate = Rate("QUIB_EMU_ACK_CORRUPT");
        config.startCorruptRate = Rate("QUIB_EMU_START_CORRUPT");
        config.answerDelayMs = DelayMs("QUIB_EMU_ANSWER_DELAY_MS");
        const int id = emu::Plug(config);
        AnswerEveryInformationQuery(id);
        if (!seeds.empty()) {
            const std::string& seed = seeds[std::min(Ids().size(), seeds.size() - 1)];
            if (!seed.empty()) emu::LoadFixture(id, seed, listIds);
        }
        Ids().push_back({id, Narrow(config.serial)});
    }
    const std::string logPath = Env("QUIB_EMU_LOG");
    if (!logPath.empty() && (g_log = std::fopen(logPath.c_str(), "a")) != nullptr) emu::SetCallLog(LogLine);
    emu::SetHotPlugSink(AnnounceHotPlug);
    std::atexit(SaveState);
    StartControl();
}

}  // namespace
