#pragma once
// A simulated device of the family behind hidapi's functions. Test programs
// link it in place of hidapi; the real program can preload it (see
// Preload.cpp). It speaks the link (frames, acknowledgements), keeps every
// written setting as the payload the tool sent, answers read requests with
// them, answers access and password requests and the information queries,
// drops the link on reboot and reset (it leaves the bus and comes back on a
// new node, as after an unplug), and can misbehave on request.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace emu {

using Bytes = std::vector<std::uint8_t>;

// Random faults, each a share between 0 and 1. A frame of the tool that is
// dropped is neither handled nor acknowledged; one whose acknowledgement is
// dropped is handled all the same, so the tool sends it again and the device
// handles it twice, as a real device does.
struct FaultRates {
    double dropRate = 0.0;          // the tool's frames lost on the way
    double corruptRate = 0.0;       // the device's answers sent with a bad check value
    double ackDropRate = 0.0;       // acknowledgements lost on the way
    double ackCorruptRate = 0.0;    // acknowledgements sent with a bad check value
    double startCorruptRate = 0.0;  // the device's answers sent with a damaged start byte
};

struct DeviceConfig : FaultRates {
    std::uint16_t vendorId = 0;     // 0: the family's vendor id
    std::uint16_t productId = 8;
    bool hasSerial = true;
    std::u16string serial = u"00012345";
    std::u16string productName = u"QDM04";
    bool openable = true;           // false: hid_open fails (device busy)
    std::string password;           // empty: access is granted without one
    int ackDelayMs = 1;             // how long the device takes to acknowledge a frame
    int answerDelayMs = 0;          // how long after its acknowledgement the device answers
    int rebootMs = 300;             // link down after a reboot or reset
};

// Adds a device (plugged in); returns its id.
int Plug(const DeviceConfig& config);
// Removes every device and all state but the seed.
void Reset();
// Unplugs / plugs a device again. A device pulled out comes back on a new
// node: every handle opened before the unplug fails from then on, also when
// the device is plugged again before the tool made another call; the tool
// opens it anew. Each change (not a repeated one) is announced to the
// hot-plug sink.
void Unplug(int device);
void Replug(int device);
// Unplugs the device and plugs it back in one step: no call of the tool
// finds it away, yet every handle opened before fails. Both changes are
// announced.
void UnplugAndReplug(int device);
// Unplugs the device once it has handled `count` more frames of the tool,
// before it acknowledges the last of them: a pull at a chosen point of a
// read or a write. 0 cancels it.
void UnplugAfterFrames(int device, int count);

// What the system's hot-plug monitor announces when a device goes or comes.
struct HotPlugNotice {
    bool arrival = true;  // false: removal
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::u16string serial;
};
// Receives a notice for every unplug and replug, on the thread that made it,
// once the device is out or back. Reset removes it.
void SetHotPlugSink(std::function<void(const HotPlugNotice&)> sink);

bool IsPlugged(int device);
int OpenHandleCount(int device);

// Misbehaviour.
void SetSilent(int device, bool silent);          // neither acknowledges nor answers
void DropNextFrames(int device, int count);       // the next frames of the tool are lost
void SwallowNextAcks(int device, int count);      // frames handled, but not acknowledged
void SetOpenable(int device, bool openable);
// The handles open on the device fail from their next read or write on, as
// after a read error; the device stays on the bus and opens again at once.
void BreakOpenHandles(int device);
// While held, the device acknowledges the tool's frames but keeps its answers
// back; they leave in their order once released.
void HoldAnswers(int device, bool hold);
// The random faults draw from a generator per device, seeded from the seed and
// the device's place in the order of plugging since the last Reset: the same
// seed, devices and traffic give the same faults. The seed starts random;
// setting it also restarts the generators of the devices plugged.
std::uint32_t Seed();
void SetSeed(std::uint32_t seed);
void SetFaultRates(int device, const FaultRates& rates);
// Raw link bytes delivered to the tool as one report (up to 64 bytes).
void InjectReport(int device, const Bytes& linkBytes);
// A packet sent by the device on its own initiative (framed by the emulator).
void SendFromDevice(int device, const Bytes& packet);

// Information answers: the packet sent for an information query code
// (0x0D, 0x0E, 0x13, 0x0F, 0x10, 0x2B); empty: no answer.
void SetInfoAnswer(int device, std::uint8_t queryCode, const Bytes& packet);
// Records that a Wi-Fi scan answers with (packets 81).
void SetScanRecords(int device, const std::vector<Bytes>& packets);
// The radio id answered after learning starts (packet 71); -1: none.
void SetLearnedRadioId(int device, int id);

// Stored settings, as the answers the device gives: single values keyed by
// setting id, list entries by (id, index). Payload bytes after id (and index).
void SetScalar(int device, std::uint8_t id, const Bytes& value);
void SetEntry(int device, std::uint8_t id, std::uint8_t index, const Bytes& entry);
bool GetScalar(int device, std::uint8_t id, Bytes& value);
bool GetEntry(int device, std::uint8_t id, std::uint8_t index, Bytes& entry);
// Loads answer packets (one per line, hex bytes) into the store: a line whose
// first byte names a list setting of `listIds` is an entry, others are values.
bool LoadFixture(int device, const std::string& text, const std::vector<std::uint8_t>& listIds);
std::string DumpFixture(int device);
void SetListIds(int device, const std::vector<std::uint8_t>& listIds);

// Session state.
bool IsAuthorised(int device);
std::string CurrentPassword(int device);

// Every payload the tool sent, in order (password payloads included, for
// tests that check them; nothing here ever prints them).
std::vector<Bytes> ReceivedPackets(int device);
void ClearReceivedPackets(int device);
// Number of link reports the tool wrote to this device.
int WrittenReports(int device);
// Number of link reports the device has for the tool that the tool has not
// read yet (answers, acknowledgements, packets sent on its own).
int PendingReports(int device);

// Receives one line per hidapi call that finds or opens devices, and one per
// packet the tool sends, named by its code (a written setting by its id), for
// runs of the real program, which cannot be asked directly.
void SetCallLog(void (*log)(const char* line));

}  // namespace emu
