// Each packet of a model's fixture withheld alone, as a lossy read leaves it:
// the window decodes every other packet, the read names what did not arrive,
// and the tree is built. The tree then shows the golden outline's lines, one
// for one, in their order; a line differs only where the withheld value
// stood, and there it reads "not read", plain, and opens nothing. It hides
// nothing the window got and shows no value the window did not get.
//
// The only lines that differ otherwise are named below (kLockReason): an
// item whose lock depends on the withheld setting keeps its value and its
// lock, and says why.
#include "TreeRig.h"
#include "editing/EditDispatch.h"
#include "listdialogs/ListEntryDialog.h"

#include <gtest/gtest.h>

#include <wx/intl.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> GoldenLines(ModelId id) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/tree/" + ModelName(id) + ".outline");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> OutlineLines(const std::string& outline) {
    std::vector<std::string> lines;
    std::istringstream in(outline);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Hex(const treerig::Bytes& packet) {
    std::string text;
    for (std::size_t i = 0; i < packet.size() && i < 4; ++i) text += wxString::Format("%02X ", packet[i]).ToStdString();
    return text + (packet.size() > 4 ? "..." : "");
}

// An outline line: "<depth> <bold><red> <text>[  {<dialog>}]".
struct Line {
    std::string depth;
    bool bold = false;
    std::string text;
    std::string dialog;  // the entry window's kind, or nothing
};

Line Parse(const std::string& line) {
    Line out;
    const std::size_t space = line.find(' ');
    out.depth = line.substr(0, space);
    out.bold = line.size() > space + 1 && line[space + 1] == 'B';
    out.text = line.substr(std::min(line.size(), space + 4));
    const std::size_t brace = out.text.rfind("  {");
    if (brace != std::string::npos && out.text.back() == '}') {
        out.dialog = out.text.substr(brace + 3, out.text.size() - brace - 4);
        out.text.resize(brace);
    }
    return out;
}

const std::string kNotRead = " = not read";

// What a read that lost `withheld` (an index into the fixture) leaves in the
// window: every other packet decoded, and what did not arrive named, as the
// reading window names it after a pass that lost frames on the way.
void ReadAllBut(QuibModel& model, const std::vector<treerig::Bytes>& packets, std::size_t withheld) {
    model.ForgetArrivals();
    model.MarkNothingGot();
    for (std::size_t i = 0; i < packets.size(); ++i)
        if (i != withheld) model.DecodePacket(packets[i].data(), static_cast<int>(packets[i].size()));
    const std::vector<std::uint8_t> named = model.SettingsNotArrived();
    model.ClearNotArrivedMarks();
    for (std::uint8_t id : named) {
        const int entries = model.ListEntryCount(id);
        if (entries <= 0) model.MarkSettingNotArrived(id, 0);
        for (int entry = 0; entry < entries; ++entry)
            if (!model.HasArrived(id, entry)) model.MarkSettingNotArrived(id, entry);
    }
}

// kShowsNowhere: the values of the fixtures the tree shows in no line (the
// settings it has no item for, and entries it keeps out), so that withheld
// they change none.
struct NoLine {
    int id;
    int entry;  // -1: a single setting
    ModelMask models;
    const char* why;
};
constexpr ModelMask kNewer = models::kSecondFamily;
constexpr NoLine kShowsNowhere[] = {
    {10, -1, models::kAll, "the header translation is edited with the headers (9), and shown in no line"},
    {37, -1, models::kAll, "the polling interval has no item"},
    {43, -1, models::kAll, "activate in idle has no item"},
    {55, -1, models::kAll, "the heartbeat interval has no item"},
    {127, -1, models::kAll, "the display contrast is set through the device control"},
    {128, -1, models::kQdm03, "the qdm03 shows sleep mode to variant A only, and the rig's device has no variant"},
    {135, -1, models::kQdm04_93, "the qdm04_93 does not show the deactivation number"},
    {137, -1, models::kQdm04_93, "the qdm04_93 does not show the automatic mode time"},
    {156, 3, kNewer, "the newer models keep the fourth server, the device's own, out of the tree"},
    {172, 3, kNewer, "the backup number of that fourth server"},
    {175, -1, kNewer, "the Wi-Fi network comes from a scan on the device and has no item"},
    {190, -1, models::kQdm04Twins, "the easy-mode texts are edited from the date format, and shown in no line"},
};

const NoLine* ShowsNowhere(ModelId model, const treerig::Bytes& packet) {
    for (const NoLine& row : kShowsNowhere)
        if (packet[0] == row.id && ModelIn(model, row.models) && (row.entry < 0 || packet[1] == row.entry)) return &row;
    return nullptr;
}

class TreeWithheldPacket : public ::testing::TestWithParam<ModelId> {};

TEST_P(TreeWithheldPacket, ShowsTheCompleteTreeButNotReadWhereTheWithheldValueStood) {
    const ModelId id = GetParam();
    const std::vector<treerig::Bytes> packets = treerig::FixturePackets(std::string(ModelName(id)) + ".pkts");
    const std::vector<std::string> golden = GoldenLines(id);
    ASSERT_FALSE(packets.empty());
    ASSERT_FALSE(golden.empty());
    std::set<const NoLine*> used;
    for (std::size_t withheld = 0; withheld < packets.size(); ++withheld) {
        SCOPED_TRACE("withheld: " + Hex(packets[withheld]));
        treerig::TreeRig rig(id);
        rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
        QuibModel& model = *rig.model;
        ReadAllBut(model, packets, withheld);
        rig.Build();
        // kLockReason: the reason an item's lock gives while the withheld
        // setting decides it.
        const std::string lockReason =
            " (" + wxString::Format(_("locked until %s is read"), model.SettingName(packets[withheld][0])).utf8_string() +
            ")";
        const std::vector<std::string> built = OutlineLines(rig.Outline());
        if (built.size() != golden.size()) {
            ADD_FAILURE() << "the tree has " << built.size() << " lines, the complete tree " << golden.size() << ":\n"
                          << rig.Outline();
            continue;
        }

        int notRead = 0;
        for (std::size_t i = 0; i < golden.size(); ++i) {
            if (built[i] == golden[i]) continue;
            SCOPED_TRACE("golden: " + golden[i]);
            const Line was = Parse(golden[i]);
            const Line now = Parse(built[i]);
            if (now.depth != was.depth || now.dialog != was.dialog) {
                ADD_FAILURE() << "another item stands here: " << built[i];
                continue;
            }
            if (now.text == was.text) {
                ADD_FAILURE() << "the item's look changed: " << built[i];
                continue;
            }
            if (!now.dialog.empty()) {
                // A list entry keeps its window (which knows the entry is
                // not got) and says in its label what was not read.
                EXPECT_NE(now.text.find("not read"), std::string::npos) << built[i];
                ++notRead;
                continue;
            }
            // kLockReason: an item whose lock depends on a setting not got
            // keeps its value, stays locked and says why.
            if (now.text == was.text + lockReason) {

                EXPECT_FALSE(now.bold) << built[i];
                EXPECT_FALSE(was.bold) << "only a lock the complete tree shows: " << built[i];
                continue;
            }
            // A value not got: its name, " = not read", plain (the root, whose
            // activation only opens and closes the tree, keeps its look).
            ++notRead;
            const std::size_t equals = was.text.find(" = ");
            const std::string name = equals == std::string::npos ? std::string() : was.text.substr(0, equals);
            if (was.depth == "0")
                EXPECT_EQ(now.text, model.SettingName(3).utf8_string() + kNotRead);
            else if (!name.empty())
                EXPECT_EQ(now.text, name + kNotRead);
            else
                ADD_FAILURE() << "a line that shows no value changed: " << built[i];
            if (was.depth != "0") EXPECT_FALSE(now.bold) << built[i];
        }
        // kShowsNowhere: a packet that changes no line carries a value the
        // tree shows nowhere.
        if (notRead == 0) {
            const NoLine* row = ShowsNowhere(id, packets[withheld]);
            EXPECT_NE(row, nullptr) << "withheld, it changes no line: the tree shows a value the window has not got";
            if (row) used.insert(row);
        }


        // Every "not read" line without an entry's window opens nothing when
        // activated (a prompt or a window would fail the test) and changes
        // nothing.
        const std::vector<std::uint8_t> image(model.Image().Data(), model.Image().Data() + model.Image().Size());
        std::function<void(const wxTreeItemId&)> visit = [&](const wxTreeItemId& item) {
            if (rig.Text(item).EndsWith(wxS(" = not read")) && !rig.tree->GetItemData(item) &&
                item != rig.tree->GetRootItem()) {
                EXPECT_EQ(EditItem(model, item), 0) << rig.Text(item);
            }
            for (const wxTreeItemId& child : rig.Children(item)) visit(child);
        };
        visit(rig.tree->GetRootItem());
        EXPECT_FALSE(model.HasPendingSettings());
        EXPECT_TRUE(std::equal(image.begin(), image.end(), model.Image().Data()));
    }
    for (const NoLine& row : kShowsNowhere)
        if (ModelIn(id, row.models)) EXPECT_TRUE(used.count(&row)) << "no longer shown nowhere: setting " << row.id;
}

INSTANTIATE_TEST_SUITE_P(Models, TreeWithheldPacket, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return std::string(ModelName(info.param)); });

}  // namespace
