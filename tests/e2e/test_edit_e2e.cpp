// Editing from the tree, end to end: a settings window on an emulated device
// of each model reads every setting, one setting of each editor kind is
// edited by activating its tree item (as a double-click does), the settings
// are written, and the emulator holds exactly those changes.
#include "FakePromptService.h"
#include "e2e_fixture.h"

#include "editing/PromptService.h"

#include <wx/choicdlg.h>

#include <set>
#include <sstream>

namespace {

using e2e::Answer;
using e2e::Bytes;
using namespace prompt;

// The lines of the emulator's stored settings.
std::set<std::string> Lines(const std::string& dump) {
    std::set<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

int IdOfLine(const std::string& line) { return std::stoi(line.substr(0, 2), nullptr, 16); }

// One edit: the tree slot, what the user answers, and what the device then holds.
struct Edit {
    int slot;
    PromptAnswer answer;
    int id;         // setting the device stores
    Bytes stored;   // its value bytes as written (prefix)
};

class EditEndToEnd : public e2e::EndToEndTest, public ::testing::WithParamInterface<ModelId> {};

TEST_P(EditEndToEnd, EachEditorKindByActivationThenWrite) {
    const ModelId model = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(model));
    const std::set<std::string> before = Lines(emu::DumpFixture(device));

    // The values a fixture never holds, one editor kind each.
    const std::vector<Edit> edits = {
        {29, EnterNumber(37), 29, {37}},                       // number
        {20, Choose(0), 20, {0}},                              // on/off
        {7, Choose(3), 7, {3}},                                // choice
        {30, EnterTimeSpan(277), 30, {0x15, 0x01}},            // time span (16-bit)
        {140, SetLimitedOnOff(77), 140, {77, 0}},              // limited on/off
        {25, TypeText("Help e2e"), 25, {'H', 'e', 'l', 'p', ' ', 'e', '2', 'e', 0}},   // text
        {8, TypePhoneNumber("+49555"), 8, {'+', '4', '9', '5', '5', '5', 0}},           // phone number
    };
    FakePromptService prompts;
    {
        ScopedPromptService use(prompts);
        for (const Edit& e : edits) {
            SCOPED_TRACE(e.slot);
            prompts.Add(e.answer);
            Activate(e.slot);
            EXPECT_EQ(prompts.Pending(), 0u);
            EXPECT_TRUE(Model().IsSettingPending(e.id, 0));
            EXPECT_EQ(window->GetTree()->GetItemTextColour(Model().settingItem[e.slot]), wxColour(255, 50, 50));
        }
    }
    // A status flag through the real single-choice prompt.
    const std::uint32_t status = Model().Image().Number(14);
    const int docked = (status >> 4) & 1;
    testsupport::ExpectModal(Answer(wxID_OK, [docked](wxDialog* d) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(d);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetSelection(), docked);
        choice->SetSelection(1 - docked);
    }));
    Activate(201);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(Model().Image().Number(14), status ^ 0x10);

    WriteAll();
    EXPECT_FALSE(Model().HasPendingSettings());

    std::set<int> edited{14};
    for (const Edit& e : edits) {
        edited.insert(e.id);
        const Bytes value = Stored(e.id);
        ASSERT_GE(value.size(), e.stored.size()) << e.id;
        EXPECT_EQ(Bytes(value.begin(), value.begin() + static_cast<long>(e.stored.size())), e.stored) << e.id;
    }
    // Exactly those settings changed in the device.
    const std::set<std::string> after = Lines(emu::DumpFixture(device));
    std::set<int> changed;
    for (const std::string& line : before)
        if (!after.count(line)) changed.insert(IdOfLine(line));
    for (const std::string& line : after)
        if (!before.count(line)) changed.insert(IdOfLine(line));
    EXPECT_EQ(changed, edited);
}

INSTANTIATE_TEST_SUITE_P(AllModels, EditEndToEnd, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

}  // namespace
