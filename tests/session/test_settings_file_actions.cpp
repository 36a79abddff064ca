// The settings window's file actions: "Save to file", "Read from file", a
// file window's own file, and the tree root's "Import" menu.
#include "ListBoxAnswer.h"
#include "settings_window_rig.h"
#include "test_transfer_rig.h"

#include "session/FilteringFileChooser.h"
#include "session/DifferencesDialog.h"
#include "session/ImportDialog.h"
#include "session/ReadSettingsDialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <deque>
#include <fstream>
#include <sstream>

namespace {

using settingsrig::Answer;
using settingsrig::Bytes;
using D = SettingsDialog;

// A qdm04 whose settings files are text files holding the load result they
// give ("0", "1" or "2"). Loading one that gives 0 marks settings 7 and 20
// changed, as a reader marks what it loaded; saving writes "0", and fails
// when the file cannot be created.
class FileProbe : public qdm04 {
public:
    using qdm04::qdm04;

    // The path is recorded before the file is opened, so a load that fails is counted in loads as
    // well.
    int LoadSettingsFile(const wxString& path) override {
        loads.push_back(path);
        std::ifstream in(path.utf8_string());
        // Extracting a char leaves the target unchanged on failure, so a file that is empty or
        // cannot be opened gives the load result 1.
        char result = '1';
        in >> result;
        // Settings 7 and 20 are the marks the tests look for after a successful load; the results
        // 1 and 2 leave the model without new marks.
        if (result == '0')
            for (int id : {7, 20}) MarkSettingChanged(id, 0);
        // Turns the digit into its number: '2' - '0' is 2.
        return result - '0';
    }
    // As with loading, the path is recorded first, so a save that fails still adds an entry to
    // saves. Tests that count saves rely on this.
    int SaveSettingsFile(const wxString& path) override {
        saves.push_back(path);
        std::ofstream out(path.utf8_string());
        if (!out) return -1;
        // Writing '0' means that a file saved by the probe loads again with result 0.
        out << '0';
        return out.good() ? 0 : -1;
    }

    // Every path asked for, in call order, whether or not the call succeeded.
    std::vector<wxString> loads;
    std::vector<wxString> saves;
};

// Runs SettingsDialog with its model factories and its file dialog replaced. Models are FileProbe
// objects where a test needs them, and file dialogs are answered from a queue instead of being
// shown. These hooks are static members, so they outlive the window of one test and have to be put
// back afterwards.
class FileActions : public settingsrig::SettingsWindowTest {
protected:
    void SetUp() override {
        settingsrig::SettingsWindowTest::SetUp();
        useProbe = false;
        // A static default, which would carry over into later tests if TearDown did not reset it.
        // It is set before any test opens a reading window.
        ReadSettingsDialog::defaultTiming = {1, 1};
        // Has to be kept before the runner is replaced below, since TearDown restores from it.
        savedRunner = D::showFileDialog;
        // Only product 8 gets a probe. The other ids go to the real factory, which the import menu
        // test needs because it walks through several models.
        D::createDeviceModel = [this](wxWindow* owner, wxTreeCtrl* tree,
                                      const DeviceEntry& entry) -> std::unique_ptr<qdm_device> {
            if (entry.productId != 8) return CreateModelForDevice(owner, tree, entry);
            auto model = std::make_unique<FileProbe>(owner, tree, entry);
            // A plain pointer beside the unique_ptr that is returned: the caller owns the model,
            // and fileProbe is valid only while that model lives. Each new probe replaces the
            // pointer.
            fileProbe = model.get();
            return model;
        };
        // The path is ignored here because the model gets it later, through LoadSettingsFile.
        // Tests that need real file contents put CreateModelForFile back before they open the
        // window.
        D::createFileModel = [this](wxWindow* owner, wxTreeCtrl* tree,
                                    const wxString&) -> std::unique_ptr<qdm_device> {
            auto model = std::make_unique<FileProbe>(owner, tree, NoDeviceEntry());
            fileProbe = model.get();
            return model;
        };
        // Stands in for the file dialog: it records what the window asked for and hands out the
        // next queued answer. An empty string is what the window gets for a cancelled dialog.
        D::showFileDialog = [this](const D::FileDialogRequest& request) {
            EXPECT_EQ(request.parent, window.get());
            seen.push_back(request);
            EXPECT_FALSE(choices.empty()) << "unexpected file dialog";
            // EXPECT_FALSE reports the failure but does not leave the lambda, and front() on an
            // empty deque is undefined, so an unexpected dialog is answered as cancelled.
            if (choices.empty()) return wxString();
            const wxString path = choices.front();
            choices.pop_front();
            return path;
        };
    }
    void TearDown() override {
        // Cleared before the base class tears down, so the fixture keeps no pointer to a model
        // that may be destroyed with the window.
        fileProbe = nullptr;
        settingsrig::SettingsWindowTest::TearDown();
        D::createFileModel = &CreateModelForFile;
        D::showFileDialog = savedRunner;
        ReadSettingsDialog::defaultTiming = ReadSettingsDialog::Timing();
        // An answer left in the queue means that a file dialog the test counted on never came up.
        EXPECT_TRUE(choices.empty()) << "file dialog answers not used";
    }

    // A probe file in the test's folder that loads with `result`.
    static wxString FileGiving(const char* name, char result) {
        const std::string path = testsupport::TempDir() + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when its path is returned. An existing file of that name is overwritten.
        std::ofstream(path) << result;
        return wxString::FromUTF8(path);
    }
    // The folder in the path is never created, so the file can be neither read nor written: an
    // output stream creates files, not folders.
    static wxString Missing(const char* name) {
        return wxString::FromUTF8(testsupport::TempDir() + "/no such folder/" + name);
    }

    // The next file dialog answers `path` (empty: cancelled).
    void Choose(const wxString& path) { choices.push_back(path); }

    // Opens a file window on a probe file (shown, not modal).
    void OpenFile(const wxString& path) {
        // The constructor that takes a path gets its model from D::createFileModel, so a test that
        // wants another factory must set it before calling OpenFile.
        window = new SettingsDialog(nullptr, path, NoDeviceEntry());
        window->Show();
    }

    // Reads the device through the real reading window.
    void ReadAll() {
        // Lets the reading window really run. The predicate matches only ReadSettingsDialog, so
        // this permission covers no other kind of dialog.
        testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
        Click(D::ID_BUTTON5);
        // Waits for the operation to end, since checks made earlier could see a half-read model. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; }));
    }

    // Sends the menu event straight to the menu, without popping it up. The handler runs before
    // Pick returns, so answers for the dialogs it opens must be queued beforehand.
    static void Pick(wxMenu& menu, int id) {
        wxCommandEvent pick(wxEVT_MENU, id);
        pick.SetEventObject(&menu);
        menu.ProcessEvent(pick);
    }

    static testsupport::ModalAnswer Box(const wxString& message, const wxString& caption,
                                       int code = wxID_OK) {
        // The texts are captured by value because the check runs later, when the dialog appears,
        // after the arguments of Box are gone.
        return Answer(code, [message, caption](wxDialog* dialog) {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
            EXPECT_EQ(box->GetMessage(), message);
            EXPECT_EQ(box->GetTitle(), caption);
        });
    }

    D::FileDialogRunner savedRunner;
    FileProbe* fileProbe = nullptr;
    // Answers for file dialogs, used from the front in the order of the Choose calls.
    std::deque<wxString> choices;
    // One entry for each file dialog, cancelled ones included, so seen[1] is the second dialog of
    // a test.
    std::vector<D::FileDialogRequest> seen;
};

// A name typed without the extension is saved as a settings file that the
// open dialogs list; replacing the extended file is asked about first.
TEST_F(FileActions, SavingAddsTheExtensionAndAsksBeforeReplacingTheExtendedFile) {
    // The four cases: a bare name gains the extension, an extension in capitals counts as present,
    // a dot inside a name does not make an extension, and a dot in a folder name is not looked at.
    EXPECT_EQ(D::WithSettingsExtension("/a/b"), wxS("/a/b.quib"));
    EXPECT_EQ(D::WithSettingsExtension("/a/b.QUIB"), wxS("/a/b.QUIB"));
    EXPECT_EQ(D::WithSettingsExtension("/a/Mr. Smith"), wxS("/a/Mr. Smith.quib"));
    EXPECT_EQ(D::WithSettingsExtension("/a.d/b"), wxS("/a.d/b.quib"));

    Plug(8);
    OpenReady(8);
    // Loading comes first because "Save to file" is disabled while the window has nothing to save.
    Choose(FileGiving("loaded.quib", '0'));
    Click(D::ID_BUTTON6);

    const std::string folder = testsupport::TempDir();
    const wxString typed = wxString::FromUTF8(folder + "/typed");
    const wxString extended = typed + wxS(".quib");
    Choose(typed);
    Click(D::ID_BUTTON4);
    EXPECT_EQ(fileProbe->saves, std::vector<wxString>{extended});
    // The name as typed must not be left behind as a second file.
    EXPECT_FALSE(wxFileName::Exists(typed));
    EXPECT_EQ(window->GetDefaultFileName(), extended);

    // The extended file now exists: "No" keeps it, "Yes" replaces it.
    const wxString question = wxS("A file named \"typed.quib\" already exists. Do you want to replace it?");
    Choose(typed);
    // The window has to ask this itself. The file dialog's own overwrite prompt goes by the name
    // "typed", which does not exist, while the file that would be replaced is "typed.quib".
    testsupport::ExpectModal(Box(question, wxS("Save file as"), wxID_NO));
    Click(D::ID_BUTTON4);
    // Still the one save from before: after "No" the model is not asked to save at all.
    EXPECT_EQ(fileProbe->saves.size(), 1u);
    Choose(typed);
    testsupport::ExpectModal(Box(question, wxS("Save file as"), wxID_YES));
    Click(D::ID_BUTTON4);
    EXPECT_EQ(fileProbe->saves, (std::vector<wxString>{extended, extended}));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

TEST_F(FileActions, DeviceWindowLoadsAFileThenSavesWithoutTouchingItsPendingChanges) {
    Plug(8);
    OpenReady(8);
    EXPECT_FALSE(Enabled(D::ID_BUTTON4)) << "nothing to save yet";

    const wxString loaded = FileGiving("loaded.quib", '0');
    // Empties the record of packets from opening the window, so that the check on Sent() below
    // sees only what the load itself would send.
    emu::ClearReceivedPackets(device);
    Choose(loaded);
    Click(D::ID_BUTTON6);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, wxS("Load file"));
    EXPECT_EQ(seen[0].wildcard, wxS("*.quib"));
    EXPECT_EQ(seen[0].defaultFile, wxS("QDM04"));
    // The mask holds the save flag too, so the comparison shows both that the wanted flags are set
    // and that the dialog is not a save dialog.
    EXPECT_EQ(seen[0].style & (wxFD_OPEN | wxFD_SAVE | wxFD_FILE_MUST_EXIST), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(fileProbe->loads, std::vector<wxString>{loaded});
    // The loaded settings are shown and wait to be written.
    wxTreeCtrl* tree = window->GetTree();
    ASSERT_TRUE(tree->GetRootItem().IsOk());
    EXPECT_TRUE(fileProbe->settingItem[20].IsOk());
    // Setting 20 is one of the two that the probe marks on a load with result 0.
    EXPECT_TRUE(fileProbe->IsSettingPending(20, 0));
    EXPECT_TRUE(Enabled(D::ID_BUTTON4));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));
    EXPECT_TRUE(Enabled(D::ID_BUTTON1));
    EXPECT_TRUE(window->IsWriteEnabled());
    EXPECT_TRUE(Sent().empty()) << "loading sends nothing to the device";

    // Saving proposes the last file and asks before replacing one.
    const wxTreeItemId root = tree->GetRootItem();
    // The root's id is kept so that the check after the save can tell whether the tree was built
    // anew.
    const wxString saved = wxString::FromUTF8(testsupport::TempDir() + "/saved.quib");
    Choose(saved);
    Click(D::ID_BUTTON4);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].message, wxS("Save file as"));
    EXPECT_EQ(seen[1].wildcard, wxS("*.quib"));
    EXPECT_EQ(seen[1].defaultFile, loaded);
    EXPECT_EQ(seen[1].style & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(fileProbe->saves, std::vector<wxString>{saved});
    EXPECT_TRUE(wxFileName::FileExists(saved));
    // In a device window a mark means "not yet written to the device", and saving to a file does
    // not change that. A file window differs: there the save clears the marks.
    EXPECT_TRUE(fileProbe->IsSettingPending(20, 0)) << "still to be written to the device";
    EXPECT_EQ(tree->GetRootItem(), root) << "the tree is not rebuilt";
    EXPECT_EQ(window->GetDefaultFileName(), saved);

    // A failed save says so and changes nothing.
    const wxString unwritable = Missing("x.quib");
    Choose(unwritable);
    testsupport::ExpectModal(testsupport::ErrorNotice(_("The file could not be written.")));
    Click(D::ID_BUTTON4);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(seen[2].defaultFile, saved) << "the next dialog proposes the name just chosen";
    // One save that worked and one that failed, as the probe records both.
    EXPECT_EQ(fileProbe->saves.size(), 2u);
    EXPECT_TRUE(fileProbe->IsSettingPending(20, 0));
    EXPECT_TRUE(Enabled(D::ID_BUTTON4));

    // Cancelling either dialog does nothing.
    Choose(wxString());
    Click(D::ID_BUTTON4);
    Choose(wxString());
    Click(D::ID_BUTTON6);
    EXPECT_EQ(fileProbe->saves.size(), 2u);
    EXPECT_EQ(fileProbe->loads.size(), 1u);
    // A cancelled dialog leaves the proposed name alone, so it is still the one from the failed
    // save.
    EXPECT_EQ(window->GetDefaultFileName(), unwritable);
}

TEST_F(FileActions, DeviceWindowReportsAFileThatDoesNotLoad) {
    // loadAttempted is false only for the missing file, which the window notices before it calls
    // the model. readEnabled is true only for the incompatible file.
    struct Case {
        const char* what;
        wxString path;
        wxString message;
        bool loadAttempted;
        bool readEnabled;  // "Read from device" given back
    } cases[] = {
        {"incompatible", FileGiving("other.quib", '1'), _("Incompatible device"), true, true},
        {"no settings", FileGiving("empty.quib", '2'), _("The file holds no settings."), true, false},
        {"missing", Missing("gone.quib"), _("File not found!"), false, false},
    };
    Plug(8);
    OpenReady(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Disabled on purpose before each case, so that finding it enabled afterwards can only
        // come from the handling of the failed load.
        Button(D::ID_BUTTON5)->Disable();
        // All cases share one window and one probe, so the count carries over and only its growth
        // can be compared.
        const size_t loadsBefore = fileProbe->loads.size();
        Choose(c.path);
        testsupport::ExpectModal(testsupport::ErrorNotice(c.message));
        Click(D::ID_BUTTON6);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(fileProbe->loads.size(), loadsBefore + (c.loadAttempted ? 1 : 0));
        EXPECT_EQ(Enabled(D::ID_BUTTON5), c.readEnabled);
        // Nothing was loaded, so nothing is shown, saved or written.
        EXPECT_EQ(window->GetTree()->GetCount(), 0u);
        EXPECT_FALSE(fileProbe->HasPendingSettings());
        EXPECT_FALSE(Enabled(D::ID_BUTTON4));
        EXPECT_FALSE(Enabled(D::ID_BUTTON2));
        EXPECT_FALSE(window->IsWriteEnabled());
        EXPECT_FALSE(window->IsClosing());
        // The chosen name is proposed next time even though its load failed.
        EXPECT_EQ(window->GetDefaultFileName(), c.path);
    }
}

TEST_F(FileActions, FileWindowSavesItsChangesOnlyWhenTheFileIsWritten) {
    const wxString path = FileGiving("window.quib", '0');
    OpenFile(path);
    ASSERT_NE(fileProbe, nullptr);
    // Handles the events left from opening. A close after a failed load comes through the event
    // loop, so IsClosing() would say little without this.
    testsupport::PumpFor(20);
    EXPECT_FALSE(window->IsClosing());
    // The probe marked settings 7 and 20 while loading, so this shows that the window clears the
    // marks once its own file is loaded.
    EXPECT_FALSE(window->GetModel()->HasPendingSettings()) << "a file just opened holds no changes";
    EXPECT_EQ(fileProbe->GetDeviceName(), wxS("FILE"));
    EXPECT_FALSE(window->GetInfoLabel(InfoLabel::Imei)->IsShown()) << "no device information in a file window";
    EXPECT_TRUE(Enabled(D::ID_BUTTON4));
    EXPECT_TRUE(Enabled(D::ID_BUTTON1));
    EXPECT_FALSE(Enabled(D::ID_BUTTON2));

    // Stands for an edit by the user, giving the window one unsaved change.
    fileProbe->MarkSettingChanged(7, 0);
    const wxTreeItemId root = window->GetTree()->GetRootItem();
    Choose(Missing("window.quib"));
    testsupport::ExpectModal(testsupport::ErrorNotice(_("The file could not be written.")));
    Click(D::ID_BUTTON4);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(fileProbe->IsSettingPending(7, 0)) << "unsaved changes stay marked";
    EXPECT_EQ(window->GetTree()->GetRootItem(), root) << "nor is the tree rebuilt";
    EXPECT_EQ(seen.back().defaultFile, path);

    // An item id may be reused by the rebuilt tree: mark the old root instead.
    window->GetTree()->SetItemText(root, wxS("before the save"));
    // The path already ends in .quib, so the window does not alter the name and asks nothing of
    // its own before replacing the file. No message box is queued for that reason.
    Choose(path);
    Click(D::ID_BUTTON4);
    EXPECT_FALSE(fileProbe->HasPendingSettings());
    EXPECT_NE(window->GetTree()->GetItemText(window->GetTree()->GetRootItem()), wxS("before the save")) << "rebuilt";
    EXPECT_TRUE(Enabled(D::ID_BUTTON1));
    // Closing no longer asks.
    Click(D::ID_BUTTON3);
    EXPECT_TRUE(window->IsClosing());
}

TEST_F(FileActions, FileWindowWhoseFileDoesNotLoadSaysWhyAndCloses) {
    struct Case {
        char result;
        wxString message;
    } cases[] = {{'1', _("Incompatible device")}, {'2', _("The file holds no settings.")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Queued before the window opens, because the notice appears while OpenFile is still
        // running.
        testsupport::ExpectModal(testsupport::ErrorNotice(c.message));
        OpenFile(FileGiving("broken.quib", c.result));
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        // The window is not closed from within its own opening but shortly after it, so events
        // have to be handled until it is.
        EXPECT_TRUE(testsupport::PumpUntil([this] { return window->IsClosing(); }));
        EXPECT_EQ(window->GetReturnCode(), wxID_OK);
        // Ends this window so that the next case starts with a new one.
        CloseWindow();
    }
}

TEST_F(FileActions, FileWindowReadingAnIncompatibleFileLeavesAsExitDoes) {
    OpenFile(FileGiving("mine.quib", '0'));
    testsupport::PumpFor(20);
    fileProbe->MarkSettingChanged(7, 0);

    // With unsaved changes it asks first; "No" keeps the window.
    const wxString other = FileGiving("other.quib", '1');
    Choose(other);
    testsupport::ExpectModal(testsupport::ErrorNotice(_("Incompatible device")));
    // The second of two boxes: the notice about the file comes first, then the question about
    // unsaved changes.
    testsupport::ExpectModal(Box(_("There are some changes in current data, quit anyway?"), _("Notice!"), wxID_NO));
    Click(D::ID_BUTTON6);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_FALSE(window->IsClosing());
    EXPECT_TRUE(fileProbe->IsSettingPending(7, 0)) << "nothing was loaded";

    // Without marks there is nothing to lose, so the same file now leads to the notice alone and
    // the window closes without a question.
    fileProbe->ClearPendingMarks();
    Choose(other);
    testsupport::ExpectModal(testsupport::ErrorNotice(_("Incompatible device")));
    Click(D::ID_BUTTON6);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(window->IsClosing());
}

TEST_F(FileActions, ProposedFileNamesFromTheDeviceAreReducedToPlainNames) {
    // The rules the cases cover: both slashes become underscores, control characters are dropped,
    // outer spaces are trimmed, and a name of only dots and spaces becomes empty. So
    // "../../etc/passwd" has its three slashes replaced and gives ".._.._etc_passwd". The bytes C2
    // 85 and C2 9F are UTF-8 for the control characters U+0085 and U+009F, while the é in the last
    // case is kept.
    const struct {
        const char* name;
        const char* plain;
    } cases[] = {
        {"Phone 7", "Phone 7"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a\\b", "a_b"},
        {"/", "_"},
        {"..", ""},
        {" . ", ""},
        {"", ""},
        {"\x01Na\tme\r\n", "Name"},
        {"\xc2\x85tab\xc2\x9f", "tab"},
        {"  Ren\xc3\xa9  ", "Ren\xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D::PlainFileName(wxString::FromUTF8(c.name)), wxString::FromUTF8(c.plain)) << c.name;

    // The product name a device reports, and the device name it holds when it
    // reports none.
    Plug(8, std::string(), u"../Phone");
    OpenReady(8);
    EXPECT_EQ(window->GetDefaultFileName(), wxS(".._Phone"));
    CloseWindow();

    // Removes the first device, so that the one plugged in next, with an empty product name, is
    // the only one.
    emu::Reset();
    Plug(8, std::string(), u"");
    ASSERT_TRUE(emu::LoadFixture(device, sessionrig::ReadFixture("qdm04.pkts"), sessionrig::Qdm04ListIds()));
    // The device's name as it answers it: text, NUL, 0xFF filler.
    emu::SetScalar(device, 3, Bytes{'O', 'f', 'f', '/', 'i', 'c', 'e', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    OpenReady(8);
    EXPECT_TRUE(window->GetDefaultFileName().empty());
    // Until the settings are read there is no name to propose. The read brings in "Off/ice", which
    // ends at the NUL and then has its slash replaced.
    ReadAll();
    Choose(wxString());
    Click(D::ID_BUTTON4);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].defaultFile, wxS("Off_ice"));
}

TEST_F(FileActions, ImportIsOfferedOnTheRootOfTheNewerModelsOnly) {
    const struct {
        std::uint16_t productId;
        bool offered;
    } cases[] = {{4, false}, {7, false}, {8, true}, {9, true}, {10, true}, {11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        emu::Reset();
        Plug(c.productId);
        OpenReady(c.productId);
        wxTreeCtrl* tree = window->GetTree();
        // Builds the tree without reading the device, which is enough to have a root item to ask
        // for a menu.
        window->GetModel()->BuildSettingsTree();
        const wxTreeItemId root = tree->GetRootItem();
        ASSERT_TRUE(root.IsOk());
        const wxTreeItemId child = tree->AppendItem(root, wxS("child"));
        // The menu belongs to the root; an item below it gets none.
        EXPECT_EQ(window->MakeImportMenu(child), nullptr);
        std::unique_ptr<wxMenu> menu = window->MakeImportMenu(root);
        // "Compare with file..." in every window that shows settings, "Import" where offered.
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(menu->FindItem(wxS("Compare with file...")), wxNOT_FOUND);
        EXPECT_EQ(menu->FindItem(D::kMenuImport) != nullptr, c.offered);
        if (c.offered) {
            EXPECT_EQ(menu->GetTitle(), wxS("File"));
            ASSERT_NE(menu->FindItem(D::kMenuImport), nullptr);
            EXPECT_EQ(menu->FindItem(D::kMenuImport)->GetItemLabelText(), wxS("Import"));
            // qdm04, qdm04_92 and qdm04_93 show the chooser; a cancelled
            // import loads nothing. qdm05_94 shows nothing and changes nothing.
            const bool chooser = c.productId != 11;
            // An answer is queued only where a chooser comes up, since one left unused would fail
            // the pending check below.
            if (chooser) testsupport::ExpectModal(testsupport::Answer(wxID_CANCEL));
            Pick(*menu, D::kMenuImport);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_FALSE(window->GetModel()->HasPendingSettings());
            if (!chooser) {
                EXPECT_EQ(tree->GetRootItem(), root);
                EXPECT_FALSE(Enabled(D::ID_BUTTON4));
                EXPECT_FALSE(window->IsWriteEnabled());
            }
        }
        CloseWindow();
    }
}

// An import shares the reader: settings the older file gives characters beyond
// ISO-8859-1 keep their values, and the window names them, once.
TEST_F(FileActions, ImportNamesTheSettingsItLeftForCharactersTheDeviceCannotHold) {
    const wxString folder = wxString::FromUTF8(testsupport::TempDir() + "/import_euro");
    // Clears what an earlier run may have left, so the folder holds only the file written below.
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    // &#8364; is the euro sign, U+20AC, which lies beyond ISO-8859-1. The second setting is an
    // ordinary one, to show that the rest of the file is still imported.
    std::ofstream((folder + wxS("/old.quib")).utf8_string(), std::ios::binary)
        << "<?xml version=\"1.0\" standalone=\"no\" ?>\n<QDM03>\n    <Settings>\n"
           "        <GPRS_APN value=\"&#8364;\" />\n        <call_timeout value=\"45\" />\n"
           "    </Settings>\n</QDM03>\n";
    Plug(8);
    OpenReady(8);
    // Gives setting 49 a known text, so that an import that overwrote or emptied it would be
    // noticed.
    std::memcpy(fileProbe->Image().Field(49), "kept", 4);
    fileProbe->BuildSettingsTree();
    const wxTreeItemId root = window->GetTree()->GetRootItem();
    // Makes the scripted answer for the chooser: it goes to the folder, selects old.quib in the
    // list and closes with the given code. The folder must be set before the search, as the list
    // shows only the current folder.
    const auto importWindow = [folder](int code) {
        return Answer(code, [folder](wxDialog* dialog) {
            auto* chooser = dynamic_cast<ImportFileDialog*>(dialog);
            ASSERT_NE(chooser, nullptr);
            ASSERT_TRUE(chooser->GetChooser()->SetDirectory(folder));
            wxFileListCtrlExt* list = chooser->GetChooser()->GetFileList();
            const long item = list->FindItem(-1, wxS("old.quib"));
            ASSERT_NE(item, -1);
            list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        });
    };

    std::unique_ptr<wxMenu> menu = window->MakeImportMenu(root);
    ASSERT_NE(menu, nullptr);
    testsupport::ExpectModal(importWindow(wxID_OK));
    // Queued after the chooser, as the list appears once the import is done. It must name setting
    // 49 alone; setting 30 was taken over.
    testsupport::ExpectModal(testsupport::ListBox(wxS("These settings were left as they were: the file gives them "
                                                      "values that the device cannot store."),
                                                  {wxS("APN (49)")}, wxS("Notice!")));
    Pick(*menu, D::kMenuImport);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(fileProbe->Image().Text(49), wxS("kept"));
    EXPECT_EQ(fileProbe->Image().Number(30), 45u);
    EXPECT_TRUE(fileProbe->IsSettingPending(30, 0));

    // An import cancelled next says nothing of the last one.
    menu = window->MakeImportMenu(window->GetTree()->GetRootItem());
    ASSERT_NE(menu, nullptr);
    // The file is selected as before but the dialog is cancelled. With no list box queued, a
    // notice repeated from the first import would fail the test.
    testsupport::ExpectModal(importWindow(wxID_CANCEL));
    Pick(*menu, D::kMenuImport);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

TEST_F(FileActions, FileWindowOffersNoImport) {
    OpenFile(FileGiving("window.quib", '0'));
    testsupport::PumpFor(20);
    const wxTreeItemId root = window->GetTree()->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    std::unique_ptr<wxMenu> menu = window->MakeImportMenu(root);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->FindItem(D::kMenuImport), nullptr);
    EXPECT_NE(menu->FindItem(wxS("Compare with file...")), wxNOT_FOUND);
}

// "Compare with file..." in a window on a file, against that file: the
// "Differences" window says that nothing differs, and the window gains no
// pending setting.
TEST_F(FileActions, CompareWithTheWindowsOwnFileFindsNothingAndChangesNothing) {
    // The probe keeps only a digit in its files, so a comparison needs the real model. This has to
    // be set before OpenFile.
    D::createFileModel = &CreateModelForFile;
    const wxString saved = wxString::FromUTF8(std::string(QUIB_TEST_DATA_DIR) + "/files/qdm04_93_read.quib");
    OpenFile(saved);
    testsupport::PumpFor(20);
    ASSERT_NE(window->GetModel(), nullptr);
    EXPECT_FALSE(window->GetModel()->HasPendingSettings());
    std::unique_ptr<wxMenu> menu = window->MakeImportMenu(window->GetTree()->GetRootItem());
    ASSERT_NE(menu, nullptr);
    const int compareId = menu->FindItem(wxS("Compare with file..."));
    ASSERT_NE(compareId, wxNOT_FOUND);
    Choose(saved);
    // Set inside the answer, so the test also fails if the dialog that came up was of another type
    // and the checks were never reached.
    bool shown = false;
    testsupport::ExpectModal(Answer(wxID_CLOSE, [&shown](wxDialog* dialog) {
        auto* differences = dynamic_cast<DifferencesDialog*>(dialog);
        ASSERT_NE(differences, nullptr);
        shown = true;
        EXPECT_EQ(differences->Summary(), wxS("Nothing differs: the file gives the same settings."));
    }));
    Pick(*menu, compareId);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(window->GetModel()->HasPendingSettings());
    CloseWindow();
}

// "Take from file" in a window on a file: the checked row is loaded as
// "Read from file" would load it, waits (red) for "Save to file", and the
// save gives it; the row not checked stays as the window had it.
TEST_F(FileActions, AFileWindowTakesTheCheckedRowAndSavesIt) {
    D::createFileModel = &CreateModelForFile;
    const std::string original = std::string(QUIB_TEST_DATA_DIR) + "/files/qdm04_93_read.quib";
    std::stringstream read;
    read << std::ifstream(original).rdbuf();
    std::string text = read.str();
    // Two edits to a copy of the file, each replacing the first place where its text occurs: a
    // contact's name and the automatic answer value. They are the two differences expected below.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"value.name=\"Contact 1\"", "value.name=\"Contact X\""},
                                   {"<automatic_answer value=\"2\"", "<automatic_answer value=\"1\""}}) {
        const std::size_t at = text.find(from);
        // Has to stop the test, because replace() with npos as its position would throw.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    const std::string changed = testsupport::TempDir() + "/take_into_file_window.quib";
    std::ofstream(changed) << text;

    OpenFile(wxString::FromUTF8(original));
    testsupport::PumpFor(20);
    ASSERT_NE(window->GetModel(), nullptr);
    std::unique_ptr<wxMenu> menu = window->MakeImportMenu(window->GetTree()->GetRootItem());
    ASSERT_NE(menu, nullptr);
    Choose(wxString::FromUTF8(changed));
    bool shown = false;
    testsupport::ExpectModal(Answer(wxID_CLOSE, [&shown](wxDialog* dialog) {
        auto* differences = dynamic_cast<DifferencesDialog*>(dialog);
        ASSERT_NE(differences, nullptr);
        shown = true;
        ASSERT_EQ(differences->Rows().size(), 2u) << compare::RowsAsText(differences->Rows()).utf8_string();
        // The order of the two rows is not taken for granted: if the first is not "Event 2", the
        // second is tried, and the next check confirms it.
        const long event = differences->Rows()[0].item == wxS("Event 2") ? 0 : 1;
        ASSERT_EQ(differences->Rows()[static_cast<std::size_t>(event)].item, wxS("Event 2"));
        differences->SetChecked(event, true);
        // A row that has been taken no longer differs, so the list shrinks from two rows to one.
        ASSERT_TRUE(differences->Take());
        ASSERT_EQ(differences->Rows().size(), 1u);
        EXPECT_EQ(differences->Rows()[0].item, wxS("Automatic answer"));
    }));
    Pick(*menu, menu->FindItem(wxS("Compare with file...")));
    EXPECT_TRUE(shown);
    // The second argument counts from 0, so "Event 2" is entry 1 of setting 24. Setting 11, the
    // row left unchecked, must have no mark.
    EXPECT_TRUE(window->GetModel()->IsSettingPending(24, 1));
    EXPECT_FALSE(window->GetModel()->IsSettingPending(11, 0));

    // Saved under a new name in the test's folder, so that the shared test data stays as it is.
    const wxString saved = wxString::FromUTF8(testsupport::TempDir() + "/take_saved.quib");
    Choose(saved);
    Click(D::ID_BUTTON4);
    std::stringstream written;
    written << std::ifstream(saved.utf8_string()).rdbuf();
    EXPECT_NE(written.str().find("value.name=\"Contact X\""), std::string::npos);
    // The value 2 comes from the window's own file; the compared file had 1, so finding 2 shows
    // that the unchecked row was not taken.
    EXPECT_NE(written.str().find("<automatic_answer value=\"2\""), std::string::npos);
    CloseWindow();
}

TEST(ImportDialog, ModelsWithoutImportShowNoChooser) {
    // The scripted-dialog hook fails any dialog shown here.
    const DeviceEntry none = NoDeviceEntry();
    // No window or tree is needed, as these models are expected to return before any dialog is
    // made.
    const std::unique_ptr<qdm_device> models[] = {
        std::make_unique<qdm01>(nullptr, nullptr, none),
        std::make_unique<qdm03>(nullptr, nullptr, none),
        std::make_unique<qdm05_94>(nullptr, nullptr, none),
    };
    for (const auto& model : models) {
        // -1 is the result for a model without import.
        EXPECT_EQ(RunImportDialog(nullptr, *model), -1);
        EXPECT_FALSE(model->HasPendingSettings());
    }
}

}  // namespace
