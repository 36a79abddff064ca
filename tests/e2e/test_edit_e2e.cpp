// Editing from the tree, end to end: a settings window on an emulated device
// of each model reads every setting, one setting of each editor kind is
// edited by activating its tree item (as a double-click does), the settings
// are written, and the emulator holds exactly those changes.
#include "FakePromptService.h"
#include "e2e_support.h"
#include "../session/settings_window_rig.h"

#include "editing/PromptService.h"
#include "models/QuibModel.h"
#include "models/codec/SettingTables.h"
#include "session/ReadSettingsDialog.h"
#include "session/WriteSettingsDialog.h"

#include <wx/choicdlg.h>

#include <set>
#include <sstream>

namespace {

using settingsrig::Answer;
using settingsrig::Bytes;
using D = SettingsDialog;
using namespace prompt;

const char* FixtureName(ModelId model) {
    switch (model) {
        case ModelId::qdm01: return "qdm01.pkts";
        case ModelId::qdm03: return "qdm03.pkts";
        case ModelId::qdm04: return "qdm04.pkts";
        case ModelId::qdm04_92: return "qdm04_92.pkts";
        case ModelId::qdm04_93: return "qdm04_93.pkts";
        case ModelId::qdm05_94: return "qdm05_94.pkts";
    }
    return "";
}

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

class EditEndToEnd : public settingsrig::SettingsWindowTest, public ::testing::WithParamInterface<ModelId> {
protected:
    void SetUp() override {
        settingsrig::SettingsWindowTest::SetUp();
        useProbe = false;
        ReadSettingsDialog::defaultTiming = {1, 1};
        WriteSettingsDialog::defaultTiming = {1, 1};
        testsupport::AllowRealModal([](wxDialog* d) {
            return dynamic_cast<ReadSettingsDialog*>(d) != nullptr || dynamic_cast<WriteSettingsDialog*>(d) != nullptr;
        });
    }
    void TearDown() override {
        ReadSettingsDialog::defaultTiming = ReadSettingsDialog::Timing();
        WriteSettingsDialog::defaultTiming = WriteSettingsDialog::Timing();
        settingsrig::SettingsWindowTest::TearDown();
    }

    QuibModel& Model() { return *static_cast<QuibModel*>(window->GetModel()); }

    bool SessionEnded() {
        return testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; }, 20000);
    }

    void PlugAndRead(ModelId model) {
        const int productId = ProductIdOf(model);
        Plug(static_cast<std::uint16_t>(productId));
        std::vector<std::uint8_t> listIds;
        for (int id = 0; id < 256; ++id)
            if (codec::ListEntryCount(model, id) > 0) listIds.push_back(static_cast<std::uint8_t>(id));
        ASSERT_TRUE(emu::LoadFixture(device, e2e::Fixture(FixtureName(model)), listIds));
        OpenReady(static_cast<std::uint16_t>(productId));
        Click(D::ID_BUTTON5);
        ASSERT_TRUE(SessionEnded());
        ASSERT_FALSE(Model().HasPendingSettings());
    }

    // Activates the item of a slot the way a double-click on it does.
    void Activate(int slot) {
        wxTreeCtrl* tree = window->GetTree();
        const wxTreeItemId item = Model().settingItem[slot];
        ASSERT_TRUE(item.IsOk()) << "no item in slot " << slot;
        ASSERT_TRUE(tree->IsBold(item)) << "slot " << slot << " is not editable";
        wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, tree, item);
        tree->GetEventHandler()->ProcessEvent(event);
    }

    void WriteAll() {
        testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* d) {
            auto* box = dynamic_cast<wxMessageDialog*>(d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetMessage(), wxS("Writing successful!"));
        }));
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }

    Bytes Stored(int id) {
        Bytes value;
        emu::GetScalar(device, static_cast<std::uint8_t>(id), value);
        return value;
    }
};

TEST_P(EditEndToEnd, EachEditorKindByActivationThenWrite) {
    const ModelId model = GetParam();
    PlugAndRead(model);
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
