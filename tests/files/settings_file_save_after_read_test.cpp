// "Save to file" after "Read from device", in a settings window on an
// emulated device of every model: a complete read's file, and a file window's
// save of it, stay as they have always been printed.
#include "../e2e/e2e_fixture.h"

#include "files_support.h"

#include <wx/filefn.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using D = SettingsDialog;

std::string Contents(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string GoldenPath(ModelId model) {
    return std::string(QUIB_TEST_DATA_DIR) + "/files/" + ModelName(model) + "_read.quib";
}

class SaveAfterRead : public e2e::EndToEndTest {
protected:
    void TearDown() override {
        if (fileWindow) fileWindow->Destroy();
        testsupport::PumpUntil([this] { return !fileWindow; }, 3000);
        e2e::EndToEndTest::TearDown();
    }

    // "Save to file" of `on` into the test's folder; the file's bytes.
    std::string Save(D& on, const std::string& name) {
        const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/" + name);
        dialogs.Choose(path);
        e2e::Press(on, D::ID_BUTTON4);
        EXPECT_TRUE(wxFileExists(path));
        return Contents(path);
    }

    filestest::ScriptedFileDialogs dialogs;
    wxWeakRef<D> fileWindow;
};

// The files of tests/data/files/<model>_read.quib are what the program saved
// after a complete read of the model's fixture; QUIB_WRITE_GOLDEN=1 rewrites
// them (check the difference before committing it).
TEST_F(SaveAfterRead, ACompleteReadsFileAndAFileWindowsSaveOfItAreTheGoldenFiles) {
    for (ModelId model : models::kAllModels) {
        SCOPED_TRACE(ModelName(model));
        SetUp();
        {
            ASSERT_NO_FATAL_FAILURE(PlugAndRead(model));
            const std::string read = Save(*window, std::string(ModelName(model)) + "-read.quib");
            if (std::getenv("QUIB_WRITE_GOLDEN")) std::ofstream(GoldenPath(model), std::ios::binary) << read;
            EXPECT_EQ(read, Contents(wxString::FromUTF8(GoldenPath(model))));

            fileWindow = new D(nullptr, wxString::FromUTF8(GoldenPath(model)), NoDeviceEntry());
            fileWindow->Show();
            ASSERT_NE(fileWindow->GetModel(), nullptr);
            EXPECT_EQ(Save(*fileWindow, std::string(ModelName(model)) + "-file.quib"), read);
            fileWindow->Destroy();
            ASSERT_TRUE(testsupport::PumpUntil([this] { return !fileWindow; }));
        }
        TearDown();
    }
}

}  // namespace
