// "Compare with file..." end to end: the tree root's menu of a settings window
// on an emulated device (and of a window on a file), the file chosen through
// the window's chooser, and the "Differences" window the settings window owns.
// Comparing changes nothing: not the window's tree, marks or settings, and
// nothing goes to the device.
#include "e2e_fixture.h"
#include "../files/files_support.h"
#include "CompareWindow.h"

#include "device/DeviceCommands.h"
#include "session/ListMessageBox.h"
#include "tree/TreeOutline.h"

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using e2e::Answer;
using e2e::Bytes;

std::string ReadText(const wxString& path) { return filestest::Contents(path); }

wxString WriteText(const std::string& name, const std::string& text) {
    const std::string path = testsupport::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return wxString::FromUTF8(path);
}

// Replaces the first `from` after `after` in `text` by `to`.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to, const std::string& after = "") {
    const std::size_t start = after.empty() ? 0 : text.find(after);
    ASSERT_NE(start, std::string::npos) << after;
    const std::size_t at = text.find(from, start);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The save of a complete read with one value, one list entry, one server and
// one environment's tone changed.
std::string FourChanged(std::string text) {
    ReplaceOnce(text, "<automatic_answer value=\"2\"", "<automatic_answer value=\"1\"");
    ReplaceOnce(text, "value.name=\"Contact 1\"", "value.name=\"Contact X\"");
    ReplaceOnce(text, "server1.example.org", "other.example.org");
    ReplaceOnce(text, "value.tone=\"1\"", "value.tone=\"7\"", "<environment index=\"2\"");
    return text;
}

// A line of the tree as a row names it: the item and the window's value.
wxString TreeLineOf(const compare::Row& row) {
    if (row.item.empty()) return row.ours;
    return row.item + (row.list >= 0 ? wxS(": ") : wxS(" = ")) + row.ours;
}

// A row's place and line, to compare with the tree's.
std::string Where(const wxString& group, const wxString& line) { return (group + wxS(" | ") + line).utf8_string(); }

class CompareEndToEnd : public e2e::EndToEndTest, public ::testing::WithParamInterface<ModelId> {
protected:
    void TearDown() override {
        if (fileWindow) fileWindow->Destroy();
        testsupport::PumpUntil([this] { return !fileWindow; });
        e2e::EndToEndTest::TearDown();
    }

    std::string Name(const std::string& what) const { return std::string(ModelName(GetParam())) + "-" + what; }

    // "Save to file" of the device window as `name`.
    wxString Save(const std::string& name) {
        filestest::SaveToFile(*window, dialogs, Name(name));
        return wxString::FromUTF8(testsupport::TempDir() + "/" + Name(name));
    }

    // The lines of the tree that say the window has not got a value, with
    // their groups.
    static std::multiset<std::string> NotReadLines(const wxTreeCtrl& tree) {
        std::multiset<std::string> lines;
        for (const wxTreeItemId& item : testsupport::TreeItems(tree)) {
            const wxString text = tree.GetItemText(item);
            if (text == wxS("not read") || text.EndsWith(wxS(" = not read")) || text.EndsWith(wxS(": not read")))
                lines.insert(Where(testsupport::TreeGroupOf(tree, item), text));
        }
        return lines;
    }

    // The rows of `kind`, as NotReadLines gives the tree's lines.
    static std::multiset<std::string> RowLines(const std::vector<compare::Row>& rows, compare::Kind kind,
                                               bool theirs = false) {
        std::multiset<std::string> lines;
        for (const compare::Row& row : rows) {
            if (row.kind != kind) continue;
            compare::Row shown = row;
            if (theirs) shown.ours = row.theirs;
            lines.insert(Where(row.group, TreeLineOf(shown)));
        }
        return lines;
    }

    // The item of `tree` that shows a row's item with the window's value.
    static wxTreeItemId ItemOf(const wxTreeCtrl& tree, const compare::Row& row) {
        return testsupport::TreeItemShowing(tree, row.group, row.item, row.ours);
    }
    // What the "Differences" window showed while it ran; null when none opened.
    struct Shown {
        std::vector<compare::Row> rows;
        wxString summary;
        const std::vector<compare::Row>& Rows() const { return rows; }
        const wxString& Summary() const { return summary; }
    };
    std::unique_ptr<Shown> CompareWith(SettingsDialog& on, const wxString& path) {
        auto shown = std::make_unique<Shown>();
        const bool opened = testsupport::CompareWithFile(on, dialogs, path, [&shown](DifferencesDialog& window) {
            shown->rows = window.Rows();
            shown->summary = window.Summary();
        });
        return opened ? std::move(shown) : nullptr;
    }

    // What the window shows and holds, to be the same after a comparison.
    struct Snapshot {
        wxString outline;
        std::vector<std::uint8_t> image;
        int pending = 0;
        std::string stored;  // what the device holds
        bool operator==(const Snapshot& o) const {
            return outline == o.outline && image == o.image && pending == o.pending && stored == o.stored;
        }
    };
    Snapshot Take(SettingsDialog& of) {
        auto& model = *static_cast<QuibModel*>(of.GetModel());
        const std::uint8_t* data = model.Image().Data();
        return {tree::TreeOutline(*of.GetTree()), std::vector<std::uint8_t>(data, data + model.Image().Size()),
                static_cast<int>(model.GetPendingCount()), device ? emu::DumpFixture(device) : std::string()};
    }

    // No write went to the device since `from` packets had been received.
    void ExpectNothingWrittenSince(std::size_t from) {
        const std::vector<Bytes> sent = Sent();
        for (std::size_t i = from; i < sent.size(); ++i)
            EXPECT_TRUE(sent[i].empty() ||
                        (sent[i][0] != proto::kWriteSetting && sent[i][0] != proto::kWriteListEntry))
                << "a write of setting " << (sent[i].size() > 1 ? int(sent[i][1]) : -1);
    }

    // "Read from device" of a device that withholds packets: its box, which
    // names what did not arrive, is answered.
    void ReadWithItsBox() {
        testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* dialog) {
            EXPECT_NE(dynamic_cast<ListMessageDialog*>(dialog), nullptr) << dialog->GetTitle().utf8_string();
        }));
        ReadAll();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }

    filestest::ScriptedFileDialogs dialogs;
    wxWeakRef<SettingsDialog> fileWindow;
};

TEST_P(CompareEndToEnd, ACompleteReadAgainstItsOwnSaveDiffersInNothingAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam(), e2e::kAllGroups));
    const wxString saved = Save("own.quib");
    const Snapshot before = Take(*window);
    const std::size_t sentBefore = Sent().size();

    auto differences = CompareWith(*window, saved);
    ASSERT_NE(differences, nullptr);
    EXPECT_TRUE(differences->Rows().empty()) << compare::RowsAsText(differences->Rows()).utf8_string();
    EXPECT_EQ(differences->Summary(), wxS("Nothing differs: the file gives the same settings."));
    EXPECT_TRUE(before == Take(*window)) << "the comparison changed the window or the device";
    EXPECT_FALSE(Model().HasPendingSettings());
    ExpectNothingWrittenSince(sentBefore);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

TEST_P(CompareEndToEnd, OneValueOneEntryOneServerAndOneToneChangedAreExactlyFourRowsNamedAsTheTreeNamesThem) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam(), e2e::kAllGroups));
    const wxString changed = WriteText(Name("four.quib"), FourChanged(ReadText(Save("own.quib"))));
    const Snapshot before = Take(*window);
    const std::size_t sentBefore = Sent().size();

    auto differences = CompareWith(*window, changed);
    ASSERT_NE(differences, nullptr);
    const std::vector<compare::Row>& rows = differences->Rows();
    ASSERT_EQ(rows.size(), 4u) << compare::RowsAsText(rows).utf8_string();
    EXPECT_EQ(differences->Summary(), wxS("4 settings differ, 0 are not in the file, 0 were not read"));
    std::set<int> lists;
    for (const compare::Row& row : rows) {
        SCOPED_TRACE(TreeLineOf(row).utf8_string());
        EXPECT_EQ(row.kind, compare::Kind::Differs);
        EXPECT_FALSE(row.oursPending);
        lists.insert(row.list);
        // Each row is an item of the window's tree, in its groups and words.
        const wxTreeItemId item = ItemOf(Tree(), row);
        ASSERT_TRUE(item.IsOk());
        if (row.list >= 0) {
            EXPECT_EQ(item, EntryItem(row.list, row.index));
        } else {
            EXPECT_EQ(item, Model().settingItem[11]) << "the automatic answer";
        }
    }
    EXPECT_EQ(lists, (std::set<int>{-1, 24, 156, 157}));
    const wxString text = compare::RowsAsText(rows);
    for (const char* theirs : {"Contact X", "other.example.org", "Tone_8"})
        EXPECT_NE(text.Find(wxString::FromUTF8(theirs)), wxNOT_FOUND) << theirs;
    EXPECT_TRUE(before == Take(*window)) << "the comparison changed the window or the device";
    ExpectNothingWrittenSince(sentBefore);
}

// A device that withholds some packets: compared with the save of a complete
// read, the rows "not read" are exactly the lines the window's tree shows
// "not read"; a window of a complete read compared with the lossy read's
// backup has those same lines as its rows "not in the file".
TEST_P(CompareEndToEnd, TheNotReadRowsOfALossyReadAreWhatItsTreeShowsNotRead) {
    const ModelId model = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(model, e2e::kAllGroups));
    const wxString complete = Save("complete.quib");
    CloseAndUnplugAll();

    struct Withheld {
        int id;
        int entry;
    };
    const std::vector<Withheld> withheld = {{24, 1}, {59, 2}, {49, -1}, {120, -1}, {14, -1}};
    ASSERT_NO_FATAL_FAILURE(PlugKeeping(
        model, [&withheld](const Bytes& packet) { return !testsupport::IsWithheld(packet, withheld); },
        e2e::kAllGroups));
    ReadWithItsBox();
    const std::multiset<std::string> notRead = NotReadLines(Tree());
    ASSERT_GE(notRead.size(), withheld.size()) << tree::TreeOutline(Tree()).utf8_string();
    const Snapshot before = Take(*window);

    auto differences = CompareWith(*window, complete);
    ASSERT_NE(differences, nullptr);
    const std::vector<compare::Row> rows = differences->Rows();
    EXPECT_EQ(RowLines(rows, compare::Kind::NotRead), notRead) << compare::RowsAsText(rows).utf8_string();
    EXPECT_EQ(compare::CountOf(rows, compare::Kind::NotRead), static_cast<int>(rows.size()));
    EXPECT_TRUE(before == Take(*window)) << "the comparison changed the window or the device";

    // The lossy read's backup: its save names what it left out.
    testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* dialog) {
        auto* box = dynamic_cast<ListMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
        EXPECT_TRUE(box->GetMessage().StartsWith(wxS("These settings were left out of the file")))
            << box->GetMessage().utf8_string();
    }));
    const wxString backup = Save("lossy.quib");
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    CloseAndUnplugAll();

    ASSERT_NO_FATAL_FAILURE(PlugAndRead(model, e2e::kAllGroups));
    differences = CompareWith(*window, backup);
    ASSERT_NE(differences, nullptr);
    const std::vector<compare::Row> lacking = differences->Rows();
    EXPECT_EQ(compare::CountOf(lacking, compare::Kind::NotInFile), static_cast<int>(lacking.size()));
    // The file reads "not read" where the lossy window did.
    EXPECT_EQ(RowLines(lacking, compare::Kind::NotInFile, true), notRead)
        << compare::RowsAsText(lacking).utf8_string();
}

// A window on a file compared with another file: the same four rows, and
// the file window stays as it was.
TEST_P(CompareEndToEnd, AFileWindowAgainstAnotherFile) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(GetParam(), e2e::kAllGroups));
    const wxString saved = Save("own.quib");
    const wxString changed = WriteText(Name("four.quib"), FourChanged(ReadText(saved)));
    CloseAndUnplugAll();

    fileWindow = new SettingsDialog(nullptr, saved, NoDeviceEntry());
    fileWindow->Show();
    ASSERT_NE(fileWindow->GetModel(), nullptr);
    const Snapshot before = Take(*fileWindow);
    auto differences = CompareWith(*fileWindow, changed);
    ASSERT_NE(differences, nullptr);
    const std::vector<compare::Row>& rows = differences->Rows();
    ASSERT_EQ(rows.size(), 4u) << compare::RowsAsText(rows).utf8_string();
    for (const compare::Row& row : rows) {
        SCOPED_TRACE(TreeLineOf(row).utf8_string());
        EXPECT_EQ(row.kind, compare::Kind::Differs);
        EXPECT_TRUE(ItemOf(*fileWindow->GetTree(), row).IsOk());
    }
    EXPECT_TRUE(before == Take(*fileWindow)) << "the comparison changed the file window";
    EXPECT_FALSE(fileWindow->GetModel()->HasPendingSettings());

    // Against the file it shows, nothing differs.
    differences = CompareWith(*fileWindow, saved);
    ASSERT_NE(differences, nullptr);
    EXPECT_TRUE(differences->Rows().empty()) << compare::RowsAsText(differences->Rows()).utf8_string();
}

INSTANTIATE_TEST_SUITE_P(Models, CompareEndToEnd,
                         ::testing::Values(ModelId::qdm04, ModelId::qdm05_94, ModelId::qdm03),
                         filestest::ModelParamName);

}  // namespace
