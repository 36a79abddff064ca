#include "Emulator.h"

#include "link/Frame.h"
#include "quib_config.h"

#include <hidapi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

namespace emu {
namespace {

using Clock = std::chrono::steady_clock;

struct Report {
    Clock::time_point due;
    Bytes bytes;         // up to 64 link bytes
    bool starts = true;  // the first report of a frame (a frame's reports leave together)
};

struct Device {
    int id = 0;
    int plugOrder = 0;             // place in the order of plugging since the last Reset
    DeviceConfig config;
    std::mt19937 random;           // draws the random faults
    bool plugged = true;
    Clock::time_point backAt{};   // after a reboot: present but not openable until then
    bool rebooting = false;
    bool rebootPending = false;    // acknowledged a reboot or reset, about to go down
    bool resetPending = false;
    Clock::time_point rebootAt{};
    bool silent = false;
    int dropFrames = 0;
    int swallowAcks = 0;
    int unplugAfterFrames = 0;    // > 0: unplugged once it has handled that many more frames
    int openHandles = 0;
    // Handles opened before the latest BreakOpenHandles, unplug or reboot
    // fail: a device that went comes back on a new node.
    int handleGeneration = 0;
    int writtenReports = 0;
    bool authorised = false;
    int learnedId = -1;
    std::map<std::uint8_t, Bytes> infoAnswers;
    std::vector<Bytes> scanRecords;
    std::map<std::uint8_t, Bytes> scalars;
    std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> entries;
    std::map<std::uint8_t, Bytes> seedScalars;
    std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> seedEntries;
    std::set<std::uint8_t> listIds;
    std::deque<Report> outgoing;
    bool holdAnswers = false;
    std::vector<Bytes> heldAnswers;  // answers kept back while held
    std::vector<Bytes> received;
    std::unique_ptr<frame::Receiver> receiver;
};

struct Handle {
    int device;
    int generation = 0;  // the device's handle generation when it was opened
    bool lost = false;
};

std::mutex g_mutex;
std::condition_variable g_changed;

// The devices live as long as the process: the preloaded library dumps them
// from an exit handler, which may run after this file's statics are gone.
std::vector<std::unique_ptr<Device>>& Devices() {
    static auto* devices = new std::vector<std::unique_ptr<Device>>();
    return *devices;
}
// The seed starts random; Reset keeps it.
std::uint32_t& SeedValue() {
    static std::uint32_t seed = std::random_device{}();
    return seed;
}
int g_plugged = 0;  // devices plugged since the last Reset
std::function<void(const HotPlugNotice&)> g_hotPlugSink;
const wchar_t* kNoError = L"Success";
void (*g_callLog)(const char*) = nullptr;

void LogCall(const char* format, unsigned a, unsigned b, int result) {
    if (!g_callLog) return;
    char line[128];
    std::snprintf(line, sizeof line, format, a, b, result);
    g_callLog(line);
}

Device* Find(int id) {
    for (auto& d : Devices())
        if (d->id == id) return d.get();
    return nullptr;
}

std::uint16_t VendorOf(const Device& d) { return d.config.vendorId ? d.config.vendorId : kFamilyVendorId; }

void Reseed(Device& d) {
    std::seed_seq sequence{SeedValue(), static_cast<std::uint32_t>(d.plugOrder)};
    d.random.seed(sequence);
}

// True with the given share; a share of 0 draws nothing, so that the faults
// of one kind leave the draws of the others as they are.
bool Happens(Device& d, double rate) {
    return rate > 0 && std::uniform_real_distribution<double>(0, 1)(d.random) < rate;
}

// Plugs a device out or in (under the lock). A change is announced to the
// sink once the lock is released (AnnounceDue), so that the sink may call
// back into the emulator.
std::vector<HotPlugNotice> g_dueNotices;

void ChangePlug(Device& d, bool plugged) {
    if (plugged) {
        d.rebooting = false;
    } else {
        d.outgoing.clear();
        d.heldAnswers.clear();
        d.authorised = false;
        d.unplugAfterFrames = 0;
    }
    if (d.plugged == plugged) return;
    d.plugged = plugged;
    // Pulled out, the device's node goes: every handle opened before fails
    // from now on, also when the device is back before the tool calls again.
    if (!plugged) ++d.handleGeneration;
    if (g_hotPlugSink)
        g_dueNotices.push_back(HotPlugNotice{plugged, VendorOf(d), d.config.productId,
                                             d.config.hasSerial ? d.config.serial : std::u16string()});
}

void AnnounceDue(std::unique_lock<std::mutex>& lock) {
    if (g_dueNotices.empty()) return;
    std::vector<HotPlugNotice> due;
    due.swap(g_dueNotices);
    std::function<void(const HotPlugNotice&)> sink = g_hotPlugSink;
    lock.unlock();
    if (sink)
        for (const HotPlugNotice& notice : due) sink(notice);
}

// A device going down for a reboot goes once what it sent before, its
// acknowledgement of the command among it, has left it.
bool GoesDown(const Device& d, Clock::time_point now) {
    return d.rebootPending && now >= d.rebootAt && d.outgoing.empty();
}

// Reboots end when their time has come.
void Advance(Device& d) {
    const Clock::time_point now = Clock::now();
    if (GoesDown(d, now)) {
        d.rebootPending = false;
        d.rebooting = true;
        d.backAt = now + std::chrono::milliseconds(d.config.rebootMs);
        // It leaves the bus as it restarts and comes back on a new node.
        ++d.handleGeneration;
        d.authorised = false;
        d.outgoing.clear();
        if (d.resetPending) {
            d.scalars = d.seedScalars;
            d.entries = d.seedEntries;
        }
        d.resetPending = false;
    }
    if (d.rebooting && now >= d.backAt) d.rebooting = false;
}

bool Present(Device& d) {
    Advance(d);
    return d.plugged;
}

// True while a handle reaches its device: plugged, not rebooting, and not
// broken, unplugged or rebooted since the handle was opened.
bool Reaches(const Handle& h, Device* d) {
    return d && !h.lost && Present(*d) && !d->rebooting && h.generation == d->handleGeneration;
}

// Puts a frame's reports among those waiting for the tool, in the order in
// which they are due: after every frame due as early or earlier, never inside
// another frame.
void QueueReports(Device& d, std::vector<Report> reports) {
    if (reports.empty()) return;
    auto at = d.outgoing.begin();
    while (at != d.outgoing.end() && (!at->starts || at->due <= reports.front().due)) ++at;
    d.outgoing.insert(at, std::make_move_iterator(reports.begin()), std::make_move_iterator(reports.end()));
    g_changed.notify_all();
}

bool IsAck(const Bytes& payload) { return payload.size() == 1 && payload[0] == frame::kAckByte; }

// Queues a frame for the tool. An acknowledgement leaves after the device's
// acknowledgement delay and may be sent with a bad check value at the
// acknowledgement's rate; anything else is an answer: it leaves its answer
// delay later, and may be sent with a bad check value or a damaged start
// byte at the answers' rates.
void QueueFrame(Device& d, const Bytes& payload) {
    const bool ack = IsAck(payload);
    if (d.holdAnswers && !ack) {
        d.heldAnswers.push_back(payload);
        return;
    }
    Bytes bytes = frame::Build(payload.data(), static_cast<int>(payload.size()));
    if (bytes.empty()) return;
    if (Happens(d, ack ? d.config.ackCorruptRate : d.config.corruptRate)) bytes.back() ^= 0x01;
    if (!ack && Happens(d, d.config.startCorruptRate)) bytes.front() ^= 0x01;
    const int delayMs = d.config.ackDelayMs + (ack ? 0 : d.config.answerDelayMs);
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs);
    std::vector<Report> reports;
    for (std::size_t offset = 0; offset < bytes.size(); offset += frame::kReportDataSize) {
        Report r;
        r.due = due;
        r.starts = offset == 0;
        r.bytes.assign(bytes.begin() + offset,
                       bytes.begin() + std::min(bytes.size(), offset + frame::kReportDataSize));
        reports.push_back(std::move(r));
    }
    QueueReports(d, std::move(reports));
}

// The device acknowledges, then goes down a moment later, once the
// acknowledgement has left it (see GoesDown): however late the tool reads,
// it has the acknowledgement before the device goes.
void DropLink(Device& d, bool reset) {
    d.rebootPending = true;
    d.resetPending = reset;
    d.rebootAt = Clock::now() + std::chrono::milliseconds(d.config.ackDelayMs + 20);
}

std::string PasswordField(const std::uint8_t* p) {
    std::string out;
    for (int i = 0; i < 16 && p[i] != 0xFF && p[i] != 0x00; ++i) out.push_back(static_cast<char>(p[i]));
    return out;
}

// The call log names each packet of the tool by its code, and a written
// setting by its id; it never holds a payload (passwords travel in some).
void LogPacket(const std::uint8_t* p, int n) {
    if (!g_callLog || n < 1) return;
    char line[32];
    if (p[0] == 0x01 && n >= 2)
        std::snprintf(line, sizeof line, "write %02x", p[1]);
    else
        std::snprintf(line, sizeof line, "packet %02x", p[0]);
    g_callLog(line);
}

void HandlePacket(Device& d, const std::uint8_t* p, int n) {
    d.received.emplace_back(p, p + n);
    LogPacket(p, n);
    const std::uint8_t code = p[0];
    switch (code) {
    case 0x01:
        if (n >= 3) d.scalars[p[1]] = Bytes(p + 2, p + n);
        return;
    case 0x02:
        if (n >= 4) d.entries[{p[1], p[2]}] = Bytes(p + 3, p + n);
        return;
    case 0x03: {
        if (n < 2) return;
        const std::uint8_t id = p[1];
        bool anyEntry = false;
        for (auto& [key, entry] : d.entries) {
            if (key.first != id) continue;
            anyEntry = true;
            Bytes answer{id, key.second};
            answer.insert(answer.end(), entry.begin(), entry.end());
            QueueFrame(d, answer);
        }
        if (!anyEntry) {
            auto it = d.scalars.find(id);
            if (it != d.scalars.end()) {
                Bytes answer{id};
                answer.insert(answer.end(), it->second.begin(), it->second.end());
                QueueFrame(d, answer);
            }
        }
        return;
    }
    case 0x0D: case 0x0E: case 0x13: case 0x0F: case 0x10: case 0x2B: {
        auto it = d.infoAnswers.find(code);
        if (it != d.infoAnswers.end() && !it->second.empty()) QueueFrame(d, it->second);
        return;
    }
    case 0x15:
        DropLink(d, true);
        return;
    case 0x16:
        DropLink(d, false);
        return;
    case 0x20:
        if (n >= 2 && p[1] == 0x03 && d.learnedId >= 0)
            QueueFrame(d, Bytes{71, static_cast<std::uint8_t>(d.learnedId >> 8),
                                static_cast<std::uint8_t>(d.learnedId & 0xFF)});
        return;
    case 0x2C:
        if (n < 2) return;
        if (p[1] == 0xAA) {
            const bool granted = d.config.password.empty() || d.authorised;
            QueueFrame(d, Bytes{76, static_cast<std::uint8_t>(granted ? 0xFF : 0x00)});
        } else if (p[1] == 0x55 && n >= 18) {
            d.authorised = d.config.password.empty() || PasswordField(p + 2) == d.config.password;
        } else if (p[1] == 0xCC && n >= 34) {
            const bool ok = PasswordField(p + 2) == d.config.password;
            if (ok) d.config.password = PasswordField(p + 18);
            QueueFrame(d, Bytes{76, static_cast<std::uint8_t>(ok ? 0xFF : 0x00)});
        } else if (p[1] == 0xDD) {
            d.authorised = false;
        }
        return;
    case 0x31:
        for (const Bytes& record : d.scanRecords) QueueFrame(d, record);
        return;
    default:
        return;
    }
}

void OnFrameFromTool(Device& d, const std::uint8_t* p, int n) {
    if (d.silent) return;
    if (d.dropFrames > 0) {
        --d.dropFrames;
        return;
    }
    if (Happens(d, d.config.dropRate)) return;
    if (d.swallowAcks > 0)
        --d.swallowAcks;
    else if (!Happens(d, d.config.ackDropRate))
        QueueFrame(d, Bytes{frame::kAckByte});
    HandlePacket(d, p, n);
    // Pulled out right after taking the frame: its acknowledgement never leaves.
    if (d.unplugAfterFrames > 0 && --d.unplugAfterFrames == 0) ChangePlug(d, false);
}

Device& Make(const DeviceConfig& config) {
    auto d = std::make_unique<Device>();
    static int nextId = 1;
    d->id = nextId++;
    d->plugOrder = g_plugged++;
    d->config = config;
    Reseed(*d);
    Device* raw = d.get();
    d->receiver = std::make_unique<frame::Receiver>(
        [raw](const std::uint8_t* p, int n) { OnFrameFromTool(*raw, p, n); });
    // Information answers a device gives out of the box: every query is
    // answered; the hardware code names no optional part (no positioning,
    // sensor or short-range radio), so the settings trees are those of a
    // plain device.
    static const std::uint8_t identity[] = "\0KXV94EU\0A\0B\0C\0KR4B.01.045.0000\0";
    d->infoAnswers[0x0D] = Bytes(identity, identity + sizeof identity);
    auto text = [](std::uint8_t code, const std::string& value, std::size_t width, std::size_t skip = 0) {
        Bytes packet{code};
        packet.insert(packet.end(), skip, 0x00);
        packet.insert(packet.end(), value.begin(), value.end());
        packet.resize(1 + skip + width, 0x00);
        return packet;
    };
    d->infoAnswers[0x0E] = text(63, "356938035643809", 16);
    d->infoAnswers[0x13] = text(61, "QDMX000A0021000012345678", 24);
    d->infoAnswers[0x0F] = text(64, "REVISION 12.04", 26);
    d->infoAnswers[0x10] = text(65, "GSD4e_4.1.2", 26, 1);
    d->infoAnswers[0x2B] = text(77, "SRD1", 23);
    Devices().push_back(std::move(d));
    return *raw;
}

std::string Hex(const Bytes& b) {
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        out += buf;
    }
    return out;
}

}  // namespace

void SetCallLog(void (*log)(const char*)) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_callLog = log;
}

int Plug(const DeviceConfig& config) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return Make(config).id;
}

void Reset() {
    std::function<void(const HotPlugNotice&)> sink;  // released outside the lock
    std::lock_guard<std::mutex> lock(g_mutex);
    Devices().clear();
    g_plugged = 0;
    g_dueNotices.clear();
    sink.swap(g_hotPlugSink);
    g_changed.notify_all();
}

std::uint32_t Seed() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return SeedValue();
}

void SetSeed(std::uint32_t seed) {
    std::lock_guard<std::mutex> lock(g_mutex);
    SeedValue() = seed;
    for (auto& d : Devices()) Reseed(*d);
}

void SetHotPlugSink(std::function<void(const HotPlugNotice&)> sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hotPlugSink.swap(sink);
}

namespace {
// The plug changes, made in one step: no call of the tool falls between them.
void SetPlugged(int device, std::initializer_list<bool> changes) {
    std::unique_lock<std::mutex> lock(g_mutex);
    if (Device* d = Find(device))
        for (bool plugged : changes) ChangePlug(*d, plugged);
    g_changed.notify_all();
    AnnounceDue(lock);
}
}  // namespace

void Unplug(int device) { SetPlugged(device, {false}); }
void Replug(int device) { SetPlugged(device, {true}); }
void UnplugAndReplug(int device) { SetPlugged(device, {false, true}); }

#define WITH_DEVICE(id, ...)                       \
    std::lock_guard<std::mutex> lock(g_mutex);      \
    if (Device* d = Find(id)) { __VA_ARGS__; }      \
    g_changed.notify_all();

void SetSilent(int device, bool silent) { WITH_DEVICE(device, d->silent = silent) }
void DropNextFrames(int device, int count) { WITH_DEVICE(device, d->dropFrames = count) }
void SwallowNextAcks(int device, int count) { WITH_DEVICE(device, d->swallowAcks = count) }
void UnplugAfterFrames(int device, int count) { WITH_DEVICE(device, d->unplugAfterFrames = count) }
void SetFaultRates(int device, const FaultRates& rates) {
    WITH_DEVICE(device, static_cast<FaultRates&>(d->config) = rates)
}
void SetOpenable(int device, bool openable) { WITH_DEVICE(device, d->config.openable = openable) }
void BreakOpenHandles(int device) { WITH_DEVICE(device, ++d->handleGeneration) }
void HoldAnswers(int device, bool hold) {
    WITH_DEVICE(device, {
        d->holdAnswers = hold;
        if (!hold) {
            std::vector<Bytes> held;
            held.swap(d->heldAnswers);
            for (const Bytes& answer : held) QueueFrame(*d, answer);
        }
    })
}
void SetInfoAnswer(int device, std::uint8_t code, const Bytes& packet) { WITH_DEVICE(device, d->infoAnswers[code] = packet) }
void SetScanRecords(int device, const std::vector<Bytes>& packets) { WITH_DEVICE(device, d->scanRecords = packets) }
void SetLearnedRadioId(int device, int id) { WITH_DEVICE(device, d->learnedId = id) }
void SetScalar(int device, std::uint8_t id, const Bytes& value) { WITH_DEVICE(device, d->scalars[id] = value) }
void SetEntry(int device, std::uint8_t id, std::uint8_t index, const Bytes& entry) {
    WITH_DEVICE(device, d->entries[{id, index}] = entry; d->listIds.insert(id))
}
void ClearReceivedPackets(int device) { WITH_DEVICE(device, d->received.clear()) }
void SetListIds(int device, const std::vector<std::uint8_t>& ids) {
    WITH_DEVICE(device, d->listIds = std::set<std::uint8_t>(ids.begin(), ids.end()))
}
void InjectReport(int device, const Bytes& linkBytes) {
    WITH_DEVICE(device, {
        Report r;
        r.due = Clock::now();
        r.bytes.assign(linkBytes.begin(), linkBytes.begin() + std::min<std::size_t>(linkBytes.size(), 64));
        std::vector<Report> reports;
        reports.push_back(std::move(r));
        QueueReports(*d, std::move(reports));
    })
}
void SendFromDevice(int device, const Bytes& packet) { WITH_DEVICE(device, QueueFrame(*d, packet)) }

bool IsPlugged(int device) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    return d && Present(*d);
}
int OpenHandleCount(int device) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    return d ? d->openHandles : 0;
}
int WrittenReports(int device) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    return d ? d->writtenReports : 0;
}
int PendingReports(int device) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    return d ? static_cast<int>(d->outgoing.size()) : 0;
}
bool GetScalar(int device, std::uint8_t id, Bytes& value) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    if (!d) return false;
    auto it = d->scalars.find(id);
    if (it == d->scalars.end()) return false;
    value = it->second;
    return true;
}
bool GetEntry(int device, std::uint8_t id, std::uint8_t index, Bytes& entry) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    if (!d) return false;
    auto it = d->entries.find({id, index});
    if (it == d->entries.end()) return false;
    entry = it->second;
    return true;
}
bool IsAuthorised(int device) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    return d && d->authorised;
}
std::string CurrentPassword(int device) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    return d ? d->config.password : std::string();
}
std::vector<Bytes> ReceivedPackets(int device) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    return d ? d->received : std::vector<Bytes>();
}

bool LoadFixture(int device, const std::string& text, const std::vector<std::uint8_t>& listIds) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    if (!d) return false;
    for (std::uint8_t id : listIds) d->listIds.insert(id);
    std::istringstream lines(text);
    std::string line;
    bool ok = true;
    while (std::getline(lines, line)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        Bytes packet;
        std::string word;
        while (words >> word) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(word.c_str(), &end, 16);
            if (*end != 0 || v > 0xFF) {
                ok = false;
                packet.clear();
                break;
            }
            packet.push_back(static_cast<std::uint8_t>(v));
        }
        if (packet.size() < 2) continue;
        if (d->listIds.count(packet[0]) && packet.size() >= 3)
            d->entries[{packet[0], packet[1]}] = Bytes(packet.begin() + 2, packet.end());
        else
            d->scalars[packet[0]] = Bytes(packet.begin() + 1, packet.end());
    }
    d->seedScalars = d->scalars;
    d->seedEntries = d->entries;
    return ok;
}

std::string DumpFixture(int device) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Device* d = Find(device);
    if (!d) return {};
    std::string out;
    for (auto& [id, value] : d->scalars) {
        Bytes packet{id};
        packet.insert(packet.end(), value.begin(), value.end());
        out += Hex(packet) + "\n";
    }
    for (auto& [key, entry] : d->entries) {
        Bytes packet{key.first, key.second};
        packet.insert(packet.end(), entry.begin(), entry.end());
        out += Hex(packet) + "\n";
    }
    return out;
}

// ---------------------------------------------------------------------------
// hidapi's functions over the emulated devices.

namespace {
wchar_t* WideCopy(const std::u16string& text) {
    auto* out = static_cast<wchar_t*>(std::calloc(text.size() + 1, sizeof(wchar_t)));
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = text[i];
    return out;
}
std::u16string Narrow16(const wchar_t* text) {
    std::u16string out;
    for (; text && *text; ++text) out.push_back(static_cast<char16_t>(*text));
    return out;
}
}  // namespace
}  // namespace emu

using namespace emu;

extern "C" {

int hid_init(void) { return 0; }
int hid_exit(void) { return 0; }

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    for (auto& d : Devices()) {
        if (!Present(*d)) continue;
        if (vendor_id && VendorOf(*d) != vendor_id) continue;
        if (product_id && d->config.productId != product_id) continue;
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup("emulated");
        info->vendor_id = VendorOf(*d);
        info->product_id = d->config.productId;
        info->serial_number = d->config.hasSerial ? WideCopy(d->config.serial) : nullptr;
        info->product_string = WideCopy(d->config.productName);
        info->manufacturer_string = WideCopy(u"emulator");
        *tail = info;
        tail = &info->next;
    }
    int found = 0;
    for (hid_device_info* it = head; it; it = it->next) ++found;
    LogCall("enumerate %04x:%04x -> %d", vendor_id, product_id, found);
    return head;
}

void hid_free_enumeration(hid_device_info* devs) {
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->product_string);
        std::free(devs->manufacturer_string);
        std::free(devs);
        devs = next;
    }
}

hid_device* hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::u16string wanted = Narrow16(serial_number);
    for (auto& d : Devices()) {
        if (!Present(*d) || d->rebooting || !d->config.openable) continue;
        if (VendorOf(*d) != vendor_id || d->config.productId != product_id) continue;
        if (serial_number && (!d->config.hasSerial || d->config.serial != wanted)) continue;
        ++d->openHandles;
        d->outgoing.clear();
        d->receiver->Reset();
        LogCall("open %04x:%04x -> %d", vendor_id, product_id, 1);
        return reinterpret_cast<hid_device*>(new Handle{d->id, d->handleGeneration});
    }
    LogCall("open %04x:%04x -> %d", vendor_id, product_id, 0);
    return nullptr;
}

hid_device* hid_open_path(const char*) { return nullptr; }

void hid_close(hid_device* dev) {
    if (!dev) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto* h = reinterpret_cast<Handle*>(dev);
    if (Device* d = Find(h->device)) --d->openHandles;
    delete h;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    if (!dev || !data || length < 1) return -1;
    std::unique_lock<std::mutex> lock(g_mutex);
    auto* h = reinterpret_cast<Handle*>(dev);
    Device* d = Find(h->device);
    if (!Reaches(*h, d)) {
        h->lost = true;
        return -1;
    }
    ++d->writtenReports;
    const std::size_t n = std::min<std::size_t>(length, frame::kReportSize);
    d->receiver->FeedReport(data + 1, static_cast<int>(n) - 1);
    AnnounceDue(lock);
    return static_cast<int>(length);
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds) {
    if (!dev || !data) return -1;
    std::unique_lock<std::mutex> lock(g_mutex);
    auto* h = reinterpret_cast<Handle*>(dev);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    for (;;) {
        Device* d = Find(h->device);
        if (!Reaches(*h, d)) {
            h->lost = true;
            return -1;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!d->outgoing.empty() && d->outgoing.front().due <= now) {
            Report r = std::move(d->outgoing.front());
            d->outgoing.pop_front();
            const std::size_t n = std::min(r.bytes.size(), length);
            std::memset(data, 0, std::min<std::size_t>(length, frame::kReportDataSize));
            std::memcpy(data, r.bytes.data(), n);
            return static_cast<int>(std::min<std::size_t>(length, frame::kReportDataSize));
        }
        if (now >= deadline) return 0;
        auto wakeAt = deadline;
        if (!d->outgoing.empty()) wakeAt = std::min(wakeAt, d->outgoing.front().due);
        if (d->rebooting) wakeAt = std::min(wakeAt, d->backAt);
        if (d->rebootPending && d->outgoing.empty()) wakeAt = std::min(wakeAt, d->rebootAt);
        g_changed.wait_until(lock, wakeAt);
    }
}

int hid_read(hid_device* dev, unsigned char* data, size_t length) { return hid_read_timeout(dev, data, length, -1); }
int hid_set_nonblocking(hid_device*, int) { return 0; }
const wchar_t* hid_error(hid_device*) { return kNoError; }

}  // extern "C"
