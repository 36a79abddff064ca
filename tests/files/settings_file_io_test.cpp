// Settings files on disk: the models' save, load and file test, a save that
// fails without harm, and files that are no settings files at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "device/qdm_device.h"
#include "files_support.h"
#include "models/Models.h"
#include "models/QuibModel.h"

using filestest::Document;

namespace {

std::string Folder(const std::string& name) {
    const std::string path = testsupport::TempDir() + "/" + name;
    ::mkdir(path.c_str(), 0700);
    return path;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

wxString Path(const std::string& utf8) { return wxString::FromUTF8(utf8); }

using filestest::MakeModel;

TEST(SettingsFileIo, EveryModelSavesLoadsAndKnowsItsFiles) {
    const std::string dir = Folder("models");
    for (ModelId id : models::kAllModels) {
        auto model = MakeModel(id);
        model->MarkSettingChanged(50, 0);
        const std::string path = dir + "/" + ModelName(id) + ".quib";
        ASSERT_EQ(model->SaveSettingsFile(Path(path)), 0) << ModelName(id);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "a new file is for its owner only";

        auto loaded = MakeModel(id);
        EXPECT_EQ(loaded->LoadSettingsFile(Path(path)), kLoadOk);
        EXPECT_TRUE(loaded->IsSettingPending(50, 0));
        EXPECT_EQ(loaded->LoadSettingsXml(Path(path), wxString::FromAscii(settingsfile::RootName(id))), kLoadOk);

        // The file tests, in the order the file windows ask them.
        const bool tests[] = {qdm01::IsSettingsFile(Path(path)), qdm03::IsSettingsFile(Path(path)),
                              qdm04::IsSettingsFile(Path(path)), qdm04_92::IsSettingsFile(Path(path)),
                              qdm04_93::IsSettingsFile(Path(path)), qdm05_94::IsSettingsFile(Path(path))};
        for (ModelId other : models::kAllModels)
            EXPECT_EQ(tests[static_cast<int>(other)], other == id) << ModelName(id) << " " << ModelName(other);
        auto made = CreateModelForFile(nullptr, nullptr, Path(path));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->LoadSettingsFile(Path(path)), kLoadOk);
        EXPECT_NE(made->GetSettingsData(), nullptr);
    }
}

TEST(SettingsFileIo, TextsKeepTheirBytesThroughAFileUnderANonAsciiPath) {
    const std::string dir = Folder("Ordner \xC3\xA4\xC3\xB6\xC3\xBC");
    const wxString path = Path(dir + "/Caf\xC3\xA9.quib");
    auto model = MakeModel(ModelId::qdm04);
    ASSERT_TRUE(model->SetDeviceName(wxS("x")));
    auto* source = model.get();
    std::memcpy(source->Image().Field(25), "Caf\xE9 B\xE4r \xFE", 11);
    ASSERT_EQ(model->SaveSettingsFile(path), 0);
    EXPECT_TRUE(wxFileExists(path));

    auto loaded = MakeModel(ModelId::qdm04);
    ASSERT_EQ(loaded->LoadSettingsFile(path), kLoadOk);
    EXPECT_EQ(loaded.get()->Image().Text(25), wxString::FromUTF8("Caf\xC3\xA9 B\xC3\xA4r \xC3\xBE"));
    EXPECT_TRUE(qdm04::IsSettingsFile(path));
}

TEST(SettingsFileIo, AFailedSaveKeepsTheOldFileAndReportsFailure) {
    const std::string dir = Folder("readonly");
    const std::string path = dir + "/kept.quib";
    Write(path, "old contents");
    ::chmod(path.c_str(), 0644);
    auto model = MakeModel(ModelId::qdm04_92);

    // Replacing leaves the file its owner's only and no temporary file.
    ASSERT_EQ(model->SaveSettingsFile(Path(path)), 0);
    EXPECT_EQ(model->fileNotes.saveError, 0);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string saved = Contents(path);
    EXPECT_EQ(saved.compare(0, 5, "<?xml"), 0);

    // Each failure keeps the system's reason.
    if (::geteuid() != 0) {  // root writes into read-only folders
        ::chmod(dir.c_str(), 0500);
        model->MarkSettingChanged(7, 0);
        EXPECT_EQ(model->SaveSettingsFile(Path(path)), -1);
        EXPECT_EQ(model->fileNotes.saveError, EACCES);
        ::chmod(dir.c_str(), 0700);
        EXPECT_EQ(Contents(path), saved);
    }
    const struct {
        std::string path;
        int reason;
    } failures[] = {
        {dir + "/gone/x.quib", ENOENT},  // a folder that does not exist
        {dir, EISDIR},                   // a folder in place of the file
        {"", ENOENT},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(model->SaveSettingsFile(Path(f.path)), -1) << f.path;
        EXPECT_EQ(model->fileNotes.saveError, f.reason) << f.path;
    }
    // Nothing but the saved file is left in the folder.
    wxArrayString names;
    wxDir::GetAllFiles(Path(dir), &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(names.size(), 1u);
}

// It holds the PIN and the GPRS password: a saved file is its owner's only,
// whether new, replaced or reached through a link, and a link stays a link.
TEST(SettingsFileIo, ASavedFileIsReadableByItsOwnerOnly) {
    const std::string dir = Folder("private");
    const std::string elsewhere = Folder("private/elsewhere");
    const std::string replaced = dir + "/old.quib", target = elsewhere + "/target.quib";
    for (const std::string& old : {replaced, target}) {
        Write(old, "old");
        ::chmod(old.c_str(), 0644);
    }
    const std::string absolute = dir + "/absolute.quib", relative = dir + "/relative.quib";
    ASSERT_EQ(::symlink(target.c_str(), absolute.c_str()), 0);
    ASSERT_EQ(::symlink("elsewhere/target.quib", relative.c_str()), 0);
    auto model = MakeModel(ModelId::qdm03);
    for (const std::string& path : {dir + "/new.quib", replaced, absolute, relative}) {
        SCOPED_TRACE(path);
        ::chmod(target.c_str(), 0644);
        ASSERT_EQ(model->SaveSettingsFile(Path(path)), 0);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(Contents(path).compare(0, 5, "<?xml"), 0);
    }
    for (const std::string& link : {absolute, relative}) {
        struct stat info {};
        ASSERT_EQ(::lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
    }
    // A link to nothing is left as it is, and the save says why.
    const std::string dangling = dir + "/dangling.quib";
    ASSERT_EQ(::symlink("elsewhere/missing.quib", dangling.c_str()), 0);
    EXPECT_EQ(model->SaveSettingsFile(Path(dangling)), -1);
    EXPECT_EQ(model->fileNotes.saveError, ENOENT);
    struct stat info {};
    ASSERT_EQ(::lstat(dangling.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // No temporary file is left beside the links or their target.
    for (const std::string& folder : {dir, elsewhere}) {
        wxArrayString names;
        wxDir::GetAllFiles(Path(folder), &names, wxS(".*"), wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_TRUE(names.empty()) << folder;
    }
}

// A load that cannot read the file at all keeps why: too big, no regular
// file (a folder, a pipe: never opened, so nothing waits), or the system's
// reason. A file that was read keeps no such reason, whatever it holds.
TEST(SettingsFileIo, FilesThatAreNoSettingsFilesLoadNothing) {
    const std::string dir = Folder("bad");
    auto model = MakeModel(ModelId::qdm04);
    const std::string pipe = dir + "/pipe.quib";
    ::unlink(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string contents;
        int result;
        FileReadProblem problem;
        int error;
    } cases[] = {
        {"missing.quib", "", kLoadUnreadable, FileReadProblem::Unreadable, ENOENT},
        {"empty.quib", "", kLoadUnreadable, FileReadProblem::None, 0},
        {"big.quib", Document("QDM04", "<pin_code value=\"1\"/>" + std::string(2u << 20, ' ')), kLoadUnreadable,
         FileReadProblem::TooBig, 0},
        {"other.quib", Document("QDM03", "<pin_code value=\"1\"/>"), kLoadUnreadable, FileReadProblem::None, 0},
        {"nosettings.quib", "<QDM04><Other/></QDM04>", kLoadNoSettings, FileReadProblem::None, 0},
        {"pipe.quib", "", kLoadUnreadable, FileReadProblem::NotAFile, 0},
        {"", "", kLoadUnreadable, FileReadProblem::NotAFile, 0},  // the folder
        {"empty.quib/x.quib", "", kLoadUnreadable, FileReadProblem::Unreadable, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name, path = dir + "/" + name;
        if (name.find("missing") == std::string::npos && name.find('/') == std::string::npos && name != "pipe.quib" &&
            !name.empty())
            Write(path, c.contents);
        model->fileNotes.readProblem = FileReadProblem::TooBig;  // a load sets it afresh
        EXPECT_EQ(model->LoadSettingsFile(Path(path)), c.result);
        EXPECT_EQ(model->fileNotes.readProblem, c.problem);
        EXPECT_EQ(model->fileNotes.readError, c.error);
        EXPECT_EQ(qdm04::IsSettingsFile(Path(path)), c.result == kLoadNoSettings);
        const bool someModel = c.result == kLoadNoSettings || name == "other.quib";
        EXPECT_EQ(CreateModelForFile(nullptr, nullptr, Path(path)) != nullptr, someModel);
    }
    EXPECT_FALSE(model->HasPendingSettings());
}

}  // namespace
