// Import end to end: a qdm03 settings file taken over by a qdm04_93 window
// on an emulated device, then written to the device.
#include "e2e_support.h"
#include "../session/settings_window_rig.h"

#include "files/ImportDialog.h"
#include "models/QuibModel.h"
#include "session/ReadSettingsDialog.h"
#include "session/WriteSettingsDialog.h"

#include <wx/filename.h>
#include <wx/menu.h>

namespace {

using settingsrig::Answer;
using settingsrig::Bytes;
using D = SettingsDialog;

class ImportEndToEnd : public settingsrig::SettingsWindowTest {
protected:
    void SetUp() override {
        settingsrig::SettingsWindowTest::SetUp();
        useProbe = false;
        ReadSettingsDialog::defaultTiming = {1, 1};
        WriteSettingsDialog::defaultTiming = {1, 1};
        testsupport::AllowRealModal([](wxDialog* d) {
            return dynamic_cast<ReadSettingsDialog*>(d) != nullptr || dynamic_cast<WriteSettingsDialog*>(d) != nullptr;
        });
        folder = wxString::FromUTF8(testsupport::TempDir()) + wxS("/import_e2e");
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    }
    void TearDown() override {
        ReadSettingsDialog::defaultTiming = ReadSettingsDialog::Timing();
        WriteSettingsDialog::defaultTiming = WriteSettingsDialog::Timing();
        settingsrig::SettingsWindowTest::TearDown();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    QuibModel& Model() { return *static_cast<QuibModel*>(window->GetModel()); }
    bool SessionEnded() {
        return testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; }, 20000);
    }
    Bytes Stored(int id) {
        Bytes value;
        emu::GetScalar(device, static_cast<std::uint8_t>(id), value);
        return value;
    }

    wxString folder;
};

TEST_F(ImportEndToEnd, Qdm03FileIntoQdm04_93WindowThenWrittenToTheDevice) {
    // The older model's file, as a qdm03 window saves it.
    const wxString file = folder + wxFILE_SEP_PATH + wxS("older phone.quib");
    {
        qdm03 older(nullptr, nullptr, DeviceEntry{});
        *older.Image().Field(7) = 2;    // white list mode
        *older.Image().Field(11) = 3;   // automatic answer
        *older.Image().Field(29) = 17;  // event start delay
        ASSERT_EQ(older.SaveSettingsFile(file), 0);
    }

    Plug(10, std::string(), u"QDM04_93");
    ASSERT_TRUE(emu::LoadFixture(device, e2e::Fixture("qdm04.pkts"),
                                 {24, 28, 58, 59, 144, 156, 157, 172, 173, 181, 187}));
    OpenReady(10);
    Click(D::ID_BUTTON5);
    ASSERT_TRUE(SessionEnded());
    ASSERT_FALSE(Model().HasPendingSettings());
    ASSERT_NE(Stored(29), Bytes{17});

    // "Import" on the tree root: choose the file in the chooser.
    wxTreeCtrl* tree = window->GetTree();
    std::unique_ptr<wxMenu> menu = window->MakeImportMenu(tree->GetRootItem());
    ASSERT_NE(menu, nullptr);
    testsupport::ExpectModal(Answer(wxID_OK, [this](wxDialog* dialog) {
        auto* chooser = dynamic_cast<ImportFileDialog*>(dialog);
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->GetChooser()->SetDirectory(folder));
        wxFileListCtrlExt* list = chooser->GetChooser()->GetFileList();
        const long item = list->FindItem(-1, wxS("older phone.quib"));
        ASSERT_NE(item, -1) << "a qdm04_93 lists qdm03 files";
        list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        ASSERT_TRUE(chooser->GetImportButton()->IsEnabled());
    }));
    wxCommandEvent pick(wxEVT_MENU, D::kMenuImport);
    pick.SetEventObject(menu.get());
    menu->ProcessEvent(pick);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);

    // Loaded and pending; the tree shows the settings again.
    EXPECT_TRUE(Model().IsSettingPending(7, 0));
    EXPECT_TRUE(Model().IsSettingPending(29, 0));
    EXPECT_EQ(*Model().Image().Field(29), 17);
    ASSERT_TRUE(tree->GetRootItem().IsOk());
    EXPECT_GT(tree->GetCount(), 1u);
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));

    testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* d) {
        auto* box = dynamic_cast<wxMessageDialog*>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetMessage(), wxS("Writing successful!"));
    }));
    Click(D::ID_BUTTON2);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_FALSE(Model().HasPendingSettings());
    EXPECT_EQ(Stored(7), Bytes{2});
    EXPECT_EQ(Stored(11), Bytes{3});
    EXPECT_EQ(Stored(29), Bytes{17});
}

}  // namespace
