/*
 * Holds the window-free rules of the prompts: reading numbers, formatting and limiting time spans,
 * and storing results into fixed-width fields. The commit functions for texts cut the new value to
 * its limit, compare it with what the field holds and write only on a difference, so their return
 * code tells the caller whether anything changed. Nothing is kept between calls; the caller owns
 * each field and must pass its true width.
 */
#include "editing/PromptValues.h"

#include <algorithm>
#include <cstring>

#include <wx/defs.h>
#include <wx/intl.h>

#include "device/Latin1.h"
#include "device/NumberValidators.h"
#include "codec/Records.h"

namespace {

// The text held in a field, as the prompts show it (Latin1FieldLength).
std::string_view StoredText(const char* field, std::size_t width) {
    return std::string_view(field, Latin1FieldLength(field, width));
}

// At most `width` bytes of a new text, cut at an embedded NUL.
std::string_view NewText(std::string_view text, std::size_t width) {
    text = text.substr(0, std::min(text.size(), width));
    // Without a NUL, find gives npos and the minimum falls back to the text's full size.
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

constexpr std::uint32_t kDay = 86400;
constexpr std::uint32_t kHour = 3600;
constexpr std::uint32_t kMaxDays = 99;

}  // namespace

wxString NotLatin1Message(const wxString& typed) {
    return "\"" + typed + "\"" + _(" holds a character that the device cannot store.");
}

wxString TooLongMessage(const wxString& typed, std::size_t maxChars) {
    return wxString::Format(_("\"%s\" is too long: at most %u characters can be stored."), typed,
                            static_cast<unsigned>(maxChars));
}

long NumberFieldValue(const wxString& text, long min, long max) {
    wxString t = text;
    t.Trim(true).Trim(false);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.length() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    // Reached by a blank text and by a sign alone.
    if (i == t.length()) return min;
    long long magnitude = 0;
    for (; i < t.length(); ++i) {
        const wxUniChar c = t[i];
        if (c < '0' || c > '9') return min;
        // Growth stops once the magnitude reaches 2^40, so a very long run of digits cannot
        // overflow, and the result is still far beyond a 32-bit bound. Later characters are still
        // checked, so a letter after many digits gives min.
        if (magnitude < (1LL << 40)) magnitude = magnitude * 10 + (c.GetValue() - '0');
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < min) return min;
    if (value > max) return max;
    return static_cast<long>(value);
}

int CommitPhoneNumber(char* field, std::string_view number, std::size_t maxChars, std::size_t width) {
    // A smaller width is raised to the phone field's full size, so the memory behind `field` must
    // hold at least that many bytes whatever the caller passes.
    width = std::max(width, kPhoneNumberBytes);
    const std::string_view fresh = NewText(number, std::min(maxChars, kPhoneNumberMaxChars));
    if (fresh == StoredText(field, width)) return wxID_CANCEL;
    std::memset(field, 0, width);
    std::memcpy(field, fresh.data(), fresh.size());
    return wxID_OK;
}

int CommitTextField(char* field, std::size_t width, int maxLength, std::string_view text) {
    // Tested before the cast below, where a negative maxLength would turn into a huge unsigned
    // limit.
    if (maxLength < 1 || width == 0) return wxID_CANCEL;
    const std::string_view fresh = NewText(text, std::min(width, static_cast<std::size_t>(maxLength)));
    if (fresh == StoredText(field, width)) return wxID_CANCEL;
    // Clearing the whole field leaves no tail of a longer old text. It also means `text` must not
    // point into `field`, as it would be wiped before the copy.
    std::memset(field, 0, width);
    std::memcpy(field, fresh.data(), fresh.size());
    return wxID_OK;
}

std::int32_t LimitedOnOffOpeningValue(std::int32_t value, std::int32_t min, std::int32_t max) {
    // A stored 0 stays 0 even when min is above it: with 20..999, both 0 and 15 open as off, and
    // 20 opens as 20.
    return value < min || value > max ? 0 : value;
}

wxString LimitedOnOffRangeText(std::int32_t min, std::int32_t max, const wxString& unit) {
    if (unit.empty()) return wxString();
    return _("Value between") + wxString::Format(" %d..%d [", min, max) + unit + "]";
}

// Takes the largest unit first and passes the remainder down: 65534 s is 0 days and 18 hours,
// leaving 734 s, which is 12 minutes and 14 seconds.
TimeSpanParts SplitTimeSpan(std::uint32_t seconds) {
    TimeSpanParts parts;
    parts.days = seconds / kDay;
    if (parts.days > kMaxDays) {
        parts.days = kMaxDays;
        parts.hours = 23;
        parts.minutes = 59;
        parts.seconds = 59;
        return parts;
    }
    const std::uint32_t inDay = seconds - parts.days * kDay;
    parts.hours = inDay / kHour;
    const std::uint32_t rest = inDay - parts.hours * kHour;
    parts.minutes = rest / 60;
    parts.seconds = rest - parts.minutes * 60;
    return parts;
}

wxString FormatTimeSpan(const TimeSpanParts& p) {
    // The largest part that is not zero picks the form, so 300 s gives "05:00" and 3600 s gives
    // "01:00:00".
    if (p.days != 0)
        return wxString::Format(_("%2u Days - %02u:%02u:%02u"), p.days, p.hours, p.minutes, p.seconds);
    if (p.hours != 0) return wxString::Format(L"%02u:%02u:%02u", p.hours, p.minutes, p.seconds);
    return wxString::Format(L"%02u:%02u", p.minutes, p.seconds);
}

wxString TimeSpanPromptLine(std::int32_t min, std::int32_t max) {
    return _("Enter time span between ") + FormatTimeSpan(SplitTimeSpan(static_cast<std::uint32_t>(min))) +
           " .. " + FormatTimeSpan(SplitTimeSpan(static_cast<std::uint32_t>(max))) +
           (max < static_cast<std::int32_t>(kHour) ? " (mm:ss)." : " (hh:mm:ss).");
}

std::int64_t TimeSpanTotal(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                           std::int64_t seconds) {
    return days * kDay + hours * kHour + minutes * 60 + seconds;
}

bool SnapTimeSpan(std::int64_t total, std::int32_t min, std::int32_t max, std::int32_t& result) {
    if (total < min) {
        result = min;
        return false;
    }
    if (total > max) {
        result = max;
        return false;
    }
    // The total now lies between two 32-bit bounds, so the cast cannot lose anything.
    result = static_cast<std::int32_t>(total);
    return true;
}

int EasyModeTextTooLong(const EasyModeTexts& texts, const std::string (&typed)[3], const EasyModeTextLimits& limits) {
    const char* fields[3] = {texts.gsm_text, texts.gps_text, texts.bat_text};
    for (int i = 0; i < 3; ++i)
        if (typed[i] != StoredText(fields[i], sizeof texts.gsm_text) &&
            typed[i].size() > std::min(limits[i], kEasyModeTextChars))
            return i;
    return -1;
}

static_assert(kEasyModeTextChars == sizeof(EasyModeTexts::gsm_text), "a field's width");

int CommitEasyModeTexts(EasyModeTexts& texts, const std::string (&typed)[3], const EasyModeTextLimits& limits) {
    constexpr std::size_t kWidth = sizeof texts.gsm_text;
    char* fields[3] = {texts.gsm_text, texts.gps_text, texts.bat_text};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        // A text left as it is stored stays whole, also one longer than the limit.
        if (typed[i] == StoredText(fields[i], kWidth)) continue;
        const std::string_view fresh = NewText(typed[i], std::min(limits[i], kEasyModeTextChars));
        // The cut text can equal the stored one although the typed text did not: with a limit of
        // 23, a typed 24th character is dropped and may leave just what is stored.
        if (fresh == StoredText(fields[i], kWidth)) continue;
        std::memcpy(fields[i], fresh.data(), fresh.size());
        // Only the terminator is added, so bytes behind it keep their old content; a text of the
        // full 24 characters gets none.
        if (fresh.size() < kWidth) fields[i][fresh.size()] = '\0';
        changed = true;
    }
    return changed ? wxID_OK : wxID_IGNORE;
}

int CommitHapticPattern(std::uint8_t& stored, int selection) {
    // The range tests come first and keep the later cast within a byte; -1, which wxChoice gives
    // for no selection, counts as no change.
    if (selection < 0 || selection >= kHapticPatternCount || selection == stored) return wxID_IGNORE;
    stored = static_cast<std::uint8_t>(selection);
    return wxID_OK;
}
