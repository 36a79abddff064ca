/*
 * Converts between list positions, offsets in seconds and zone texts through one constant table. A
 * position outside the list and an offset without a zone both end at entry 0, the network choice.
 * The table holds untranslated texts, translated anew on each call.
 */
#include "tree/TimeZones.h"

#include <wx/intl.h>

namespace {

struct TimeZoneRow {
    const char* text;
    std::int32_t seconds;  // hours x 3600, a whole number for every zone
};

// Divides evenly by 2 and 4, so part hours stay exact: +05:45 is 18000 + 2700 = 20700.
constexpr std::int32_t kHour = 3600;

// Row order is the index callers use, and entry 0 must stay the fallback. wxTRANSLATE only marks a
// text for the catalogue. A missing row would leave a null text with offset 0 at the end.
const TimeZoneRow kZones[kTimeZoneCount] = {
    {wxTRANSLATE("From Network"), kFromNetworkOffset},
    {wxTRANSLATE("(GMT-12:00)"), -12 * kHour},
    {wxTRANSLATE("(GMT-11:00)"), -11 * kHour},
    {wxTRANSLATE("(GMT-10:00)"), -10 * kHour},
    {wxTRANSLATE("(GMT-09:00)"), -9 * kHour},
    {wxTRANSLATE("(GMT-08:00)"), -8 * kHour},
    {wxTRANSLATE("(GMT-07:00)"), -7 * kHour},
    {wxTRANSLATE("(GMT-06:00)"), -6 * kHour},
    {wxTRANSLATE("(GMT-05:00)"), -5 * kHour},
    {wxTRANSLATE("(GMT-04:00)"), -4 * kHour},
    {wxTRANSLATE("(GMT-03:30)"), -3 * kHour - kHour / 2},
    {wxTRANSLATE("(GMT-03:00)"), -3 * kHour},
    {wxTRANSLATE("(GMT-02:00)"), -2 * kHour},
    {wxTRANSLATE("(GMT-01:00)"), -1 * kHour},
    {wxTRANSLATE("GMT"), 0},
    {wxTRANSLATE("(GMT+01:00)"), 1 * kHour},
    {wxTRANSLATE("(GMT+02:00)"), 2 * kHour},
    {wxTRANSLATE("(GMT+03:00)"), 3 * kHour},
    {wxTRANSLATE("(GMT+03:30)"), 3 * kHour + kHour / 2},
    {wxTRANSLATE("(GMT+04:00)"), 4 * kHour},
    {wxTRANSLATE("(GMT+04:30)"), 4 * kHour + kHour / 2},
    {wxTRANSLATE("(GMT+05:00)"), 5 * kHour},
    {wxTRANSLATE("(GMT+05:30)"), 5 * kHour + kHour / 2},
    {wxTRANSLATE("(GMT+05:45)"), 5 * kHour + 3 * kHour / 4},
    {wxTRANSLATE("(GMT+06:00)"), 6 * kHour},
    {wxTRANSLATE("(GMT+06:30)"), 6 * kHour + kHour / 2},
    {wxTRANSLATE("(GMT+07:00)"), 7 * kHour},
    {wxTRANSLATE("(GMT+08:00)"), 8 * kHour},
    {wxTRANSLATE("(GMT+09:00)"), 9 * kHour},
    {wxTRANSLATE("(GMT+09:30)"), 9 * kHour + kHour / 2},
    {wxTRANSLATE("(GMT+10:00)"), 10 * kHour},
    {wxTRANSLATE("(GMT+11:00)"), 11 * kHour},
    {wxTRANSLATE("(GMT+12:00)"), 12 * kHour},
    {wxTRANSLATE("(GMT+13:00)"), 13 * kHour},
    {wxTRANSLATE("(GMT+14:00)"), 14 * kHour},
};

bool InList(int index) { return index >= 0 && index < kTimeZoneCount; }

}  // namespace

std::int32_t TimeZoneOffset(int index) {
    return InList(index) ? kZones[index].seconds : kFromNetworkOffset;
}

// The pointer refers to a literal, so callers need not free it.
const char* TimeZoneRawText(int index) { return kZones[InList(index) ? index : 0].text; }

wxString TimeZoneText(int index) { return wxGetTranslation(TimeZoneRawText(index)); }

// Nothing is rounded: 5400 (+01:30) has no row and gives 0, the same result as kFromNetworkOffset
// itself.
int FindTimeZoneIndex(std::int32_t offset) {
    for (int i = 0; i < kTimeZoneCount; ++i)
        if (kZones[i].seconds == offset) return i;
    return 0;
}

wxString FormatTimeZoneLabel(std::int32_t offset) { return TimeZoneText(FindTimeZoneIndex(offset)); }
