#pragma once
// The count of message servers in use that the second family gives in each
// server's index byte, and the one rule that the read, the tree and a write
// follow for it.
//
// The device's own form gives the count in both nibbles (0x44: four servers).
// A byte in another form still names a count: its low nibble, or, where the
// low nibble is 0, its high nibble (0x04 and 0x40 both name four servers;
// 0x00 names none). The window takes the servers a byte names, at most the
// list's; a write sends that count in both nibbles. A byte is odd exactly when
// a write would send another byte for it: a count above the list, or a count
// not in both nibbles (the low nibble alone, the high nibble alone, or two
// nibbles that name different counts). The read says what is odd about such
// a byte, each odd form once, and the next write of a server repairs it.
#include <algorithm>
#include <cstdint>

// The count of servers in use that index byte `byte` names.
constexpr int ServerCountOf(std::uint8_t byte) {
    const int low = byte & 0x0F;
    return low != 0 ? low : byte >> 4;
}

// The index byte a write sends for `count` servers in use, of a list of
// `held` (at most 15): the count, at most the list's, in both nibbles.
constexpr std::uint8_t ServerIndexByteFor(int count, int held) {
    const int sent = std::clamp(count, 0, std::min(held, 15));
    return static_cast<std::uint8_t>(sent << 4 | sent);
}

// True when index byte `byte`, of a list of `held`, is the one a write sends
// for the count it names: the device's own form, nothing to repair.
constexpr bool ServerIndexByteInOwnForm(std::uint8_t byte, int held) {
    return ServerIndexByteFor(ServerCountOf(byte), held) == byte;
}

// What the message servers' index bytes gave since a read began that a
// write does not send back, each odd form on its own: a count of servers in
// use above the model's list (counted > held); the count in the low nibble
// alone, the old form that older releases of this tool wrote (lowOnly); the
// count in the high nibble alone (highOnly); or two nibbles that name
// different counts (halvesDiffer, the first such byte's two counts kept);
// or records whose bytes name different counts (mixed, as a write cut short
// may leave them). The model takes the servers its list holds, as many as
// the count names.
struct ServerCountSeen {
    int counted = 0;            // the highest count the index bytes gave
    int held = 0;               // the servers the model's list holds
    bool lowOnly = false;       // an index byte gave a count in its low nibble alone
    bool highOnly = false;      // an index byte gave a count in its high nibble alone
    bool halvesDiffer = false;  // an index byte's nibbles named two different counts
    int lowNamed = 0;           // of the first such byte: the low nibble's count
    int highNamed = 0;          // and the high nibble's
    bool mixed = false;         // the records' bytes named different counts (0x44 0x44 0x22 0x22)
    int first = -1;             // the count the first byte taken named
    bool AboveList() const { return counted > held; }
    bool Odd() const { return AboveList() || lowOnly || highOnly || halvesDiffer || mixed; }

    // Takes the index byte of a server of a list of `held`. After it, Odd()
    // holds exactly when some byte taken differs from the one a write sends
    // for it (ServerIndexByteFor(ServerCountOf(byte), held)), or two bytes
    // taken name different counts (a write cut short, or older releases of
    // this tool, may leave the records so): a write gives every record one
    // count.
    void Take(std::uint8_t byte, int heldServers) {
        const int low = byte & 0x0F;
        const int high = byte >> 4;
        held = heldServers;
        counted = std::max(counted, ServerCountOf(byte));
        if (first < 0) first = ServerCountOf(byte);
        else if (first != ServerCountOf(byte)) mixed = true;
        if (low != 0 && high == 0) lowOnly = true;
        if (low == 0 && high != 0) highOnly = true;
        if (low != 0 && high != 0 && low != high && !halvesDiffer) {
            halvesDiffer = true;
            lowNamed = low;
            highNamed = high;
        }
    }
};

// What a write of message servers does with the count, decided before it
// sends anything. It never puts into use a record the window did not get
// (from a read of this device, a file or an edit), and never leaves the
// device's records with different counts: every record ends with one count,
// in the device's own form.
//
// The device's count in use is the one its first record names (as the tree
// shows it). The count written is the servers the window gives or the
// servers the device has in use, whichever is more, and never more than the
// window counts: a file that counts servers it does not give brings none of
// the device's records into use that were out of use, and a file that counts
// fewer than the device has in use puts the device's other records out of
// use. Where no count keeps both rules (the window gives servers with a gap
// that the device's own servers in use do not fill), nothing is written.
struct ServerWritePlan {
    bool ok = false;           // a count keeps both rules
    int count = 0;             // the count every record ends with
    int windowCounts = 0;      // the count the window holds (a file's, a read's)
    int windowGives = 0;       // the servers in use the window has, as a count (highest + 1)
    int deviceInUse = 0;       // the servers the device has in use
    bool repaired = false;     // a device's record held a byte not in its own form, or the records differed
    std::uint32_t changes = 0; // the records whose byte on the device the write changes
};

// `held` records (at most 15); `deviceBytes[i]` the index byte record i holds
// on the device; `given` the records the window has got (bit i); `windowCount`
// the count of servers in use the window holds.
inline ServerWritePlan PlanServerWrite(int held, const std::uint8_t* deviceBytes, std::uint32_t given,
                                       int windowCount) {
    ServerWritePlan plan;
    held = std::clamp(held, 0, 15);
    plan.windowCounts = std::clamp(windowCount, 0, held);
    for (int i = 0; i < plan.windowCounts; ++i)
        if (given & (1u << i)) plan.windowGives = i + 1;
    plan.deviceInUse = held > 0 ? std::min(ServerCountOf(deviceBytes[0]), held) : 0;
    plan.count = std::min(plan.windowCounts, std::max(plan.windowGives, plan.deviceInUse));
    plan.ok = true;
    for (int i = 0; i < plan.count; ++i)
        if (!(given & (1u << i)) && i >= plan.deviceInUse) plan.ok = false;
    const std::uint8_t sent = ServerIndexByteFor(plan.count, held);
    for (int i = 0; i < held; ++i) {
        if (!ServerIndexByteInOwnForm(deviceBytes[i], held) ||
            ServerCountOf(deviceBytes[i]) != ServerCountOf(deviceBytes[0]))
            plan.repaired = true;
        if (deviceBytes[i] != sent) plan.changes |= 1u << i;
    }
    return plan;
}
