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
// different counts (halvesDiffer, the first such byte's two counts kept).
// The model takes the servers its list holds, as many as the count names.
struct ServerCountSeen {
    int counted = 0;            // the highest count the index bytes gave
    int held = 0;               // the servers the model's list holds
    bool lowOnly = false;       // an index byte gave a count in its low nibble alone
    bool highOnly = false;      // an index byte gave a count in its high nibble alone
    bool halvesDiffer = false;  // an index byte's nibbles named two different counts
    int lowNamed = 0;           // of the first such byte: the low nibble's count
    int highNamed = 0;          // and the high nibble's
    bool AboveList() const { return counted > held; }
    bool Odd() const { return AboveList() || lowOnly || highOnly || halvesDiffer; }

    // Takes the index byte of a server of a list of `held`. After it, Odd()
    // holds exactly when some byte taken differs from the one a write sends
    // for it (ServerIndexByteFor(ServerCountOf(byte), held)).
    void Take(std::uint8_t byte, int heldServers) {
        const int low = byte & 0x0F;
        const int high = byte >> 4;
        held = heldServers;
        counted = std::max(counted, ServerCountOf(byte));
        if (low != 0 && high == 0) lowOnly = true;
        if (low == 0 && high != 0) highOnly = true;
        if (low != 0 && high != 0 && low != high && !halvesDiffer) {
            halvesDiffer = true;
            lowNamed = low;
            highNamed = high;
        }
    }
};
