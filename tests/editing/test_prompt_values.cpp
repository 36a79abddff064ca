// The store rules and texts that the prompt dialogs and the scripted prompts
// share, without any window.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include <climits>
#include <cstring>
#include <string>

#include "device/Latin1.h"
#include "editing/PromptValues.h"
#include "codec/Records.h"

namespace {

// Takes the length from the caller so that NULs and the bytes behind them are compared too; a
// string made from the pointer alone would end at the first NUL.
std::string Bytes(const char* field, std::size_t n) { return std::string(field, n); }

// Below an hour a time reads mm:ss, from 3600 seconds hh:mm:ss, and from 86400 the days stand in
// front, padded to two places, hence the two blanks before "1 Days". The unit in brackets follows
// the upper bound: 3599 gives mm:ss, 3600 gives hh:mm:ss. A bound of 9999999 is shown as 99 Days -
// 23:59:59, the longest span the text can hold.
TEST(TimeSpanText, PromptLinesForTheBoundsOfTheTables) {
    struct Case {
        std::int32_t min, max;
        const char* line;
    } cases[] = {
        {20, 300, "Enter time span between 00:20 .. 05:00 (mm:ss)."},
        {0, 65534, "Enter time span between 00:00 .. 18:12:14 (hh:mm:ss)."},
        {120, 86400, "Enter time span between 02:00 ..  1 Days - 00:00:00 (hh:mm:ss)."},
        {30, 9999999, "Enter time span between 00:30 .. 99 Days - 23:59:59 (hh:mm:ss)."},
        {0, 3599, "Enter time span between 00:00 .. 59:59 (mm:ss)."},
        {0, 3600, "Enter time span between 00:00 .. 01:00:00 (hh:mm:ss)."},
        {5, 8639999, "Enter time span between 00:05 .. 99 Days - 23:59:59 (hh:mm:ss)."},
        {0, 864000, "Enter time span between 00:00 .. 10 Days - 00:00:00 (hh:mm:ss)."},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpanPromptLine(c.min, c.max), c.line) << c.min << ".." << c.max;
}

TEST(TimeSpanText, SplitAndFormat) {
    struct Case {
        std::uint32_t seconds;
        std::uint32_t d, h, m, s;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, 0, "00:00"},
        {3725, 0, 1, 2, 5, "01:02:05"},
        {65534, 0, 18, 12, 14, "18:12:14"},
        {86400, 1, 0, 0, 0, " 1 Days - 00:00:00"},
        {8639999, 99, 23, 59, 59, "99 Days - 23:59:59"},
        {8640000, 99, 23, 59, 59, "99 Days - 23:59:59"},
        {9999999, 99, 23, 59, 59, "99 Days - 23:59:59"},
        {0xFFFFFFFFu, 99, 23, 59, 59, "99 Days - 23:59:59"},  // -1 read as unsigned
    };
    for (const Case& c : cases) {
        // The split caps the span as a whole: 8640000 seconds are 100 days and become 99 days
        // 23:59:59, not 99 days 00:00:00. The text is made from these parts, so it shows the
        // capped span as well.
        const TimeSpanParts p = SplitTimeSpan(c.seconds);
        EXPECT_EQ(p.days, c.d) << c.seconds;
        EXPECT_EQ(p.hours, c.h) << c.seconds;
        EXPECT_EQ(p.minutes, c.m) << c.seconds;
        EXPECT_EQ(p.seconds, c.s) << c.seconds;
        EXPECT_EQ(FormatTimeSpan(p), c.text) << c.seconds;
    }
}

// Both bounds belong to the range: 20 and 300 are inside 20..300, while 19 and 301 move to them.
// The total stays 64 bits wide until it has been compared, so a huge day count ends at the upper
// bound instead of wrapping round to a small or negative span.
TEST(TimeSpanText, SnapsToTheNearerBoundIn64Bits) {
    struct Case {
        std::int64_t total;
        std::int32_t min, max;
        bool inside;
        std::int32_t result;
    } cases[] = {
        {20, 20, 300, true, 20},          {300, 20, 300, true, 300},   {19, 20, 300, false, 20},
        {10, 20, 300, false, 20},         {301, 20, 300, false, 300},  {360, 20, 300, false, 300},
        {TimeSpanTotal(99, 23, 59, 59), 30, 9999999, true, kMaxTimeSpanSeconds},
        {TimeSpanTotal(99, 23, 59, 59), 0, 86400, false, 86400},
        {TimeSpanTotal(LONG_MAX / 86400, 0, 0, 0), 0, INT32_MAX, false, INT32_MAX},
        {TimeSpanTotal(-1, 0, 0, 0), 0, 300, false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a result left unwritten would show, also where the total was
        // inside already.
        std::int32_t result = -7;
        EXPECT_EQ(SnapTimeSpan(c.total, c.min, c.max, result), c.inside) << c.total;
        EXPECT_EQ(result, c.result) << c.total;
    }
    EXPECT_EQ(TimeSpanTotal(99, 23, 59, 59), 8639999);
}

// Blanks around a number and a leading plus are accepted. A text without a number, such as "",
// "abc" or "-", gives the lower bound in these cases. Digits too many for a long end at the bound
// on their side, 99 for the long row of nines and -5 for the negative one.
TEST(NumberField, TextIsBroughtIntoTheRange) {
    struct Case {
        const char* text;
        long min, max, value;
    } cases[] = {
        {"0", 0, 255, 0},     {"255", 0, 255, 255},  {"300", 0, 255, 255}, {"-5", 0, 255, 0},
        {"", 0, 255, 0},      {"abc", 20, 999, 20},  {"12x", 20, 999, 20}, {" 42 ", 20, 999, 42},
        {"0", 20, 999, 20},   {"1000", 20, 999, 999}, {"+7", 0, 59, 7},    {"-", 0, 59, 0},
        {"99999999999999999999999", 0, 99, 99},       {"-99999999999999999999", -5, 5, -5},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFieldValue(c.text, c.min, c.max), c.value) << c.text;
}

// An empty unit gives no range line at all. A value outside the range opens as 0, which stands for
// OFF, and not as the nearer bound: 19 opens as 0 rather than 20, and 1000 as 0 rather than 999.
TEST(LimitedOnOffText, RangeLineAndOpeningValue) {
    EXPECT_EQ(LimitedOnOffRangeText(20, 999, "mg"), "Value between 20..999 [mg]");
    EXPECT_EQ(LimitedOnOffRangeText(20, 65534, "s"), "Value between 20..65534 [s]");
    EXPECT_EQ(LimitedOnOffRangeText(20, 999, ""), "");
    struct Case {
        std::int32_t value, opening;
    } cases[] = {{0, 0}, {5, 0}, {19, 0}, {20, 20}, {500, 500}, {999, 999}, {1000, 0}, {-1, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases) EXPECT_EQ(LimitedOnOffOpeningValue(c.value, 20, 999), c.opening) << c.value;
}

// The 24-byte field holds at most 23 characters, so 30 typed digits are cut to 23 and the NUL
// stays. A write also clears the rest of the field: "12345" replaced by an empty text leaves 24
// NULs and no old digits.
TEST(PhoneNumberStore, WritesOnlyAChangedNumberAndKeepsTheLastByteNul) {
    struct Case {
        const char* stored;
        std::string typed;
        int code;
        std::string field;  // the first 24 bytes afterwards
    } cases[] = {
        {"", "", wxID_CANCEL, std::string(24, '\0')},
        {"GPRS", "GPRS", wxID_CANCEL, std::string("GPRS") + std::string(20, '\0')},
        {"GPRS", "GPRS5", wxID_OK, std::string("GPRS5") + std::string(19, '\0')},
        {"12345", "", wxID_OK, std::string(24, '\0')},
        {"", std::string(23, '1'), wxID_OK, std::string(23, '1') + '\0'},
        {"", std::string(30, '1'), wxID_OK, std::string(23, '1') + '\0'},
    };
    for (const Case& c : cases) {
        char field[25];
        // The order of the fills matters: 'x' everywhere sets the guard byte at index 24, then the
        // field itself is cleared, then the stored number is laid over it.
        std::memset(field, 'x', sizeof field);
        std::memset(field, 0, 24);
        std::memcpy(field, c.stored, std::strlen(c.stored));
        EXPECT_EQ(CommitPhoneNumber(field, c.typed), c.code) << c.typed;
        EXPECT_EQ(Bytes(field, 24), c.field) << c.typed;
        EXPECT_EQ(field[24], 'x') << "nothing behind the 24 bytes is touched";
    }
}

// The typed text is cut to the width before it is compared, so "12345" typed over a stored "1234"
// in a field of 4 counts as unchanged and gives wxID_CANCEL. A shorter text is followed by NULs up
// to the full width.
TEST(TextFieldStore, FullWidthHasNoTerminatorAndTheByteBehindStays) {
    struct Case {
        int maxLength;
        const char* stored;
        std::string typed;
        int code;
        std::string field;  // the first maxLength bytes afterwards
    } cases[] = {
        {4, "", "1234", wxID_OK, "1234"},
        {4, "1234", "1234", wxID_CANCEL, "1234"},
        {4, "1234", "12345", wxID_CANCEL, "1234"},
        {4, "1234", "", wxID_OK, std::string(4, '\0')},
        {4, "", "", wxID_CANCEL, std::string(4, '\0')},
        {59, "abc", "abd", wxID_OK, std::string("abd") + std::string(56, '\0')},
        {59, "", std::string(60, 'a'), wxID_OK, std::string(59, 'a')},
        {32, "", "a#b", wxID_OK, std::string("a#b") + std::string(29, '\0')},
        {3, "ab", std::string("\xE4\xFC\xDF"), wxID_OK, "\xE4\xFC\xDF"},
    };
    for (const Case& c : cases) {
        char field[64];
        std::memset(field, 'x', sizeof field);
        std::memset(field, 0, static_cast<std::size_t>(c.maxLength));
        std::memcpy(field, c.stored, std::strlen(c.stored));
        EXPECT_EQ(CommitTextField(field, static_cast<std::size_t>(c.maxLength), c.maxLength, c.typed), c.code) << c.typed;
        EXPECT_EQ(Bytes(field, static_cast<std::size_t>(c.maxLength)), c.field) << c.typed;
        EXPECT_EQ(field[c.maxLength], 'x') << "the byte behind the text is not touched";
    }
    char one = 'q';
    // A width of 0 leaves room for nothing, so not even a NUL is written and the prompt's result
    // is Cancel.
    EXPECT_EQ(CommitTextField(&one, 1, 0, "abc"), wxID_CANCEL);
    EXPECT_EQ(one, 'q');
}

// On failure the output is emptied rather than left at its old value, and the "1" ahead of the
// euro sign is not kept either. A caller must go by the returned bool, as the empty string alone
// looks like a text the user cleared.
TEST(TypedText, OnlyIso88591IsStored) {
    std::string bytes = "old";
    EXPECT_TRUE(TypedTextToLatin1(wxString::FromUTF8("\xC3\xA4x"), bytes));
    EXPECT_EQ(bytes, "\xE4x");
    EXPECT_FALSE(TypedTextToLatin1(wxString::FromUTF8("1\xE2\x82\xAC"), bytes));  // euro sign
    EXPECT_EQ(bytes, "");
}

TEST(EasyModeStore, OnlyChangedTextsAreWritten) {
    EasyModeTexts texts;
    // The fill of 'z' makes a write behind a text's NUL visible in the comparisons below.
    std::memset(&texts, 'z', sizeof texts);
    std::strcpy(texts.gsm_text, "GSM");
    std::strcpy(texts.gps_text, "GNSS");
    std::strcpy(texts.bat_text, "BAT");
    const EasyModeTexts before = texts;

    std::string same[3] = {"GSM", "GNSS", "BAT"};
    EXPECT_EQ(CommitEasyModeTexts(texts, same), wxID_IGNORE);
    EXPECT_EQ(std::memcmp(&texts, &before, sizeof texts), 0);

    std::string battery[3] = {"GSM", "GNSS", "Akku"};
    EXPECT_EQ(CommitEasyModeTexts(texts, battery), wxID_OK);
    EXPECT_EQ(std::memcmp(&texts, &before, 48), 0) << "bytes 0-47 untouched";
    // "Akku" and its NUL take bytes 0 to 4, so byte 5 is still the 'z' of the fill. The phone
    // number and text fields above are padded with NULs instead.
    EXPECT_EQ(Bytes(texts.bat_text, 6), std::string("Akku\0z", 6)) << "bytes after the NUL keep their content";

    std::string cleared[3] = {"", "GNSS", "Akku"};
    EXPECT_EQ(CommitEasyModeTexts(texts, cleared), wxID_OK);
    EXPECT_EQ(texts.gsm_text[0], '\0');

    // A write carries a GSM or GNSS text of the field's width, a battery
    // text of one less: never more is stored, nor written past the field.
    std::string longText[3] = {std::string(30, 'g'), "GNSS", std::string(30, 'b')};
    EXPECT_EQ(CommitEasyModeTexts(texts, longText), wxID_OK);
    EXPECT_EQ(Bytes(texts.gsm_text, 24), std::string(24, 'g'));
    EXPECT_EQ(Bytes(texts.gps_text, 5), std::string("GNSS\0", 5)) << "the next field untouched";
    EXPECT_EQ(Bytes(texts.bat_text, 24), std::string(23, 'b') + '\0');
}

// Only selections 0 to 10 are stored; -1 (none selected) and 11 leave the byte alone. The
// comparison is with the stored byte itself, so choosing 0 over a stored 200 is a change, although
// the dialog shows both as OFF.
TEST(HapticStore, PatternWrittenOnlyWhenChosenAndDifferent) {
    struct Case {
        std::uint8_t stored;
        int selection;
        int code;
        std::uint8_t after;
    } cases[] = {{4, 4, wxID_IGNORE, 4}, {4, 10, wxID_OK, 10}, {4, 0, wxID_OK, 0},  {4, -1, wxID_IGNORE, 4},
                 {4, 11, wxID_IGNORE, 4}, {200, 0, wxID_OK, 0}, {0, 0, wxID_IGNORE, 0}};
    for (const Case& c : cases) {
        std::uint8_t stored = c.stored;
        EXPECT_EQ(CommitHapticPattern(stored, c.selection), c.code) << c.selection;
        EXPECT_EQ(stored, c.after);
    }
}

}  // namespace
