// Settings files end to end: an emulated qdm04_93 is read and saved to a
// file; the file is opened in a window of its own, changed and saved again;
// the device window reads that file and writes it to the device, which then
// holds the changed settings.
#include "../e2e/e2e_support.h"
#include "../session/settings_window_rig.h"

#include "files_support.h"
#include "models/QuibModel.h"
#include "session/ReadSettingsDialog.h"
#include "session/WriteSettingsDialog.h"

#include <wx/filefn.h>

#include <cstring>
#include <deque>

namespace {

using settingsrig::Answer;
using settingsrig::Bytes;
using D = SettingsDialog;

class SettingsFileEndToEnd : public settingsrig::SettingsWindowTest {
protected:
    void SetUp() override {
        settingsrig::SettingsWindowTest::SetUp();
        ReadSettingsDialog::defaultTiming = {1, 1};
        WriteSettingsDialog::defaultTiming = {1, 1};
        testsupport::AllowRealModal([](wxDialog* d) {
            return dynamic_cast<ReadSettingsDialog*>(d) != nullptr || dynamic_cast<WriteSettingsDialog*>(d) != nullptr;
        });
    }
    void TearDown() override {
        if (fileWindow) fileWindow->Destroy();
        testsupport::PumpUntil([this] { return !fileWindow; }, 3000);
        ReadSettingsDialog::defaultTiming = ReadSettingsDialog::Timing();
        WriteSettingsDialog::defaultTiming = WriteSettingsDialog::Timing();
        settingsrig::SettingsWindowTest::TearDown();
    }

    static void Press(D& on, long id) {
        auto* button = wxDynamicCast(on.FindWindow(id), wxButton);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled());
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    bool SessionEnded() {
        return testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; }, 60000);
    }

    Bytes Stored(int id) {
        Bytes value;
        emu::GetScalar(device, static_cast<std::uint8_t>(id), value);
        return value;
    }

    static wxString TempFile(const char* name) { return wxString::FromUTF8(testsupport::TempDir() + "/" + name); }

    filestest::ScriptedFileDialogs dialogs;
    wxWeakRef<D> fileWindow;
};

TEST_F(SettingsFileEndToEnd, ReadSaveOpenChangeSaveAndWriteToTheDevice) {
    Plug(10);
    ASSERT_TRUE(emu::LoadFixture(device, e2e::Fixture("qdm04_93.pkts"),
                                 {24, 28, 58, 59, 144, 156, 157, 172, 173, 181, 187}));
    OpenReady(10);
    Press(*window, D::ID_BUTTON5);
    ASSERT_TRUE(SessionEnded());
    auto& deviceModel = *static_cast<QuibModel*>(window->GetModel());
    ASSERT_TRUE(deviceModel.IsSettingPresent(49));

    // The device's settings go to a file.
    const wxString read = TempFile("e2e-read.quib");
    dialogs.Choose(read);
    Press(*window, D::ID_BUTTON4);
    ASSERT_TRUE(wxFileExists(read));

    // The file opens in a window of its own, which is changed and saved.
    fileWindow = new D(nullptr, read, NoDeviceEntry());
    fileWindow->Show();
    ASSERT_NE(fileWindow->GetModel(), nullptr);
    auto& fileModel = *static_cast<QuibModel*>(fileWindow->GetModel());
    ASSERT_EQ(fileModel.Model(), ModelId::qdm04_93);
    EXPECT_EQ(fileModel.Image().Text(49), deviceModel.Image().Text(49));
    EXPECT_FALSE(fileModel.HasPendingSettings());
    const std::string apn = "changed.apn.example";
    std::uint8_t* field = fileModel.Image().Field(49);
    std::memset(field, 0, fileModel.Image().FieldSize(49));
    std::memcpy(field, apn.data(), apn.size());
    fileModel.MarkSettingChanged(49, 0);
    const std::uint8_t whiteListMode = static_cast<std::uint8_t>(fileModel.Image().Field(7)[0] ^ 1);
    fileModel.Image().Field(7)[0] = whiteListMode;
    fileModel.MarkSettingChanged(7, 0);
    const wxString changed = TempFile("e2e-changed.quib");
    dialogs.Choose(changed);
    Press(*fileWindow, D::ID_BUTTON4);
    EXPECT_FALSE(fileModel.HasPendingSettings());
    fileWindow->Destroy();

    // The device window takes the changed file and writes it to the device.
    ASSERT_NE(Stored(7), Bytes{whiteListMode});
    dialogs.Choose(changed);
    Press(*window, D::ID_BUTTON6);
    EXPECT_TRUE(deviceModel.IsSettingPending(49, 0));
    EXPECT_TRUE(deviceModel.IsSettingPending(24, 9)) << "every loaded entry is sent";
    testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* d) {
        auto* box = dynamic_cast<wxMessageDialog*>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetMessage(), wxS("Writing successful!"));
    }));
    Press(*window, D::ID_BUTTON2);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_FALSE(deviceModel.HasPendingSettings());

    EXPECT_EQ(Stored(7), Bytes{whiteListMode});
    const Bytes stored = Stored(49);
    ASSERT_GE(stored.size(), apn.size());
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + static_cast<long>(apn.size())), apn);
    EXPECT_TRUE(stored.size() == apn.size() || stored[apn.size()] == 0);
}

}  // namespace
