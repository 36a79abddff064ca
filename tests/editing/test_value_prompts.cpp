// The limited on/off, time-span, IP-address, time-zone and easy-mode prompts,
// driven through their controls and buttons.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <climits>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "editing/EasyModeTextsDialog.h"
#include "editing/GetLimitedOnOffSetting.h"
#include "editing/GetTimeFromUserDialog.h"
#include "editing/IpDialog.h"
#include "editing/TimeZoneDialog.h"
#include "tree/TimeZones.h"
#include "codec/Records.h"
#include "prompt_test_helpers.h"

namespace {

using prompttest::kStillOpen;
using prompttest::PressCancel;
using prompttest::PressOk;
using prompttest::Result;

// wxCheckBox::SetValue changes the tick without sending an event, so the dialog's click handler
// would not run and the number field would keep its old state. The event is therefore built by
// hand and processed at once, before this function returns.
void ClickBox(wxCheckBox* box, bool checked) {
    box->SetValue(checked);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(checked ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
}

// --- limited on/off ---

TEST(LimitedOnOffPrompt, OpensAsOnOnlyWithinTheBounds) {
    // The bounds 20..999 are inclusive: 20 and 999 open as on, while their neighbours 19 and 1000
    // open as off. afterOpen is the caller's variable after construction alone, before a button is
    // pressed.
    struct Case {
        std::int32_t stored;
        bool on;
        std::int32_t afterOpen;
    } cases[] = {{0, false, 0}, {5, false, 0}, {19, false, 0}, {20, true, 20},
                 {120, true, 120}, {999, true, 999}, {1000, false, 0}, {-3, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::int32_t value = c.stored;
        GetLimitedOnOffSetting dialog(nullptr, &value, 20, 999, "mg", "Motion sensitivity");
        EXPECT_EQ(dialog.EnableBox()->GetValue(), c.on);
        EXPECT_EQ(dialog.NumberField()->IsEnabled(), c.on);
        EXPECT_EQ(dialog.RangeText()->IsEnabled(), c.on);
        EXPECT_EQ(dialog.RangeText()->GetLabel(), "Value between 20..999 [mg]");
        // The constructor writes through the pointer, so a stored 5 is already 0 here. Cancel does
        // not bring the 5 back, which is why the check after PressCancel expects afterOpen and not
        // stored.
        EXPECT_EQ(value, c.afterOpen) << "a value outside the bounds is 0 at once";
        // When the prompt opens as off, only the greyed state is checked and nothing is expected
        // of the number in the field.
        if (c.on) {
            EXPECT_EQ(dialog.NumberField()->GetValue(), c.stored);
        }
        PressCancel(dialog);
        EXPECT_EQ(Result(dialog), wxID_CANCEL);
        EXPECT_EQ(value, c.afterOpen);
    }
}

TEST(LimitedOnOffPrompt, OkTable) {
    // A number outside the bounds is not refused here but moved to a bound: 5000 becomes 999, 3
    // becomes 20, and a text without a number also ends at 20. Switched off gives 0 whatever the
    // field holds. OK returns wxID_OK in each row, even when the value is the same as before.
    struct Case {
        const char* what;
        std::int32_t stored;
        bool enable;
        const char* number;  // the number field's text; null: untouched
        std::int32_t result;
    } cases[] = {
        {"off stays off", 0, false, nullptr, 0},
        {"switched on, field untouched gives min", 0, true, nullptr, 20},
        {"switched on with 120", 0, true, "120", 120},
        {"on, unchanged", 300, true, nullptr, 300},
        {"switched off", 300, false, nullptr, 0},
        {"above max", 300, true, "5000", 999},
        {"below min", 300, true, "3", 20},
        {"not a number", 300, true, "abc", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t value = c.stored;
        GetLimitedOnOffSetting dialog(nullptr, &value, 20, 999, "mg", "Motion sensitivity");
        ClickBox(dialog.EnableBox(), c.enable);
        EXPECT_EQ(dialog.NumberField()->IsEnabled(), c.enable);
        // The text overload of SetValue is used so that entries such as "abc" and "5000" can be
        // tried, which the integer overload could not express or would hide.
        if (c.number) dialog.NumberField()->SetValue(c.number);
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_OK);
        EXPECT_EQ(value, c.result);
    }
}

TEST(LimitedOnOffPrompt, NoUnitNoRangeLineAndCloseBoxCancels) {
    // 30 lies inside 20..65534, so opening does not reset it and the final check shows what the
    // close box did. The empty unit leaves the range label empty, although the bounds are set.
    std::int32_t value = 30;
    GetLimitedOnOffSetting dialog(nullptr, &value, 20, 65534, "", "Pause");
    EXPECT_EQ(dialog.RangeText()->GetLabel(), "");
    prompttest::CloseBox(dialog);
    EXPECT_EQ(Result(dialog), wxID_CANCEL);
    EXPECT_EQ(value, 30);
}

// --- time span ---

struct SpanFields {
    // Serves both as what is put into the four fields and as what they are expected to show.
    int days, hours, minutes, seconds;
};

SpanFields Fields(const GetTimeFromUserDialog& d) {
    return {d.DaysField()->GetValue(), d.HoursField()->GetValue(), d.MinutesField()->GetValue(),
            d.SecondsField()->GetValue()};
}

TEST(TimeSpanPrompt, PromptLineAndGreyedFields) {
    // The largest value decides the layout. 300 s needs neither hours nor days; 65534 s is 18*3600
    // + 12*60 + 14, so hours are on; 86400 s is one full day, so days are on too. 9999999 s is
    // more than the fields can hold and is announced as 99 days 23:59:59. The day count is padded
    // to two places, hence the double space before "1 Days".
    struct Case {
        std::int32_t min, max;
        const char* line;
        bool daysOn, hoursOn;
    } cases[] = {
        {20, 300, "Enter time span between 00:20 .. 05:00 (mm:ss).", false, false},
        {0, 65534, "Enter time span between 00:00 .. 18:12:14 (hh:mm:ss).", false, true},
        {120, 86400, "Enter time span between 02:00 ..  1 Days - 00:00:00 (hh:mm:ss).", true, true},
        {30, 9999999, "Enter time span between 00:30 .. 99 Days - 23:59:59 (hh:mm:ss).", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starting at the minimum keeps the value inside the bounds, so the unchanged value after
        // Cancel holds for each row.
        std::int32_t value = c.min;
        GetTimeFromUserDialog dialog(nullptr, &value, c.min, c.max, "Time");
        EXPECT_EQ(dialog.PromptLine()->GetLabel(), c.line);
        EXPECT_EQ(dialog.DaysField()->IsEnabled(), c.daysOn);
        EXPECT_EQ(dialog.HoursField()->IsEnabled(), c.hoursOn);
        EXPECT_TRUE(dialog.MinutesField()->IsEnabled());
        EXPECT_TRUE(dialog.SecondsField()->IsEnabled());
        PressCancel(dialog);
        EXPECT_EQ(Result(dialog), wxID_CANCEL);
        EXPECT_EQ(value, c.min);
    }
}

TEST(TimeSpanPrompt, OkAcceptsInsideAndSnapsOutsideToTheNearerBound) {
    // A refused span leaves the caller's value alone and changes only the fields. With 20..300 and
    // 120 stored, typing 6:00 gives 360, so the prompt stays open, the value remains 120 and the
    // fields show 5:00. The last row is 99*86400 + 86399 = 8639999, the most the fields can
    // express, and it is accepted because it lies below the maximum.
    struct Case {
        const char* what;
        std::int32_t min, max, stored;
        SpanFields typed;
        int result;
        std::int32_t value;
        SpanFields shown;  // the fields after OK
    } cases[] = {
        {"unchanged", 20, 300, 120, {0, 0, 2, 0}, wxID_OK, 120, {0, 0, 2, 0}},
        {"at min", 20, 300, 120, {0, 0, 0, 20}, wxID_OK, 20, {0, 0, 0, 20}},
        {"at max", 20, 300, 120, {0, 0, 5, 0}, wxID_OK, 300, {0, 0, 5, 0}},
        {"below min", 20, 300, 120, {0, 0, 0, 10}, kStillOpen, 120, {0, 0, 0, 20}},
        {"above max", 20, 300, 120, {0, 0, 6, 0}, kStillOpen, 120, {0, 0, 5, 0}},
        {"one above max", 20, 300, 120, {0, 0, 5, 1}, kStillOpen, 120, {0, 0, 5, 0}},
        {"days", 120, 86400, 3725, {1, 0, 0, 0}, wxID_OK, 86400, {1, 0, 0, 0}},
        {"above a day", 120, 86400, 3725, {1, 0, 0, 1}, kStillOpen, 3725, {1, 0, 0, 0}},
        {"largest span", 30, 9999999, 30, {99, 23, 59, 59}, wxID_OK, 8639999, {99, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t value = c.stored;
        GetTimeFromUserDialog dialog(nullptr, &value, c.min, c.max, "Time");
        // Setting a control from code works even when it is disabled, so the days and hours can be
        // filled in for the short ranges as well; those rows put 0 there.
        dialog.DaysField()->SetValue(c.typed.days);
        dialog.HoursField()->SetValue(c.typed.hours);
        dialog.MinutesField()->SetValue(c.typed.minutes);
        dialog.SecondsField()->SetValue(c.typed.seconds);
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), c.result);
        EXPECT_EQ(value, c.value);
        // No error box is expected for a span outside the bounds; the dialog's own counter shows
        // that OK was refused once.
        EXPECT_EQ(dialog.RefusedCount(), c.result == kStillOpen ? 1 : 0);
        const SpanFields shown = Fields(dialog);
        EXPECT_EQ(shown.days, c.shown.days);
        EXPECT_EQ(shown.hours, c.shown.hours);
        EXPECT_EQ(shown.minutes, c.shown.minutes);
        EXPECT_EQ(shown.seconds, c.shown.seconds);
        // Pressing OK again without touching the fields proves that the bound was really put into
        // them. The expected value is worked out from the shown fields: 0:05:00 gives 300, and one
        // day gives 86400.
        if (c.result == kStillOpen) {
            PressOk(dialog);  // the bound now in the fields is accepted
            EXPECT_EQ(Result(dialog), wxID_OK);
            EXPECT_EQ(value, c.shown.days * 86400 + c.shown.hours * 3600 + c.shown.minutes * 60 + c.shown.seconds);
        }
    }
}

TEST(TimeSpanPrompt, OpensWithTheSplitValueAndCapsAbove99Days) {
    // 3725 splits into 1*3600 + 2*60 + 5. Anything above 8639999 shows as 99 days 23:59:59, and so
    // does -1, which must not appear as zero or as negative fields.
    struct Case {
        std::int32_t stored;
        SpanFields shown;
    } cases[] = {{3725, {0, 1, 2, 5}}, {0, {0, 0, 0, 0}}, {9999999, {99, 23, 59, 59}},
                 {INT32_MAX, {99, 23, 59, 59}}, {-1, {99, 23, 59, 59}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::int32_t value = c.stored;
        // The widest bounds are passed so that they refuse nothing here, and only the limit of the
        // fields themselves shapes the result.
        GetTimeFromUserDialog dialog(nullptr, &value, 0, INT32_MAX, "Time");
        const SpanFields shown = Fields(dialog);
        EXPECT_EQ(shown.days, c.shown.days);
        EXPECT_EQ(shown.hours, c.shown.hours);
        EXPECT_EQ(shown.minutes, c.shown.minutes);
        EXPECT_EQ(shown.seconds, c.shown.seconds);
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_OK);
        // OK writes what the fields show, not what was stored. A value the fields cannot hold is
        // therefore replaced by 8639999 even if the user typed nothing.
        EXPECT_EQ(value, c.stored == 3725 || c.stored == 0 ? c.stored : 8639999);
    }
}

TEST(TimeSpanPrompt, FieldTextsOutsideTheirRangesAreBroughtIntoThem) {
    std::int32_t value = 0;
    GetTimeFromUserDialog dialog(nullptr, &value, 0, 65534, "Time");
    // Each field is corrected by itself, with no carry into the next: 75 minutes becomes 59, not 1
    // hour 15, "x" gives 0 seconds and "-2" gives 0 hours. The sum is 59*60 = 3540, which is
    // within the maximum, so OK closes the prompt.
    dialog.MinutesField()->SetValue("75");
    dialog.SecondsField()->SetValue("x");
    dialog.HoursField()->SetValue("-2");
    PressOk(dialog);
    EXPECT_EQ(Result(dialog), wxID_OK);
    EXPECT_EQ(value, 59 * 60);
}

// --- IP address ---

TEST(IpPrompt, OkWritesAllFourBytesCancelNone) {
    // Four different values make a swapped byte order visible, both when the fields are filled and
    // when OK writes them back. OK without an edit still returns wxID_OK.
    std::uint8_t ip[4] = {10, 20, 30, 40};
    {
        IpDialog dialog(nullptr, ip, "DNS1");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.Field(i)->GetValue(), 10 * (i + 1));
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_OK);
        EXPECT_EQ(std::memcmp(ip, "\x0A\x14\x1E\x28", 4), 0);
    }
    // The last row mixes the corrections: 300 becomes 255, while an empty field and -1 become 0.
    // The array is shared by the rows, so it holds 255, 0, 0, 192 after the loop, and the Cancel
    // check below relies on that 255.
    struct Case {
        const char* texts[4];
        std::uint8_t bytes[4];
    } cases[] = {{{"0", "0", "0", "0"}, {0, 0, 0, 0}},
                 {{"255", "255", "255", "255"}, {255, 255, 255, 255}},
                 {{"300", "", "-1", "192"}, {255, 0, 0, 192}}};
    for (const Case& c : cases) {
        IpDialog dialog(nullptr, ip, "DNS2");
        for (int i = 0; i < 4; ++i) dialog.Field(i)->SetValue(c.texts[i]);
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_OK);
        EXPECT_EQ(std::memcmp(ip, c.bytes, 4), 0);
    }
    IpDialog dialog(nullptr, ip, "DNS2");
    dialog.Field(0)->SetValue(1);
    prompttest::CloseBox(dialog);
    EXPECT_EQ(Result(dialog), wxID_CANCEL);
    EXPECT_EQ(ip[0], 255) << "Cancel writes nothing";
}

// --- time zone ---

TEST(TimeZonePrompt, OpensOnTheStoredZoneAndOkWritesTheChoice) {
    // Offsets are seconds from GMT: 19800 is 5*3600 + 30*60, and -12600 is minus 3 h 30 min. A
    // stored offset that matches no zone, such as 3660, selects entry 0, and OK then writes that
    // entry's 1843200 although the user chose nothing.
    struct Case {
        std::int32_t stored;
        std::uint8_t flag;
        int shown;          // the zone selected when the prompt opens
        int chosen;         // -1: left as it is
        bool dst;
        std::int32_t offset;
        std::uint8_t flagAfter;
        const char* text;
    } cases[] = {
        {19800, 0, 22, -1, false, 19800, 0, "(GMT+05:30)"},
        {20700, 0, 23, -1, false, 20700, 0, "(GMT+05:45)"},
        {0, 0, 14, -1, false, 0, 0, "GMT"},
        {1843200, 0, 0, -1, false, 1843200, 0, "From Network"},
        {3660, 0, 0, -1, false, 1843200, 0, "From Network"},  // no such zone
        {0, 0, 14, 10, true, -12600, 1, "(GMT-03:30)"},
        {0, 2, 14, -1, true, 0, 1, "GMT"},                     // stored flag 2 shows checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::int32_t offset = c.stored;
        std::uint8_t flag = c.flag;
        wxString text = "old";
        TimeZoneDialog dialog(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize, &offset, &flag, &text);
        EXPECT_EQ(dialog.ZoneChoice()->GetCount(), 35u);
        EXPECT_EQ(dialog.ZoneChoice()->GetSelection(), c.shown);
        // Any stored flag other than 0 shows as checked, and OK writes plain 1 for a checked box,
        // so a stored 2 comes back as 1.
        EXPECT_EQ(dialog.DaylightSavingBox()->GetValue(), c.flag != 0);
        // SetSelection and SetValue send no events. The result therefore has to come from the
        // state of the controls when OK is pressed, not from a change handler.
        if (c.chosen >= 0) dialog.ZoneChoice()->SetSelection(c.chosen);
        dialog.DaylightSavingBox()->SetValue(c.dst);
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_OK);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(flag, c.flagAfter);
        EXPECT_EQ(text, c.text);
    }
}

TEST(TimeZonePrompt, CancelWritesNothingAndALabelOnlyPromptHasNoZone) {
    std::int32_t offset = 19800;
    std::uint8_t flag = 1;
    wxString text = "old";
    TimeZoneDialog dialog(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize, &offset, &flag, &text);
    // A different zone is selected first, so that offset and text would change if closing the box
    // wrote anything.
    dialog.ZoneChoice()->SetSelection(3);
    prompttest::CloseBox(dialog);
    EXPECT_EQ(Result(dialog), wxID_CANCEL);
    EXPECT_EQ(offset, 19800);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(text, "old");

    // The tree's use: a prompt without values, only for the labels.
    TimeZoneDialog labels(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize, nullptr, nullptr, nullptr);
    // Without an offset to show, no zone is selected, not even the "From Network" entry that an
    // unknown offset falls back to.
    EXPECT_EQ(labels.ZoneChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(labels.FormatTimeZoneLabel(19800), "(GMT+05:30)");
    EXPECT_EQ(labels.FormatTimeZoneLabel(-12600), "(GMT-03:30)");
    EXPECT_EQ(labels.FormatTimeZoneLabel(3660), "From Network");
    PressOk(labels);
    // With null pointers there is nowhere to write. OK must still be harmless, and it reports
    // wxID_IGNORE instead of wxID_OK.
    EXPECT_EQ(Result(labels), wxID_IGNORE);
}

// --- easy-mode texts ---

TEST(EasyModePrompt, OkTable) {
    // The three texts are stored together or not at all: in the euro-sign row the battery text "x"
    // would be acceptable, yet it stays "Akku" because the first text is refused. The GNSS text is
    // the same in each row, so it needs no expected column.
    struct Case {
        const char* what;
        wxString gsm, gnss, battery;
        int result;
        const char* gsmAfter;
        const char* batteryAfter;
    } cases[] = {
        {"unchanged", "Netz", "GPS", "Akku", wxID_IGNORE, "Netz", "Akku"},
        {"battery only", "Netz", "GPS", "Batterie", wxID_OK, "Netz", "Batterie"},
        {"cleared", "", "GPS", "Akku", wxID_OK, "", "Akku"},
        {"full width", wxString('g', 23), "GPS", "Akku", wxID_OK, "ggggggggggggggggggggggg", "Akku"},
        {"not ISO-8859-1", wxString::FromUTF8("\xE2\x82\xAC"), "GPS", "x", kStillOpen, "Netz", "Akku"},
        {"padding byte", "Netz", "GPS", wxString::FromUTF8("Akku \xC3\xBF"), kStillOpen, "Netz", "Akku"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EasyModeTexts texts;
        // The filler leaves 'z' bytes behind each terminator. The later comparison of 24 GNSS
        // bytes then also notices an unchanged text being rewritten with NUL padding, which a
        // string comparison would miss.
        std::memset(&texts, 'z', sizeof texts);
        std::strcpy(texts.gsm_text, "Netz");
        std::strcpy(texts.gps_text, "GPS");
        std::strcpy(texts.bat_text, "Akku");
        const EasyModeTexts before = texts;
        EasyModeTextsDialog dialog(nullptr, &texts);
        EXPECT_EQ(dialog.GetTitle(), "Easy mode status texts");
        EXPECT_EQ(dialog.TextField(0)->GetValue(), "Netz");
        EXPECT_EQ(dialog.TextField(2)->GetValue(), "Akku");
        EXPECT_TRUE(dialog.TextField(0)->IsEnabled());
        EXPECT_FALSE(dialog.NotGotNote()->IsShown());
        dialog.TextField(0)->ChangeValue(c.gsm);
        dialog.TextField(1)->ChangeValue(c.gnss);
        dialog.TextField(2)->ChangeValue(c.battery);
        // The expected box has to be announced before the click, because it opens while the click
        // is still being handled.
        if (c.result == kStillOpen) prompttest::ExpectErrorBox();
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), c.result);
        EXPECT_STREQ(texts.gsm_text, c.gsmAfter);
        EXPECT_STREQ(texts.bat_text, c.batteryAfter);
        EXPECT_EQ(std::memcmp(texts.gps_text, before.gps_text, 24), 0) << "GNSS text untouched";
    }
}

// A stored text longer than the prompt takes (a device sends 24 characters
// of the battery text, a write carries 23) shows whole and stays whole when
// OK leaves it untouched; a changed text that long is refused as too long.
// Typing stops at 23 characters; Cancel writes nothing.
TEST(EasyModePrompt, AStoredTextShowsWholeAndOnlyATypedOneIsHeldToWhatAWriteCarries) {
    EasyModeTexts texts{};
    std::memset(texts.gsm_text, 'q', 24);  // full fields without a terminator
    std::memset(texts.bat_text, 'b', 24);
    {
        EasyModeTextsDialog dialog(nullptr, &texts);
        EXPECT_EQ(dialog.TextField(0)->GetValue(), wxString('q', 24)) << "whole, neither cut nor emptied";
        EXPECT_EQ(dialog.TextField(2)->GetValue(), wxString('b', 24));
        // The GNSS field takes 24 characters, one more than the 23 of the battery text. The first
        // call fills it and the second shows that a 25th is dropped.
        dialog.TextField(1)->AppendText(wxString('w', 24));
        dialog.TextField(1)->AppendText("w");
        EXPECT_EQ(dialog.TextField(1)->GetValue(), wxString('w', 24)) << "a GNSS text of the field's width";
        PressCancel(dialog);
        EXPECT_EQ(Result(dialog), wxID_CANCEL);
        EXPECT_EQ(texts.gps_text[0], '\0');
    }
    {
        EasyModeTextsDialog dialog(nullptr, &texts);
        // Changing only the GNSS text makes OK store something while the other two are still 24
        // characters long. They do not block it, since the length is checked only for a text that
        // differs from the stored one.
        dialog.TextField(1)->ChangeValue("GPS");
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_OK);
        EXPECT_STREQ(texts.gps_text, "GPS");
        // The length is given explicitly because these fields are full and have no terminator; a
        // C-string comparison would read on past their end.
        EXPECT_EQ(std::string(texts.gsm_text, 24), std::string(24, 'q')) << "left untouched, kept whole";
        EXPECT_EQ(std::string(texts.bat_text, 24), std::string(24, 'b'));
    }
    {
        EasyModeTextsDialog dialog(nullptr, &texts);
        // The new text is exactly as long as the stored one and differs only in its last
        // character, so it is the change, not the length alone, that brings the refusal.
        dialog.TextField(2)->ChangeValue(wxString('b', 23) + "c");
        prompttest::ExpectErrorBox("\"" + wxString('b', 23) + "c\" is too long: at most 23 characters can be stored.");
        PressOk(dialog);
        EXPECT_EQ(Result(dialog), kStillOpen);
        EXPECT_EQ(std::string(texts.bat_text, 24), std::string(24, 'b'));
        PressCancel(dialog);
    }
}

// Texts the window has not got: the fields show nothing and are off, a line
// says why, and neither OK, whatever the fields were made to hold, nor
// Cancel writes anything.
TEST(EasyModePrompt, TextsNotGotAreOffWithALineAndNothingIsWritten) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        EasyModeTexts texts;
        std::memset(&texts, 'z', sizeof texts);
        std::strcpy(texts.gsm_text, "Netz");
        const EasyModeTexts before = texts;
        // The last argument says that the texts were not got. The struct still holds "Netz" and
        // filler, so the empty fields below show that its contents are not displayed.
        EasyModeTextsDialog dialog(nullptr, &texts, kEasyModeTextLimits, false);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(dialog.TextField(i)->IsEnabled()) << i;
            EXPECT_EQ(dialog.TextField(i)->GetValue(), "") << i;
        }
        EXPECT_TRUE(dialog.NotGotNote()->IsShown());
        wxString note = dialog.NotGotNote()->GetLabelText();
        note.Replace("\n", " ");  // as wrapped to its width
        EXPECT_EQ(note, "The easy mode status texts travel to the device together, and this window has not got them "
                        "from the device or a file: they cannot be changed until \"Read from device\" or \"Read "
                        "from file\" gives them.");
        // ChangeValue works on a disabled field too, so OK is given a text it could store. It must
        // still report wxID_IGNORE and leave the struct as it was.
        dialog.TextField(0)->ChangeValue("newGSM");
        if (ok) PressOk(dialog);
        else PressCancel(dialog);
        EXPECT_EQ(Result(dialog), ok ? wxID_IGNORE : wxID_CANCEL);
        // Comparing the whole struct, filler included, catches a write to any of the three texts,
        // even one that only touches bytes behind a terminator.
        EXPECT_EQ(std::memcmp(&texts, &before, sizeof texts), 0);
    }
}

}  // namespace
