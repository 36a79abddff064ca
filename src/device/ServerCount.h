#pragma once
// What the message servers' index bytes gave since a read began that a
// write does not send back: a count of servers in use above the model's list
// (counted > held), or a count not in both nibbles (oldForm: the low nibble
// alone, as older releases of this tool wrote it, or another high nibble),
// where the device's own form gives it in both. The model takes the servers its
// list holds, as many as the count names.
struct ServerCountSeen {
    int counted = 0;       // the highest count the index bytes gave
    int held = 0;          // the servers the model's list holds
    bool oldForm = false;  // an index byte gave a count (its low nibble) not in both nibbles
    bool AboveList() const { return counted > held; }
    bool Odd() const { return AboveList() || oldForm; }
};
