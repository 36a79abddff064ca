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
//
// Sets of packets withheld together (pairs, the lock trio, every list whole)
// show the merge of their single-packet trees: each line as the single
// packet that changed it shows it, an entry's label "not read" wherever one
// of them says so. A lock waits for the settings of the trio the set
// withheld, also one that two of them decide only together.
#include "TreeRig.h"
#include "codec/SettingTables.h"
#include "editing/EditDispatch.h"
#include "listdialogs/ListEntryDialog.h"
#include "tree/SettingLabel.h"
#include "tree/TreeRows.h"

#include <gtest/gtest.h>

#include <wx/intl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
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

using Packets = std::vector<treerig::Bytes>;
using Withheld = std::vector<std::size_t>;  // indexes into the fixture

// A model's fixture and its complete tree.
struct Fixture {
    ModelId id;
    Packets packets;
    std::vector<std::string> golden;
};

Fixture LoadFixture(ModelId id) {
    return {id, treerig::FixturePackets(std::string(ModelName(id)) + ".pkts"), GoldenLines(id)};
}

// What a read that lost the packets `withheld` leaves in the window: every
// other packet decoded, and what did not arrive named, as the reading window
// names it after a pass that lost frames on the way.
void ReadAllBut(QuibModel& model, const Packets& packets, const Withheld& withheld) {
    model.ForgetArrivals();
    model.MarkNothingGot();
    for (std::size_t i = 0; i < packets.size(); ++i)
        if (std::find(withheld.begin(), withheld.end(), i) == withheld.end())
            model.DecodePacket(packets[i].data(), static_cast<int>(packets[i].size()));
    const std::vector<std::uint8_t> named = model.SettingsNotArrived();
    model.ClearNotArrivedMarks();
    for (std::uint8_t id : named) {
        const int entries = model.ListEntryCount(id);
        if (entries <= 0) model.MarkSettingNotArrived(id, 0);
        for (int entry = 0; entry < entries; ++entry)
            if (!model.HasArrived(id, entry)) model.MarkSettingNotArrived(id, entry);
    }
}

std::string TraceOf(const Packets& packets, const Withheld& withheld) {
    std::string text = "withheld:";
    for (std::size_t i : withheld) text += " [" + Hex(packets[i]) + "]";
    return text;
}

// The setting a packet carries, and its entry (-1: a single setting).
int SettingOf(const treerig::Bytes& packet) { return packet[0]; }
int EntryOf(ModelId model, const treerig::Bytes& packet) {
    return codec::FindListRow(model, packet[0]) && packet.size() > 1 ? packet[1] : -1;
}

// The tree of a window whose read lost the packets `withheld`.
class WithheldTree {
public:
    WithheldTree(const Fixture& fixture, const Withheld& withheld) : rig(fixture.id) {
        rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
        ReadAllBut(*rig.model, fixture.packets, withheld);
        rig.Build();
        lines = OutlineLines(rig.Outline());
        if (rig.tree->GetRootItem().IsOk()) Walk(rig.tree->GetRootItem());
    }

    QuibModel& Model() { return *rig.model; }
    const ListEntryDialog* Dialog(std::size_t line) const {
        return dynamic_cast<const ListEntryDialog*>(rig.tree->GetItemData(items[line]));
    }

    // Every "not read" line without an entry's window opens nothing when
    // activated (a prompt or a window would fail the test) and changes
    // nothing.
    void ExpectNotReadLinesOpenNothing() {
        QuibModel& model = Model();
        const std::vector<std::uint8_t> image(model.Image().Data(), model.Image().Data() + model.Image().Size());
        for (const wxTreeItemId& item : items)
            if (rig.Text(item).EndsWith(wxS(" = not read")) && !rig.tree->GetItemData(item) &&
                item != rig.tree->GetRootItem()) {
                EXPECT_EQ(EditItem(model, item), 0) << rig.Text(item);
            }
        EXPECT_FALSE(model.HasPendingSettings());
        EXPECT_TRUE(std::equal(image.begin(), image.end(), model.Image().Data()));
    }

    treerig::TreeRig rig;
    std::vector<std::string> lines;
    std::vector<wxTreeItemId> items;  // the item of each line, in the outline's order

private:
    void Walk(const wxTreeItemId& item) {
        items.push_back(item);
        for (const wxTreeItemId& child : rig.Children(item)) Walk(child);
    }
};

// kLockReason: what an item's lock adds to its text while the settings
// `waitFor` (not got) decide it.
std::string LockReasonText(QuibModel& model, const std::vector<int>& waitFor) {
    if (waitFor.empty()) return std::string();
    const wxString first = model.SettingName(waitFor[0]);
    const wxString text = waitFor.size() == 1 ? wxString::Format(_("locked until %s is read"), first)
                                              : wxString::Format(_("locked until %s and %s are read"), first,
                                                                 model.SettingName(waitFor[1]));
    return " (" + text.utf8_string() + ")";
}

// The names the lines of setting `id` (entry `entry` of a list) carry: the
// setting's name, the names of its parts, a function key's caption.
std::set<std::string> NamesOf(QuibModel& model, int id, int entry) {
    std::set<std::string> names{model.SettingName(id).utf8_string()};
    for (const tree::RowSpan& span : tree::AllRowSpans())
        for (std::size_t i = 0; i < span.count; ++i) {
            const tree::TreeRow& row = span.rows[i];
            if (row.text == tree::TextForm::Part && row.id == id && ModelIn(model.Model(), row.models))
                names.insert(tree::LabelsOf(model, row.partNames).At(row.part).utf8_string());
        }
    if (id == 181 && entry >= 0) names.insert(tree::FunctionKeyCaption(entry).utf8_string());
    return names;
}

// Holds the tree with the packet `withheld` withheld alone to the complete
// tree: the lines that differ read "not read" and belong to the packet's
// setting (kLockReason aside). Gives how many lines read "not read".
int ExpectCompleteTreeButWhereWithheldStood(const Fixture& fixture, std::size_t withheld) {
    const treerig::Bytes& packet = fixture.packets[withheld];
    SCOPED_TRACE(TraceOf(fixture.packets, {withheld}));
    WithheldTree tree(fixture, {withheld});
    QuibModel& model = tree.Model();
    const int setting = SettingOf(packet);
    const int entry = EntryOf(fixture.id, packet);
    const std::string lockReason = LockReasonText(model, {setting});
    const std::set<std::string> names = NamesOf(model, setting, entry);
    const std::vector<std::string>& built = tree.lines;
    const std::vector<std::string>& golden = fixture.golden;
    if (built.size() != golden.size()) {
        ADD_FAILURE() << "the tree has " << built.size() << " lines, the complete tree " << golden.size() << ":\n"
                      << tree.rig.Outline();
        return 0;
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
            // A list entry keeps its window (which knows the entry is not
            // got) and says in its label what was not read: only an entry
            // whose item shows the withheld setting.
            EXPECT_NE(now.text.find("not read"), std::string::npos) << built[i];
            const ListEntryDialog* dialog = tree.Dialog(i);
            const std::vector<int> shows = dialog ? dialog->MarkedSettings() : std::vector<int>();
            EXPECT_TRUE(std::count(shows.begin(), shows.end(), setting) && (entry < 0 || dialog->GetIndex() == entry))
                << "an entry of another setting reads not read: " << built[i];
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
        // activation only opens and closes the tree, keeps its look); the
        // name is the withheld setting's.
        ++notRead;
        if (was.depth == "0") {
            EXPECT_EQ(setting, 3) << "the root reads not read: " << built[i];
            EXPECT_EQ(now.text, model.SettingName(3).utf8_string() + kNotRead);
            continue;
        }
        const std::size_t equals = was.text.find(" = ");
        if (equals == std::string::npos) {
            ADD_FAILURE() << "a line that shows no value changed: " << built[i];
            continue;
        }
        const std::string name = was.text.substr(0, equals);
        EXPECT_EQ(now.text, name + kNotRead);
        EXPECT_TRUE(names.count(name)) << "a line of another setting reads not read: " << built[i];
        EXPECT_FALSE(now.bold) << built[i];
    }
    tree.ExpectNotReadLinesOpenNothing();
    return notRead;
}

// kShowsNowhere: the values of the fixtures the tree shows in no line (the
// settings it has no item for, and entries it keeps out), so that withheld
// none reads "not read".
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

bool Names(const NoLine& row, ModelId model, const treerig::Bytes& packet) {
    return packet[0] == row.id && ModelIn(model, row.models) && (row.entry < 0 || packet[1] == row.entry);
}

const NoLine* ShowsNowhere(ModelId model, const treerig::Bytes& packet) {
    for (const NoLine& row : kShowsNowhere)
        if (Names(row, model, packet)) return &row;
    return nullptr;
}

std::string NameOfModel(ModelId id) { return ModelName(id); }

// Each packet of one quarter of the fixture withheld alone (the quarters
// keep each test far below its time limit on a loaded machine).
class TreeWithheldPacket : public ::testing::TestWithParam<std::tuple<ModelId, int>> {};
constexpr int kQuarters = 4;

TEST_P(TreeWithheldPacket, ShowsTheCompleteTreeButNotReadWhereTheWithheldValueStood) {
    const Fixture fixture = LoadFixture(std::get<0>(GetParam()));
    ASSERT_FALSE(fixture.packets.empty());
    ASSERT_FALSE(fixture.golden.empty());
    const std::size_t quarter = static_cast<std::size_t>(std::get<1>(GetParam()));
    const std::size_t from = fixture.packets.size() * quarter / kQuarters;
    const std::size_t to = fixture.packets.size() * (quarter + 1) / kQuarters;
    for (std::size_t withheld = from; withheld < to; ++withheld) {
        // kShowsNowhere: a packet that changes no line to "not read"
        // carries a value the tree shows nowhere.
        if (ExpectCompleteTreeButWhereWithheldStood(fixture, withheld) == 0) {
            EXPECT_NE(ShowsNowhere(fixture.id, fixture.packets[withheld]), nullptr)
                << "withheld, " << Hex(fixture.packets[withheld])
                << " changes no line: the tree shows a value the window has not got";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TreeWithheldPacket,
                         ::testing::Combine(::testing::ValuesIn(models::kAllModels), ::testing::Range(0, kQuarters)),
                         [](const ::testing::TestParamInfo<std::tuple<ModelId, int>>& info) {
                             return NameOfModel(std::get<0>(info.param)) + "_quarter" +
                                    std::to_string(std::get<1>(info.param) + 1);
                         });

// Every row of kShowsNowhere names packets of the model's fixture, and each
// of them withheld alone changes no line to "not read".
class TreeShowsNowhere : public ::testing::TestWithParam<ModelId> {};

TEST_P(TreeShowsNowhere, EveryNamedValueWithheldChangesNoLineToNotRead) {
    const Fixture fixture = LoadFixture(GetParam());
    for (const NoLine& row : kShowsNowhere) {
        if (!ModelIn(fixture.id, row.models)) continue;
        SCOPED_TRACE(row.why);
        int named = 0;
        for (std::size_t i = 0; i < fixture.packets.size(); ++i) {
            if (!Names(row, fixture.id, fixture.packets[i])) continue;
            ++named;
            EXPECT_EQ(ExpectCompleteTreeButWhereWithheldStood(fixture, i), 0) << "no longer shown nowhere";
        }
        EXPECT_GT(named, 0) << "the fixture holds no value of setting " << row.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TreeShowsNowhere, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return NameOfModel(info.param); });

// --- sets of packets ---

// The packets of setting `id`: all of them, or entry `entry`'s (-1: all).
Withheld PacketsOf(const Fixture& fixture, int id, int entry = -1) {
    Withheld out;
    for (std::size_t i = 0; i < fixture.packets.size(); ++i)
        if (SettingOf(fixture.packets[i]) == id && (entry < 0 || EntryOf(fixture.id, fixture.packets[i]) == entry))
            out.push_back(i);
    return out;
}

enum class SetKind { OneItemPairs, NestedPairs, LockTrio, WholeListsFirst, WholeListsSecond };

constexpr int kTrio[] = {128, 36, 123};  // sleep mode, sensor mode, motion-sensitive positioning

// Pairs of values that one list entry's item shows together: the settings
// its window stands for, at its entry (a single setting's one packet).
std::set<Withheld> OneItemPairs(const Fixture& fixture) {
    std::set<Withheld> sets;
    WithheldTree complete(fixture, {});
    for (std::size_t line = 0; line < complete.items.size(); ++line) {
        const ListEntryDialog* dialog = complete.Dialog(line);
        if (!dialog) continue;
        const std::vector<int> shows = dialog->MarkedSettings();
        auto packetsAt = [&](int id) {
            return PacketsOf(fixture, id, codec::FindListRow(fixture.id, id) ? dialog->GetIndex() : -1);
        };
        for (std::size_t a = 0; a < shows.size(); ++a)
            for (std::size_t b = a + 1; b < shows.size(); ++b)
                for (std::size_t first : packetsAt(shows[a]))
                    for (std::size_t second : packetsAt(shows[b])) sets.insert({first, second});
    }
    return sets;
}

// Pairs of an item's value and a value shown under it: the first packet of
// each setting a row shows under a row of another setting.
std::set<Withheld> NestedPairs(const Fixture& fixture) {
    auto settingOf = [](const tree::TreeRow& row) { return row.id >= 0 ? row.id : row.present; };
    std::map<int, int> slotSetting;  // the setting the first row of a slot shows
    std::vector<const tree::TreeRow*> rows;
    for (const tree::RowSpan& span : tree::AllRowSpans())
        for (std::size_t i = 0; i < span.count; ++i)
            if (ModelIn(fixture.id, span.rows[i].models)) rows.push_back(&span.rows[i]);
    for (const tree::TreeRow* row : rows)
        if (row->slot != tree::kNoSlot && !slotSetting.count(row->slot)) slotSetting[row->slot] = settingOf(*row);
    slotSetting[tree::kFirstServerEntry] = 156;
    std::set<Withheld> sets;
    for (const tree::TreeRow* row : rows) {
        const auto host = slotSetting.find(row->parent);
        if (host == slotSetting.end()) continue;
        const int outer = host->second, inner = settingOf(*row);
        if (outer < 0 || inner < 0 || outer == inner) continue;
        const Withheld a = PacketsOf(fixture, outer), b = PacketsOf(fixture, inner);
        if (!a.empty() && !b.empty()) sets.insert({a.front(), b.front()});
    }
    return sets;
}

// The lock trio's pairs and the trio: every packet of each.
std::set<Withheld> LockTrioSets(const Fixture& fixture) {
    std::set<Withheld> sets;
    for (unsigned mask : {3u, 5u, 6u, 7u}) {
        Withheld set;
        for (int i = 0; i < 3; ++i)
            if (mask & (1u << i))
                for (std::size_t p : PacketsOf(fixture, kTrio[i])) set.push_back(p);
        if (set.size() >= 2) sets.insert(set);
    }
    return sets;
}

// Every list of the fixture whole: the first half of the lists, or the
// second (two tests, each far below its time limit).
std::set<Withheld> WholeLists(const Fixture& fixture, bool second) {
    std::set<Withheld> sets;
    for (const treerig::Bytes& packet : fixture.packets)
        if (codec::FindListRow(fixture.id, SettingOf(packet))) {
            const Withheld set = PacketsOf(fixture, SettingOf(packet));
            if (set.size() >= 2) sets.insert(set);
        }
    std::set<Withheld> half;
    std::size_t at = 0;
    for (const Withheld& set : sets)
        if ((at++ < (sets.size() + 1) / 2) != second) half.insert(set);
    return half;
}

std::set<Withheld> SetsOf(const Fixture& fixture, SetKind kind) {
    switch (kind) {
    case SetKind::OneItemPairs: return OneItemPairs(fixture);
    case SetKind::NestedPairs: return NestedPairs(fixture);
    case SetKind::LockTrio: return LockTrioSets(fixture);
    case SetKind::WholeListsFirst: return WholeLists(fixture, false);
    case SetKind::WholeListsSecond: return WholeLists(fixture, true);
    }
    return {};
}

std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t comma; (comma = text.find(", ", at)) != std::string::npos; at = comma + 2)
        fields.push_back(text.substr(at, comma - at));
    fields.push_back(text.substr(at));
    return fields;
}

// The line of the set's tree where its single-packet trees show `changed`
// (the lines that differ from the complete tree's `golden`): a value's
// "not read" line stands; a lock waits for every setting of the trio the set
// withheld (`lockReason`); an entry's label reads "not read" wherever one of
// them does, the whole entry where one reads the whole entry "not read".
// Empty where two of them disagree.
std::string Merged(const std::string& golden, const std::vector<std::string>& changed, const std::string& lockReason) {
    if (changed.empty()) return golden;
    const Line was = Parse(golden);
    auto headOf = [](const std::string& line) { return line.substr(0, line.find(' ', line.find(' ') + 1) + 1); };
    for (const std::string& line : changed) {
        const Line now = Parse(line);
        if (now.dialog.empty() && now.text.size() >= kNotRead.size() &&
            now.text.compare(now.text.size() - kNotRead.size(), kNotRead.size(), kNotRead) == 0)
            return line;
    }
    for (const std::string& line : changed)
        if (Parse(line).text.rfind(was.text + " (", 0) == 0) return headOf(line) + was.text + lockReason;
    const std::vector<std::string> fields = Fields(was.text);
    std::vector<std::string> merged = fields;
    for (const std::string& line : changed) {
        const std::vector<std::string> now = Fields(Parse(line).text);
        if (now.size() == 1 && fields.size() > 1) return line;  // the whole entry reads "not read"
        if (now.size() != fields.size()) return std::string();
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (now[f] == fields[f]) continue;
            if (merged[f] != fields[f] && merged[f] != now[f]) return std::string();
            merged[f] = now[f];
        }
    }
    std::string text = merged[0];
    for (std::size_t f = 1; f < merged.size(); ++f) text += ", " + merged[f];
    return headOf(golden) + text + (was.dialog.empty() ? std::string() : "  {" + was.dialog + "}");
}

class TreeWithheldSet : public ::testing::TestWithParam<std::tuple<ModelId, SetKind>> {};

TEST_P(TreeWithheldSet, ShowsTheMergeOfItsSinglePacketTrees) {
    const Fixture fixture = LoadFixture(std::get<0>(GetParam()));
    const std::set<Withheld> sets = SetsOf(fixture, std::get<1>(GetParam()));
    // Each single-packet tree once.
    std::map<std::size_t, std::vector<std::string>> singles;
    for (const Withheld& set : sets)
        for (std::size_t i : set)
            if (!singles.count(i)) singles[i] = WithheldTree(fixture, {i}).lines;
    for (const Withheld& set : sets) {
        SCOPED_TRACE(TraceOf(fixture.packets, set));
        WithheldTree tree(fixture, set);
        std::vector<int> trio;
        for (int id : kTrio)
            if (std::any_of(set.begin(), set.end(), [&](std::size_t i) { return SettingOf(fixture.packets[i]) == id; }))
                trio.push_back(id);
        const std::string lockReason = LockReasonText(tree.Model(), trio);
        ASSERT_EQ(tree.lines.size(), fixture.golden.size()) << tree.rig.Outline();
        for (std::size_t line = 0; line < fixture.golden.size(); ++line) {
            std::vector<std::string> changed;
            for (std::size_t i : set) {
                const std::vector<std::string>& single = singles[i];
                if (single.size() == fixture.golden.size() && single[line] != fixture.golden[line])
                    changed.push_back(single[line]);
            }
            const std::string merged = Merged(fixture.golden[line], changed, lockReason);
            EXPECT_FALSE(merged.empty()) << "the single-packet trees disagree on: " << fixture.golden[line];
            // kLockReason: a lock that two settings withheld together
            // decide waits for both, though neither alone decides it.
            if (changed.empty() && !lockReason.empty() && !Parse(merged).bold &&
                tree.lines[line] == merged + lockReason)
                continue;
            EXPECT_EQ(tree.lines[line], merged) << "golden: " << fixture.golden[line];
        }
        tree.ExpectNotReadLinesOpenNothing();
    }
}

std::string SetTestName(const ::testing::TestParamInfo<std::tuple<ModelId, SetKind>>& info) {
    static const char* const kKinds[] = {"pairs_in_one_item", "nested_pairs", "lock_trio", "whole_lists_first",
                                         "whole_lists_second"};
    return NameOfModel(std::get<0>(info.param)) + "_" + kKinds[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Models, TreeWithheldSet,
                         ::testing::Combine(::testing::ValuesIn(models::kAllModels),
                                            ::testing::Values(SetKind::OneItemPairs, SetKind::NestedPairs,
                                                              SetKind::LockTrio, SetKind::WholeListsFirst,
                                                              SetKind::WholeListsSecond)),
                         SetTestName);

}  // namespace
