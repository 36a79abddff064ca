// Boxes that name settings: the names as the tree gives them, with the
// setting number, and a box that lists all of them.
#include "ListBoxAnswer.h"
#include "TestSupport.h"

#include "models/Models.h"
#include "session/ListMessageBox.h"
#include "session/SettingNames.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace {

std::vector<wxString> Vector(const wxArrayString& names) { return {names.begin(), names.end()}; }

TEST(NamedSettings, SettingsGoByTheTreesLabelAndNumber) {
    qdm04 model(nullptr, nullptr, DeviceEntry{});
    EXPECT_EQ(Vector(NamedSettings(model, {29, 58, 156, 28, 169, 60})),
              (std::vector<wxString>{wxS("Event start delay (29)"), wxS("Assistance Numbers (58)"),
                                     wxS("IP Servers (156)"), wxS("Wireless remote unit (28)"),
                                     wxS("Replug cancellation enabled (169)"), wxS("60")}));
    qdm01 older(nullptr, nullptr, DeviceEntry{});
    EXPECT_EQ(NamedSetting(older, 28), wxS("QUIB Button wireless alarms (28)"));
}

TEST(NamedSettings, FileElementsGoByTheirSettingElseByTheirOwnName) {
    struct Case {
        const char* what;
        std::vector<std::string> elements;
        std::vector<wxString> names;
    };
    const Case cases[] = {
        {"scalars and a list", {"GPRS_id", "GPRS_APN", "white_list", "RSLP_SOS_text"},
         {wxS("Id (45)"), wxS("APN (49)"), wxS("White List (59)"), wxS("SOS key (25)")}},
        {"each once", {"white_list", "GPRS_id", "white_list"}, {wxS("White List (59)"), wxS("Id (45)")}},
        {"unknown to the model", {"no_such_element", "GPRS_server_address"},
         {wxS("no_such_element"), wxS("GPRS_server_address")}},
        {"a setting without a label", {"easy_mode_texts"}, {wxS("easy_mode_texts (190)")}},
        {"none", {}, {}},
    };
    qdm04 model(nullptr, nullptr, DeviceEntry{});
    for (const Case& c : cases) EXPECT_EQ(Vector(NamedFileElements(model, c.elements)), c.names) << c.what;
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { owner = new wxFrame(nullptr, wxID_ANY, wxS("owner")); }
    void TearDown() override { owner->Destroy(); }
    wxFrame* owner = nullptr;
};

// More names than fit: all of them are in the field, which shows a few and
// scrolls; the message and the note stay as they are.
TEST_F(ListBoxTest, ListsEveryNameInAFieldThatScrolls) {
    wxArrayString many;
    for (int i = 0; i < 40; ++i) many.Add(wxString::Format("Setting %d (%d)", i, i));
    auto* box = new ListMessageDialog(owner, wxS("These:"), many, wxS("Error!"), wxICON_WARNING, wxS("After."));
    EXPECT_EQ(box->GetTitle(), wxS("Error!"));
    EXPECT_EQ(box->GetMessage(), wxS("These:"));
    EXPECT_EQ(box->GetNote(), wxS("After."));
    const std::vector<wxString> shown = testsupport::ShownLines(*box);
    EXPECT_EQ(shown, Vector(many));
    wxTextCtrl* list = box->GetList();
    EXPECT_FALSE(list->IsEditable());
    EXPECT_LT(list->GetMinSize().GetHeight(), list->GetCharHeight() * 40) << "a few lines shown, the rest scrolls";
    EXPECT_GE(list->GetMinSize().GetHeight(), list->GetCharHeight() * ListMessageDialog::kVisibleLines);
    EXPECT_LE(box->GetSize().GetHeight(), 1024);
    box->Destroy();
}

// Shown through the owned-modal way, answered by the test hook.
TEST_F(ListBoxTest, IsShownModallyOverItsParent) {
    testsupport::ModalAnswer answer = testsupport::ListBox(wxS("Left:"), {wxS("APN (49)")}, wxS("Notice!"));
    answer.inspect = [this, check = answer.inspect](wxDialog* dialog) {
        check(dialog);
        EXPECT_EQ(dialog->GetParent(), owner);
    };
    testsupport::ExpectModal(answer);
    ShowListMessage(owner, wxS("Left:"), testsupport::Lines({wxS("APN (49)")}), wxS("Notice!"), wxICON_WARNING);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

}  // namespace
