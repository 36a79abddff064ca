// Settings files end to end: an emulated qdm04_93 is read and saved to a
// file; the file is opened in a window of its own, changed and saved again;
// the device window reads that file and writes it to the device, which then
// holds the changed settings.
#include "../e2e/e2e_fixture.h"
#include "../e2e/e2e_support.h"
#include "../session/settings_window_rig.h"

#include "files_support.h"
#include "codec/ModelInfo.h"
#include "codec/Records.h"
#include "files/SettingsFileFormat.h"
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

    // "Save to file" of `on` into `path`; the file's bytes.
    std::string SaveFrom(D& on, const wxString& path) {
        dialogs.Choose(path);
        Press(on, D::ID_BUTTON4);
        return filestest::Contents(path);
    }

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

// A device holds numbers as it got them, not as an editor takes them: with
// blanks and dashes, 24 characters long, an internal command in use without
// a number. Read from the device and saved, the file opens in a fresh window
// of the model whole: no notice, the same values, and saved again the same
// file, byte for byte.
class DeviceNumbersEndToEnd : public SettingsFileEndToEnd, public ::testing::WithParamInterface<ModelId> {};

TEST_P(DeviceNumbersEndToEnd, ADeviceReadSavedToAFileOpensWholeInAFreshWindow) {
    const ModelId model = GetParam();
    Plug(static_cast<std::uint16_t>(ProductIdOf(model)));
    ASSERT_TRUE(emu::LoadFixture(device, e2e::Fixture(e2e::FixtureName(model)), e2e::ListIds(model)));
    const auto Put = [](Bytes& bytes, std::size_t at, const std::string& text, std::size_t width) {
        ASSERT_LE(at + width, bytes.size());
        std::fill(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + width), 0);
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(at));
    };
    const std::string twentyFour = "+49 171 0000000 - 123456";
    ASSERT_EQ(twentyFour.size(), 24u);
    // The service-centre number with a dash.
    Bytes centre(25, 0);
    Put(centre, 0, "0171-7600000", 25);
    emu::SetScalar(device, 8, centre);
    // SOS events: 24 characters, blanks.
    Bytes event;
    ASSERT_TRUE(emu::GetEntry(device, 24, 3, event));
    Put(event, offsetof(SosEventRecord, phoneNumber), twentyFour, 24);
    emu::SetEntry(device, 24, 3, event);
    ASSERT_TRUE(emu::GetEntry(device, 24, 4, event));
    Put(event, offsetof(SosEventRecord, phoneNumber), "+49 171 0000000", 24);
    emu::SetEntry(device, 24, 4, event);
    // A white-list number of 24 characters (the answer: number, action byte).
    Bytes white;
    ASSERT_TRUE(emu::GetEntry(device, 59, 1, white));
    Put(white, 0, twentyFour, 25);
    emu::SetEntry(device, 59, 1, white);
    // An assistance call number of 24 characters (the first family answers the
    // whole record; the second family its two numbers, of which it keeps 23).
    Bytes assistance;
    ASSERT_TRUE(emu::GetEntry(device, 58, 0, assistance));
    Put(assistance, offsetof(AssistanceNumberRecord, callNumber), twentyFour, 25);
    emu::SetEntry(device, 58, 0, assistance);
    // The start-up command "STATUS" in use, without a number (mode, number, command).
    Bytes command(1 + 24 + 60, 0);
    command[0] = 1;
    Put(command, 25, "STATUS", 60);
    emu::SetEntry(device, 144, 0, command);

    OpenReady(static_cast<std::uint16_t>(ProductIdOf(model)));
    Press(*window, D::ID_BUTTON5);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    auto& deviceModel = *static_cast<QuibModel*>(window->GetModel());
    const InternalCommandRecord* read = deviceModel.Image().Entry<InternalCommandRecord>(144, 0);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->mode, 1);
    ASSERT_STREQ(read->command, "STATUS");

    const wxString path = TempFile("e2e-device-numbers.quib");
    const std::string saved = SaveFrom(*window, path);
    for (const char* value : {"0171-7600000", "+49 171 0000000\"", "+49 171 0000000 - 123456"})
        EXPECT_NE(saved.find(value), std::string::npos) << value;

    // No notice: the modal hook would fail on one.
    fileWindow = new D(nullptr, path, NoDeviceEntry());
    fileWindow->Show();
    testsupport::PumpFor(50);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ASSERT_NE(fileWindow->GetModel(), nullptr);
    auto& fileModel = *static_cast<QuibModel*>(fileWindow->GetModel());
    EXPECT_EQ(fileModel.Image().Text(8), wxS("0171-7600000"));
    for (int index : {3, 4})
        EXPECT_EQ(std::string(fileModel.Image().Entry<SosEventRecord>(24, index)->phoneNumber, 24),
                  std::string(deviceModel.Image().Entry<SosEventRecord>(24, index)->phoneNumber, 24));
    EXPECT_EQ(std::string(fileModel.Image().Entry<WhiteListRecord>(59, 1)->number), twentyFour);
    EXPECT_EQ(std::string(fileModel.Image().Entry<AssistanceNumberRecord>(58, 0)->callNumber),
              std::string(deviceModel.Image().Entry<AssistanceNumberRecord>(58, 0)->callNumber));
    const InternalCommandRecord* loaded = fileModel.Image().Entry<InternalCommandRecord>(144, 0);
    EXPECT_EQ(loaded->mode, 1);
    EXPECT_STREQ(loaded->phoneNumber, "");
    EXPECT_STREQ(loaded->command, "STATUS");
    EXPECT_EQ(SaveFrom(*fileWindow, TempFile("e2e-device-numbers-again.quib")), saved);
}

INSTANTIATE_TEST_SUITE_P(Models, DeviceNumbersEndToEnd, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

}  // namespace
