// The edit dispatch of the root and of list entries, through a model's
// EditItem with the settings window's tree view.
#include "FakePromptService.h"
#include "TreeRig.h"

#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/EnvironmentDialog.h"
#include "tree/ItemMarks.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "listdialogs/WhiteListDialog.h"
#include "tree/TreeRows.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using testsupport::Answer;
using treerig::TreeRig;

// Answers the next modal dialog by running its real loop, in which `act`
// runs on the dialog (and should end it).
template <class D>
void RunForReal(std::function<void(D&)> act) {
    testsupport::ExpectModal(Answer(testsupport::kRunModalForReal, [act](wxDialog* dialog) {
        D* d = dynamic_cast<D*>(dialog);
        ASSERT_NE(d, nullptr);
        dialog->CallAfter([d, act] { act(*d); });
    }));
}

class EditDispatchTest : public ::testing::Test {
protected:
    EditDispatchTest() : rig(ModelId::qdm04) {
        rig.SetIdentity("KR4B.01.045.0000");
        rig.LoadFixture();
        rig.Build();
    }
    wxTreeItemId SosEntry(int i) { return rig.Children(rig.Slot(24))[static_cast<std::size_t>(i)]; }
    TreeRig rig;
};

TEST_F(EditDispatchTest, RootExpandsAndCollapsesTheWholeTree) {
    const wxTreeItemId root = rig.model->rootItem;
    const wxTreeItemId deep = rig.Slot(tree::kClockGroupSlot);
    ASSERT_TRUE(deep.IsOk());
    EXPECT_EQ(rig.model->EditItem(root), 0);
    EXPECT_TRUE(rig.tree->IsExpanded(root));
    EXPECT_TRUE(rig.tree->IsExpanded(deep));
    rig.model->EditItem(root);
    EXPECT_FALSE(rig.tree->IsExpanded(deep));
    rig.model->EditItem(root);
    EXPECT_TRUE(rig.tree->IsExpanded(deep));
}

TEST_F(EditDispatchTest, AcceptedSosEventIsRelabelledPaintedAndMarked) {
    const wxTreeItemId item = SosEntry(1);
    RunForReal<QuibSosEventDialog>([](QuibSosEventDialog& d) {
        d.NumberControl()->ChangeValue("112");
        d.NameControl()->ChangeValue("Home");
        d.ClickOk();
    });
    EXPECT_EQ(rig.model->EditItem(item), 1);
    EXPECT_EQ(rig.tree->GetItemText(item), wxS("Event 2: Phone No.:112, Name: Home, Type:Call, Retries:3, Group:1"));
    EXPECT_EQ(rig.tree->GetItemTextColour(item), ModifiedItemColour());
    EXPECT_EQ(rig.tree->GetItemTextColour(rig.model->rootItem), ModifiedItemColour());
    EXPECT_TRUE(rig.model->IsSettingPending(24, 1));
    EXPECT_FALSE(rig.model->IsSettingPending(24, 0));
    EXPECT_STREQ(rig.model->Image().Entry<SosEventRecord>(24, 1)->phoneNumber, "112");
}

TEST_F(EditDispatchTest, OkWithoutChangeMarksNothing) {
    const wxTreeItemId item = rig.Slot(tree::kWhiteListEntrySlot + 3);
    const wxString before = rig.tree->GetItemText(item);
    RunForReal<WhiteListDialog>([](WhiteListDialog& d) { d.ClickOk(); });
    EXPECT_EQ(rig.model->EditItem(item), 0);
    EXPECT_EQ(rig.tree->GetItemText(item), before);
    EXPECT_FALSE(rig.model->HasPendingSettings());
    EXPECT_NE(rig.tree->GetItemTextColour(item), ModifiedItemColour());
}

TEST_F(EditDispatchTest, CancelledEntryChangesNothing) {
    const wxTreeItemId item = rig.Slot(tree::kWhiteListEntrySlot + 1);
    const wxString before = rig.tree->GetItemText(item);
    RunForReal<WhiteListDialog>([](WhiteListDialog& d) {
        d.NumberControl()->ChangeValue("999");
        d.ClickCancel();
    });
    EXPECT_EQ(rig.model->EditItem(item), 0);
    EXPECT_EQ(rig.tree->GetItemText(item), before);
    EXPECT_FALSE(rig.model->HasPendingSettings());
    EXPECT_NE(rig.tree->GetItemTextColour(item), ModifiedItemColour());
}

// An assistance number's dialog marks what its OK changed: the numbers
// (58), the text and type (173, which travel to the device together), both,
// or nothing; a value it did not change never goes to the device with one
// it did.
TEST_F(EditDispatchTest, AssistanceEntryMarksWhatItChanged) {
    struct Case {
        const char* what;
        bool number, text;
    };
    for (const Case& c : {Case{"the call number", true, false}, Case{"the text", false, true},
                          Case{"both", true, true}, Case{"nothing", false, false}}) {
        SCOPED_TRACE(c.what);
        rig.model->ClearPendingMarks();
        const wxTreeItemId item = rig.Children(rig.Slot(58))[2];
        RunForReal<AssNumberExtDialog>([&c](AssNumberExtDialog& d) {
            if (c.number) d.CallNumberControl()->ChangeValue(d.CallNumberControl()->GetValue() + "1");
            if (c.text) d.TextControl()->ChangeValue(d.TextControl()->GetValue() + "x");
            d.ClickOk();
        });
        EXPECT_EQ(rig.model->EditItem(item), c.number || c.text ? 1 : 0);
        EXPECT_EQ(rig.model->IsSettingPending(58, 2), c.number);
        EXPECT_EQ(rig.model->IsSettingPending(173, 2), c.text);
        EXPECT_EQ(rig.model->GetPendingCount(), (c.number ? 1 : 0) + (c.text ? 1 : 0));
    }
}

// OK in an environment's dialog marks what it changed: the volumes, vibra
// and light (157), the tone (159, one value for every environment), the
// mute button tone (187), this last only where the device reported setting
// 187: a device that never did is sent nothing of it, and no file saved
// from it gains it.
TEST(EditDispatchEnvironment, AnEditMarksWhatItChangedAndTheMuteToneOnlyWhereReported) {
    constexpr int kProfile = 2;
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "setting 187 reported" : "setting 187 never reported");
        TreeRig rig(ModelId::qdm04);
        rig.SetIdentity("KR4B.01.045.0000");
        for (const treerig::Bytes& packet : treerig::FixturePackets("qdm04.pkts"))
            if (reported || packet.front() != 187)
                rig.model->DecodePacket(packet.data(), static_cast<int>(packet.size()));
        rig.Build();
        ASSERT_EQ(rig.model->IsSettingPresent(187), reported);
        wxTreeItemId item;
        for (const wxTreeItemId& entry : rig.Children(rig.Slot(157))) {
            const auto* dialog = dynamic_cast<EnvironmentDialog*>(rig.tree->GetItemData(entry));
            if (dialog && dialog->GetIndex() == kProfile) item = entry;
        }
        ASSERT_TRUE(item.IsOk());
        RunForReal<EnvironmentDialog>([](EnvironmentDialog& d) {
            d.VibraControl()->SetValue(!d.VibraControl()->GetValue());
            d.ClickOk();
        });
        EXPECT_EQ(rig.model->EditItem(item), 1);
        EXPECT_TRUE(rig.model->IsSettingPending(157, kProfile));
        EXPECT_FALSE(rig.model->IsSettingPending(159, 0)) << "no tone changed";
        EXPECT_FALSE(rig.model->IsSettingPending(187, kProfile));
        EXPECT_EQ(rig.model->GetPendingCount(), 1);

        rig.model->ClearPendingMarks();
        RunForReal<EnvironmentDialog>([](EnvironmentDialog& d) {
            d.ToneControl()->SetSelection((d.ToneControl()->GetSelection() + 1) % EnvironmentDialog::kToneCount);
            if (d.HasMuteBox()) d.MuteControl()->SetValue(!d.MuteControl()->GetValue());
            d.ClickOk();
        });
        EXPECT_EQ(rig.model->EditItem(item), 1);
        EXPECT_FALSE(rig.model->IsSettingPending(157, kProfile));
        EXPECT_TRUE(rig.model->IsSettingPending(159, 0));
        EXPECT_EQ(rig.model->IsSettingPending(187, kProfile), reported);
        EXPECT_EQ(rig.model->GetPendingCount(), reported ? 2 : 1);
        EXPECT_EQ(rig.model->IsSettingPresent(187), reported);
    }
}

TEST_F(EditDispatchTest, ItemsOutsideTheListGroupsOpenNothing) {
    // The scripted-dialog hook fails any dialog shown here; the settings 7
    // and 200 open their own editors, whose prompts are cancelled.
    FakePromptService prompts;
    ScopedPromptService use(prompts);
    prompts.Script({prompt::Cancel(PromptKind::Choice), prompt::Cancel(PromptKind::Choice)});
    for (const wxTreeItemId& item : {rig.Slot(24), rig.Slot(7), rig.Slot(tree::kClockGroupSlot), rig.Slot(200)})
        EXPECT_EQ(rig.model->EditItem(item), 0);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(rig.model->EditItem(wxTreeItemId()), 0);
    EXPECT_FALSE(rig.model->HasPendingSettings());
}

TEST_F(EditDispatchTest, AfterARebuildTheNewDialogLoadsTheImage) {
    rig.model->Image().Entry<SosEventRecord>(24, 0)->retries = 5;
    rig.Build();
    RunForReal<QuibSosEventDialog>([](QuibSosEventDialog& d) {
        EXPECT_EQ(d.NumberControl()->GetValue(), wxS("+4917100000"));
        d.ClickCancel();
    });
    rig.model->EditItem(SosEntry(0));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

}  // namespace
