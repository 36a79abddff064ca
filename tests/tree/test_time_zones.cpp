/*
 * Checks the zone list both ways: from an offset in seconds to its index and label, and from an
 * index back to its offset and text. A table pins the first, with offsets that lie between or
 * beyond the zones falling to index 0. Walks over the whole list then check that no two zones
 * share an offset and that they ascend, and the last test covers indexes outside the list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "tree/TimeZones.h"

namespace {

struct ZoneCase {
    std::int32_t offset;
    int index;
    const char* label;
};

const ZoneCase kZoneCases[] = {
    {19800, 22, "(GMT+05:30)"},
    {20700, 23, "(GMT+05:45)"},
    {-12600, 10, "(GMT-03:30)"},
    {12600, 18, "(GMT+03:30)"},
    {16200, 20, "(GMT+04:30)"},
    {34200, 29, "(GMT+09:30)"},
    {23400, 25, "(GMT+06:30)"},
    {0, 14, "GMT"},
    {1843200, 0, "From Network"},
    {-43200, 1, "(GMT-12:00)"},
    {50400, 34, "(GMT+14:00)"},
    {3600, 15, "(GMT+01:00)"},
    // Offsets that match no zone are shown as "From Network".
    {3660, 0, "From Network"},
    {1, 0, "From Network"},
    {-1, 0, "From Network"},
    {-46800, 0, "From Network"},
    {54000, 0, "From Network"},
    {INT32_MIN, 0, "From Network"},
    {INT32_MAX, 0, "From Network"},
};

TEST(TimeZones, OffsetToIndexAndLabel) {
    for (const ZoneCase& c : kZoneCases) {
        EXPECT_EQ(FindTimeZoneIndex(c.offset), c.index) << c.offset;
        EXPECT_EQ(FormatTimeZoneLabel(c.offset), c.label) << c.offset;
    }
}

TEST(TimeZones, EveryZoneIsFoundBackAtItsOwnIndex) {
    std::set<std::int32_t> offsets;
    for (int i = 0; i < kTimeZoneCount; ++i) {
        EXPECT_EQ(FindTimeZoneIndex(TimeZoneOffset(i)), i) << i;
        EXPECT_EQ(TimeZoneText(i), TimeZoneRawText(i));
        offsets.insert(TimeZoneOffset(i));
    }
    EXPECT_EQ(offsets.size(), static_cast<size_t>(kTimeZoneCount));
    EXPECT_EQ(TimeZoneOffset(0), kFromNetworkOffset);
    EXPECT_STREQ(TimeZoneRawText(14), "GMT");
}

TEST(TimeZones, ListIsOrderedWestToEastAfterFromNetwork) {
    // Starts at 2, since entry 0 holds 1843200, more than the last zone's 50400: comparing it with
    // entry 1, -43200, would fail.
    for (int i = 2; i < kTimeZoneCount; ++i) EXPECT_LT(TimeZoneOffset(i - 1), TimeZoneOffset(i)) << i;
}

TEST(TimeZones, IndexOutsideTheListIsFromNetwork) {
    EXPECT_EQ(TimeZoneOffset(-1), kFromNetworkOffset);
    EXPECT_EQ(TimeZoneOffset(kTimeZoneCount), kFromNetworkOffset);
    EXPECT_STREQ(TimeZoneRawText(kTimeZoneCount), "From Network");
    EXPECT_STREQ(TimeZoneRawText(-5), "From Network");
}

}  // namespace
