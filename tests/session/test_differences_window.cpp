// The "Differences" window over the rows of two settings files: its count
// line, its check boxes, "Select all", "Select none" and "Copy".
#include "TestSupport.h"
#include "session/Differences.h"
#include "session/DifferencesDialog.h"
#include "models/QuibModel.h"
#include "tree/ItemMarks.h"
#include "tree/Outline.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Loads both files and compares their outlines, `first` giving the left-hand values and `second`
// the right-hand ones. A gtest ASSERT can't be used in a function that returns a value, so a
// failed load is recorded by EXPECT and an empty list is returned before either null model is
// dereferenced. The casts are to references, so a model of another type throws std::bad_cast.
std::vector<compare::Row> RowsOf(const std::string& first, const std::string& second) {
    compare::LoadedFile a = compare::LoadFile(wxString::FromUTF8(first));
    compare::LoadedFile b = compare::LoadFile(wxString::FromUTF8(second));
    EXPECT_TRUE(a.model && b.model);
    if (!a.model || !b.model) return {};
    return compare::CompareOutlines(tree::BuildOutline(dynamic_cast<QuibModel&>(*a.model)),
                                    tree::BuildOutline(dynamic_cast<QuibModel&>(*b.model)));
}

// Writes a copy of the base file with three edits and returns its path. Two edits change a value
// and one removes an element, which gives the "2 settings differ, 1 is not in the file" that the
// first test expects.
std::string Changed() {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/files/qdm04_read.quib");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // Only the first match is replaced. A pattern missing from the data file fails the test here,
    // by name, rather than later as a puzzling row count.
    auto replace = [&s](const std::string& from, const std::string& to) {
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
    };
    replace("<automatic_answer value=\"2\"", "<automatic_answer value=\"1\"");
    replace("value.name=\"Contact 1\"", "value.name=\"Contact X\"");
    replace("<GPS_sleep_time value=\"3600\" />", "");
    const std::string path = testsupport::TempDir() + "/differences_changed.quib";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before a caller loads it.
    std::ofstream(path) << s;
    return path;
}

// Sends the click straight to the handler, which would run even for a disabled button, hence the
// check that it is enabled. ProcessEvent returns after the handler has run, so callers can test
// the result on the next line. A failed ASSERT leaves this helper only, and the calling test goes
// on.
void Click(DifferencesDialog& window, long id) {
    auto* button = dynamic_cast<wxButton*>(window.FindWindow(id));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

TEST(DifferencesWindow, CountsTheKindsChecksAndCopiesTheRows) {
    const std::string base = std::string(QUIB_TEST_DATA_DIR) + "/files/qdm04_read.quib";
    std::vector<compare::Row> rows = RowsOf(base, Changed());
    // ASSERT, since the loops below index rows 0 to 2.
    ASSERT_EQ(rows.size(), 3u) << compare::RowsAsText(rows).utf8_string();
    auto* window = new DifferencesDialog(nullptr, rows, wxArrayString(), "A", "B");
    window->Show();
    EXPECT_EQ(window->Summary(), "2 settings differ, 1 is not in the file, 0 were not read");
    for (long i = 0; i < 3; ++i) EXPECT_FALSE(window->IsChecked(i));
    Click(*window, DifferencesDialog::ID_SELECT_ALL);
    for (long i = 0; i < 3; ++i) EXPECT_TRUE(window->IsChecked(i));
    Click(*window, DifferencesDialog::ID_SELECT_NONE);
    for (long i = 0; i < 3; ++i) EXPECT_FALSE(window->IsChecked(i));
    const wxString text = window->CopyText();
    EXPECT_EQ(text, compare::RowsAsText(rows));
    // The base file's value comes before the changed one: 2 reads "Block all incoming calls" and 1
    // reads "Enabled".
    EXPECT_NE(text.Find("differs\tGeneral Settings\tAutomatic answer\tBlock all incoming calls\tEnabled\n"),
              wxNOT_FOUND)
        << text;
    // wxWidgets deletes windows scheduled for destruction during idle processing. The test runs no
    // event loop, so it makes these passes itself, and `window` must not be used after them.
    window->Close();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

TEST(DifferencesWindow, SaysInOneLineThatNothingDiffers) {
    const std::string base = std::string(QUIB_TEST_DATA_DIR) + "/files/qdm04_read.quib";
    auto* window = new DifferencesDialog(nullptr, RowsOf(base, base), wxArrayString(), "A", "B");
    window->Show();
    EXPECT_TRUE(window->Rows().empty());
    EXPECT_EQ(window->Summary(), "Nothing differs: the file gives the same settings.");
    window->Close();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// A value the window has not written yet shows red in the window's column
// alone, as the tree shows it; "Take from file" is there only where the
// owner can take (a settings window, not two files).
TEST(DifferencesWindow, PaintsTheWindowsPendingValueAloneAndOffersTakingOnlyWithATaker) {
    std::vector<compare::Row> rows(2);
    rows[0].item = "Automatic answer";
    rows[0].ours = "Enabled";
    rows[0].theirs = "Block all incoming calls";
    rows[0].oursPending = true;
    rows[1].item = "Event 2";
    auto* files = new DifferencesDialog(nullptr, rows, wxArrayString(), "A", "B");
    EXPECT_EQ(files->FindWindow(DifferencesDialog::ID_TAKE), nullptr);
    files->Close();
    // Filled by the callback through a reference, so it must outlive the window's last use of it.
    std::vector<std::vector<std::size_t>> taken;
    auto* window = new DifferencesDialog(
        nullptr, rows, wxArrayString(), "This window", "B",
        [&taken](wxWindow*, const std::vector<compare::Row>& shown, const std::vector<std::size_t>& checked)
            -> std::optional<std::vector<compare::Row>> {
            // Records the checked indexes, then answers with the list minus its first row, as if
            // that row had been taken. Needs at least one row in `shown`.
            taken.push_back(checked);
            return std::vector<compare::Row>(shown.begin() + 1, shown.end());
        });
    window->Show();
    for (long column = 0; column < 5; ++column) {
        // Compares two truths, so it fails both when column 2 lacks the colour and when another
        // column has it.
        EXPECT_EQ(window->CellColour(0, column) == ModifiedItemColour(), column == 2) << column;
        EXPECT_FALSE(window->CellColour(1, column).IsOk()) << column;
    }
    // Nothing checked: nothing to take.
    EXPECT_FALSE(window->Take());
    window->SetChecked(0, true);
    Click(*window, DifferencesDialog::ID_TAKE);
    // One call in all, which also shows that the Take() with nothing checked never reached the
    // callback.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], std::vector<std::size_t>{0});
    // The rows compared afresh, none checked.
    ASSERT_EQ(window->Rows().size(), 1u);
    EXPECT_EQ(window->Rows()[0].item, "Event 2");
    // Index 0 was checked before the take and now belongs to another row, so a mark kept by index
    // would show up here.
    EXPECT_FALSE(window->IsChecked(0));
    EXPECT_EQ(window->Summary(), "1 setting differs, 0 are not in the file, 0 were not read");
    window->Close();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

}  // namespace
