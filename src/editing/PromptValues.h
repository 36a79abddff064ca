#pragma once
// What the prompt dialogs do with a value once the user pressed OK, without
// any window: the real dialogs and the scripted prompts of the tests both
// store through these, so both keep the same contract.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "device/NumberValidators.h"

struct EasyModeTexts;

// --- typed text ---

// A typed text becomes bytes through TypedTextToLatin1 (device/Latin1.h).

// The message for a typed text that the device cannot store (translated).
wxString NotLatin1Message(const wxString& typed);
// The message for a typed text longer than its editor takes (translated). A
// prompt shows a stored text whole, also one longer than it takes (a device
// may send more of a text than a write carries back), and refuses only a
// typed text that is too long.
wxString TooLongMessage(const wxString& typed, std::size_t maxChars);

// A number field's text read as a signed decimal number and brought into
// min..max: below gives min, above gives max, a text that is no number min.
long NumberFieldValue(const wxString& text, long min, long max);

// --- phone number and text fields ---

// Stores `number` (at most `maxChars` bytes are kept, never more than 23)
// into `field` of `width` bytes (at least 24), NUL-filled, when it differs
// from the number stored there: wxID_OK; wxID_CANCEL and the field untouched
// when it is the same.
int CommitPhoneNumber(char* field, std::string_view number, std::size_t maxChars = kPhoneNumberMaxChars,
                      std::size_t width = kPhoneNumberBytes);

// Stores the first `maxLength` bytes of `text` into `field` of `width` bytes
// (NUL-filled to its end; a text that fills the field has no terminator)
// when it differs from the field's whole text: wxID_OK; wxID_CANCEL and the
// field untouched when it is the same. maxLength < 1: nothing stored,
// wxID_CANCEL.
int CommitTextField(char* field, std::size_t width, int maxLength, std::string_view text);

// --- limited on/off ---

// The value the prompt opens with: 0 (off) when outside min..max.
std::int32_t LimitedOnOffOpeningValue(std::int32_t value, std::int32_t min, std::int32_t max);

// "Value between 20..999 [mg]"; empty without a unit.
wxString LimitedOnOffRangeText(std::int32_t min, std::int32_t max, const wxString& unit);

// --- time span ---

// Largest span the prompt holds: 99 days 23:59:59.
constexpr std::int32_t kMaxTimeSpanSeconds = 8639999;

struct TimeSpanParts {
    std::uint32_t seconds = 0;  // 0..59
    std::uint32_t minutes = 0;  // 0..59
    std::uint32_t hours = 0;    // 0..23
    std::uint32_t days = 0;     // 0..99
};

// Splits a count of seconds (read as unsigned); 8,640,000 s or more, and
// every negative count, give 99 days 23:59:59.
TimeSpanParts SplitTimeSpan(std::uint32_t seconds);

// " 1 Days - 00:00:00" (the days part translated), "18:12:14" or "05:00".
wxString FormatTimeSpan(const TimeSpanParts& parts);

// "Enter time span between 00:20 .. 05:00 (mm:ss)."
wxString TimeSpanPromptLine(std::int32_t min, std::int32_t max);

// The total of a split span, in 64 bits so that no field can overflow it.
std::int64_t TimeSpanTotal(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                           std::int64_t seconds);

// A total brought to the nearer bound when it lies outside min..max (the
// prompt shows that bound and stays open). True when it was inside.
bool SnapTimeSpan(std::int64_t total, std::int32_t min, std::int32_t max, std::int32_t& result);

// --- easy-mode texts and haptic pattern ---

// The longest of each easy-mode text (GSM, GNSS, battery) a prompt takes:
// what a write carries of it, the field's 24 characters for the GSM and
// GNSS texts and 23 for the battery text (a write does not send its last
// byte), or fewer where the model's device gives back fewer.
constexpr std::size_t kEasyModeTextChars = 24;  // a field's width
using EasyModeTextLimits = std::array<std::size_t, 3>;
constexpr EasyModeTextLimits kEasyModeTextLimits = {kEasyModeTextChars, kEasyModeTextChars, kEasyModeTextChars - 1};

// The first of the three typed texts that differs from its field and is
// longer than its limit (never more than the field's width); -1 when none
// is. A text left as it is stored is never too long.
int EasyModeTextTooLong(const EasyModeTexts& texts, const std::string (&typed)[3],
                        const EasyModeTextLimits& limits = kEasyModeTextLimits);

// Stores each of the three texts (at most its limit, never more than the
// field's width) that differs from its field, at the field's start and
// ended by a NUL where it is shorter than the field: wxID_OK when one was
// stored, wxID_IGNORE when none differed.
int CommitEasyModeTexts(EasyModeTexts& texts, const std::string (&typed)[3],
                        const EasyModeTextLimits& limits = kEasyModeTextLimits);

// Number of haptic patterns, "OFF" included (0..10).
constexpr int kHapticPatternCount = 11;

// Stores a chosen pattern: wxID_OK when it is 0..10 and differs from
// `stored`; wxID_IGNORE otherwise (nothing written).
int CommitHapticPattern(std::uint8_t& stored, int selection);
