/*
 * Keeps four bit tables, indexed by setting id with one bit per list entry, and a running count of
 * the pending bits. Edits set pending and present bits, and receipt clears the pending one.
 * Arrival is tracked separately, so the decoder's MarkSettingArrived is needed besides
 * MarkSettingReceived.
 */
#include "device/SettingMarks.h"

#include <cstring>

void SettingMarks::ClearSettingMarks() {
    std::memset(pending_, 0, sizeof pending_);
    std::memset(present_, 0, sizeof present_);
    std::memset(notArrived_, 0, sizeof notArrived_);
    std::memset(notGot_, 0, sizeof notGot_);
    pendingCount_ = 0;
}

void SettingMarks::ClearPendingMarks() {
    std::memset(pending_, 0, sizeof pending_);
    pendingCount_ = 0;
}

// The early return keeps pendingCount_ exact: a second edit of the same entry must not count
// twice.
void SettingMarks::MarkSettingChanged(int id, int entry) {
    if (!InRange(id, entry)) return;
    const std::uint32_t bit = 1u << entry;
    present_[id] |= bit;
    notArrived_[id] &= ~bit;
    notGot_[id] &= ~bit;
    if (pending_[id] & bit) return;
    pending_[id] |= bit;
    ++pendingCount_;
}

void SettingMarks::MarkSettingReceived(int id, int entry) {
    // Besides guarding the arrays, the check keeps the shift below 32, beyond which it would be
    // undefined.
    if (!InRange(id, entry)) return;
    const std::uint32_t bit = 1u << entry;
    present_[id] |= bit;
    if (!(pending_[id] & bit)) return;
    pending_[id] &= ~bit;
    if (pendingCount_ > 0) --pendingCount_;
}

bool SettingMarks::IsSettingPending(int id, int entry) const {
    return InRange(id, entry) && (pending_[id] & (1u << entry)) != 0;
}

bool SettingMarks::IsEntryPresent(int id, int entry) const {
    return InRange(id, entry) && (present_[id] & (1u << entry)) != 0;
}

bool SettingMarks::IsSettingPresent(int id) const {
    return id >= 0 && id < kIdCount && present_[id] != 0;
}

void SettingMarks::MarkSettingNotArrived(int id, int entry) {
    if (InRange(id, entry)) notArrived_[id] |= 1u << entry;
}

void SettingMarks::MarkSettingArrived(int id, int entry) {
    if (!InRange(id, entry)) return;
    notArrived_[id] &= ~(1u << entry);
    notGot_[id] &= ~(1u << entry);
}

bool SettingMarks::IsEntryNotArrived(int id, int entry) const {
    return InRange(id, entry) && (notArrived_[id] & (1u << entry)) != 0;
}

// Either table suffices, so MarkSettingArrived and MarkSettingChanged clear the bit in both.
bool SettingMarks::IsEntryNotGot(int id, int entry) const {
    return InRange(id, entry) && ((notArrived_[id] | notGot_[id]) & (1u << entry)) != 0;
}

void SettingMarks::MarkEntryNotGot(int id, int entry) {
    if (InRange(id, entry)) notGot_[id] |= 1u << entry;
}

void SettingMarks::ClearNotArrivedMarks() {
    std::memset(notArrived_, 0, sizeof notArrived_);
    std::memset(notGot_, 0, sizeof notGot_);
}

// Filling with 0xFF bytes sets all 32 entry bits of every id.
void SettingMarks::MarkNothingGot() { std::memset(notGot_, 0xFF, sizeof notGot_); }

bool SettingMarks::HasPendingSettings() const { return pendingCount_ > 0; }

std::uint8_t SettingMarks::GetPendingCount() const {
    // Without the cap, 256 pending marks would convert to 0.
    return static_cast<std::uint8_t>(pendingCount_ > 255 ? 255 : pendingCount_);
}
