// The phone-number prompt and the text prompt, driven through their buttons.
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "editing/TextPrompts.h"
#include "prompt_test_helpers.h"

namespace {

using prompttest::kStillOpen;
using prompttest::Result;

struct PhoneCase {
    const char* what;
    const char* stored;
    int mode;
    wxString typed;
    int result;           // kStillOpen: refused with "Error!"
    std::string field;    // the 24 bytes afterwards
    const char* message;  // the "Error!" box, when refused
};

std::string Padded(const std::string& text, std::size_t width = 24) {
    return text + std::string(width - text.size(), '\0');
}

TEST(PhoneNumberPrompt, OkTable) {
    const PhoneCase cases[] = {
        {"unchanged", "0123", 0, "0123", wxID_CANCEL, Padded("0123"), nullptr},
        {"changed", "0123", 0, "+49*#?PSABCD", wxID_OK, Padded("+49*#?PSABCD"), nullptr},
        {"emptied", "0123", 0, "", wxID_OK, Padded(""), nullptr},
        {"empty stays empty", "", 1, "", wxID_CANCEL, Padded(""), nullptr},
        {"GPRS for messages", "", 1, "GPRS", wxID_OK, Padded("GPRS"), nullptr},
        {"GPRS5 for messages", "GPRS", 1, "GPRS5", wxID_OK, Padded("GPRS5"), nullptr},
        {"GPRS unchanged", "GPRS", 1, "GPRS", wxID_CANCEL, Padded("GPRS"), nullptr},
        {"GPRS for calling", "0123", 0, "GPRS", kStillOpen, Padded("0123"),
         "\"GPRS\" is not a valid number for calling."},
        {"GPRS12", "0123", 1, "GPRS12", kStillOpen, Padded("0123"), "\"GPRS12\" is not a valid number."},
        {"lower case", "0123", 1, "gprs", kStillOpen, Padded("0123"), "\"gprs\" is not a valid number."},
        {"p1", "0123", 0, "p1", kStillOpen, Padded("0123"), "\"p1\" is not a valid number for calling."},
        {"blank", "0123", 0, "12 34", kStillOpen, Padded("0123"), "\"12 34\" is not a valid number for calling."},
        {"dash", "0123", 1, "1-2", kStillOpen, Padded("0123"), "\"1-2\" is not a valid number."},
        // A number the device gave is not judged while the user leaves it.
        {"device's number untouched", "0171-7600000", 1, "0171-7600000", wxID_CANCEL, Padded("0171-7600000"), nullptr},
        {"device's GPRS untouched", "GPRS", 0, "GPRS", wxID_CANCEL, Padded("GPRS"), nullptr},
        {"latin-1 letter", "0123", 0, wxString::FromUTF8("12\xC3\xA4"), kStillOpen, Padded("0123"), nullptr},
        // Not ISO-8859-1: refused, never stored as an empty number.
        {"euro sign", "0123", 0, wxString::FromUTF8("12\xE2\x82\xAC"), kStillOpen, Padded("0123"), nullptr},
        {"U+00FF, the padding byte", "0123", 1, wxString::FromUTF8("12\xC3\xBF"), kStillOpen, Padded("0123"),
         "\"12\xC3\xBF\" holds a character that the device cannot store."},
        {"full width", "", 0, wxString('1', 23), wxID_OK, Padded(std::string(23, '1')), nullptr},
    };
    for (const PhoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        char field[26];
        std::memset(field, 'x', sizeof field);
        std::memset(field, 0, 24);
        std::memcpy(field, c.stored, std::strlen(c.stored));
        GetPhoneNumberDialog dialog(nullptr, "Service number", field, c.mode);
        EXPECT_EQ(dialog.TextField()->GetValue(), c.stored);
        EXPECT_EQ(dialog.TextField()->GetToolTipText(), "0..9,*,#,+,?,P,S,A,B,C,D");
        dialog.TextField()->ChangeValue(c.typed);
        if (c.result == kStillOpen) prompttest::ExpectErrorBox(c.message ? wxString::FromUTF8(c.message) : wxString());
        prompttest::PressOk(dialog);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(Result(dialog), c.result);
        EXPECT_EQ(std::string(field, 24), c.field);
        EXPECT_EQ(std::string(field + 24, 2), "xx") << "nothing behind the 24 bytes";
    }
}

TEST(PhoneNumberPrompt, EnterIsOkAndCancelOrCloseBoxWriteNothing) {
    char field[24] = "GPRS";
    {
        GetPhoneNumberDialog dialog(nullptr, "Service number", field, 1);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, dialog.TextField()->GetId());
        enter.SetEventObject(dialog.TextField());
        dialog.TextField()->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(Result(dialog), wxID_CANCEL) << "Enter without a change";
    }
    {
        GetPhoneNumberDialog dialog(nullptr, "Service number", field, 1);
        dialog.TextField()->ChangeValue("GPRS7");
        wxCommandEvent enter(wxEVT_TEXT_ENTER, dialog.TextField()->GetId());
        enter.SetEventObject(dialog.TextField());
        dialog.TextField()->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(Result(dialog), wxID_OK);
        EXPECT_STREQ(field, "GPRS7");
    }
    for (int how = 0; how < 2; ++how) {
        GetPhoneNumberDialog dialog(nullptr, "Service number", field, 1);
        dialog.TextField()->ChangeValue("123");
        if (how == 0)
            prompttest::PressCancel(dialog);
        else
            prompttest::CloseBox(dialog);
        EXPECT_EQ(Result(dialog), wxID_CANCEL);
        EXPECT_STREQ(field, "GPRS7");
        prompttest::PressOk(dialog);  // a late click does nothing
        EXPECT_STREQ(field, "GPRS7");
    }
}

// Types `count` characters one by one, as the keyboard would insert them.
void Type(wxTextCtrl* field, wxChar c, int count) {
    for (int i = 0; i < count; ++i) field->AppendText(wxString(c));
}

TEST(PhoneNumberPrompt, FieldTakesAtMost23Characters) {
    char field[25] = {};
    GetPhoneNumberDialog dialog(nullptr, "Service number", field, 0);
    Type(dialog.TextField(), '5', 24);
    EXPECT_EQ(dialog.TextField()->GetValue(), wxString('5', 23)) << "no 24th character";
    dialog.TextField()->SetValue(wxString('6', 30));
    EXPECT_LE(dialog.TextField()->GetValue().length(), 23u) << "nor a longer paste";
    dialog.TextField()->SetValue(wxString('5', 23));
    prompttest::PressOk(dialog);
    EXPECT_EQ(Result(dialog), wxID_OK);
    EXPECT_EQ(std::string(field, 24), std::string(23, '5') + '\0');
}

// A stored number that fills all 24 bytes (from the device, untrusted) shows
// its first 23 characters, not an empty field that OK would store. OK on it
// untouched keeps the whole number; an edit stores at most 23 characters.
// A stored number longer than the prompt takes (a device keeps up to 25
// characters of some) shows whole and stays as it is when left; a changed
// number of that length is refused as too long, one the prompt takes is
// stored.
TEST(PhoneNumberPrompt, OverlongStoredNumberIsShownWholeAndOnlyATypedOneIsRefused) {
    char field[24];
    std::memset(field, '7', sizeof field);
    {
        GetPhoneNumberDialog dialog(nullptr, "Service number", field, 0);
        EXPECT_EQ(dialog.TextField()->GetValue(), wxString('7', 24));
        prompttest::PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_CANCEL);
        EXPECT_EQ(std::string(field, 24), std::string(24, '7'));
    }
    GetPhoneNumberDialog dialog(nullptr, "Service number", field, 0);
    dialog.TextField()->ChangeValue(wxString('7', 23) + "8");
    prompttest::ExpectErrorBox("\"" + wxString('7', 23) + "8\" is too long: at most 23 characters can be stored.");
    prompttest::PressOk(dialog);
    EXPECT_EQ(Result(dialog), kStillOpen);
    EXPECT_EQ(std::string(field, 24), std::string(24, '7'));
    dialog.TextField()->ChangeValue(wxString('7', 22) + "8");
    prompttest::PressOk(dialog);
    EXPECT_EQ(Result(dialog), wxID_OK);
    EXPECT_EQ(std::string(field, 24), std::string(22, '7') + "8" + '\0');
}

struct TextCase {
    const char* what;
    int maxLength;
    const char* stored;
    wxString typed;
    int result;
    std::string field;  // the first maxLength bytes afterwards
};

TEST(TextPrompt, OkTable) {
    const TextCase cases[] = {
        {"unchanged", 59, "internet", "internet", wxID_CANCEL, Padded("internet", 59)},
        {"changed", 59, "internet", "web.apn", wxID_OK, Padded("web.apn", 59)},
        {"emptied", 59, "internet", "", wxID_OK, Padded("", 59)},
        {"empty stays empty", 59, "", "", wxID_CANCEL, Padded("", 59)},
        {"full width, no terminator", 4, "", "1234", wxID_OK, "1234"},
        {"latin-1 bytes", 24, "", wxString::FromUTF8("\xC3\xA4\xC3\xB6\xC3\xBE"), wxID_OK, Padded("\xE4\xF6\xFE", 24)},
        {"pasted excluded characters are kept", 24, "", "a#b", wxID_OK, Padded("a#b", 24)},
        // Not ISO-8859-1: "Error!", the prompt stays open, the stored text stays.
        {"euro sign", 24, "keep", wxString::FromUTF8("\xE2\x82\xAC"), kStillOpen, Padded("keep", 24)},
        // U+00FF is the device's padding byte 0xFF: stored, the text would end there.
        {"U+00FF", 24, "keep", wxString::FromUTF8("Ha\xC3\xBF-les-Roses"), kStillOpen, Padded("keep", 24)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        char field[64];
        std::memset(field, 'x', sizeof field);
        std::memset(field, 0, static_cast<std::size_t>(c.maxLength));
        std::memcpy(field, c.stored, std::strlen(c.stored));
        GetTextFromUserEx dialog(nullptr, "APN", field, static_cast<std::size_t>(c.maxLength), c.maxLength, c.what[0] == 'p' ? "#_" : "");
        EXPECT_EQ(dialog.TextField()->GetValue(), c.stored);
        dialog.TextField()->ChangeValue(c.typed);
        if (c.result == kStillOpen)
            prompttest::ExpectErrorBox("\"" + c.typed + "\" holds a character that the device cannot store.");
        prompttest::PressOk(dialog);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(Result(dialog), c.result);
        EXPECT_EQ(std::string(field, static_cast<std::size_t>(c.maxLength)), c.field);
        EXPECT_EQ(field[c.maxLength], 'x') << "the byte behind the field is not touched";
    }
}

// A stored text longer than the prompt takes (a device's SOS text of 60, of
// which a write carries 59) shows whole and stays whole when OK leaves it
// untouched; a changed text that long is refused as too long; a shorter one
// is stored, NUL-filled to the field's end.
TEST(TextPrompt, AStoredTextLongerThanItTakesShowsWholeAndOnlyATypedOneIsRefused) {
    char field[61];
    std::memset(field, 'S', 60);
    field[60] = 'x';
    {
        GetTextFromUserEx dialog(nullptr, "SOS key", field, 60, 59, "");
        EXPECT_EQ(dialog.TextField()->GetValue(), wxString('S', 60));
        prompttest::PressOk(dialog);
        EXPECT_EQ(Result(dialog), wxID_CANCEL);
        EXPECT_EQ(std::string(field, 60), std::string(60, 'S'));
    }
    GetTextFromUserEx dialog(nullptr, "SOS key", field, 60, 59, "");
    dialog.TextField()->ChangeValue(wxString('S', 59) + "T");
    prompttest::ExpectErrorBox("\"" + wxString('S', 59) + "T\" is too long: at most 59 characters can be stored.");
    prompttest::PressOk(dialog);
    EXPECT_EQ(Result(dialog), kStillOpen);
    EXPECT_EQ(std::string(field, 60), std::string(60, 'S'));
    dialog.TextField()->ChangeValue("Help");
    prompttest::PressOk(dialog);
    EXPECT_EQ(Result(dialog), wxID_OK);
    EXPECT_EQ(std::string(field, 60), Padded("Help", 60));
    EXPECT_EQ(field[60], 'x') << "the byte behind the field is not touched";
}

TEST(TextPrompt, LengthLimitAndExcludedCharacters) {
    char pin[20] = "12";
    GetTextFromUserEx dialog(nullptr, "PIN code", pin, 4, 4, "");
    Type(dialog.TextField(), '3', 3);
    EXPECT_EQ(dialog.TextField()->GetValue(), "1233") << "a fifth digit cannot be entered";
    dialog.TextField()->ChangeValue("1234");
    EXPECT_EQ(dialog.TextField()->GetValidator(), nullptr) << "no filter without excluded characters";
    prompttest::PressOk(dialog);
    EXPECT_EQ(Result(dialog), wxID_OK);
    EXPECT_EQ(std::string(pin, 5), std::string("1234\0", 5));

    char id[25] = "device";
    GetTextFromUserEx filtered(nullptr, "Id", id, 24, 24, "#_");
    auto* filter = dynamic_cast<wxTextValidator*>(filtered.TextField()->GetValidator());
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->IsValid("#").empty());
    EXPECT_FALSE(filter->IsValid("_").empty());
    EXPECT_TRUE(filter->IsValid("a-b").empty());
    EXPECT_FALSE(wxValidator::IsSilent()) << "refused keys sound the bell";
    prompttest::CloseBox(filtered);
    EXPECT_EQ(Result(filtered), wxID_CANCEL);
    EXPECT_STREQ(id, "device");
}

}  // namespace
