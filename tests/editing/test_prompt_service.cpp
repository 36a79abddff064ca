// The prompt service: the real one shows the real dialogs; the scripted one
// keeps the dialogs' contract for the tests of the editors.
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstring>

#include "FakePromptService.h"
#include "TestSupport.h"
#include "editing/DialogPromptService.h"
#include "editing/PromptService.h"
#include "editing/GetTimeFromUserDialog.h"
#include "editing/IpDialog.h"
#include "editing/TextPrompts.h"
#include "prompt_test_helpers.h"

namespace {

// The guard swaps what Prompts() hands out while it lives and puts the earlier service back when
// it goes. Addresses are compared, so the last check needs the very same object back, not another
// one of the same class. The fake is declared ahead of the guard and so outlives it.
TEST(PromptService, ScopedServiceReplacesTheDialogsAndRestoresThem) {
    PromptService* real = &Prompts();
    EXPECT_NE(dynamic_cast<DialogPromptService*>(real), nullptr);
    {
        FakePromptService fake;
        ScopedPromptService use(fake);
        EXPECT_EQ(&Prompts(), &fake);
    }
    EXPECT_EQ(&Prompts(), real);
}

// Each ExpectModal queues an answer for a modal dialog still to come, so it has to stand before
// the call that opens that dialog. The lambda inspects the open dialog; the code is what the modal
// call then gets. The closing count of zero shows that no queued answer was left without a dialog.
TEST(PromptService, RealServiceShowsTheToolkitPrompts) {
    DialogPromptService real;
    testsupport::ExpectModal(testsupport::Answer(wxID_YES, [](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetTitle(), "NOTICE!");
    }));
    EXPECT_TRUE(real.AskYes(nullptr, "Continue?", "NOTICE!", wxYES_NO | wxICON_QUESTION | wxCENTRE));
    testsupport::ExpectModal(testsupport::Answer(wxID_NO));
    EXPECT_FALSE(real.AskYes(nullptr, "Continue?", "NOTICE!", wxYES_NO));

    wxArrayString labels;
    labels.Add("OFF");
    labels.Add("ON");
    testsupport::ExpectModal(testsupport::Answer(wxID_OK, [](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetSelection(), 1);
    }));
    EXPECT_EQ(real.ChooseOne(nullptr, "Header translation", "", labels, 1), 1);
    // Index 7 lies beyond the two labels. Opening has to cope with it, and the cancel comes back
    // as -1, not as an index.
    testsupport::ExpectModal(testsupport::Answer(wxID_CANCEL));
    EXPECT_EQ(real.ChooseOne(nullptr, "Header translation", "", labels, 7), -1) << "an initial index outside";
    // A stored value outside the entries opens with none selected, and OK
    // then changes nothing: it does not become the first entry.
    testsupport::ExpectModal(testsupport::Answer(testsupport::kRunModalForReal, [](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
        // CallAfter queues the click on the dialog, so it runs once the modal loop is turning. A
        // click handled here directly would come before the loop it is meant to end.
        choice->CallAfter([choice] {
            EXPECT_TRUE(choice->IsModal());
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(choice->FindWindow(wxID_OK));
            choice->GetEventHandler()->ProcessEvent(ok);
        });
    }));
    // -1 goes in as "none selected" and comes out as "nothing chosen", so a caller can tell this
    // OK from a choice of entry 0.
    EXPECT_EQ(real.ChooseOne(nullptr, "Sleep mode", "", labels, -1), -1);
    // Every entry of a longer list is shown without scrolling.
    wxArrayString many;
    for (int i = 0; i < 8; ++i) many.Add(wxString::Format("Entry %d", i));
    testsupport::ExpectModal(testsupport::Answer(wxID_OK, [](wxDialog* dialog) {
        wxListBox* list = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
        ASSERT_NE(list, nullptr);
        // A row is at least one character high, so a list lower than eight character heights could
        // not show the eight entries at once.
        EXPECT_GE(list->GetSize().y, 8 * list->GetCharHeight());
        EXPECT_EQ(list->GetSelection(), 5);
    }));
    EXPECT_EQ(real.ChooseOne(nullptr, "Beacon sort & send", "", many, 5), 5);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

TEST(PromptService, RealServiceRunsTheProgramsPromptDialogs) {
    DialogPromptService real;
    char number[25] = "0123";
    testsupport::ExpectModal(testsupport::Answer(wxID_OK, [](wxDialog* dialog) {
        auto* prompt = dynamic_cast<GetPhoneNumberDialog*>(dialog);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->GetTitle(), "Service number");
        prompt->TextField()->ChangeValue("GPRS3");
        // OK is pressed inside the check, while the dialog still exists, so the typed text reaches
        // the caller's buffer. "GPRS3" passes because the prompt was opened with NumberMode::Sms;
        // with NumberMode::Call the scripted prompt below refuses "GPRS".
        prompttest::PressOk(*prompt);
    }));
    EXPECT_EQ(real.EditPhoneNumber(nullptr, "Service number", number, sizeof number, NumberMode::Sms, kPhoneNumberMaxChars), wxID_OK);
    EXPECT_STREQ(number, "GPRS3");

    // A hidden text (a PIN, a password) is typed into a field that shows no characters.
    char password[32] = "old";
    testsupport::ExpectModal(testsupport::Answer(wxID_CANCEL, [](wxDialog* dialog) {
        auto* prompt = dynamic_cast<GetTextFromUserEx*>(dialog);
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->TextField()->HasFlag(wxTE_PASSWORD));
        EXPECT_EQ(prompt->TextField()->GetValue(), "old");
    }));
    // A text of full width is stored without a terminator, so only 31 of the 32 bytes are offered
    // and the last one stays NUL.
    EXPECT_EQ(real.EditText(nullptr, "Password", password, 31, 31, wxString(), true), wxID_CANCEL);
    testsupport::ExpectModal(testsupport::Answer(wxID_CANCEL, [](wxDialog* dialog) {
        auto* prompt = dynamic_cast<GetTextFromUserEx*>(dialog);
        ASSERT_NE(prompt, nullptr);
        EXPECT_FALSE(prompt->TextField()->HasFlag(wxTE_PASSWORD));
    }));
    EXPECT_EQ(real.EditText(nullptr, "APN", password, 31, 31, wxString()), wxID_CANCEL);
    testsupport::ExpectModal(testsupport::Answer(wxID_CANCEL, [](wxDialog* dialog) {
        wxTextCtrl* field = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child)) field = text;
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->HasFlag(wxTE_PASSWORD));
    }));
    // Cancel gives an empty optional, which a caller can tell from an empty text.
    EXPECT_FALSE(real.AskText(nullptr, wxString(), "PIN code", "1234", true).has_value());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

// The prompts end a real modal loop the same way: a span above the bound is
// refused once (the fields now show the bound), the second OK accepts it.
TEST(PromptService, PromptsEndARealModalLoop) {
    DialogPromptService real;
    std::int32_t seconds = 120;
    // With kRunModalForReal the dialog runs its own loop and the prompt's own code has to end it.
    // The steps queued below are what presses the buttons; without them the loop would go on
    // waiting.
    testsupport::ExpectModal(testsupport::Answer(testsupport::kRunModalForReal, [](wxDialog* dialog) {
        auto* prompt = dynamic_cast<GetTimeFromUserDialog*>(dialog);
        ASSERT_NE(prompt, nullptr);
        prompt->CallAfter([prompt] {
            EXPECT_TRUE(prompt->IsModal());
            prompt->MinutesField()->SetValue(7);
            // The 120 seconds open as 2 minutes. With 7 in the minutes field the span is 420
            // seconds, above the bound of 300, so this OK is refused and the fields go to 05:00;
            // the second OK stores that as 300.
            prompttest::PressOk(*prompt);
            EXPECT_EQ(prompt->RefusedCount(), 1);
            EXPECT_TRUE(prompt->IsModal()) << "still open after a refused span";
            prompttest::PressOk(*prompt);
        });
    }));
    EXPECT_EQ(real.EditTimeSpan(nullptr, "Time", seconds, 20, 300), wxID_OK);
    EXPECT_EQ(seconds, 300);

    std::uint8_t ip[4] = {1, 2, 3, 4};
    testsupport::ExpectModal(testsupport::Answer(testsupport::kRunModalForReal, [](wxDialog* dialog) {
        auto* prompt = dynamic_cast<IpDialog*>(dialog);
        ASSERT_NE(prompt, nullptr);
        prompt->CallAfter([prompt] { prompttest::CloseBox(*prompt); });
    }));
    EXPECT_EQ(real.EditIpAddress(nullptr, "DNS1", ip), wxID_CANCEL);
    EXPECT_EQ(ip[0], 1);
}

// The script is used up in order, one answer for each call, so the calls below must follow the
// list in position and kind. A refused entry also takes just one answer: the fake notes the
// refusal in Last() and ends that prompt as cancelled. Thirteen answers thus meet thirteen calls.
TEST(FakePrompts, KeepTheDialogsContract) {
    FakePromptService fake;
    char number[24] = "0123";
    char apn[60] = "internet";
    std::int32_t limited = 5;
    std::int32_t span = 120;
    std::uint8_t ip[4] = {1, 2, 3, 4};
    std::int32_t offset = 0;
    std::uint8_t dst = 0;
    wxString zone;
    EasyModeTexts texts{};
    fake.Script({
        prompt::TypePhoneNumber("0123"),    // unchanged: Cancel
        prompt::TypePhoneNumber("GPRS"),    // not for calling: "Error!", then Cancel
        prompt::TypePhoneNumber("+4930"),   // stored
        prompt::TypeText(wxString::FromUTF8("\xE2\x82\xAC")),  // not ISO-8859-1
        prompt::TypeText("web"),
        prompt::Cancel(PromptKind::LimitedOnOff),  // 5 is outside 20..999: set to 0 on opening
        prompt::SetLimitedOnOff(5000),
        prompt::EnterTimeSpan(10),          // below: ends at min
        prompt::EnterIpAddress(10, 0, 0, 1),
        prompt::ChooseTimeZone(22, true),
        prompt::TypeEasyModeTexts("a", "", ""),
        prompt::Yes(),
        prompt::Choose(1),
    });
    EXPECT_EQ(fake.EditPhoneNumber(nullptr, "Number", number, sizeof number, NumberMode::Call, kPhoneNumberMaxChars), wxID_CANCEL);
    EXPECT_EQ(fake.EditPhoneNumber(nullptr, "Number", number, sizeof number, NumberMode::Call, kPhoneNumberMaxChars), wxID_CANCEL);
    EXPECT_TRUE(fake.Last().refused);
    EXPECT_EQ(fake.Last().errorMessage, "\"GPRS\" is not a valid number for calling.");
    EXPECT_EQ(fake.EditPhoneNumber(nullptr, "Number", number, sizeof number, NumberMode::Call, kPhoneNumberMaxChars), wxID_OK);
    EXPECT_STREQ(number, "+4930");
    EXPECT_EQ(fake.EditText(nullptr, "APN", apn, 59, 59, ""), wxID_CANCEL);
    EXPECT_TRUE(fake.Last().refused);
    EXPECT_STREQ(apn, "internet") << "never stored as an empty text";
    EXPECT_EQ(fake.EditText(nullptr, "APN", apn, 59, 59, ""), wxID_OK);
    EXPECT_STREQ(apn, "web");
    // The value 5 is turned to 0 as the prompt opens, before anything is answered, so even Cancel
    // leaves 0 behind. A caller cannot take wxID_CANCEL as proof that the value is unchanged.
    EXPECT_EQ(fake.EditLimitedOnOff(nullptr, "Motion", limited, 20, 999, "mg"), wxID_CANCEL);
    EXPECT_EQ(limited, 0);
    EXPECT_EQ(fake.EditLimitedOnOff(nullptr, "Motion", limited, 20, 999, "mg"), wxID_OK);
    EXPECT_EQ(limited, 999);
    // The entered 10 is below the lower bound of 20. The fake goes through refusal and second OK
    // within this one call, so the result is wxID_OK with 20 stored.
    EXPECT_EQ(fake.EditTimeSpan(nullptr, "Time", span, 20, 300), wxID_OK);
    EXPECT_EQ(span, 20);
    EXPECT_EQ(fake.Last().message, "Enter time span between 00:20 .. 05:00 (mm:ss).");
    EXPECT_EQ(fake.EditIpAddress(nullptr, "DNS1", ip), wxID_OK);
    EXPECT_EQ(std::memcmp(ip, "\x0A\x00\x00\x01", 4), 0);
    EXPECT_EQ(fake.EditTimeZone(nullptr, offset, dst, zone), wxID_OK);
    // The offset is in seconds: 5 * 3600 + 30 * 60 = 19800. Daylight saving is kept apart in dst
    // and is not added to it.
    EXPECT_EQ(offset, 19800);
    EXPECT_EQ(dst, 1);
    EXPECT_EQ(zone, "(GMT+05:30)");
    EXPECT_EQ(fake.EditEasyModeTexts(nullptr, texts, kEasyModeTextLimits, true), wxID_OK);
    EXPECT_STREQ(texts.gsm_text, "a");
    EXPECT_TRUE(fake.AskYes(nullptr, "Sure?", "NOTICE!", wxYES_NO));
    wxArrayString labels;
    labels.Add("OFF");
    labels.Add("ON");
    EXPECT_EQ(fake.ChooseOne(nullptr, "Header translation", "", labels, 0), 1);
    EXPECT_EQ(fake.Pending(), 0u);
    EXPECT_EQ(fake.Calls().size(), 13u);
    EXPECT_EQ(fake.Calls()[0].caption, "Number");
}

}  // namespace
