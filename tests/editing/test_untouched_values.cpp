// OK on a phone-number editor that shows the stored number untouched: the
// prompt closes, and the number stands as it is, unchecked, neither changed
// nor marked, whatever the device or a file gave it. What the user types is
// still checked. Driven through the edit dispatch and the real prompt windows.
#include "edit_rig.h"
#include "prompt_test_helpers.h"

#include "editing/DialogPromptService.h"
#include "editing/TextPrompts.h"

#include <wx/textctrl.h>

using namespace editrig;

namespace {

struct Case {
    const char* what;
    ModelId model;
    int id;
    const char* stored;  // a number its editor's check refuses
};

const Case kCases[] = {
    {"service centre", ModelId::qdm04, 8, "0171-7600000"},
    {"service centre, first family", ModelId::qdm01, 8, "0171-7600000"},
    {"GPRS service number", ModelId::qdm04, 46, "0171-7600000"},
    {"activation number", ModelId::qdm04, 134, "+49 171 0000000"},
    {"deactivation number, called", ModelId::qdm03, 135, "GPRS"},
    {"amber alert call number", ModelId::qdm04_93, 193, "GPRS"},
    {"a number filling its field", ModelId::qdm04_92, 8, "0123456789-0123456789-0123"},
};

// Activates the item of `id` with the real prompt windows; `work` runs on the
// prompt inside its modal loop and must end it.
bool ActivateForReal(Rig& rig, int id, std::function<void(GetPhoneNumberDialog&)> work) {
    DialogPromptService real;
    SettingEditors editors(rig.M(), real);
    testsupport::ExpectModal(testsupport::Answer(testsupport::kRunModalForReal, [work](wxDialog* dialog) {
        auto* prompt = dynamic_cast<GetPhoneNumberDialog*>(dialog);
        ASSERT_NE(prompt, nullptr) << "not the phone-number prompt: " << dialog->GetTitle().utf8_string();
        prompt->CallAfter([prompt, work] {
            EXPECT_TRUE(prompt->IsModal());
            work(*prompt);
        });
    }));
    bool changed = false;
    editing::EditSettingItemWith(rig.M(), editors, rig.M().settingItem[id], changed);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    return changed;
}

TEST(UntouchedNumbers, OkTakesTheStoredNumberAsItStandsAndATypedOneIsStillChecked) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.model);
        rig.Item(c.id);
        rig.SetText(c.id, c.stored);
        const std::string stored = rig.FieldText(c.id);
        rig.tree->SetItemText(rig.M().settingItem[c.id], "as built");
        const std::vector<std::uint8_t> before = rig.Bytes();

        // Untouched: OK closes the prompt and changes nothing.
        const bool changed = ActivateForReal(rig, c.id, [&](GetPhoneNumberDialog& prompt) {
            EXPECT_EQ(prompt.TextField()->GetValue(), wxString(stored)) << "shown whole";
            prompttest::PressOk(prompt);
            EXPECT_EQ(prompttest::Result(prompt), wxID_CANCEL) << "closed, as an unchanged value";
        });
        EXPECT_FALSE(changed);
        EXPECT_TRUE(rig.Bytes() == before) << "the number stands as the device gave it";
        EXPECT_FALSE(rig.M().HasPendingSettings());
        EXPECT_FALSE(rig.Red(c.id));
        EXPECT_EQ(rig.Text(c.id), "as built");

        // Typed: the check refuses it, the prompt stays open until cancelled.
        const bool typedChanged = ActivateForReal(rig, c.id, [](GetPhoneNumberDialog& prompt) {
            prompt.TextField()->ChangeValue("0171-7600001");
            prompttest::ExpectErrorBox();
            prompttest::PressOk(prompt);
            EXPECT_EQ(prompttest::Result(prompt), prompttest::kStillOpen);
            prompttest::PressCancel(prompt);
        });
        EXPECT_FALSE(typedChanged);
        EXPECT_TRUE(rig.Bytes() == before);
        EXPECT_FALSE(rig.M().HasPendingSettings());
    }
}

// The scripted prompts of the editors' tests keep the same rule.
TEST(UntouchedNumbers, TheScriptedPromptKeepsTheSameRule) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.model);
        rig.Item(c.id);
        rig.SetText(c.id, c.stored);
        const std::vector<std::uint8_t> before = rig.Bytes();
        rig.prompts.Add(TypePhoneNumber(wxString(rig.FieldText(c.id))));
        EXPECT_FALSE(rig.Activate(c.id));
        EXPECT_EQ(rig.prompts.Last().result, wxID_CANCEL);
        EXPECT_FALSE(rig.prompts.Last().refused);
        EXPECT_TRUE(rig.Bytes() == before);
        EXPECT_FALSE(rig.M().HasPendingSettings());
        rig.prompts.Add(TypePhoneNumber("0171-7600001"));
        EXPECT_FALSE(rig.Activate(c.id));
        EXPECT_TRUE(rig.prompts.Last().refused);
        EXPECT_FALSE(rig.M().HasPendingSettings());
    }
}

}  // namespace
