#pragma once
// The fixture every end-to-end test of a settings window starts from: an
// emulated device seeded from a model's fixture, the real reading and writing
// windows (short pauses, their own modal loops), and the ways a user acts on
// the window: buttons, double-clicks in the tree, answers in dialogs.
#include "e2e_support.h"
#include "DialogControls.h"
#include "FixturePackets.h"
#include "NoticeAnswer.h"
#include "../session/settings_window_rig.h"

#include "listdialogs/ListEntryDialog.h"
#include "models/QuibModel.h"
#include "codec/SettingTables.h"
#include "session/ImportDialog.h"
#include "session/ReadSettingsDialog.h"
#include "session/SettingNames.h"
#include "session/WaitForPhoneDialog.h"
#include "session/WriteSettingsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

using settingsrig::Answer;
using settingsrig::Bytes;

// A hardware code with positioning, the motion sensor and the short-range
// radio: every group of the settings tree.
constexpr const char* kAllGroups = "QDMX061A0021000012345678";

// The settings fixture (answer packets) of each model.
inline const char* FixtureName(ModelId model) {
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

// The list settings of a model: their packets are entries, not values.
inline std::vector<std::uint8_t> ListIds(ModelId model) {
    std::vector<std::uint8_t> ids;
    for (int id = 0; id < 256; ++id)
        if (codec::ListEntryCount(model, id) > 0) ids.push_back(static_cast<std::uint8_t>(id));
    return ids;
}

using testsupport::Press;
inline void Press(wxWindow& window, long id) { Press(wxDynamicCast(window.FindWindow(id), wxButton)); }

// The first control of the class `Control` inside `top`, searched depth first.
template <class Control>
Control* FindControl(wxWindow& top) {
    return testsupport::FirstChildOf<Control>(top);
}

using testsupport::InputControls;

// The end of a write that repaired the device's count of message servers.
inline const wxString kCountRepaired =
    wxS("Writing successful!\n\nThe device's count of message servers was repaired: it now gives the count in its "
        "own form, and a read shows its servers.");

// What a write's box adds when a file of a model with three servers (qdm03)
// gave its servers to a window on a device with four in use: the file's
// count stands.
inline const wxString kThreeServersOfFour =
    wxS("IP Servers (156): the file counts 3 and the device had 4 in use; the device's other servers are out of use "
        "now.");

// The answer to a box that must say `message` (under `caption`, when given):
// a message box or a notice that names nothing (testsupport::PlainBoxMessage).
inline testsupport::ModalAnswer Box(const wxString& message, const wxString& caption = wxString(),
                                    int code = wxID_OK) {
    return Answer(code, [message, caption](wxDialog* dialog) {
        wxString said;
        ASSERT_TRUE(testsupport::PlainBoxMessage(dialog, said)) << dialog->GetTitle().utf8_string();
        EXPECT_EQ(said, message);
        if (!caption.empty()) {
            EXPECT_EQ(dialog->GetTitle(), caption);
        }
    });
}

class EndToEndTest : public settingsrig::SettingsWindowTest {
protected:
    using D = SettingsDialog;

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
        settingsrig::SettingsWindowTest::TearDown();
        ReadSettingsDialog::defaultTiming = ReadSettingsDialog::Timing();
        WriteSettingsDialog::defaultTiming = WriteSettingsDialog::Timing();
    }

    // Plugs an emulated device of the model whose settings are those of
    // `fixture` (by default the model's own).
    void PlugModel(ModelId model, const std::string& password = std::string(), const std::u16string& name = u"QDM04",
                   const char* fixture = nullptr) {
        Plug(static_cast<std::uint16_t>(ProductIdOf(model)), password, name);
        ASSERT_TRUE(emu::LoadFixture(device, Fixture(fixture ? fixture : FixtureName(model)), ListIds(model)));
    }

    // Plugs a device of `model` that holds the packets of its fixture that
    // `keeps` keeps (it never answers for the others), names its features by
    // `hardwareCode` when given, and opens its window, ready.
    void PlugKeeping(ModelId model, const std::function<bool(const Bytes&)>& keeps,
                     const std::string& hardwareCode = std::string()) {
        std::string kept;
        for (const Bytes& packet : testsupport::FixturePackets(Fixture(FixtureName(model))))
            if (keeps(packet)) kept += testsupport::HexLine(packet);
        Plug(static_cast<std::uint16_t>(ProductIdOf(model)));
        ASSERT_TRUE(emu::LoadFixture(device, kept, ListIds(model)));
        if (!hardwareCode.empty()) SetHardwareCode(hardwareCode);
        OpenReady(model);
    }

    // Opens the window of the model's device, ready for work.
    using settingsrig::SettingsWindowTest::OpenReady;
    SettingsDialog* OpenReady(ModelId model) { return OpenReady(static_cast<std::uint16_t>(ProductIdOf(model))); }

    // The hardware code the device reports: `code` names its radio and sensor
    // features, and with them the groups of the settings tree.
    void SetHardwareCode(const std::string& code) {
        Bytes hardware{61};
        hardware.insert(hardware.end(), code.begin(), code.end());
        emu::SetInfoAnswer(device, 0x13, hardware);
    }

    // Plugs the model's device, opens its window and reads every setting.
    void PlugAndRead(ModelId model, const std::string& hardwareCode = std::string()) {
        ASSERT_NO_FATAL_FAILURE(PlugModel(model));
        if (!hardwareCode.empty()) SetHardwareCode(hardwareCode);
        OpenReady(model);
        ReadAll();
        ASSERT_FALSE(Model().HasPendingSettings());
    }

    // Closes the window and unplugs every device: what a test plugs next
    // starts as in a test of its own (a loop over seeds reads each afresh).
    void CloseAndUnplugAll() {
        CloseWindow();
        emu::Reset();
    }

    QuibModel& Model() { return *static_cast<QuibModel*>(window->GetModel()); }
    wxTreeCtrl& Tree() { return *window->GetTree(); }

    // Waits until the window's reading or writing has ended.
    bool SessionEnded() {
        return testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; });
    }

    // "Read from device", to its end.
    void ReadAll() {
        Click(D::ID_BUTTON5);
        ASSERT_TRUE(SessionEnded());
    }

    // "Read from device", whose box names `ids` as not arrived (no box
    // without any).
    void ReadNaming(const std::vector<std::uint8_t>& ids) {
        if (!ids.empty()) {
            const wxArrayString names = NamedSettings(Model(), ids);
            testsupport::ExpectModal(testsupport::ListBox(
                wxS("These settings did not arrive from the device, even when asked again:"),
                std::vector<wxString>(names.begin(), names.end()), wxS("Error!"),
                wxS("The read is incomplete unless the device does not have them.")));
        }
        ReadAll();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }

    // Lets the read, the write and the wait for the device run for real,
    // and from the read's start on the device damages each of its answers at
    // the rate `damaged` (at random from emu::SetSeed). Each box of the
    // program goes to `seen`, then is closed.
    void AllowLossyRead(double damaged, std::function<void(ListMessageDialog&)> seen) {
        emu::FaultRates lossy;
        lossy.corruptRate = damaged;
        testsupport::ClearRealModal();
        testsupport::AllowRealModal([this, lossy, seen](wxDialog* d) {
            if (dynamic_cast<ReadSettingsDialog*>(d)) {
                emu::SetFaultRates(device, lossy);
                return true;
            }
            if (dynamic_cast<WriteSettingsDialog*>(d)) return true;
            if (dynamic_cast<WaitForPhoneDialog*>(d)) return true;  // ends with the device there
            auto* box = dynamic_cast<ListMessageDialog*>(d);
            if (!box) return false;
            seen(*box);
            box->CallAfter([box] { box->EndModal(wxID_OK); });
            return true;
        });
    }

    static testsupport::ModalAnswer WritingSuccessful() { return Box(wxS("Writing successful!")); }

    // "Write to device", to its end, which reports success.
    void WriteAll() {
        testsupport::ExpectModal(WritingSuccessful());
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }

    // "Write to device", to its end, which reports success and, in `lines`,
    // what became of the count of message servers.
    void WriteAllSaying(const wxString& lines) {
        testsupport::ExpectModal(testsupport::Notice(wxS("Writing successful!\n\n") + lines, wxS("Ok!")));
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }

    // "Write to device", to its end, which reports success and that it
    // repaired the device's count of message servers.
    void WriteRepairingTheCount() {
        testsupport::ExpectModal(testsupport::Notice(kCountRepaired, wxS("Ok!")));
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }

    // Double-clicks an item, as the user does.
    void Activate(const wxTreeItemId& item) {
        wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, &Tree(), item);
        Tree().GetEventHandler()->ProcessEvent(event);
    }

    // Double-clicks the item of a slot, which must be there and editable.
    void Activate(int slot) {
        const wxTreeItemId item = Model().settingItem[slot];
        ASSERT_TRUE(item.IsOk()) << "no item in slot " << slot;
        ASSERT_TRUE(Tree().IsBold(item)) << "slot " << slot << " is not editable";
        Activate(item);
    }

    // The item of entry `index` of the list setting `list`.
    wxTreeItemId EntryItem(int list, int index) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId group = Model().settingItem[list];
        if (!group.IsOk()) return wxTreeItemId();
        for (wxTreeItemId c = Tree().GetFirstChild(group, cookie); c.IsOk(); c = Tree().GetNextChild(group, cookie))
            if (auto* d = dynamic_cast<ListEntryDialog*>(Tree().GetItemData(c)); d && d->GetIndex() == index) return c;
        return wxTreeItemId();
    }

    // "Import" on the tree root, choosing the file `name` of `folder` in the
    // import window; the boxes the import shows then are answered by `after`.
    void Import(const wxString& folder, const wxString& name, const std::vector<testsupport::ModalAnswer>& after = {}) {
        std::unique_ptr<wxMenu> menu = window->MakeImportMenu(Tree().GetRootItem());
        ASSERT_NE(menu, nullptr);
        testsupport::ExpectModal(Answer(wxID_OK, [folder, name](wxDialog* dialog) {
            auto* chooser = dynamic_cast<ImportFileDialog*>(dialog);
            ASSERT_NE(chooser, nullptr);
            ASSERT_TRUE(chooser->GetChooser()->SetDirectory(folder));
            wxFileListCtrlExt* list = chooser->GetChooser()->GetFileList();
            const long item = list->FindItem(-1, name);
            ASSERT_NE(item, -1) << name << " is not listed";
            list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            ASSERT_TRUE(chooser->GetImportButton()->IsEnabled());
        }));
        for (const testsupport::ModalAnswer& answer : after) testsupport::ExpectModal(answer);
        wxCommandEvent pick(wxEVT_MENU, D::kMenuImport);
        pick.SetEventObject(menu.get());
        menu->ProcessEvent(pick);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }

    // The next dialog runs its real loop, in which `act` fills it and ends it
    // (a dialog of another kind fails the test and ends as cancelled).
    template <class Dialog>
    void AnswerWith(std::function<void(Dialog&)> act) {
        testsupport::ExpectModal(Answer(testsupport::kRunModalForReal, [act](wxDialog* dialog) {
            auto* d = dynamic_cast<Dialog*>(dialog);
            if (d) {
                d->CallAfter([d, act] { act(*d); });
            } else if (dialog) {
                ADD_FAILURE() << "another window opened: " << dialog->GetTitle().utf8_string();
                dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
            }
        }));
    }

    // What the device stores for a setting or a list entry.
    Bytes Stored(int id) {
        Bytes value;
        emu::GetScalar(device, static_cast<std::uint8_t>(id), value);
        return value;
    }
    Bytes StoredEntry(int id, int index) {
        Bytes stored;
        EXPECT_TRUE(emu::GetEntry(device, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(index), stored));
        return stored;
    }
    // The text that starts at `at` in stored bytes.
    static std::string TextAt(const Bytes& b, std::size_t at) {
        std::string text;
        for (std::size_t i = at; i < b.size() && b[i] != 0; ++i) text += static_cast<char>(b[i]);
        return text;
    }
};

}  // namespace e2e
