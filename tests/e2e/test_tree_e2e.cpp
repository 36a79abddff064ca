// The settings tree in a settings window on an emulated qdm04, end to end:
// read, edit an SOS event and a white-list entry through their dialogs from
// the tree, write, and find the new records in the device.
#include "e2e_fixture.h"

#include "tree/ItemMarks.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "listdialogs/WhiteListDialog.h"
#include "tree/TreeRows.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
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
