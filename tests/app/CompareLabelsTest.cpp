// The tree's words in every comparison: the console program quib_compare, the
// "Differences" window and the settings tree name an item and show its values
// alike, in English and in German, as the three read one build of the tree.
// A comparison that named settings by words of its own would part from the
// tree here.
#include "AppTestHelpers.h"
#include "CompareWindow.h"
#include "NoticeAnswer.h"
#include "TestCatalogue.h"
#include "link/DeviceEntry.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` without the first line that holds `what`, or with `what` replaced
// by `to` there.
std::string Changed(std::string text, const std::string& what, const std::string* to = nullptr) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at == std::string::npos) return text;
    if (to) return text.replace(at, what.size(), *to);
    const std::size_t from = text.rfind('\n', at) + 1;
    return text.erase(from, text.find('\n', at) + 1 - from);
}
std::string Replaced(const std::string& text, const std::string& what, const std::string& to) {
    return Changed(text, what, &to);
}

wxString Write(const std::string& name, const std::string& text) {
    const std::string path = testsupport::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return wxString::FromUTF8(path);
}

using Line = std::vector<wxString>;  // kind, group, item, first value, second value

// quib_compare's lines for `first` against `second`, in `language` ("C":
// English); `status` gets its exit status.
std::vector<Line> ConsoleLines(const std::string& language, const wxString& first, const wxString& second,
                               int& status) {
    const std::string command = "LANGUAGE=" + language + " '" + std::string(QUIB_BINARY_DIR) + "/quib_compare' compare '" +
                                first.utf8_string() + "' '" + second.utf8_string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int result = pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    std::vector<Line> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        Line columns;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) columns.push_back(wxString::FromUTF8(field));
        if (!line.empty() && line.back() == '\t') columns.push_back(wxString());
        lines.push_back(columns);
    }
    return lines;
}

// The rows of the "Differences" window as it shows them, in the console
// program's order of columns.
std::vector<Line> WindowLines(DifferencesDialog& window) {
    auto* list = testsupport::FirstChildOf<wxListCtrl>(window);
    EXPECT_NE(list, nullptr);
    std::vector<Line> lines;
    if (!list) return lines;
    EXPECT_EQ(list->GetColumnCount(), 5);
    for (long row = 0; row < list->GetItemCount(); ++row)
        lines.push_back({list->GetItemText(row, 4), list->GetItemText(row, 0), list->GetItemText(row, 1),
                         list->GetItemText(row, 2), list->GetItemText(row, 3)});
    return lines;
}

std::string Joined(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        for (const wxString& column : line) text += column.utf8_string() + " | ";
        text += "\n";
    }
    return text;
}

class CompareLabels : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "C") return;
        catalogue = std::make_unique<testsupport::ScopedCatalogue>(
            testsupport::FileBytes(std::string(QUIB_BINARY_DIR) + "/" + GetParam() + "/quib_configure.mo"),
            wxString::FromUTF8(GetParam()));
        ASSERT_TRUE(catalogue->loaded);
    }

    void TearDown() override {
        for (auto& window : windows)
            if (window) window->Destroy();
        testsupport::PumpUntil([this] {
            for (auto& window : windows)
                if (window) return false;
            return true;
        });
        testsupport::ClearModalAnswers();
    }

    // A window on the file, as "Open File" opens it.
    SettingsDialog& Open(const wxString& path) {
        auto* window = new SettingsDialog(nullptr, path, NoDeviceEntry());
        windows.emplace_back(window);
        window->Show();
        return *window;
    }

    std::unique_ptr<testsupport::ScopedCatalogue> catalogue;  // ends after the windows
    apptest::ActiveEventLoop loop;
    testsupport::ScriptedFileDialogs dialogs;
    std::vector<wxWeakRef<SettingsDialog>> windows;
};

// Two files of a complete read: the second with a value, an SOS event, a
// message server and an environment's tone changed and a value left out;
// the first without a white-list entry. Every line of the console program is
// the window's row, and names an item of the first file's tree under its
// groups with the first value, and of the second file's with the second.
TEST_P(CompareLabels, TheConsoleProgramTheDifferencesWindowAndTheTreeNameEveryItemAlike) {
    const std::string golden = ReadText(std::string(QUIB_TEST_DATA_DIR) + "/files/qdm04_read.quib");
    const wxString first = Write("labels-first.quib", Changed(golden, "<white_list index=\"3\" "));
    std::string second = Replaced(golden, "<automatic_answer value=\"2\"", "<automatic_answer value=\"1\"");
    second = Replaced(second, "value.name=\"Contact 1\"", "value.name=\"Contact X\"");
    second = Replaced(second, "server1.example.org", "other.example.org");
    second = Replaced(second, "value.light_usage=\"1\" value.tone=\"1\"", "value.light_usage=\"1\" value.tone=\"7\"");
    second = Changed(second, "<GPS_sleep_time ");
    const wxString secondPath = Write("labels-second.quib", second);

    int status = -1;
    const std::vector<Line> console = ConsoleLines(GetParam(), first, secondPath, status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(console.size(), 6u) << Joined(console);
    std::map<wxString, int> kinds;
    for (const Line& line : console) {
        ASSERT_EQ(line.size(), 5u) << Joined({line});
        ++kinds[line[0]];
    }
    EXPECT_EQ(kinds, (std::map<wxString, int>{{compare::KindWord(compare::Kind::Differs), 4},
                                              {compare::KindWord(compare::Kind::NotInFile), 1},
                                              {compare::KindWord(compare::Kind::NotRead), 1}}))
        << Joined(console);
    if (GetParam() != "C") {
        EXPECT_NE(compare::KindWord(compare::Kind::Differs), wxS("differs")) << "not translated";
    }

    SettingsDialog& firstWindow = Open(first);
    ASSERT_TRUE(testsupport::CompareWithFile(firstWindow, dialogs, secondPath, [&console](DifferencesDialog& differences) {
        EXPECT_EQ(WindowLines(differences), console) << "window:\n"
                                                    << Joined(WindowLines(differences)) << "console:\n"
                                                    << Joined(console);
    }));

    SettingsDialog& secondWindow = Open(secondPath);
    for (const Line& line : console) {
        SCOPED_TRACE(Joined({line}));
        EXPECT_TRUE(testsupport::TreeItemShowing(*firstWindow.GetTree(), line[1], line[2], line[3]).IsOk());
        EXPECT_TRUE(testsupport::TreeItemShowing(*secondWindow.GetTree(), line[1], line[2], line[4]).IsOk());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CompareLabels, ::testing::Values("C", "de"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param == "C" ? std::string("English") : std::string("German");
                         });

}  // namespace
