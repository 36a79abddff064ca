#pragma once
// Which settings (and which list entries) are known, which were changed
// and not yet written to the device, and which a read of the device named as
// not arrived. One 32-bit word per setting id, one bit per list entry (bit 0
// for a single value).
#include <cstdint>

class SettingMarks {
public:
    static constexpr int kIdCount = 255;    // setting ids 0..254
    static constexpr int kEntryBits = 32;   // entries 0..31

    SettingMarks() { ClearSettingMarks(); }

    // Every mark, not-arrived marks included.
    void ClearSettingMarks();
    void ClearPendingMarks();
    // Marks an edited or loaded value: pending and present, and no longer
    // not arrived.
    void MarkSettingChanged(int id, int entry);
    // Marks a value received from, or written to, the device: present, not pending.
    void MarkSettingReceived(int id, int entry);
    bool IsSettingPending(int id, int entry) const;
    bool IsEntryPresent(int id, int entry) const;
    bool IsSettingPresent(int id) const;
    // A value that a read named as not arrived from the device, even when
    // asked again, stays so marked until something gives it: its arrival
    // (MarkSettingArrived, by the decoder), an edit or a load
    // (MarkSettingChanged). A save leaves such values out of the file.
    void MarkSettingNotArrived(int id, int entry);
    void MarkSettingArrived(int id, int entry);
    bool IsEntryNotArrived(int id, int entry) const;
    // A window that has got no value yet (a new window, a file window before
    // its file is read, a read as it begins): no setting or entry is got
    // until a read, a load or an edit gives it (MarkSettingArrived,
    // MarkSettingChanged). A save leaves out what is not got.
    void MarkNothingGot();
    // Not got: named as not arrived by a read, or not given since
    // MarkNothingGot.
    bool IsEntryNotGot(int id, int entry) const;
    // A value the window no longer holds as its own (a load counts a list
    // entry in use that the window held only out of use): not got until
    // something gives it.
    void MarkEntryNotGot(int id, int entry);
    // A read that ends has got every value but those it names afresh:
    // clears both kinds of marks.
    void ClearNotArrivedMarks();
    // True whenever any pending bit is set.
    bool HasPendingSettings() const;
    // Number of pending marks, saturated at 255.
    std::uint8_t GetPendingCount() const;

private:
    static bool InRange(int id, int entry) {
        return id >= 0 && id < kIdCount && entry >= 0 && entry < kEntryBits;
    }
    std::uint32_t pending_[kIdCount];
    std::uint32_t present_[kIdCount];
    std::uint32_t notArrived_[kIdCount];
    std::uint32_t notGot_[kIdCount];
    int pendingCount_ = 0;   // exact number of pending bits
};
