// The settings tree in a settings window on an emulated qdm04, end to end:
// read, edit an SOS event and a white-list entry through their dialogs from
// the tree, write, and find the new records in the device.
#include "FakePromptService.h"
#include "e2e_fixture.h"

#include "FixturePackets.h"
#include "session/ListMessageBox.h"

#include "tree/ItemMarks.h"
#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/EnvironmentDialog.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "listdialogs/WhiteListDialog.h"
#include "tree/TreeRows.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using e2e::Answer;
using e2e::Bytes;

class TreeEndToEnd : public e2e::EndToEndTest {
protected:
    void SetUp() override {
        e2e::EndToEndTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(PlugModel(ModelId::qdm04));
    }

    wxTreeItemId Child(const wxTreeItemId& parent, std::size_t n) {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = Tree().GetFirstChild(parent, cookie);
        for (std::size_t i = 0; i < n && child.IsOk(); ++i) child = Tree().GetNextChild(parent, cookie);
        return child;
    }
};

TEST_F(TreeEndToEnd, EditSosEventAndWhiteListEntryThenWrite) {
    OpenReady(ModelId::qdm04);
    ReadAll();
    ASSERT_TRUE(Model().settingItem[24].IsOk());

    // Double-click on the root expands, then collapses, the whole tree.
    const wxTreeItemId root = Tree().GetRootItem();
    EXPECT_EQ(Tree().GetItemText(root), wxS("QUIB test"));
    Activate(root);
    EXPECT_TRUE(Tree().IsExpanded(Model().settingItem[24]));
    Activate(root);
    EXPECT_FALSE(Tree().IsExpanded(Model().settingItem[24]));

    // SOS event 2.
    const wxTreeItemId sos = Child(Model().settingItem[24], 1);
    AnswerWith<QuibSosEventDialog>([](QuibSosEventDialog& d) {
        EXPECT_EQ(d.NumberControl()->GetValue(), wxS("+4917100001"));
        d.NumberControl()->ChangeValue("+4930999");
        d.NameControl()->ChangeValue("Office");
        d.TypeControl()->SetSelection(1);
        d.RetriesControl()->SetValue(5);
        d.GroupControl()->SetValue(2);
        d.ClickOk();
    });
    Activate(sos);
    EXPECT_EQ(Tree().GetItemText(sos), wxS("Event 2: Phone No.:+4930999, Name: Office, Type:SMS RSLP, Retries:5, Group:2"));
    EXPECT_EQ(Tree().GetItemTextColour(sos), ModifiedItemColour());
    EXPECT_TRUE(Model().IsSettingPending(24, 1));

    // White-list entry 3.
    const wxTreeItemId white = Model().settingItem[tree::kWhiteListEntrySlot + 2];
    AnswerWith<WhiteListDialog>([](WhiteListDialog& d) {
        d.NumberControl()->ChangeValue("112");
        d.LocControl()->SetValue(false);
        d.TrgControl()->SetValue(true);
        d.CallModeControl()->SetSelection(3);
        d.ClickOk();
    });
    Activate(white);
    EXPECT_EQ(Tree().GetItemText(white), wxS("3: 112, LOC:OFF, TRG:ON, call:HF answer"));
    EXPECT_TRUE(Model().IsSettingPending(59, 2));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));

    WriteAll();
    EXPECT_FALSE(Model().HasPendingSettings());

    Bytes stored;
    ASSERT_TRUE(emu::GetEntry(device, 24, 1, stored));
    ASSERT_EQ(stored.size(), 40u);
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[1])), "+4930999");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[25])), "Office");
    EXPECT_EQ(stored[38], 5);
    EXPECT_EQ(stored[39], 2);
    ASSERT_TRUE(emu::GetEntry(device, 59, 2, stored));
    ASSERT_GE(stored.size(), 26u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[0])), "112");
    EXPECT_EQ(stored[25], 0x02 | (3 << 2)) << "TRG on, LOC off, hands-free answer";

    // The tree was rebuilt after the write: the entries show their new
    // texts and nothing is painted any more.
    const wxTreeItemId rebuilt = Child(Model().settingItem[24], 1);
    EXPECT_EQ(Tree().GetItemText(rebuilt), wxS("Event 2: Phone No.:+4930999, Name: Office, Type:SMS RSLP, Retries:5, Group:2"));
    EXPECT_NE(Tree().GetItemTextColour(rebuilt), ModifiedItemColour());
}

}  // namespace

namespace {

// A device that never answers for some settings and entries (it holds the
// model's fixture but them): a read names them as not arrived, and the tree
// says where each stands that it was not read.
class TreeNotReadEndToEnd : public e2e::EndToEndTest {
protected:
    struct Withheld {
        int id;
        int entry;  // -1: a single setting
    };
    void PlugWithout(ModelId model, const std::vector<Withheld>& withheld) {
        PlugKeeping(
            model, [&withheld](const Bytes& packet) { return !testsupport::IsWithheld(packet, withheld); },
            e2e::kAllGroups);  // every group of the tree
    }

    // "Read from device", to its end; what its box named as not arrived.
    std::vector<wxString> ReadNamingWhatDidNotArrive() {
        std::vector<wxString> named;
        testsupport::ExpectModal(Answer(wxID_OK, [&named](wxDialog* dialog) {
            auto* box = dynamic_cast<ListMessageDialog*>(dialog);
            ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
            named.assign(box->GetLines().begin(), box->GetLines().end());
        }));
        ReadAll();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        return named;
    }

    // Every item of the tree below `item`, in order.
    void Walk(const wxTreeItemId& item, std::vector<wxTreeItemId>& out) {
        out.push_back(item);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = Tree().GetFirstChild(item, cookie); c.IsOk(); c = Tree().GetNextChild(item, cookie))
            Walk(c, out);
    }
    std::vector<wxTreeItemId> Items() {
        std::vector<wxTreeItemId> items;
        if (Tree().GetRootItem().IsOk()) Walk(Tree().GetRootItem(), items);
        return items;
    }
    wxTreeItemId ItemReading(const wxString& text) {
        for (const wxTreeItemId& item : Items())
            if (Tree().GetItemText(item) == text) return item;
        return wxTreeItemId();
    }
};

TEST_F(TreeNotReadEndToEnd, WhatTheDeviceWithholdsReadsNotReadInTheTreeAndOpensNothing) {
    const ModelId model = ModelId::qdm04;
    const std::vector<Withheld> withheld = {
        {120, -1},             // the AGNSS mode, all "QUIB AGNSS" holds
        {163, -1},             // all "ManDown+" holds
        {166, -1}, {167, -1},  // all "ManDown++" holds
        {14, -1},              // the status messages, a heading of parts
        {156, 0},              // the first message server, which counts them
    };
    ASSERT_NO_FATAL_FAILURE(PlugWithout(model, withheld));
    const std::vector<wxString> named = ReadNamingWhatDidNotArrive();
    QuibModel& m = Model();
    for (const Withheld& w : withheld) {
        SCOPED_TRACE(w.id);
        EXPECT_TRUE(m.IsEntryNotGot(w.id, w.entry < 0 ? 0 : w.entry)) << "the read named it";
    }
    EXPECT_FALSE(named.empty());

    // Each stands where a complete read shows it, reading "not read", plain.
    for (int id : {120, 163, 166, 167}) {
        const wxTreeItemId item = ItemReading(m.SettingName(id) + wxS(" = not read"));
        ASSERT_TRUE(item.IsOk()) << m.SettingName(id);
        EXPECT_FALSE(Tree().IsBold(item));
    }
    EXPECT_EQ(Tree().GetItemParent(ItemReading(m.SettingName(120) + wxS(" = not read"))),
              m.settingItem[tree::kAgnssGroupSlot]);
    EXPECT_EQ(Tree().GetItemParent(ItemReading(m.SettingName(163) + wxS(" = not read"))),
              m.settingItem[tree::kManDownPlusGroupSlot]);
    ASSERT_TRUE(m.settingItem[14].IsOk());
    int parts = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId part = Tree().GetFirstChild(m.settingItem[14], cookie); part.IsOk();
         part = Tree().GetNextChild(m.settingItem[14], cookie), ++parts)
        EXPECT_TRUE(Tree().GetItemText(part).EndsWith(wxS(" = not read"))) << Tree().GetItemText(part);
    EXPECT_GT(parts, 0);
    const wxTreeItemId first = EntryItem(156, 0);
    ASSERT_TRUE(first.IsOk()) << "the first server is in the tree";
    EXPECT_TRUE(Tree().GetItemText(first).EndsWith(wxS(": not read"))) << Tree().GetItemText(first);
    // The servers the device gave stand beside it, as a complete read shows them.
    EXPECT_TRUE(EntryItem(156, 1).IsOk());
    EXPECT_TRUE(EntryItem(156, 2).IsOk());

    // Activating a "not read" line, or the heading of parts not read, opens
    // nothing (any window or prompt would fail the test) and changes nothing;
    // "Write to device" has nothing to send.
    int lines = 0;
    for (const wxTreeItemId& item : Items()) {
        if (!Tree().GetItemText(item).Contains(wxS("not read")) || Tree().GetItemData(item)) continue;
        ++lines;
        Activate(item);
    }
    Activate(m.settingItem[14]);
    EXPECT_EQ(lines, 4 + parts);  // the four values and the parts of the heading
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_FALSE(m.HasPendingSettings());
    for (const Withheld& w : withheld) EXPECT_TRUE(m.IsEntryNotGot(w.id, w.entry < 0 ? 0 : w.entry));
}

// A device that never answers for its second UI key (181, entry 1) and its
// beacon switch (133): the function key reads "not read" and opens nothing,
// the settings hung under the beacon switch show what the window got under
// its "not read" line and are edited as ever, and a write sends only the
// edit, nothing of the key or the switch.
TEST_F(TreeNotReadEndToEnd, AUiKeyAndTheBeaconSwitchNotGotReadNotReadAndTheSettingsUnderTheSwitchStand) {
    const ModelId model = ModelId::qdm04;
    ASSERT_NO_FATAL_FAILURE(PlugWithout(model, {{181, 1}, {133, -1}}));
    const std::vector<wxString> named = ReadNamingWhatDidNotArrive();
    EXPECT_EQ(named.size(), 2u);
    QuibModel& m = Model();
    ASSERT_TRUE(m.IsEntryNotGot(181, 1));
    ASSERT_TRUE(m.IsEntryNotGot(133, 0));

    // The keys: the first as the device holds it, the second "not read", plain.
    ASSERT_TRUE(m.settingItem[tree::kFunctionKeySlot].IsOk());
    EXPECT_EQ(Tree().GetItemText(m.settingItem[tree::kFunctionKeySlot]), wxS("Function key 1 = Mandown Pause"));
    EXPECT_FALSE(m.settingItem[tree::kFunctionKeySlot + 1].IsOk()) << "no editor for the key not got";
    const wxTreeItemId key = ItemReading(wxS("Function key 2 = not read"));
    ASSERT_TRUE(key.IsOk());
    EXPECT_FALSE(Tree().IsBold(key));
    EXPECT_EQ(Tree().GetItemParent(key), m.settingItem[181]);

    // The beacon switch reads "not read"; the five settings under it show
    // their values, bold, where a complete read shows them.
    const wxTreeItemId beacons = ItemReading(wxS("QUIB Beacon location enabled = not read"));
    ASSERT_TRUE(beacons.IsOk());
    EXPECT_FALSE(Tree().IsBold(beacons));
    EXPECT_FALSE(m.settingItem[tree::kBeaconSwitchSlot].IsOk()) << "no editor for the switch not got";
    const std::vector<std::pair<int, const char*>> under = {
        {143, "Low battery warning forwarding = ON"}, {142, "QUIB Beacon SRD search duration = 20"},
        {141, "QUIB device SRD receiver sleep duration = 10"}, {177, "Show beacon name on display = ON"},
        {192, "Beacon data preserve time = 600"}};
    for (const auto& [id, text] : under) {
        SCOPED_TRACE(id);
        const wxTreeItemId item = m.settingItem[id];
        ASSERT_TRUE(item.IsOk());
        EXPECT_EQ(Tree().GetItemText(item), wxString::FromUTF8(text));
        EXPECT_EQ(Tree().GetItemParent(item), beacons);
        EXPECT_TRUE(Tree().IsBold(item));
    }

    // The "not read" lines open nothing (a prompt or a window would fail the
    // test); a setting under the switch is edited as ever.
    Activate(key);
    Activate(beacons);
    EXPECT_FALSE(m.HasPendingSettings());
    FakePromptService prompts;
    ScopedPromptService use(prompts);
    prompts.Add(prompt::EnterTimeSpan(77));
    Activate(142);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(m.IsSettingPending(142, 0));
    EXPECT_EQ(Tree().GetItemText(m.settingItem[142]), wxS("QUIB Beacon SRD search duration = 77"));

    // The write sends the edit alone: nothing goes to the key or the switch
    // (the device, which never answered for them, still holds none).
    WriteAll();
    EXPECT_EQ(Stored(142), Bytes{77});
    Bytes sent;
    EXPECT_FALSE(emu::GetEntry(device, 181, 1, sent)) << "the key not got was written";
    EXPECT_FALSE(emu::GetScalar(device, 133, sent)) << "the switch not got was written";
    EXPECT_TRUE(m.IsEntryNotGot(181, 1));
    EXPECT_TRUE(m.IsEntryNotGot(133, 0));
}

// A device that never answers for any mute button tone (187) nor any UI key
// (181): every environment still reads "Mute button tone = not read", and
// its window shows the mute button tone off and says why; each function
// key reads "Function key N = not read", plain, and opens nothing, and the
// SOS key's activation shows as on a device with UI keys.
TEST_F(TreeNotReadEndToEnd, NoMuteButtonToneAndNoUiKeyReadNotReadWhereACompleteReadShowsThem) {
    ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm04, {{187, -1}, {181, -1}}));
    EXPECT_EQ(ReadNamingWhatDidNotArrive().size(), 2u);
    QuibModel& m = Model();
    ASSERT_TRUE(m.IsEntryNotGot(187, 0));
    ASSERT_TRUE(m.IsEntryNotGot(181, 0));

    // The seven environments a complete read shows, each with its mute
    // button tone not read.
    int environments = 0;
    for (int i = 0; i < m.ListEntryCount(157); ++i) {
        const wxTreeItemId item = EntryItem(157, i);
        if (!item.IsOk()) continue;
        ++environments;
        EXPECT_TRUE(Tree().GetItemText(item).Contains(wxS(", Mute button tone = not read, ")) ||
                    Tree().GetItemText(item).EndsWith(wxS(", Mute button tone = not read")))
            << Tree().GetItemText(item);
    }
    EXPECT_EQ(environments, 7);
    AnswerWith<EnvironmentDialog>([](EnvironmentDialog& d) {
        EXPECT_TRUE(d.EntryGot());
        EXPECT_TRUE(d.VibraControl()->IsEnabled());
        EXPECT_TRUE(d.HasMuteBox());
        EXPECT_FALSE(d.CanChangeMute());
        EXPECT_FALSE(d.MuteControl()->IsEnabled());
        EXPECT_TRUE(d.MuteNote()->IsShown());
        d.ClickOk();
    });
    Activate(EntryItem(157, 2));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);

    // The two function keys, by name, plain, under "UI keys".
    for (const char* key : {"Function key 1 = not read", "Function key 2 = not read"}) {
        const wxTreeItemId item = ItemReading(key);
        ASSERT_TRUE(item.IsOk()) << key;
        EXPECT_FALSE(Tree().IsBold(item));
        EXPECT_EQ(Tree().GetItemParent(item), m.settingItem[181]);
        Activate(item);
    }
    EXPECT_FALSE(ItemReading(wxS("not read")).IsOk()) << "a line without a name";
    // The SOS key's activation takes the form of a device with UI keys, as
    // after a complete read.
    ASSERT_TRUE(m.settingItem[15].IsOk());
    EXPECT_EQ(Tree().GetItemText(m.settingItem[15]), wxS("SOS key activation mode = ON"));
    EXPECT_FALSE(m.HasPendingSettings());
}

// A qdm03 that never answers for any assistance text (173): each assistance
// number keeps its long window and reads "SMS type:not read, Text:not read",
// as when one text is not read; the window takes the numbers and keeps the
// text and the type off, saying why.
TEST_F(TreeNotReadEndToEnd, NoAssistanceTextKeepsTheLongAssistanceWindowAndReadsNotRead) {
    ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm03, {{173, -1}}));
    EXPECT_EQ(ReadNamingWhatDidNotArrive().size(), 1u);
    QuibModel& m = Model();
    ASSERT_TRUE(m.IsEntryNotGot(173, 0));

    int numbers = 0;
    for (int i = 0; i < m.ListEntryCount(58); ++i) {
        const wxTreeItemId item = EntryItem(58, i);
        if (!item.IsOk()) continue;
        ++numbers;
        EXPECT_NE(dynamic_cast<AssNumberExtDialog*>(Tree().GetItemData(item)), nullptr) << Tree().GetItemText(item);
        EXPECT_TRUE(Tree().GetItemText(item).EndsWith(wxS(", SMS type:not read, Text:not read")))
            << Tree().GetItemText(item);
    }
    EXPECT_GT(numbers, 0);
    AnswerWith<AssNumberExtDialog>([](AssNumberExtDialog& d) {
        EXPECT_TRUE(d.EntryGot());
        EXPECT_TRUE(d.CallNumberControl()->IsEnabled());
        EXPECT_TRUE(d.SmsNumberControl()->IsEnabled());
        EXPECT_FALSE(d.CanChangeText());
        EXPECT_FALSE(d.TextControl()->IsEnabled());
        EXPECT_FALSE(d.TypeControl()->IsEnabled());
        EXPECT_TRUE(d.TextNote()->IsShown());
        d.ClickCancel();
    });
    Activate(EntryItem(58, 0));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_FALSE(m.HasPendingSettings());
}

}  // namespace
