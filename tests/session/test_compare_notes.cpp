// What the comparison with a file names under its rows is what a load of the
// file names, in the same words: the elements a load leaves as they were, the
// counts it takes as a list's length; and the texts of the file longer than
// a write carries, in the words of the write's box.
#include "CompareWindow.h"
#include "TestSupport.h"
#include "session/ListMessageBox.h"
#include "session/SettingNames.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using D = SettingsDialog;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every `from` in `text` replaced by `to`; there is at least one.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

// A box's words as one text: its message, then its lines.
struct BoxSaid {
    wxString message;
    std::vector<wxString> lines;
};

// The words of a static text with the breaks its wrapping put in as blanks.
wxString Unwrapped(wxString text) {
    text.Replace(wxS("\n"), wxS(" "));
    return text;
}

// The text under the rows of a "Differences" window that starts with `start`.
wxString TextStarting(wxWindow& window, const wxString& start) {
    for (wxWindow* child : window.GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (text && text->GetLabel().StartsWith(start)) return text->GetLabel();
    }
    return wxString();
}

class CompareNotes : public ::testing::Test {
protected:
    void TearDown() override {
        if (window) window->Destroy();
        testsupport::PumpUntil([this] { return !window; });
        testsupport::ClearModalAnswers();
    }

    testsupport::ActiveEventLoop loop;
    testsupport::ScriptedFileDialogs dialogs;
    wxWeakRef<D> window;
};

// A file of a complete read of a qdm04 with an APN the device cannot store,
// servers that count 9 where the list holds 4, and an SOS text of 60
// characters (a write carries 59).
TEST_F(CompareNotes, TheComparisonNamesWhatALoadNamesAndTheTextsAWriteDoesNotCarryInTheSameWords) {
    const std::string base = std::string(QUIB_TEST_DATA_DIR) + "/files/qdm04_read.quib";
    std::string odd = ReplaceAll(ReadText(base), "<GPRS_APN value=\"internet.provider.example\"",
                                 "<GPRS_APN value=\"internet&#8364;\"");
    odd = ReplaceAll(odd, "value.index_max=\"4\"", "value.index_max=\"9\"");
    odd = ReplaceAll(odd, "<RSLP_SOS_text value=\"SOS alarm!\"",
                     "<RSLP_SOS_text value=\"" + std::string(60, 'S') + "\"");
    const std::string oddPath = testsupport::TempDir() + "/compare_notes_odd.quib";
    std::ofstream(oddPath, std::ios::binary) << odd;

    window = new D(nullptr, wxString::FromUTF8(base), NoDeviceEntry());
    window->Show();
    ASSERT_NE(window->GetModel(), nullptr);

    // The comparison's notes, in the window under the rows.
    wxString shown;
    ASSERT_TRUE(testsupport::CompareWithFile(*window, dialogs, wxString::FromUTF8(oddPath),
                                             [&shown](DifferencesDialog& differences) {
                                                 shown = TextStarting(differences, wxS("A load of the file names:"));
                                             }));
    ASSERT_FALSE(shown.empty()) << "no notes under the rows";

    // What "Read from file" of the same file names, box by box.
    std::vector<BoxSaid> boxes;
    for (int i = 0; i < 2; ++i)
        testsupport::ExpectModal(testsupport::Answer(wxID_OK, [&boxes](wxDialog* dialog) {
            auto* box = dynamic_cast<ListMessageDialog*>(dialog);
            ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
            boxes.push_back({box->GetMessage(), {box->GetLines().begin(), box->GetLines().end()}});
        }));
    dialogs.Choose(wxString::FromUTF8(oddPath));
    testsupport::Press(wxDynamicCast(window->FindWindow(D::ID_BUTTON6), wxButton));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(boxes[0].lines, std::vector<wxString>{wxS("APN (49)")});
    EXPECT_TRUE(boxes[0].message.StartsWith(wxS("These settings were left as they were:"))) << boxes[0].message;
    ASSERT_EQ(boxes[1].lines, std::vector<wxString>{wxS("IP Servers (156): the file counts 9, taken as 4")});

    // The notes: the load's words, then the text a write would not send, as
    // the write's box names it.
    const wxString sosText = NamedSetting(*window->GetModel(), 25);
    const std::vector<wxString> notes = {boxes[0].message + wxS(" ") + boxes[0].lines[0], boxes[1].lines[0],
                                         sosText + wxS(": its text has 60 characters, a write carries 59")};
    wxString expected = wxS("A load of the file names:");
    for (const wxString& note : notes) expected << wxS("\n") << note;
    EXPECT_EQ(Unwrapped(shown), Unwrapped(expected));
    EXPECT_TRUE(sosText.EndsWith(wxS(" (25)"))) << sosText;
}

}  // namespace
