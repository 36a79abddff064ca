// Changed-setting marks: pending and present bits per setting and entry.
#include "device/SettingMarks.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingMarks, ChangedReceivedAndCleared) {
    // Marks are kept per pair of setting id and entry, so entries 0 and 3 of setting 24 count as
    // two, while the repeated call for entry 0 adds nothing.
    SettingMarks m;
    m.MarkSettingChanged(24, 0);
    m.MarkSettingChanged(24, 0);  // counts once
    m.MarkSettingChanged(24, 3);
    EXPECT_EQ(m.GetPendingCount(), 2);
    // Receiving an entry clears the pending bit of that entry alone: the count goes from 2 to 1
    // and entry 0 stays pending.
    m.MarkSettingReceived(24, 3);
    EXPECT_EQ(m.GetPendingCount(), 1);
    EXPECT_TRUE(m.IsSettingPending(24, 0));
    EXPECT_FALSE(m.IsSettingPending(24, 3));
    EXPECT_TRUE(m.IsSettingPresent(24));
    EXPECT_TRUE(m.IsEntryPresent(24, 3));
    EXPECT_TRUE(m.HasPendingSettings());

    // A setting only written, never read, becomes present.
    m.MarkSettingReceived(40, 0);
    EXPECT_TRUE(m.IsSettingPresent(40));
    EXPECT_EQ(m.GetPendingCount(), 1) << "receiving a value that was not pending changes no count";

    // Clearing the pending marks must keep the present ones; ClearSettingMarks drops those as
    // well.
    m.ClearPendingMarks();
    EXPECT_FALSE(m.HasPendingSettings());
    EXPECT_TRUE(m.IsSettingPresent(24));
    EXPECT_TRUE(m.IsSettingPresent(40));
    m.ClearSettingMarks();
    EXPECT_FALSE(m.IsSettingPresent(24));
}

TEST(SettingMarks, OutOfRangeIdsAndEntriesAreIgnored) {
    SettingMarks m;
    // Each pair has one bad half or two: 255 is one past the highest id, 32 one past the highest
    // entry.
    const int bad[][2] = {{255, 0}, {3, 32}, {-1, 0}, {3, -1}, {1000, 5}};
    for (const auto& b : bad) {
        m.MarkSettingChanged(b[0], b[1]);
        m.MarkSettingReceived(b[0], b[1]);
        EXPECT_FALSE(m.IsSettingPending(b[0], b[1]));
        EXPECT_FALSE(m.IsEntryPresent(b[0], b[1]));
        EXPECT_FALSE(m.IsSettingPresent(b[0]));
    }
    EXPECT_FALSE(m.HasPendingSettings());
    // The highest id and entry still accepted.
    m.MarkSettingChanged(254, 31);
    EXPECT_TRUE(m.IsSettingPending(254, 31));
}

TEST(SettingMarks, ManyPendingMarksNeverReadAsNone) {
    SettingMarks m;
    // 200 ids with two entries each make 400 pending marks, more than the count can show.
    for (int id = 0; id < 200; ++id) {
        m.MarkSettingChanged(id, 0);
        m.MarkSettingChanged(id, 1);
    }
    EXPECT_EQ(m.GetPendingCount(), 255) << "the shown count saturates";
    EXPECT_TRUE(m.HasPendingSettings());
    // The 200 marks left must come from the true 400; subtracting from the saturated 255 would
    // give 55.
    for (int id = 0; id < 200; ++id) m.MarkSettingReceived(id, 0);
    EXPECT_TRUE(m.HasPendingSettings());
    EXPECT_EQ(m.GetPendingCount(), 200);
    for (int id = 0; id < 200; ++id) m.MarkSettingReceived(id, 1);
    EXPECT_FALSE(m.HasPendingSettings());
}

}  // namespace
