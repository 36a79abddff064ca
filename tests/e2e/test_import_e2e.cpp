// Import end to end: a qdm03 settings file taken over by a qdm04_93 window
// on an emulated device, then written to the device.
#include "ListBoxAnswer.h"
#include "e2e_fixture.h"

#include <wx/filename.h>

namespace {

using e2e::Bytes;

class ImportEndToEnd : public e2e::EndToEndTest {
protected:
    void SetUp() override {
        e2e::EndToEndTest::SetUp();
        folder = wxString::FromUTF8(testsupport::TempDir()) + wxS("/import_e2e");
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    }
    void TearDown() override {
        e2e::EndToEndTest::TearDown();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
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

    ASSERT_NO_FATAL_FAILURE(PlugModel(ModelId::qdm04_93, std::string(), u"QDM04_93", "qdm04.pkts"));
    OpenReady(ModelId::qdm04_93);
    // A qdm04's settings lack the beacon scan of a qdm04_93: the read names
    // them, as this device's tree (it has no Wi-Fi and BLE locations) does not show them.
    testsupport::ExpectModal(testsupport::ListBox(
        wxS("These settings did not arrive from the device, even when asked again:"),
        {wxS("BLE beacon scan enabled, not shown in the tree (194)"),
         wxS("Wi-Fi AP scan enabled, not shown in the tree (195)"),
         wxS("Filtering by beacon name, not shown in the tree (196)")},
        wxS("Error!"), wxS("The read is incomplete unless the device does not have them.")));
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ASSERT_FALSE(Model().HasPendingSettings());
    ASSERT_NE(Stored(29), Bytes{17});

    // "Import" on the tree root: choose the file in the chooser (a qdm04_93 lists qdm03 files).
    Import(folder, wxS("older phone.quib"));
    wxTreeCtrl* tree = window->GetTree();

    // Loaded and pending; the tree shows the settings again.
    EXPECT_TRUE(Model().IsSettingPending(7, 0));
    EXPECT_TRUE(Model().IsSettingPending(29, 0));
    EXPECT_EQ(*Model().Image().Field(29), 17);
    ASSERT_TRUE(tree->GetRootItem().IsOk());
    EXPECT_GT(tree->GetCount(), 1u);
    EXPECT_TRUE(Enabled(D::ID_BUTTON2));

    WriteAllSaying(e2e::kThreeServersOfFour);
    EXPECT_FALSE(Model().HasPendingSettings());
    EXPECT_EQ(Stored(7), Bytes{2});
    EXPECT_EQ(Stored(11), Bytes{3});
    EXPECT_EQ(Stored(29), Bytes{17});
}

}  // namespace
