// The import flow: which models offer it, what the import window looks like
// and how it ends, and what is loaded from the chosen file.
#include "session/ImportDialog.h"
#include "session/ImportRules.h"

#include "NoticeAnswer.h"
#include "TestSupport.h"
#include "models/Models.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the settings import from start to end against real files, a real import window and real
// models. The fixture gives a test its own folder and parent frame; a test writes `.quib`
// documents there, queues a script for the modal window and then calls `RunImportDialog`, which
// blocks until that script has run. Scripts therefore have to be queued before the call, in the
// order the windows appear. `Recording` notes what reaches the model's loader, so a test can tell
// a file that was not loaded from one that was loaded without effect.
struct WindowCloser {
    // wxWidgets windows are disposed of through `Destroy()` rather than `delete`, so pending
    // events for a top-level window can still be handled.
    void operator()(wxWindow* window) const { window->Destroy(); }
};

// A qdm04-family model that records what the import asks it to load.
template <class Model>
class Recording : public Model {
public:
    Recording() : Model(nullptr, nullptr, DeviceEntry{}) {}
    // Logs the call, then passes it on to the real loader, so tests can check both the request and
    // its effect on the image.
    int LoadSettingsXml(const wxString& path, const wxString& rootName) override {
        // Noted before the load runs, so an attempt that fails still counts; the damaged-file test
        // relies on this.
        loads.emplace_back(path, rootName);
        return Model::LoadSettingsXml(path, rootName);
    }
    std::vector<std::pair<wxString, wxString>> loads;
};

// Replaces any earlier content, which lets a test swap a file while the window is open. Binary
// mode keeps newlines untranslated, so the size on disk equals `content.size()`, and the stream
// closes on return, so the data is there for the next reader.
void WriteFile(const wxString& path, const std::string& content) {
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << content;
}

// `elements` goes in verbatim: the caller supplies indentation, line ends and XML escapes such as
// `&#255;`. Left empty, it gives a well-formed document with no settings, enough where only the
// root name matters.
std::string SettingsDocument(const std::string& root, const std::string& elements = std::string()) {
    return "<?xml version=\"1.0\" standalone=\"no\" ?>\n<!-- Settings data -->\n<" + root + ">\n    <Settings>\n" +
           elements + "    </Settings>\n</" + root + ">\n";
}

class ImportFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so two tests of this fixture do not see each
        // other's files.
        folder = wxString::FromUTF8(testsupport::TempDir()) + wxS("/import_") + info->name();
        // A run that was cut short can leave files behind, and these would turn up in the listings
        // compared below.
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
        parent.reset(new wxFrame(nullptr, wxID_ANY, wxS("settings")));
    }
    void TearDown() override {
        // Answers go first: their scripts capture this fixture, and one left over from a failed
        // test would otherwise answer a window of the next test.
        testsupport::ClearModalAnswers();
        parent.reset();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    wxString In(const wxString& name) const { return folder + wxFILE_SEP_PATH + name; }

    // Scripts the import window: shows `folder`, lets `act` work on it, then
    // ends it with `code`.
    void ScriptImportWindow(int code, std::function<void(ImportFileDialog&)> act) {
        // Only queued here; the script runs later, once the window is up. An ASSERT inside it
        // leaves the script, not the test that queued it.
        testsupport::ExpectModal(testsupport::Answer(code, [this, act](wxDialog* dialog) {
            // An error notice that came up in the import window's place would fail here instead of
            // being taken for it.
            auto* window = dynamic_cast<ImportFileDialog*>(dialog);
            ASSERT_NE(window, nullptr);
            // The window opens on the working directory, so the test's files are not listed until
            // this call.
            ASSERT_TRUE(window->GetChooser()->SetDirectory(folder));
            if (act) act(*window);
        }));
    }
    // Selects a row as a user would, so the window's own reaction, such as enabling Import, takes
    // place. A file the rule refused has no row and fails the search. The ASSERT ends this helper
    // only; the calling script carries on.
    static void Select(ImportFileDialog& window, const wxString& name) {
        wxFileListCtrlExt* list = window.GetChooser()->GetFileList();
        const long item = list->FindItem(-1, name);
        ASSERT_NE(item, -1) << name;
        list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // A set makes the comparison independent of the control's sort order. The control's own `..`
    // row is included, so expected sets have to name it.
    static std::set<wxString> Listed(ImportFileDialog& window) {
        std::set<wxString> names;
        wxFileListCtrlExt* list = window.GetChooser()->GetFileList();
        for (long i = 0; i < list->GetItemCount(); ++i) names.insert(list->GetItemText(i));
        return names;
    }

    wxString folder;
    std::unique_ptr<wxFrame, WindowCloser> parent;
};

TEST_F(ImportFlowTest, ModelsWithoutImportShowNothing) {
    qdm01 first(nullptr, nullptr, DeviceEntry{});
    qdm03 third(nullptr, nullptr, DeviceEntry{});
    qdm05_94 newest(nullptr, nullptr, DeviceEntry{});
    // -1 means the model offers no import; a model that does offer it gives 0, even when the
    // window is cancelled or the file cannot be loaded.
    EXPECT_EQ(RunImportDialog(parent.get(), first), -1);
    EXPECT_EQ(RunImportDialog(parent.get(), third), -1);
    EXPECT_EQ(RunImportDialog(parent.get(), newest), -1);
    // The test main fails any window shown unasked.
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(ImportRuleOf(ModelId::qdm01), nullptr);
    EXPECT_EQ(ImportRuleOf(ModelId::qdm03), nullptr);
    EXPECT_EQ(ImportRuleOf(ModelId::qdm05_94), nullptr);
    EXPECT_NE(ImportRuleOf(ModelId::qdm04), nullptr);
    EXPECT_NE(ImportRuleOf(ModelId::qdm04_92), nullptr);
    EXPECT_NE(ImportRuleOf(ModelId::qdm04_93), nullptr);
}

TEST_F(ImportFlowTest, TheWindowOpensWithImportDisabledAndEndsByItsButtons) {
    struct Case {
        const char* what;
        std::function<void(ImportFileDialog&)> end;
        int code;
    };
    const Case cases[] = {
        {"Cancel", [](ImportFileDialog& w) {
             wxCommandEvent click(wxEVT_BUTTON, ImportFileDialog::ID_BUTTON2);
             w.GetCancelButton()->GetEventHandler()->ProcessEvent(click);
         }, wxID_CANCEL},
        {"close box", [](ImportFileDialog& w) { w.Close(); }, wxID_CANCEL},
        {"Import", [](ImportFileDialog& w) {
             // Nothing has been selected, so the button is still disabled and has to be enabled by
             // hand for this case.
             w.GetImportButton()->Enable();
             wxCommandEvent click(wxEVT_BUTTON, ImportFileDialog::ID_BUTTON1);
             w.GetImportButton()->GetEventHandler()->ProcessEvent(click);
             // A second click after the end does nothing.
             w.GetImportButton()->GetEventHandler()->ProcessEvent(click);
         }, wxID_OK},
    };
    const ImportRule test = ImportRuleOf(ModelId::qdm04);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, since a case ends the one it is given. It is not run
        // modally; the handlers are called directly.
        std::unique_ptr<ImportFileDialog, WindowCloser> window(new ImportFileDialog(parent.get(), test));
        EXPECT_EQ(window->GetTitle(), wxS("Choose file to import"));
        EXPECT_EQ(window->GetName(), wxS("id"));
        EXPECT_FALSE(window->GetImportButton()->IsEnabled());
        EXPECT_EQ(window->GetImportButton()->GetLabel(), wxS("Import"));
        EXPECT_EQ(window->GetImportButton()->GetName(), wxS("ID_BUTTON1"));
        EXPECT_EQ(window->GetCancelButton()->GetName(), wxS("ID_BUTTON2"));
        EXPECT_EQ(window->GetChooser()->GetName(), wxS("wxfilectrl"));
        EXPECT_EQ(window->GetChooser()->GetWildcard(), wxS("*.quib"));
        EXPECT_EQ(window->GetChooser()->GetShownDirectory(), wxGetCwd());
        EXPECT_EQ(window->GetChooser()->acceptButton, window->GetImportButton());
        EXPECT_TRUE(window->GetPath().empty());
        c.end(*window);
        // Ending the window leaves the object alive, so its return code can still be read until
        // the pointer releases it.
        EXPECT_EQ(window->GetReturnCode(), c.code);
        EXPECT_FALSE(window->IsShown());
    }
}

TEST_F(ImportFlowTest, CancelLoadsNothingAndStillReturnsZero) {
    WriteFile(In("old.quib"), SettingsDocument("QDM03"));
    Recording<qdm04> model;
    // No action is passed: the importable file is listed but not selected. As 0 is also the result
    // of a completed import, the empty `loads` is what proves that nothing happened.
    ScriptImportWindow(wxID_CANCEL, nullptr);
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    EXPECT_TRUE(model.loads.empty());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

// Which model lists which older model's files.
TEST_F(ImportFlowTest, EachModelListsTheFilesItImports) {
    // Each file is named after its root element, so the names in a listing tell which roots a
    // model's rule accepted.
    for (const char* root : {"QDM01", "QDM03", "QDM04", "QDM04_92", "QDM04_93", "QDM05_94"})
        WriteFile(In(wxString::FromAscii(root) + wxS(".quib")), SettingsDocument(root));
    // The root is one that all three models import, but the document is not closed: a matching
    // root name alone does not get a file listed.
    WriteFile(In("broken.quib"), "<QDM01><Settings>");
    // Valid content under another extension, kept out by the `*.quib` wildcard.
    WriteFile(In("QDM01.txt"), SettingsDocument("QDM01"));

    const std::set<wxString> first{wxS(".."), wxS("QDM01.quib"), wxS("QDM03.quib")};
    std::set<wxString> latest = first;
    latest.insert(wxS("QDM04.quib"));
    latest.insert(wxS("QDM04_92.quib"));
    struct Case {
        ModelId model;
        std::set<wxString> listed;
    };
    // qdm04_92 has the same list as qdm04, so it does not take QDM04 files; only qdm04_93 adds
    // those two roots.
    const Case cases[] = {{ModelId::qdm04, first}, {ModelId::qdm04_92, first}, {ModelId::qdm04_93, latest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ModelName(c.model));
        std::unique_ptr<ImportFileDialog, WindowCloser> window(
            new ImportFileDialog(parent.get(), ImportRuleOf(c.model)));
        ASSERT_TRUE(window->GetChooser()->SetDirectory(folder));
        EXPECT_EQ(Listed(*window), c.listed);
    }
    // The rule answers with the root name it found, the same name the loader is later given, or
    // null when the model does not import the file. A model's own files give null too.
    EXPECT_STREQ(ImportRuleOf(ModelId::qdm04_93)(In("QDM04_92.quib")), "QDM04_92");
    EXPECT_EQ(ImportRuleOf(ModelId::qdm04_93)(In("QDM04_93.quib")), nullptr);
    EXPECT_EQ(ImportRuleOf(ModelId::qdm04)(In("QDM04.quib")), nullptr);
}

// A qdm03 file into qdm04_92: every key qdm04_92 knows is loaded and marked,
// the rest of the image stays as it was.
TEST_F(ImportFlowTest, ImportLoadsKnownKeysMarksThemAndLeavesTheRest) {
    WriteFile(In("old.quib"), SettingsDocument("QDM03",
                                               "        <pin_code value=\"4321\" />\n"
                                               "        <generic_sound_level value=\"7\" />\n"
                                               "        <call_timeout value=\"90\" />\n"
                                               "        <no_such_key value=\"1\" />\n"));
    Recording<qdm04_92> model;
    // A non-zero value set beforehand shows that the import does not clear settings the file
    // leaves out.
    model.Image().SetNumber(6, 33);  // lost_GSM_beep, not in the file
    ScriptImportWindow(wxID_OK, [](ImportFileDialog& window) {
        EXPECT_FALSE(window.GetImportButton()->IsEnabled());
        Select(window, wxS("old.quib"));
        EXPECT_TRUE(window.GetImportButton()->IsEnabled());
    });
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    ASSERT_EQ(model.loads.size(), 1u);
    EXPECT_EQ(model.loads[0].first, In("old.quib"));
    EXPECT_EQ(model.loads[0].second, wxS("QDM03"));

    EXPECT_TRUE(model.IsSettingPending(4, 0));
    // Compares the four raw bytes of the code; what follows them in the field is not looked at.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(model.Image().Field(4)), 4), "4321");
    EXPECT_TRUE(model.IsSettingPending(30, 0));
    EXPECT_EQ(model.Image().Number(30), 90u);
    // A key of qdm01 only is skipped.
    EXPECT_FALSE(model.IsSettingPending(5, 0));
    EXPECT_FALSE(model.IsSettingPending(6, 0));
    EXPECT_EQ(model.Image().Number(6), 33u);
}

// An imported file follows the rules of every load: an element the device
// could not hold as it stands (a number beyond its field, an index beyond
// its list, U+00FF) is left as it was and named for the window.
TEST_F(ImportFlowTest, WhatTheModelCannotHoldIsLeftAndNamed) {
    WriteFile(In("odd.quib"), SettingsDocument("QDM03",
                                               "        <call_timeout value=\"70000\" />\n"
                                               "        <white_list index=\"99\" value.white_number=\"1\" />\n"
                                               "        <GPRS_APN value=\"Ha&#255;-les-Roses\" />\n"
                                               "        <lost_GSM_beep value=\"9\" />\n"));
    Recording<qdm04_92> model;
    // With 33 in place, the test can tell "left as it was" from a refused 70000 that was cut down
    // or stored as zero.
    model.Image().SetNumber(30, 33);
    ScriptImportWindow(wxID_OK, [](ImportFileDialog& window) { Select(window, wxS("odd.quib")); });
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    ASSERT_EQ(model.loads.size(), 1u);
    EXPECT_EQ(model.Image().Number(30), 33u);
    EXPECT_FALSE(model.IsSettingPending(30, 0));
    EXPECT_FALSE(model.IsSettingPending(49, 0));
    EXPECT_FALSE(model.IsSettingPresent(59));
    // The valid element comes last in the file, after three refused ones, so this also shows that
    // a refusal does not stop the load.
    EXPECT_TRUE(model.IsSettingPending(6, 0));
    // Listed in file order. The white-list element carries entry -1 with its reason, because index
    // 99 names no entry that could be given.
    EXPECT_EQ(model.fileNotes.skipped,
              (std::vector<SkippedElement>{"call_timeout", {"white_list", -1, SkipReason::IndexOfNoEntry}, "GPRS_APN"}));
}

// A qdm01 file into qdm04: qdm01's own keys are dropped.
TEST_F(ImportFlowTest, FirstFamilyOnlyKeysAreDropped) {
    WriteFile(In("first.quib"), SettingsDocument("QDM01",
                                                 "        <generic_sound_level value=\"7\" />\n"
                                                 "        <QS_speaker_level value=\"3\" />\n"
                                                 "        <white_list_usage value=\"1\" />\n"));
    Recording<qdm04> model;
    ScriptImportWindow(wxID_OK, [](ImportFileDialog& window) { Select(window, wxS("first.quib")); });
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    ASSERT_EQ(model.loads.size(), 1u);
    EXPECT_EQ(model.loads[0].second, wxS("QDM01"));
    EXPECT_TRUE(model.IsSettingPending(7, 0));
    EXPECT_FALSE(model.IsSettingPending(5, 0));
    EXPECT_FALSE(model.IsSettingPending(23, 0));
}

// A document with two top-level roots imports as the first older model asked.
TEST_F(ImportFlowTest, AFileWithBothOlderRootsImportsAsQdm01) {
    // QDM03 stands first in the file with a timeout of 30, QDM01 second with 10. Getting 10 shows
    // that the rule's order of asking decides, not the order in the file, and that the values are
    // read from the root that was asked for.
    WriteFile(In("both.quib"),
              "<?xml version=\"1.0\" standalone=\"no\" ?>\n"
              "<QDM03>\n    <Settings>\n        <call_timeout value=\"30\" />\n    </Settings>\n</QDM03>\n"
              "<QDM01>\n    <Settings>\n        <call_timeout value=\"10\" />\n    </Settings>\n</QDM01>\n");
    Recording<qdm04_93> model;
    ScriptImportWindow(wxID_OK, [](ImportFileDialog& window) { Select(window, wxS("both.quib")); });
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    ASSERT_EQ(model.loads.size(), 1u);
    EXPECT_EQ(model.loads[0].second, wxS("QDM01"));
    EXPECT_EQ(model.Image().Number(30), 10u);
}

// The file is gone between listing and loading: reported, nothing loaded.
TEST_F(ImportFlowTest, AFileThatVanishedIsReported) {
    WriteFile(In("gone.quib"), SettingsDocument("QDM03", "        <call_timeout value=\"30\" />\n"));
    Recording<qdm04> model;
    // The file has to exist when it is selected, or it would have no row; it is removed before the
    // script ends the window with OK, and the load comes after that.
    ScriptImportWindow(wxID_OK, [this](ImportFileDialog& window) {
        Select(window, wxS("gone.quib"));
        ASSERT_TRUE(wxRemoveFile(In("gone.quib")));
    });
    // Queued second because the notice appears after the import window has closed.
    testsupport::ExpectModal(testsupport::ErrorNotice(wxS("File not found!")));
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(model.loads.empty());
    EXPECT_FALSE(model.HasPendingSettings());

    // Replaced by something the model does not import: nothing loaded, no message.
    WriteFile(In("swap.quib"), SettingsDocument("QDM03"));
    ScriptImportWindow(wxID_OK, [this](ImportFileDialog& window) {
        Select(window, wxS("swap.quib"));
        // The listing accepted a QDM03 file, but by the time of OK the same path holds qdm04's own
        // root. The rule is asked again and refuses it, and since no notice is queued, one that
        // appeared would fail the test.
        WriteFile(In("swap.quib"), SettingsDocument("QDM04"));
    });
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    EXPECT_TRUE(model.loads.empty());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

// A file that was one of an older model's when it was asked, and is damaged
// by the time it loads, says so in an error notice; nothing is loaded.
TEST_F(ImportFlowTest, AFileDamagedBeforeItLoadsIsReported) {
    class Damaging : public Recording<qdm04> {
    public:
        int LoadSettingsXml(const wxString& path, const wxString& rootName) override {
            // Runs after the rule has accepted the file and before the real loader opens it, a
            // moment a window script cannot reach.
            WriteFile(path, "<QDM03><Settings>");
            return Recording<qdm04>::LoadSettingsXml(path, rootName);
        }
    } model;
    WriteFile(In("old.quib"), SettingsDocument("QDM03", "        <call_timeout value=\"30\" />\n"));
    ScriptImportWindow(wxID_OK, [](ImportFileDialog& window) { Select(window, wxS("old.quib")); });
    testsupport::ExpectModal(testsupport::ErrorNotice(wxS("Incompatible device")));
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    // One attempt was logged although it failed; the unchanged pending state below shows that it
    // had no effect.
    EXPECT_EQ(model.loads.size(), 1u);
    EXPECT_FALSE(model.HasPendingSettings());
}

// A name typed after selecting a listed file is asked again; one the model
// does not import is not loaded.
TEST_F(ImportFlowTest, ATypedNameIsTestedAgain) {
    WriteFile(In("old.quib"), SettingsDocument("QDM03"));
    WriteFile(In("mine.quib"), SettingsDocument("QDM04"));
    Recording<qdm04> model;
    ScriptImportWindow(wxID_OK, [](ImportFileDialog& window) {
        Select(window, wxS("old.quib"));
        window.GetChooser()->GetNameField()->SetValue(wxS("mine.quib"));
        // Import stays enabled although qdm04 does not import this file, so an enabled button is
        // no proof of an importable name; the refusal comes after OK.
        EXPECT_TRUE(window.GetImportButton()->IsEnabled());
    });
    EXPECT_EQ(RunImportDialog(parent.get(), model), 0);
    EXPECT_TRUE(model.loads.empty());
}

// Hostile files in the folder are refused by the reader's limits, never a
// crash or a hang: deep nesting, a truncated document, binary noise, a file
// just over the size limit.
TEST_F(ImportFlowTest, HostileFilesAreNotListed) {
    std::string deep = "<?xml version=\"1.0\" ?>\n<QDM01>";
    // Leaves 100000 elements open, which would exhaust the stack of a reader that recurses once
    // per level without a limit.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    WriteFile(In("deep.quib"), deep);
    // The declaration, its newline and the comment take 38 + 1 + 22 = 61 characters, so 60 stops
    // one short of the comment's end and the root element is missing altogether.
    WriteFile(In("cut.quib"), SettingsDocument("QDM03").substr(0, 60));
    std::string noise(4096, '\0');
    // 131 is odd, so every run of 256 bytes holds each byte value once, zero included: 0, 131, 6,
    // 137 and so on.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131) & 0xFF);
    WriteFile(In("noise.quib"), noise);
    std::string big = SettingsDocument("QDM01");
    // Trailing spaces bring the file to exactly one byte over the limit. The document itself is
    // well formed with an importable root, so its size is the only ground for leaving it out. The
    // subtraction is unsigned and needs a limit larger than the document.
    big += std::string(kMaxTestedFileBytes + 1 - big.size(), ' ');
    WriteFile(In("big.quib"), big);
    WriteFile(In("fine.quib"), SettingsDocument("QDM03"));

    std::unique_ptr<ImportFileDialog, WindowCloser> window(
        new ImportFileDialog(parent.get(), ImportRuleOf(ModelId::qdm04_93)));
    ASSERT_TRUE(window->GetChooser()->SetDirectory(folder));
    // The good file is still listed, so the refused ones do not stop the rest of the folder from
    // being tested.
    EXPECT_EQ(Listed(*window), (std::set<wxString>{wxS(".."), wxS("fine.quib")}));
}

}  // namespace
