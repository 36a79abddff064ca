// A settings window on an emulated qdm04, end to end: the real reading and
// writing windows, a password, the device unplugged in the middle of a read
// and of a write, and what a file load shows red in every model.
#include "e2e_fixture.h"

#include "editing/DialogPromptService.h"
#include "editing/PromptService.h"
#include "listdialogs/ListEntryDialog.h"
#include "tree/ItemMarks.h"
#include "tree/TreeOutline.h"

#include <wx/choicdlg.h>

#include <dlfcn.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

namespace {

using e2e::Answer;
using e2e::Bytes;
using e2e::Trigger;

class SettingsEndToEnd : public e2e::EndToEndTest {
protected:
    void PlugQdm04(const std::string& password = std::string()) { PlugModel(ModelId::qdm04, password); }

    // Changes single-byte settings in the model the way an editor does.
    void Change(const std::vector<std::pair<int, std::uint8_t>>& values) {
        for (const auto& [id, value] : values) {
            std::uint8_t* field = Model().Image().Field(id);
            ASSERT_NE(field, nullptr) << id;
            *field = value;
            Model().MarkSettingChanged(id, 0);
        }
    }

    // The items that show a setting or a list entry: the entry's item, or the
    // setting's item with every item below it (the parts of setting 14).
    std::vector<wxTreeItemId> ItemsShowing(int id, int entry) {
        std::vector<wxTreeItemId> items;
        if (codec::ListEntryCount(Model().Model(), id) > 0) {
            items.push_back(EntryItem(id, entry));
            return items;
        }
        std::function<void(const wxTreeItemId&)> add = [&](const wxTreeItemId& item) {
            items.push_back(item);
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = Tree().GetFirstChild(item, cookie); c.IsOk(); c = Tree().GetNextChild(item, cookie))
                add(c);
        };
        add(Model().settingItem[id]);
        return items;
    }

    // The items of the tree painted red.
    std::set<void*> RedItems() {
        std::set<void*> red;
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
            if (Tree().GetItemTextColour(item) == ModifiedItemColour()) red.insert(item.GetID());
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = Tree().GetFirstChild(item, cookie); c.IsOk(); c = Tree().GetNextChild(item, cookie))
                walk(c);
        };
        if (Tree().GetRootItem().IsOk()) walk(Tree().GetRootItem());
        return red;
    }
};

TEST_F(SettingsEndToEnd, ReadChangeOneSettingAndWriteItBack) {
    PlugQdm04();
    OpenReady(8);
    ReadAll();
    EXPECT_TRUE(Model().IsSettingPresent(20));
    EXPECT_TRUE(Model().IsSettingPresent(24));
    EXPECT_FALSE(Model().HasPendingSettings());
    EXPECT_EQ(window->GetTree()->GetItemText(window->GetTree()->GetRootItem()), wxS("QUIB test"));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));
    EXPECT_TRUE(Enabled(D::ID_BUTTON4));

    ASSERT_EQ(Stored(7), Bytes{0x01});
    Change({{7, 0x00}});
    WriteAll();
    EXPECT_EQ(Stored(7), Bytes{0x00});
    EXPECT_FALSE(Model().HasPendingSettings());
    EXPECT_EQ(waitWindows, 1);
}

TEST_F(SettingsEndToEnd, PasswordProtectedDeviceAfterAWrongTry) {
    PlugQdm04("secret");
    OpenReady(8);
    testsupport::ExpectModal(Answer(wxID_OK, nullptr, wxS("nope")));
    testsupport::ExpectModal(Answer(wxID_OK, nullptr, wxS("secret")));
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(emu::IsAuthorised(device));
    EXPECT_TRUE(Model().IsSettingPresent(20));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));

    // Leaving ends the device's session.
    CloseWindow();
    EXPECT_FALSE(emu::IsAuthorised(device));
}

TEST_F(SettingsEndToEnd, UnpluggedDuringAReadThenReadAgain) {
    PlugQdm04();
    OpenReady(8);
    ReplugDuringNextWaitWindow();
    const int waitsBefore = waitWindows;
    Trigger unplug([this] { return CountSent({0x03, 40}) > 0; }, [this] { emu::Unplug(device); });
    testsupport::ExpectModal(settingsrig::ReadCutShortBox());
    ReadAll();
    EXPECT_TRUE(unplug.Fired());
    EXPECT_EQ(waitWindows, waitsBefore + 1) << "the read ended with the link down";
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the read cut short was not reported";
    EXPECT_EQ(CountSent({0x03, 199}), 0);
    EXPECT_FALSE(Enabled(D::ID_BUTTON4));
    EXPECT_FALSE(window->IsWriteEnabled()) << "half a read is nothing to write back";
    EXPECT_EQ(window->GetTree()->GetCount(), 0u);

    ASSERT_TRUE(WaitUntilIdle());
    ReadAll();
    EXPECT_EQ(CountSent({0x03, 199}), 1);
    EXPECT_TRUE(Model().IsSettingPresent(20));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));
}

TEST_F(SettingsEndToEnd, UnpluggedDuringAWriteKeepsTheUnwrittenChanges) {
    PlugQdm04();
    OpenReady(8);
    ReadAll();
    const std::vector<std::pair<int, std::uint8_t>> changes{{7, 0x00}, {9, 0x01}, {10, 0x00}, {11, 0x03}, {15, 0x02}};
    Change(changes);
    auto writes = [this] {
        int n = 0;
        for (const Bytes& p : Sent()) n += p.size() >= 2 && p[0] == 0x01;
        return n;
    };
    ReplugDuringNextWaitWindow();
    Trigger unplug([&] { return writes() >= 2; }, [this] { emu::Unplug(device); });
    testsupport::ExpectModal(settingsrig::WriteCutShortBox());
    Click(D::ID_BUTTON2);
    ASSERT_TRUE(SessionEnded());
    EXPECT_TRUE(unplug.Fired());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the write cut short was said once the device was back";

    // Only acknowledged writes count as done: a change no longer pending is
    // on the device. (One the device took but could not acknowledge before
    // it went stays pending; writing it again does no harm.)
    int done = 0;
    for (const auto& [id, value] : changes) {
        if (Model().IsSettingPending(id, 0)) continue;
        EXPECT_EQ(Stored(id), Bytes{value}) << id;
        ++done;
    }
    EXPECT_LT(done, 5);
    EXPECT_TRUE(Enabled(D::ID_BUTTON2)) << "the rest can be written again";

    WriteAll();
    for (const auto& [id, value] : changes) EXPECT_EQ(Stored(id), Bytes{value}) << id;
    EXPECT_FALSE(Model().HasPendingSettings());
}

// A qdm03 whose device does not answer the first identity query.
class Qdm03LosingItsFirstIdentityAnswer : public qdm03 {
public:
    using qdm03::qdm03;
    int SendAndWaitAck(const std::uint8_t* payload, int length) override {
        if (length == 1 && payload[0] == 0x0D) emu::SetInfoAnswer(emulated, 0x0D, ++asked == 1 ? Bytes() : identity);
        return qdm03::SendAndWaitAck(payload, length);
    }
    int emulated = 0;
    Bytes identity;
    int asked = 0;
};

// The firmware decides how many entries some lists have: a device of variant
// E holds two assistance numbers (list 58). Its identity is asked for again
// when the answer was lost, and the read then finds every setting.
TEST_F(SettingsEndToEnd, AnIdentityAnswerLostOnTheWayIsAskedForAgainAndTheReadIsWhole) {
    Plug(7, std::string(), u"QDM03");
    std::istringstream lines(e2e::Fixture("qdm03.pkts"));
    std::string fixture, line;
    while (std::getline(lines, line))
        if (line.rfind("3A 02", 0) != 0 && line.rfind("3A 03", 0) != 0) fixture += line + "\n";
    ASSERT_TRUE(emu::LoadFixture(device, fixture, e2e::ListIds(ModelId::qdm03)));
    SettingsDialog::createDeviceModel = [this](wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry) {
        auto model = std::make_unique<Qdm03LosingItsFirstIdentityAnswer>(owner, tree, entry);
        model->emulated = device;
        model->identity = settingsrig::IdentityAnswer("KR4E.01.045.0000");
        return std::unique_ptr<qdm_device>(std::move(model));
    };
    OpenReady(7);
    EXPECT_EQ(CountSent({0x0D}), 2);
    EXPECT_EQ(window->GetInfoLabel(InfoLabel::DeviceFirmware)->GetLabel(), wxS("KR4E.01.045.0000"));
    ASSERT_TRUE(Model().IsVariantE());

    // A setting that did not arrive would be named in a box the test does not expect.
    ReadAll();
    EXPECT_TRUE(Model().SettingsNotArrived().empty());
    EXPECT_TRUE(Model().IsSettingPresent(58));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2)) << "the read completed";
}

// A write cut off by unplugging: the settings that reached the device are no
// longer shown as changed; the tree's red items are exactly the pending ones
// and their ancestors. The 04 family's tree is rebuilt; the first family's
// stays and is painted afresh from the marks.
class UnpluggedDuringAWrite : public SettingsEndToEnd, public ::testing::WithParamInterface<ModelId> {};

TEST_P(UnpluggedDuringAWrite, TheTreeShowsOnlyWhatIsStillPending) {
    const ModelId model = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(model, e2e::kAllGroups));
    std::vector<std::pair<int, int>> changed;  // (setting, entry)
    for (int id : {7, 9, 10, 11, 14, 15, 16, 18, 19, 21, 29, 31, 33})
        if (Model().settingItem[id].IsOk()) changed.emplace_back(id, 0);
    changed.insert(changed.end(), {{24, 1}, {59, 2}, {59, 5}});
    ASSERT_GE(changed.size(), 12u);
    auto itemsOf = [this](int id, int entry) { return ItemsShowing(id, entry); };
    for (const auto& [id, entry] : changed) Model().MarkSettingChanged(id, entry);
    // As the editors leave it: every change red.
    Model().BuildSettingsTree();
    for (const auto& [id, entry] : changed)
        for (const wxTreeItemId& item : itemsOf(id, entry)) {
            ASSERT_TRUE(item.IsOk()) << id << "/" << entry;
            MarkItemModified(Tree(), item);
        }
    const std::size_t itemsBefore = Tree().GetCount();
    ASSERT_GT(Model().settingItem[14].IsOk() ? Tree().GetChildrenCount(Model().settingItem[14], false) : 0u, 0u)
        << "setting 14 shows its parts";

    auto writes = [this] {
        int n = 0;
        for (const Bytes& p : Sent()) n += p.size() >= 2 && (p[0] == 0x01 || p[0] == 0x02);
        return n;
    };
    const int writesBefore = writes();
    ReplugDuringNextWaitWindow(static_cast<std::uint16_t>(ProductIdOf(model)));
    Trigger unplug([&] { return writes() >= writesBefore + 5; }, [this] { emu::Unplug(device); });
    testsupport::ExpectModal(settingsrig::WriteCutShortBox());
    Click(D::ID_BUTTON2);
    ASSERT_TRUE(SessionEnded());
    EXPECT_TRUE(unplug.Fired());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the write cut short was said once the device was back";
    EXPECT_EQ(Tree().GetCount(), itemsBefore);

    // Red: the pending items and every ancestor of one; nothing else.
    std::set<void*> expected;
    int pending = 0;
    for (const auto& [id, entry] : changed) {
        for (const wxTreeItemId& item : itemsOf(id, entry)) {
            ASSERT_TRUE(item.IsOk()) << id << "/" << entry;
            if (!Model().IsSettingPending(id, entry)) {
                EXPECT_NE(Tree().GetItemTextColour(item), ModifiedItemColour()) << id << "/" << entry << " was written";
                continue;
            }
            for (wxTreeItemId at = item; at.IsOk(); at = Tree().GetItemParent(at)) expected.insert(at.GetID());
        }
        pending += Model().IsSettingPending(id, entry) ? 1 : 0;
    }
    EXPECT_GT(pending, 0);
    EXPECT_LT(pending, static_cast<int>(changed.size()));
    EXPECT_EQ(RedItems(), expected);
}

// "Read from file" in a device window: every model shows in red what the
// file left pending (the items that show it, with their ancestors) and
// nothing else, the first family too, whose rebuilt tree would show nothing;
// the write that sends it leaves every item plain again.
class ReadFromFile : public SettingsEndToEnd, public ::testing::WithParamInterface<ModelId> {
protected:
    void SetUp() override {
        SettingsEndToEnd::SetUp();
        savedRunner = D::showFileDialog;
        D::showFileDialog = [this](const D::FileDialogRequest&) { return chosen; };
    }
    void TearDown() override {
        D::showFileDialog = savedRunner;
        SettingsEndToEnd::TearDown();
    }

    // The model's settings file holding only the elements whose lines start
    // with one of `kept` (after the indent), and `extra` lines.
    wxString FileWith(const std::vector<std::string>& kept, const std::string& extra) {
        const std::string path = testsupport::TempDir() + "/" + ModelName(GetParam()) + "-some.quib";
        EXPECT_EQ(Model().SaveSettingsFile(wxString::FromUTF8(path)), 0);
        std::ifstream in(path);
        std::string text, line;
        const std::string indent(8, ' ');
        while (std::getline(in, line)) {
            bool keep = line.compare(0, indent.size() + 1, indent + "<") != 0;
            for (const std::string& k : kept) keep = keep || line.compare(0, indent.size() + k.size(), indent + k) == 0;
            if (line == "    </Settings>") text += extra;
            if (keep) text += line + "\n";
        }
        in.close();
        std::ofstream(path, std::ios::trunc) << text;
        return wxString::FromUTF8(path);
    }

    D::FileDialogRunner savedRunner;
    wxString chosen;
};

TEST_P(ReadFromFile, ShowsWhatItLoadedInRedUntilItIsWritten) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam(), e2e::kAllGroups));
    ASSERT_TRUE(RedItems().empty());
    // A new APN, the status messages (a setting shown with parts) and SOS
    // event 1 (a list entry).
    chosen = FileWith({"<status_messages ", "<quib_sos_event index=\"1\" "},
                      "        <GPRS_APN value=\"loaded.apn\" />\n");
    const std::vector<std::pair<int, int>> loaded{{49, 0}, {14, 0}, {24, 1}};
    Click(D::ID_BUTTON6);
    std::set<void*> expected;
    for (const auto& [id, entry] : loaded) {
        EXPECT_TRUE(Model().IsSettingPending(id, entry)) << id << "/" << entry;
        for (const wxTreeItemId& item : ItemsShowing(id, entry)) {
            ASSERT_TRUE(item.IsOk()) << id << "/" << entry;
            for (wxTreeItemId at = item; at.IsOk(); at = Tree().GetItemParent(at)) expected.insert(at.GetID());
        }
    }
    EXPECT_EQ(RedItems(), expected) << tree::TreeOutline(Tree());

    WriteAll();
    EXPECT_FALSE(Model().HasPendingSettings());
    EXPECT_EQ(TextAt(Stored(49), 0), "loaded.apn");
    EXPECT_TRUE(RedItems().empty()) << tree::TreeOutline(Tree());
}

// Closing a window whose every kind of entry window was opened, after a real
// change, answering "Yes" in the toolkit's own question box, and deleting the
// window as the program does once its loop ends. The test main fails a test
// on any toolkit critical, so this one fails on any that the close causes.
class ClosingWithChangesPending : public SettingsEndToEnd, public ::testing::WithParamInterface<ModelId> {
protected:
    // The first entry item of each kind of entry window in the tree.
    std::vector<wxTreeItemId> OneEntryOfEachKind() {
        std::map<std::string, wxTreeItemId> first;
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
            if (auto* dialog = dynamic_cast<ListEntryDialog*>(Tree().GetItemData(item)))
                first.emplace(typeid(*dialog).name(), item);
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = Tree().GetFirstChild(item, cookie); c.IsOk(); c = Tree().GetNextChild(item, cookie))
                walk(c);
        };
        walk(Tree().GetRootItem());
        std::vector<wxTreeItemId> items;
        for (const auto& [kind, item] : first) items.push_back(item);
        return items;
    }
};

TEST_P(ClosingWithChangesPending, AnsweringYesLeavesNoToolkitCritical) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam(), e2e::kAllGroups));
    // Every kind of entry window runs its real loop once and is cancelled.
    const std::vector<wxTreeItemId> entries = OneEntryOfEachKind();
    EXPECT_GE(entries.size(), 3u);
    for (const wxTreeItemId& item : entries) {
        AnswerWith<ListEntryDialog>([](ListEntryDialog& dialog) { dialog.ClickCancel(); });
        Activate(item);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }
    // A real change: a status flag through the toolkit's single-choice prompt.
    {
        DialogPromptService real;
        ScopedPromptService use(real);
        testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* d) {
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(d);
            ASSERT_NE(choice, nullptr);
            choice->SetSelection(1 - choice->GetSelection());
        }));
        Activate(201);
    }
    ASSERT_TRUE(Model().HasPendingSettings());

    // The question runs in the toolkit's own box, answered "Yes" there. The
    // toolkit's headers are not installed; its function is in the process.
    using Respond = void (*)(void*, int);
    const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    ASSERT_NE(respond, nullptr);
    constexpr int kToolkitYes = -8;
    testsupport::ExpectModal(Answer(testsupport::kRunModalForReal, [respond](wxDialog* box) {
        EXPECT_EQ(box->GetTitle(), wxS("Notice!"));
        box->CallAfter([box, respond] { respond(box->GetHandle(), kToolkitYes); });
    }));
    Click(D::ID_BUTTON3);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ASSERT_TRUE(window->IsClosing());
    delete window.get();
    testsupport::PumpFor(100);
}

INSTANTIATE_TEST_SUITE_P(AllModels, ClosingWithChangesPending, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

INSTANTIATE_TEST_SUITE_P(AllModels, ReadFromFile, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

INSTANTIATE_TEST_SUITE_P(Models, UnpluggedDuringAWrite, ::testing::Values(ModelId::qdm04, ModelId::qdm01, ModelId::qdm03),
                         [](const ::testing::TestParamInfo<ModelId>& info) {
                             return std::string(InfoOf(info.param).className);
                         });

}  // namespace
