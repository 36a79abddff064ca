// Golden outlines: the whole tree of each model after a full read of its
// fixture, every feature present, firmware and product code of the newest
// kind. The golden files were checked by hand against the item tables.
#include "TreeRig.h"
#include "editing/EditDispatch.h"
#include "tree/Outline.h"
#include "tree/TreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string GoldenPath(ModelId id) {
    return std::string(QUIB_TEST_DATA_DIR) + "/tree/" + ModelName(id) + ".outline";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TreeOutlineGolden : public ::testing::TestWithParam<ModelId> {};

TEST_P(TreeOutlineGolden, FullReadMatchesTheGoldenOutline) {
    treerig::TreeRig rig(GetParam());
    rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
    rig.LoadFixture();
    rig.Build();
    const std::string outline = rig.Outline();
    const std::string path = GoldenPath(GetParam());
    if (std::getenv("QUIB_UPDATE_GOLDEN")) {
        std::ofstream(path) << outline;
        GTEST_SKIP() << "golden outline written: " << path;
    }
    EXPECT_EQ(outline, ReadFile(path));
    // A second build gives the same tree.
    rig.Build();
    EXPECT_EQ(rig.Outline(), outline);
    // The outline in memory is the same build: the same items, texts and
    // marks, and the tree's items stay where they were.
    const wxTreeItemId root = rig.model->rootItem;
    EXPECT_EQ(tree::BuildOutline(*rig.model).Text().utf8_string(), outline);
    EXPECT_TRUE(rig.model->rootItem == root);
    EXPECT_EQ(rig.Outline(), outline);
}

// The lines of an outline.
std::multiset<std::string> Lines(const std::string& outline) {
    std::multiset<std::string> lines;
    std::istringstream in(outline);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

// A tree built after a read that named values as not arrived differs from
// the golden outline only in the items that show them, and each of those
// items reads "not read" for what the window has not got: an entry in place
// of its values, a value shown in another's entry in place of that value.
TEST(TreeOutlineNotGot, WhatTheWindowHasNotGotReadsNotReadAndNothingElseChanges) {
    treerig::TreeRig rig(ModelId::qdm04);
    rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
    rig.LoadFixture();
    const std::pair<int, int> notArrived[] = {
        {24, 1}, {28, 0}, {58, 3}, {59, 3}, {144, 2}, {156, 1}, {157, 3},  // entries
        {159, 0}, {172, 0}, {173, 0}, {187, 1},                           // values shown in other entries
    };
    for (const auto& [id, entry] : notArrived) rig.model->MarkSettingNotArrived(id, entry);
    rig.Build();
    const std::multiset<std::string> golden = Lines(ReadFile(GoldenPath(ModelId::qdm04)));
    const std::multiset<std::string> built = Lines(rig.Outline());
    std::vector<std::string> gone, added;
    std::set_difference(golden.begin(), golden.end(), built.begin(), built.end(), std::back_inserter(gone));
    std::set_difference(built.begin(), built.end(), golden.begin(), golden.end(), std::back_inserter(added));
    for (const std::string& line : added) EXPECT_NE(line.find("not read"), std::string::npos) << line;
    // One item per entry and per value, but the tones: environments 2, 4, 5 and 6 (3 reads
    // "not read" whole); server 0's backup number and assistance number 1's text.
    EXPECT_EQ(added.size(), 7u + 4u + 1u + 1u + 1u);
    EXPECT_EQ(gone.size(), added.size());
    // The outline in memory says the same, and marks the same lines not read.
    const tree::Outline outline = tree::BuildOutline(*rig.model);
    EXPECT_EQ(outline.Text().utf8_string(), rig.Outline());
    for (const tree::OutlineItem& item : outline.items) {
        if (item.notRead) {
            EXPECT_NE(item.text.Find("not read"), wxNOT_FOUND) << item.text;
        }
    }
}

// Pending settings paint the outline in memory as they paint the tree.
// The first family's tree is painted from the marks once a load or an edit
// shows what waits (RepaintPendingItems); the outline shows it so at once.
class TreeOutlineInMemory : public ::testing::TestWithParam<ModelId> {};

TEST_P(TreeOutlineInMemory, PaintsPendingItemsAsTheTreeDoes) {
    treerig::TreeRig rig(GetParam());
    rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
    rig.LoadFixture();
    rig.model->MarkSettingChanged(6, 0);
    rig.model->MarkSettingChanged(24, 2);
    rig.model->MarkSettingNotArrived(181, 1);
    rig.Build();
    tree::RepaintPendingItems(*rig.model);
    const std::string shown = rig.Outline();
    EXPECT_NE(shown.find(" BR "), std::string::npos);
    EXPECT_EQ(tree::BuildOutline(*rig.model).Text().utf8_string(), shown);
}

INSTANTIATE_TEST_SUITE_P(Families, TreeOutlineInMemory, ::testing::Values(ModelId::qdm04_93, ModelId::qdm03, ModelId::qdm01),
                         [](const auto& info) { return std::string(ModelName(info.param)); });

// The lines of an outline, in order.
std::vector<std::string> OrderedLines(const std::string& outline) {
    std::vector<std::string> lines;
    std::istringstream in(outline);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What a read did not get and named as not arrived: single settings (entry
// -1) and list entries, each present in some model's tree.
struct Lost {
    int id;
    int entry;
};
constexpr Lost kLost[] = {
    {120, -1}, {151, -1}, {152, -1}, {153, -1}, {154, -1},  // "QUIB AGNSS"
    {163, -1},                                              // "ManDown+"
    {166, -1}, {167, -1},                                   // "ManDown++"
    {14, -1}, {146, -1}, {162, -1}, {164, -1}, {168, -1},  // headings of parts
    {156, 0},                                               // the first message server, which counts them
    {157, 0},                                               // the environment "Normal"
    {58, 1},                                                // an assistance number
};

bool IsLost(const treerig::Bytes& packet, bool list) {
    for (const Lost& lost : kLost)
        if (packet[0] == lost.id && (lost.entry < 0 || (list && packet.size() > 1 && packet[1] == lost.entry)))
            return true;
    return false;
}

// A read that did not get some settings and entries and named them as not
// arrived: the tree shows each where a complete read shows it, and says it
// was not read ("<name> = not read", plain, for a value; the entry's own
// "not read" label for an entry; a heading keeps its name and its parts read
// "not read"). Every other line is the golden outline's. A "not read" line
// without an entry's window opens nothing when activated and changes
// nothing.
TEST(TreeOutlineNotGot, WhatAReadNamedButDidNotGetReadsNotReadWhereItStands) {
    for (ModelId id : models::kAllModels) {
        SCOPED_TRACE(ModelName(id));
        treerig::TreeRig rig(id);
        rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
        QuibModel& model = *rig.model;
        int lostPackets = 0;
        for (const treerig::Bytes& p : treerig::FixturePackets(std::string(ModelName(id)) + ".pkts")) {
            const bool list = model.ListEntryCount(p[0]) > 0;
            if (IsLost(p, list)) {
                model.MarkSettingNotArrived(p[0], list ? p[1] : 0);
                ++lostPackets;
                continue;
            }
            model.DecodePacket(p.data(), static_cast<int>(p.size()));
        }
        ASSERT_GT(lostPackets, 0);
        rig.Build();
        const std::vector<std::string> golden = OrderedLines(ReadFile(GoldenPath(id)));
        const std::vector<std::string> built = OrderedLines(rig.Outline());
        ASSERT_EQ(built.size(), golden.size()) << rig.Outline();
        int notRead = 0;
        for (std::size_t i = 0; i < golden.size(); ++i) {
            if (built[i] == golden[i]) continue;
            SCOPED_TRACE(golden[i]);
            ++notRead;
            EXPECT_NE(built[i].find("not read"), std::string::npos) << built[i];
            // The same depth; a value keeps its name and loses its bold look.
            EXPECT_EQ(built[i].substr(0, built[i].find(' ')), golden[i].substr(0, golden[i].find(' ')));
            const std::size_t equals = golden[i].find(" = ");
            if (golden[i].find(" {") == std::string::npos && equals != std::string::npos) {
                EXPECT_EQ(built[i], golden[i].substr(0, golden[i].find(' ')) + " -- " +
                                        golden[i].substr(5, equals - 5) + " = not read");
            }
        }
        EXPECT_GT(notRead, 0);

        // Every "not read" line without an entry's window: activating it opens
        // nothing (a prompt or a window would fail the test) and changes nothing.
        const std::vector<std::uint8_t> image(model.Image().Data(), model.Image().Data() + model.Image().Size());
        int lines = 0;
        std::function<void(const wxTreeItemId&)> visit = [&](const wxTreeItemId& item) {
            if (rig.Text(item).Contains(wxS("not read")) && !rig.tree->GetItemData(item)) {
                ++lines;
                EXPECT_FALSE(rig.tree->IsBold(item)) << rig.Text(item);
                EXPECT_EQ(EditItem(model, item), 0) << rig.Text(item);
            }
            for (const wxTreeItemId& child : rig.Children(item)) visit(child);
        };
        visit(rig.tree->GetRootItem());
        EXPECT_GT(lines, 0);
        EXPECT_FALSE(model.HasPendingSettings());
        EXPECT_TRUE(std::equal(image.begin(), image.end(), model.Image().Data()));
        // The headings of what was not got open nothing either.
        for (int heading : {14, 146, 162, 164, 168}) {
            if (!rig.Slot(heading).IsOk()) continue;
            EXPECT_EQ(EditItem(model, rig.Slot(heading)), 0);
        }
        EXPECT_FALSE(model.HasPendingSettings());
    }
}

// A window that has got all a device gives, but not what a device never
// sends (the AGNSS file server's settings, which only an edit or a file
// gives), shows the golden outline: a read never names those, and the tree
// does not say they were not read.
TEST(TreeOutlineNotGot, WhatADeviceNeverSendsIsNotShownNotRead) {
    for (ModelId id : models::kAllModels) {
        SCOPED_TRACE(ModelName(id));
        treerig::TreeRig rig(id);
        rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
        rig.model->MarkNothingGot();
        rig.LoadFixture();
        ASSERT_TRUE(rig.model->IsEntryNotGot(151, 0));
        rig.Build();
        EXPECT_EQ(rig.Outline(), ReadFile(GoldenPath(id)));
    }
}

// The UI keys the window has not got: each function key reads "not read"
// by its name, plain, where a complete read shows it (not one line without
// a name); the other settings under the heading stand as a complete read
// shows them.
TEST(TreeOutlineNotGot, FunctionKeysNotGotReadNotReadEachByName) {
    for (ModelId id : {ModelId::qdm04, ModelId::qdm04_93}) {
        SCOPED_TRACE(ModelName(id));
        treerig::TreeRig rig(id);
        rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
        for (const treerig::Bytes& p : treerig::FixturePackets(std::string(ModelName(id)) + ".pkts"))
            if (p[0] != 181) rig.model->DecodePacket(p.data(), static_cast<int>(p.size()));
        for (int key = 0; key < rig.model->ListEntryCount(181); ++key) rig.model->MarkSettingNotArrived(181, key);
        rig.Build();
        ASSERT_TRUE(rig.Slot(181).IsOk());
        std::vector<std::string> under;
        for (const wxTreeItemId& item : rig.Children(rig.Slot(181)))
            under.push_back((rig.tree->IsBold(item) ? "B " : "- ") + rig.Text(item).utf8_string());
        EXPECT_EQ(under, (std::vector<std::string>{"B UI key mode = Two presses", "- Function key 1 = not read",
                                                   "- Function key 2 = not read", "B Haptic vibra feedback = 200ms"}));
        for (std::size_t line : {1u, 2u}) EXPECT_EQ(EditItem(*rig.model, rig.Children(rig.Slot(181))[line]), 0);
        EXPECT_FALSE(rig.model->HasPendingSettings());
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TreeOutlineGolden, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return std::string(ModelName(info.param)); });

}  // namespace
