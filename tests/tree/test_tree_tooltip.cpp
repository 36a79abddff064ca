// The tree's tooltip follows the item under the mouse: moving onto an item
// with help shows that help, onto one without help or onto no item shows none.
#include "TestSupport.h"
#include "tree/TreeToolTip.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>

namespace {

class TreeToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("tree"), wxDefaultPosition, wxSize(400, 300));
        tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tree, 1, wxEXPAND);
        frame->SetSizer(sizer);
        const wxTreeItemId root = tree->AddRoot(wxS("root"));
        withHelp = tree->AppendItem(root, wxS("Has help"));
        withoutHelp = tree->AppendItem(root, wxS("Has none"));
        other = tree->AppendItem(root, wxS("Other help"));
        tree::ShowHelpAsToolTip(*tree, [this](const wxTreeItemId& item) {
            ++asked;
            if (item == withHelp) return wxString(wxS("Help of the first item"));
            if (item == other) return wxString(wxS("Help of the third item"));
            return wxString();
        });
        frame->Show();
        testsupport::PumpFor(50);
    }
    void TearDown() override { frame->Destroy(); }

    // A mouse move to the middle of the item's label, as the toolkit sends it.
    void HoverOver(const wxTreeItemId& item) {
        wxRect rect;
        ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
        MoveTo(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    }
    void MoveTo(int x, int y) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(wxPoint(x, y));
        motion.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEvent(motion);
    }

    wxFrame* frame = nullptr;
    wxTreeCtrl* tree = nullptr;
    wxTreeItemId withHelp, withoutHelp, other;
    int asked = 0;
};

TEST_F(TreeToolTipTest, HoveringAnItemShowsItsHelp) {
    HoverOver(withHelp);
    EXPECT_EQ(tree->GetToolTipText(), wxS("Help of the first item"));
    HoverOver(other);
    EXPECT_EQ(tree->GetToolTipText(), wxS("Help of the third item"));
}

TEST_F(TreeToolTipTest, AnItemWithoutHelpOrNoItemShowsNothing) {
    HoverOver(withHelp);
    HoverOver(withoutHelp);
    EXPECT_EQ(tree->GetToolTip(), nullptr);
    HoverOver(withHelp);
    ASSERT_NE(tree->GetToolTip(), nullptr);
    const wxSize size = tree->GetClientSize();
    MoveTo(size.x - 2, size.y - 2);  // below the last item
    EXPECT_EQ(tree->GetToolTip(), nullptr);
}

TEST_F(TreeToolTipTest, HelpIsAskedOncePerItemMovedOnto) {
    HoverOver(withHelp);
    HoverOver(withHelp);
    HoverOver(withHelp);
    EXPECT_EQ(asked, 1);
    HoverOver(other);
    EXPECT_EQ(asked, 2);
}

TEST_F(TreeToolTipTest, ItemsDeletedUnderTheMouseAreForgotten) {
    HoverOver(withHelp);
    tree->DeleteAllItems();
    const wxTreeItemId root = tree->AddRoot(wxS("root"));
    withHelp = tree->AppendItem(root, wxS("Has help"));
    testsupport::PumpFor(20);
    HoverOver(withHelp);
    EXPECT_EQ(asked, 2) << "a new item is asked for its help, whatever its id";
    EXPECT_EQ(tree->GetToolTipText(), wxS("Help of the first item"));
}

}  // namespace
