#pragma once
// The fixed list of time zones the device knows, and the lookup from a stored
// offset (signed seconds from GMT) to its zone. The settings tree labels the
// time-zone item with FormatTimeZoneLabel; the time-zone prompt offers the list.
#include <cstdint>

#include <wx/string.h>

// Number of zones in the list.
constexpr int kTimeZoneCount = 35;
// The offset that stands for "the device takes its zone from the network"
// (512 hours); it is list entry 0.
constexpr std::int32_t kFromNetworkOffset = 1843200;

// Offset in seconds of zone `index` (0..34); kFromNetworkOffset for an index
// outside the list.
std::int32_t TimeZoneOffset(int index);

// The zone's text as stored in the program ("From Network", "(GMT+05:30)");
// untranslated. Index outside the list: the text of entry 0.
const char* TimeZoneRawText(int index);

// The zone's text in the user's language.
wxString TimeZoneText(int index);

// Index of the first zone whose offset equals `offset` exactly; 0 ("From
// Network") when no zone does.
int FindTimeZoneIndex(std::int32_t offset);

// The translated text of the zone of `offset`: "From Network" for an offset
// that matches no zone.
wxString FormatTimeZoneLabel(std::int32_t offset);
