// The comparison of a window with a settings file (session/Differences): the
// window's outline against that of the file loaded into a model of its own,
// in the tree's groups and words, changing nothing in the window.
#include "TreeRig.h"
#include "session/Differences.h"
#include "tree/Outline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using testsupport::TempDir;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Replaces the first `from` in `text` by `to`; fails the test when there is none.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A complete read of qdm04 in a tree rig, saved to a file.
struct ReadAndSaved {
    treerig::TreeRig rig{ModelId::qdm04};
    std::string path = TempDir() + "/compare_saved.quib";
    ReadAndSaved() {
        rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
        rig.LoadFixture();
        rig.Build();
        EXPECT_EQ(rig.model->SaveSettingsFile(wxString::FromUTF8(path)), 0);
    }
    std::vector<compare::Row> CompareWith(const std::string& file) {
        compare::LoadedFile loaded = compare::LoadFile(wxString::FromUTF8(file), rig.model.get());
        EXPECT_TRUE(loaded.model) << loaded.error;
        if (!loaded.model) return {};
        return compare::CompareOutlines(tree::BuildOutline(*rig.model),
                                        tree::BuildOutline(dynamic_cast<QuibModel&>(*loaded.model)));
    }
};

TEST(CompareWithFile, ACompleteReadAgainstItsOwnSaveDiffersInNothingAndChangesNothing) {
    ReadAndSaved window;
    const std::string before = window.rig.Outline();
    const std::vector<compare::Row> rows = window.CompareWith(window.path);
    EXPECT_TRUE(rows.empty()) << compare::RowsAsText(rows).utf8_string();
    EXPECT_EQ(compare::SummaryLine(rows), "Nothing differs: the file gives the same settings.");
    // The window's tree, marks and items stay as they were.
    EXPECT_EQ(window.rig.Outline(), before);
    EXPECT_FALSE(window.rig.model->IsSettingPending(11, 0));
}

TEST(CompareWithFile, OneValueOneEntryOneServerAndOneToneChangedAreExactlyFourRows) {
    ReadAndSaved window;
    std::string text = ReadText(window.path);
    ReplaceOnce(text, "<automatic_answer value=\"2\"", "<automatic_answer value=\"1\"");
    ReplaceOnce(text, "value.name=\"Contact 1\"", "value.name=\"Contact X\"");
    ReplaceOnce(text, "server1.example.org", "other.example.org");
    const std::size_t sosKey = text.find("<environment index=\"2\"");
    ASSERT_NE(sosKey, std::string::npos);
    const std::size_t tone = text.find("value.tone=\"", sosKey);
    ASSERT_NE(tone, std::string::npos);
    text.replace(tone, std::string("value.tone=\"1\"").size(), "value.tone=\"7\"");
    const std::string changed = TempDir() + "/compare_changed.quib";
    WriteText(changed, text);
    const std::vector<compare::Row> rows = window.CompareWith(changed);
    ASSERT_EQ(rows.size(), 4u) << compare::RowsAsText(rows).utf8_string();
    EXPECT_EQ(compare::CountOf(rows, compare::Kind::Differs), 4);
    EXPECT_EQ(rows[0].item, "Automatic answer");
    EXPECT_EQ(rows[0].group, "General Settings");
    EXPECT_EQ(rows[1].group, "General Settings > Environment");
    EXPECT_EQ(rows[1].item, "SOS key");
    EXPECT_NE(rows[1].theirs.Find("Tone = Tone_8"), wxNOT_FOUND) << rows[1].theirs;
    EXPECT_EQ(rows[2].item, "Event 2");
    EXPECT_EQ(rows[2].list, 24);
    EXPECT_EQ(rows[2].index, 1);
    EXPECT_EQ(rows[3].item, "IP Servers EMG");
    EXPECT_EQ(compare::SummaryLine(rows), "4 settings differ, 0 are not in the file, 0 were not read");
}

// A window whose read named settings as not arrived, against the complete
// file: exactly what the window's tree reads "not read" are the rows "not read".
TEST(CompareWithFile, WhatTheReadDidNotGetAreTheNotReadRows) {
    ReadAndSaved window;
    window.rig.model->MarkSettingNotArrived(24, 1);
    window.rig.model->MarkSettingNotArrived(144, 2);
    window.rig.Build();
    const std::vector<compare::Row> rows = window.CompareWith(window.path);
    ASSERT_EQ(rows.size(), 2u) << compare::RowsAsText(rows).utf8_string();
    for (const compare::Row& row : rows) {
        EXPECT_EQ(row.kind, compare::Kind::NotRead);
        EXPECT_EQ(row.ours, "not read");
    }
    EXPECT_EQ(rows[0].item, "Event 2");
    EXPECT_EQ(rows[1].item, "Internal RSLP command 3");
    // And the other way: the lossy window's backup lacks them.
    const std::string backup = TempDir() + "/compare_lossy.quib";
    ASSERT_EQ(window.rig.model->SaveSettingsFile(wxString::FromUTF8(backup)), 0);
    treerig::TreeRig complete(ModelId::qdm04);
    complete.SetIdentity("KR4B.01.065.0000", "KXV93EU");
    complete.LoadFixture();
    compare::LoadedFile loaded = compare::LoadFile(wxString::FromUTF8(backup), complete.model.get());
    ASSERT_TRUE(loaded.model) << loaded.error;
    const std::vector<compare::Row> lacking = compare::CompareOutlines(
        tree::BuildOutline(*complete.model), tree::BuildOutline(dynamic_cast<QuibModel&>(*loaded.model)));
    ASSERT_EQ(lacking.size(), 2u) << compare::RowsAsText(lacking).utf8_string();
    for (const compare::Row& row : lacking) EXPECT_EQ(row.kind, compare::Kind::NotInFile);
}

// A label the tree changes shows alike in the tree and in the rows: both
// come from one build.
TEST(CompareWithFile, TheRowsNameItemsAsTheTreeShowsThem) {
    ReadAndSaved window;
    window.rig.model->MarkSettingNotArrived(24, 1);
    window.rig.Build();
    const std::vector<compare::Row> rows = window.CompareWith(window.path);
    ASSERT_EQ(rows.size(), 1u);
    const std::string line = (rows[0].item + ": " + rows[0].ours).utf8_string();
    EXPECT_NE(window.rig.Outline().find(line), std::string::npos) << line;
}

// "Take from file" of one row: what the plan takes and names beyond the row,
// and the load of it, after which the row (and what it named) no longer
// differs while every other row still does.
struct TakeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;  // the file's text: from, to (first match)
    const char* item;         // the row checked
    const char* alsoNamed;    // a line the plan names beyond it; null: it names nothing
    int rowsTakenWith;        // rows of the comparison taken with it
    bool tonesNotGot = false; // the window has not got the tones
};

class TakeFromFilePlan : public ::testing::TestWithParam<TakeCase> {};

TEST_P(TakeFromFilePlan, TakesTheRowAndWhatTravelsWithItAndNamesWhatItTakesBeyondTheRow) {
    const TakeCase& c = GetParam();
    ReadAndSaved window;
    std::string text = ReadText(window.path);
    for (const auto& [from, to] : c.edits) ReplaceOnce(text, from, to);
    const std::string changed = TempDir() + "/take_plan.quib";
    WriteText(changed, text);
    if (c.tonesNotGot) {
        window.rig.model->MarkEntryNotGot(159, 0);
        window.rig.Build();
    }
    compare::LoadedFile file = compare::LoadFile(wxString::FromUTF8(changed), window.rig.model.get());
    ASSERT_TRUE(file.model) << file.error;
    auto outlines = [&] {
        return compare::CompareOutlines(tree::BuildOutline(*window.rig.model),
                                        tree::BuildOutline(dynamic_cast<QuibModel&>(*file.model)));
    };
    const std::vector<compare::Row> rows = outlines();
    std::size_t checked = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].item == c.item) checked = i;
    ASSERT_LT(checked, rows.size()) << compare::RowsAsText(rows).utf8_string();

    const compare::TakePlan plan = compare::PlanTake(*window.rig.model, file, rows, {checked});
    ASSERT_FALSE(plan.Nothing());
    if (!c.alsoNamed) {
        EXPECT_TRUE(plan.alsoTaken.empty()) << plan.alsoTaken.front();
    } else {
        EXPECT_NE(plan.alsoTaken.Index(wxString::FromUTF8(c.alsoNamed)), wxNOT_FOUND)
            << wxJoin(plan.alsoTaken, '|').utf8_string();
    }
    // Comparing and planning changed nothing.
    EXPECT_FALSE(window.rig.model->HasPendingSettings());

    ASSERT_EQ(window.rig.model->LoadSettingsText(file.text, &plan.choice), kLoadOk);
    EXPECT_TRUE(window.rig.model->fileNotes.skipped.empty());
    window.rig.Build();
    const std::vector<compare::Row> after = outlines();
    EXPECT_EQ(after.size(), rows.size() - 1 - static_cast<std::size_t>(c.rowsTakenWith))
        << compare::RowsAsText(after).utf8_string();
    for (const compare::Row& row : after) EXPECT_NE(row.item, c.item);
    EXPECT_TRUE(window.rig.model->HasPendingSettings());
}

const std::pair<std::string, std::string> kAnswer{"<automatic_answer value=\"2\"", "<automatic_answer value=\"1\""};
const std::pair<std::string, std::string> kEvent{"value.name=\"Contact 1\"", "value.name=\"Contact X\""};
const std::pair<std::string, std::string> kServer{"server1.example.org", "other.example.org"};
const std::pair<std::string, std::string> kPowerOn{"value.power_on=\"0\"", "value.power_on=\"1\""};
const std::pair<std::string, std::string> kDocked{"value.docked=\"0\"", "value.docked=\"1\""};
const std::pair<std::string, std::string> kVolume{"<environment index=\"2\" value.earp_volume=\"5\"",
                                                  "<environment index=\"2\" value.earp_volume=\"3\""};

INSTANTIATE_TEST_SUITE_P(
    Rows, TakeFromFilePlan,
    ::testing::Values(
        TakeCase{"a_value_alone", {kAnswer, kEvent, kServer}, "Automatic answer", nullptr, 0},
        TakeCase{"a_list_entry_alone", {kAnswer, kEvent, kServer}, "Event 2", nullptr, 0},
        // One element gives every part of the status messages.
        TakeCase{"a_part_takes_the_other_parts", {kPowerOn, kDocked, kAnswer}, "Power on",
                 "General Settings > Status messages > Docked", 1},
        // Each server gives the count in use: the file's servers go together.
        TakeCase{"a_server_takes_every_server", {kServer, kAnswer}, "IP Servers EMG", "IP Servers Default (156)", 0},
        // The tones travel as one value: into a window that has them, an
        // environment goes alone; into one that has not got them, with
        // every environment.
        TakeCase{"an_environment_alone", {kVolume, kAnswer}, "SOS key", nullptr, 0},
        TakeCase{"an_environment_takes_every_environment", {kVolume, kAnswer}, "SOS key", "Normal (157)", 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A row the file does not give has nothing to take.
TEST(TakeFromFileRow, NotInTheFileTakesNothing) {
    ReadAndSaved window;
    std::string text = ReadText(window.path);
    ReplaceOnce(text, "<GPS_sleep_time value=\"3600\" />", "");
    const std::string changed = TempDir() + "/take_nothing.quib";
    WriteText(changed, text);
    compare::LoadedFile file = compare::LoadFile(wxString::FromUTF8(changed), window.rig.model.get());
    ASSERT_TRUE(file.model) << file.error;
    const std::vector<compare::Row> rows = compare::CompareOutlines(
        tree::BuildOutline(*window.rig.model), tree::BuildOutline(dynamic_cast<QuibModel&>(*file.model)));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].kind, compare::Kind::NotInFile);
    EXPECT_TRUE(compare::PlanTake(*window.rig.model, file, rows, {0}).Nothing());
}

}  // namespace
