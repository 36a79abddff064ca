// "Take from file" in the "Differences" window over a device window: what it
// takes is loaded as "Read from file" loads it, and "Write to device" then
// sends exactly that, which the next read shows.
#include "CompareWindow.h"
#include "ScriptedFileDialogs.h"
#include "e2e_fixture.h"

#include "session/DifferencesDialog.h"
#include "tree/TreeOutline.h"

#include <fstream>
#include <set>
#include <sstream>

namespace e2e {
namespace {

class TakeFromFile : public EndToEndTest {
protected:
    // The window's own save with four settings changed: a value, an SOS
    // event, a message server and an environment's tone.
    wxString ChangedBackup() {
        const std::string path = testsupport::TempDir() + "/take_backup.quib";
        EXPECT_EQ(Model().SaveSettingsFile(wxString::FromUTF8(path)), 0);
        std::stringstream read;
        read << std::ifstream(path).rdbuf();
        std::string text = read.str();
        auto replace = [&text](const std::string& from, const std::string& to, std::size_t after = 0) {
            const std::size_t at = text.find(from, after);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        };
        replace("<automatic_answer value=\"2\"", "<automatic_answer value=\"1\"");
        replace("value.name=\"Contact 1\"", "value.name=\"Contact X\"");
        replace("server1.example.org", "other.example.org");
        replace("value.tone=\"1\"", "value.tone=\"7\"", text.find("<environment index=\"2\""));
        const std::string changed = testsupport::TempDir() + "/take_changed.quib";
        std::ofstream(changed) << text;
        return wxString::FromUTF8(changed);
    }

    // "Compare with file..." on the tree's root, choosing `path`; `act` works
    // the "Differences" window while it runs.
    void CompareWith(const wxString& path, const std::function<void(DifferencesDialog&)>& act) {
        ASSERT_TRUE(testsupport::CompareWithFile(*window, files, path, act));
    }

    // The row of `window` naming `item`; -1 when none does.
    static long RowOf(const DifferencesDialog& differences, const wxString& item) {
        const auto& rows = differences.Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].item == item) return static_cast<long>(i);
        return -1;
    }

    // The settings and list entries the device was sent since `from`
    // packets: (id, -1) for a setting, (list, index) for an entry.
    std::set<std::pair<int, int>> WritesSince(std::size_t from) const {
        std::set<std::pair<int, int>> writes;
        const std::vector<Bytes> sent = emu::ReceivedPackets(device);
        for (std::size_t i = from; i < sent.size(); ++i) {
            const Bytes& p = sent[i];
            if (p.size() >= 2 && p[0] == 0x01) writes.emplace(p[1], -1);
            if (p.size() >= 3 && p[0] == 0x02) writes.emplace(p[1], p[2]);
        }
        return writes;
    }

    testsupport::ScriptedFileDialogs files;
};

TEST_F(TakeFromFile, TakesTheCheckedRowsOnlyAndAWriteSendsExactlyThose) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04));
    const wxString backup = ChangedBackup();
    const wxString treeBefore = tree::TreeOutline(Tree());
    ASSERT_NO_FATAL_FAILURE(CompareWith(backup, [&](DifferencesDialog& differences) {
        ASSERT_EQ(differences.Rows().size(), 4u) << compare::RowsAsText(differences.Rows()).utf8_string();
        // Comparing changed nothing.
        EXPECT_FALSE(Model().HasPendingSettings());
        EXPECT_EQ(tree::TreeOutline(Tree()), treeBefore);

        const long answer = RowOf(differences, wxS("Automatic answer"));
        const long event = RowOf(differences, wxS("Event 2"));
        ASSERT_GE(answer, 0);
        ASSERT_GE(event, 0);
        differences.SetChecked(answer, true);
        differences.SetChecked(event, true);
        // Neither travels with anything else: no box asks.
        ASSERT_TRUE(differences.Take());
        // The two rows are the window's now, waiting to be written; the other
        // two still differ.
        ASSERT_EQ(differences.Rows().size(), 2u) << compare::RowsAsText(differences.Rows()).utf8_string();
        EXPECT_EQ(RowOf(differences, wxS("Automatic answer")), -1);
        EXPECT_EQ(RowOf(differences, wxS("Event 2")), -1);
    }));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(Model().IsSettingPending(11, 0));
    EXPECT_TRUE(Model().IsSettingPending(24, 1));
    EXPECT_FALSE(Model().IsSettingPending(156, 0));
    EXPECT_FALSE(Model().IsSettingPending(157, 2));

    // Once the window is closed, the write sends exactly those two.
    const std::size_t before = emu::ReceivedPackets(device).size();
    ASSERT_NO_FATAL_FAILURE(WriteAll());
    EXPECT_EQ(WritesSince(before), (std::set<std::pair<int, int>>{{11, -1}, {24, 1}}));
    EXPECT_EQ(Stored(11), Bytes{1});
    const Bytes event2 = StoredEntry(24, 1);
    EXPECT_NE(std::string(event2.begin(), event2.end()).find("Contact X"), std::string::npos);

    // The next read shows them, and the file and the device now differ in
    // the two rows not taken only.
    ASSERT_NO_FATAL_FAILURE(ReadAll());
    EXPECT_NE(tree::TreeOutline(Tree()).Find(wxS("Contact X")), wxNOT_FOUND);
    ASSERT_NO_FATAL_FAILURE(CompareWith(backup, [](DifferencesDialog& differences) {
        ASSERT_EQ(differences.Rows().size(), 2u) << compare::RowsAsText(differences.Rows()).utf8_string();
        EXPECT_GE(RowOf(differences, wxS("IP Servers EMG")), 0);
    }));
}

// A message server travels with the others (each gives the count in use):
// the window names what comes with it before it takes anything, and "No"
// takes nothing.
TEST_F(TakeFromFile, AServerTakesEveryServerOfTheFileAndSaysSoFirst) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04));
    wxString asked;
    auto box = [&asked](int code) {
        return settingsrig::Answer(code, [&asked](wxDialog* dialog) {
            auto* message = dynamic_cast<wxMessageDialog*>(dialog);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->GetTitle(), wxS("Take from file"));
            asked = message->GetMessage();
        });
    };
    ASSERT_NO_FATAL_FAILURE(CompareWith(ChangedBackup(), [&](DifferencesDialog& differences) {
        const long server = RowOf(differences, wxS("IP Servers EMG"));
        ASSERT_GE(server, 0);
        differences.SetChecked(server, true);
        testsupport::ExpectModal(box(wxID_NO));
        EXPECT_FALSE(differences.Take());
        EXPECT_TRUE(asked.StartsWith(
            wxS("These settings travel in the file with the rows you checked, and are taken with them:\n")))
            << asked;
        EXPECT_NE(asked.Find(wxS("(156)")), wxNOT_FOUND) << asked;
        EXPECT_TRUE(asked.EndsWith(wxS("\n\nTake them all?"))) << asked;
        EXPECT_FALSE(Model().HasPendingSettings());
        EXPECT_EQ(differences.Rows().size(), 4u);

        differences.SetChecked(RowOf(differences, wxS("IP Servers EMG")), true);
        testsupport::ExpectModal(box(wxID_YES));
        ASSERT_TRUE(differences.Take());
        EXPECT_EQ(RowOf(differences, wxS("IP Servers EMG")), -1);
        EXPECT_EQ(differences.Rows().size(), 3u);
    }));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(Model().IsSettingPending(156, 1));
    EXPECT_FALSE(Model().IsSettingPending(11, 0));
}

}  // namespace
}  // namespace e2e
