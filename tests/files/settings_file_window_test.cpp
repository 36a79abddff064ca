// A file window of every model: "Open File" picks the model by the file and
// shows its settings as loaded, "Read from file" loads another file and marks
// it pending, "Save to file" writes the window's settings.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <cerrno>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "ListBoxAnswer.h"
#include "NoticeAnswer.h"
#include "TestSupport.h"
#include "files_support.h"
#include "device/qdm_device.h"
#include "files/SettingsFileFormat.h"
#include "models/Models.h"
#include "session/SettingNames.h"
#include "session/SettingsDialog.h"

namespace {

using D = SettingsDialog;

using filestest::MakeModel;

using filestest::Contents;

class FileWindow : public ::testing::TestWithParam<ModelId> {
protected:
    void TearDown() override {
        if (window) window->Destroy();
        testsupport::PumpUntil([this] { return !window; }, 3000);
        testsupport::ClearModalAnswers();
    }

    // A file of the model whose APN is `apn`.
    // A file that gives every setting of the model, the APN `apn`.
    wxString FileWith(const std::string& name, const std::string& apn) {
        auto model = filestest::MakeFullModel(GetParam());
        std::memcpy(model->Image().Field(49), apn.data(), apn.size());
        const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(GetParam()) + name);
        EXPECT_EQ(model->SaveSettingsFile(path), 0);
        return path;
    }

    void Click(long id) {
        auto* button = wxDynamicCast(window->FindWindow(id), wxButton);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled());
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    QuibModel& Model() { return *static_cast<QuibModel*>(window->GetModel()); }

    // An error notice of this window with `message` and `caption`, in the
    // look of every notice, answered OK.
    testsupport::ModalAnswer Box(const wxString& message, const wxString& caption) {
        testsupport::ModalAnswer answer = testsupport::ErrorNotice(message, caption);
        answer.inspect = [this, look = answer.inspect](wxDialog* dialog) {
            look(dialog);
            EXPECT_EQ(dialog->GetParent(), window.get());
        };
        return answer;
    }

    filestest::ScriptedFileDialogs dialogs;
    wxWeakRef<D> window;
};

TEST_P(FileWindow, OpensReadsAndSavesTheModelsFiles) {
    const ModelId id = GetParam();
    const wxString first = FileWith("-first.quib", "first.apn");
    window = new D(nullptr, first, NoDeviceEntry());
    window->Show();
    ASSERT_NE(window->GetModel(), nullptr);
    EXPECT_EQ(Model().Model(), id) << "the file chose the model";
    EXPECT_EQ(Model().Image().Text(49), wxS("first.apn"));
    EXPECT_TRUE(Model().IsSettingPresent(49));
    EXPECT_FALSE(Model().HasPendingSettings()) << "a file just opened holds no unsaved change";
    wxTreeCtrl* tree = window->GetTree();
    ASSERT_TRUE(tree->GetRootItem().IsOk());
    EXPECT_GT(tree->GetChildrenCount(tree->GetRootItem(), false), 0u);

    // "Read from file": the loaded settings wait to be saved.
    dialogs.Choose(FileWith("-second.quib", "second.apn"));
    Click(D::ID_BUTTON6);
    EXPECT_EQ(Model().Image().Text(49), wxS("second.apn"));
    EXPECT_TRUE(Model().IsSettingPending(49, 0));

    // "Save to file" writes them; a file window then has nothing unsaved.
    const wxString third = wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(id) + "-third.quib");
    dialogs.Choose(third);
    Click(D::ID_BUTTON4);
    ASSERT_TRUE(wxFileExists(third));
    EXPECT_EQ(Contents(third), settingsfile::PrintSettings({Model().Image(), Model(), Model().receivedEnvironments}));
    EXPECT_FALSE(Model().HasPendingSettings());

    // A save that fails says so, and why, and keeps what is unsaved.
    Model().MarkSettingChanged(49, 0);
    dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/no such folder/x.quib"));
    testsupport::ExpectModal(
        Box(wxS("The file could not be written.\n") + wxSysErrorMsgStr(ENOENT), wxS("Error!")));
    Click(D::ID_BUTTON4);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(Model().IsSettingPending(49, 0));
}

// A file that gives settings characters beyond ISO-8859-1 ("&#8364;"): those
// settings keep their values, and the window that loaded the file names them;
// a list entry among entries that loaded goes by the entry.
TEST_P(FileWindow, NamesTheSettingsItLeftForCharactersTheDeviceCannotHold) {
    const wxString plain = FileWith("-plain.quib", "plain.apn");
    const std::string text = Contents(plain);
    const auto Replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    std::string euro = Replace(text, "plain.apn", "euro&#8364;.apn");
    euro = Replace(euro, "<GPRS_id value=\"\"", "<GPRS_id value=\"&#x20AC;\"");
    euro = Replace(euro, "<call_timeout value=\"0\"", "<call_timeout value=\"5\"");
    euro = Replace(euro, "<white_list index=\"2\" value.white_number=\"", "<white_list index=\"2\" value.white_number=\"&#8364;");
    const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(GetParam()) + "-euro.quib");
    std::ofstream(path.fn_str(), std::ios::binary) << euro;
    testsupport::ModalAnswer named = testsupport::ListBox(
        wxS("These settings were left as they were: the file gives them values that the device cannot store."),
        {wxS("Id (45)"), wxS("APN (49)"), wxS("White List 3 (59)")}, wxS("Notice!"));
    named.inspect = [this, check = named.inspect](wxDialog* dialog) {
        check(dialog);
        EXPECT_EQ(dialog->GetParent(), window.get());
    };

    // "Open File": said once the window is up.
    window = new D(nullptr, path, NoDeviceEntry());
    testsupport::ExpectModal(named);
    window->Show();
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }));
    EXPECT_EQ(Model().Image().Text(49), wxS("")) << "left as a new model holds it";
    EXPECT_EQ(Model().Image().Number(30), 5u) << "the rest is read";
    EXPECT_FALSE(Model().IsEntryPresent(59, 2));
    EXPECT_TRUE(Model().IsEntryPresent(59, 3)) << "the list's other entries are read";

    // "Read from file": the APN read before stays.
    dialogs.Choose(plain);
    Click(D::ID_BUTTON6);
    dialogs.Choose(path);
    testsupport::ExpectModal(named);
    Click(D::ID_BUTTON6);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(Model().Image().Text(49), wxS("plain.apn"));
    EXPECT_TRUE(Model().IsSettingPending(30, 0));
    // A file without such characters says nothing more.
    dialogs.Choose(plain);
    Click(D::ID_BUTTON6);
    EXPECT_TRUE(Model().fileNotes.skipped.empty());
}

// The notice of a load says why it left each setting: a value the device
// cannot store, a list element without an index, an index that names no
// entry, servers the file counts but does not give (the second family keeps
// that count). One reason is said in the message; several head their names.
TEST_P(FileWindow, TheNoticeSaysWhyEachSettingWasLeft) {
    const ModelId id = GetParam();
    const bool countsServers = ModelIn(id, models::kSecondFamily);
    auto source = MakeModel(id);
    if (countsServers)
        for (int i = 0; i < 4; ++i) source->Image().Entry<MessageServerRecord>(156, i)->index_max = 4;
    const wxString plainPath = wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(id) + "-reasons0.quib");
    ASSERT_EQ(source->SaveSettingsFile(plainPath), 0);
    const std::string plain = Contents(plainPath);
    const auto Replace = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const auto Write = [&](const std::string& name, const std::string& text) {
        const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(id) + name);
        std::ofstream(path.fn_str(), std::ios::binary) << text;
        return path;
    };
    const std::string unstorable = Replace(plain, "<GPRS_APN value=\"\"", "<GPRS_APN value=\"&#8364;\"");
    const std::string noIndex = Replace(plain, "<white_list index=\"4\" ", "<white_list ");
    const std::string noEntry = Replace(plain, "<quib_sos_event index=\"2\" ", "<quib_sos_event index=\"99\" ");
    std::string all = Replace(Replace(unstorable, "<white_list index=\"4\" ", "<white_list "),
                              "<quib_sos_event index=\"2\" ", "<quib_sos_event index=\"99\" ");
    if (countsServers) {
        const std::size_t at = all.find("<message_servers index=\"3\"");
        ASSERT_NE(at, std::string::npos);
        const std::size_t from = all.rfind('\n', at) + 1;
        all.erase(from, all.find('\n', at) + 1 - from);
    }
    struct Case {
        std::string text;
        wxString message;
        std::vector<wxString> lines;
    } cases[] = {
        {unstorable,
         wxS("These settings were left as they were: the file gives them values that the device cannot store."),
         {wxS("APN (49)")}},
        {noIndex,
         wxS("These settings were left as they were: the file gives them without an index, so it does not say "
             "which entry of the list they are."),
         {wxS("White List (59)")}},
        {noEntry,
         wxS("These settings were left as they were: the file gives them an index that names no entry of the list."),
         {wxS("SOS Events (24)")}},
        {all, wxS("These settings were left as they were, for the reasons given above their names:"),
         {wxS("The file gives them values that the device cannot store:"), wxS("    APN (49)"),
          wxS("The file gives them without an index, so it does not say which entry of the list they are:"),
          wxS("    White List (59)"), wxS("The file gives them an index that names no entry of the list:"),
          wxS("    SOS Events (24)")}},
    };
    if (countsServers) {
        cases[3].lines.push_back(wxS("The file counts them but does not give them:"));
        cases[3].lines.push_back(wxS("    IP Servers (156)"));
    }
    window = new D(nullptr, plainPath, NoDeviceEntry());
    window->Show();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        dialogs.Choose(Write("-reasons" + std::to_string(i + 1) + ".quib", cases[i].text));
        testsupport::ExpectModal(testsupport::ListBox(cases[i].message, cases[i].lines, wxS("Notice!")));
        Click(D::ID_BUTTON6);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    }
}

// A file that gives only some of the environments, whose tones travel to
// the device as one value: a file window, which has nothing but its file,
// keeps the tones not got, its notice names them for that reason (alone, or
// under its heading beside another reason), and its save leaves every
// environment out and names them. A file that gives every environment gives
// the tones.
TEST_P(FileWindow, TheNoticeNamesTheTonesOfAFileThatGivesSomeEnvironments) {
    const ModelId id = GetParam();
    if (codec::EnvironmentCount(id) == 0) GTEST_SKIP() << "no environments";
    const wxString whole = FileWith("-tones.quib", "tones.apn");
    std::string some = Contents(whole);
    const std::size_t at = some.find("<environment index=\"" + std::to_string(codec::EnvironmentCount(id) - 1) + "\"");
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = some.rfind('\n', at) + 1;
    some.erase(from, some.find('\n', at) + 1 - from);
    std::string unstorable = some;
    unstorable.replace(unstorable.find("tones.apn"), 9, "euro&#8364;.apn");
    const auto Write = [id](const std::string& name, const std::string& text) {
        const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(id) + name);
        std::ofstream(path.fn_str(), std::ios::binary) << text;
        return path;
    };
    const wxString tones = wxS("Environment, tones (159)");

    // "Open File": said once the window is up.
    window = new D(nullptr, Write("-some.quib", some), NoDeviceEntry());
    testsupport::ExpectModal(testsupport::ListBox(
        wxS("These settings were left as they were: the file gives only some of the environments whose tones travel "
            "to the device together, and this window has not got the tones of the others."),
        {tones}, wxS("Notice!")));
    window->Show();
    ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }));
    EXPECT_TRUE(Model().IsEntryNotGot(159, 0));
    EXPECT_TRUE(Model().IsEntryPresent(157, 2)) << "the environments are read";

    const wxArrayString leftOut = NamedSettings(Model(), {157, 159});
    testsupport::ExpectModal(testsupport::ListBox(
        wxS("These settings were left out of the file, whole or in part, as this window never got values of theirs "
            "from a read of the device, a file or an edit:"),
        std::vector<wxString>(leftOut.begin(), leftOut.end()), wxS("Notice!"),
        wxS("A load of the file leaves them as they are.")));
    dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(id) + "-some-saved.quib"));
    Click(D::ID_BUTTON4);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);

    dialogs.Choose(Write("-some-unstorable.quib", unstorable));
    testsupport::ExpectModal(testsupport::ListBox(
        wxS("These settings were left as they were, for the reasons given above their names:"),
        {wxS("The file gives them values that the device cannot store:"), wxS("    APN (49)"),
         wxS("The file gives only some of the environments whose tones travel to the device together, and this "
             "window has not got the tones of the others:"),
         wxS("    ") + tones},
        wxS("Notice!")));
    Click(D::ID_BUTTON6);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_FALSE(Model().IsSettingPending(159, 0));

    // Every environment: the tones are given, and nothing is said.
    dialogs.Choose(whole);
    Click(D::ID_BUTTON6);
    EXPECT_TRUE(Model().IsSettingPending(159, 0));
    EXPECT_FALSE(Model().IsEntryNotGot(159, 0));
}

// A device may count more servers than its model's list holds: a file of
// such a device, which gives every server of the list, loads every server,
// the count taken as the list's length, and a box says so.
TEST_P(FileWindow, ServersCountedBeyondTheListLoadWithTheListsLengthAndSaySo) {
    const ModelId id = GetParam();
    if (!ModelIn(id, models::kSecondFamily)) GTEST_SKIP() << "the first family keeps no count of servers";
    auto source = MakeModel(id);
    for (int i = 0; i < 4; ++i) {
        auto* server = source->Image().Entry<MessageServerRecord>(156, i);
        server->index_max = 5;
        std::snprintf(server->server_url, sizeof server->server_url, "server%d", i);
    }
    const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(id) + "-five.quib");
    ASSERT_EQ(source->SaveSettingsFile(path), 0);
    testsupport::ExpectModal(testsupport::ListBox(
        wxS("The file counts more entries in use than this model's list holds, so the count was taken as the "
            "list's length:"),
        {wxS("IP Servers (156): the file counts 5, taken as 4")}, wxS("Notice!")));
    window = new D(nullptr, path, NoDeviceEntry());
    window->Show();
    testsupport::PumpFor(50);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Model().Image().Entry<MessageServerRecord>(156, i)->index_max, 4) << i;
        EXPECT_STREQ(Model().Image().Entry<MessageServerRecord>(156, i)->server_url, ("server" + std::to_string(i)).c_str());
    }
}

// A file that cannot be read at all says why, in "Read from file" (a file
// window then closes as "Exit" does) and in "Open File": one too big, no
// regular file (a folder, a pipe, which is never opened), or one whose read
// fails (the system's reason beside it). A file that was read but is damaged
// still blames the device. Each says it in an error notice.
TEST_P(FileWindow, AFileThatCannotBeReadSaysWhy) {
    const wxString good = FileWith("-good.quib", "good.apn");
    const std::string folder = testsupport::TempDir() + "/" + ModelName(GetParam());
    const wxString padded = wxString::FromUTF8(folder + "-padded.quib");
    std::ofstream(padded.fn_str(), std::ios::binary) << Contents(good) << std::string(1u << 20, ' ');
    const wxString pipe = wxString::FromUTF8(folder + "-pipe.quib");
    ::unlink(pipe.fn_str());
    ASSERT_EQ(::mkfifo(pipe.fn_str(), 0600), 0);
    const wxString damaged = wxString::FromUTF8(folder + "-damaged.quib");
    const std::string text = Contents(good);
    std::ofstream(damaged.fn_str(), std::ios::binary) << text.substr(0, text.size() / 2);
    const wxString folderPath = wxString::FromUTF8(folder + "-folder.quib");
    ::mkdir(folderPath.fn_str(), 0700);

    const wxString tooBig = wxS("The file is too big for a settings file (over 1 MiB).");
    const wxString notAFile = wxS("This is no regular file (a folder, a pipe or a device): it cannot be read as settings.");
    // A regular file of the system's that fails every read at its start.
    const wxString failsToRead = wxS("/proc/self/mem");
    const wxString notRead = wxS("The file could not be read.\n") + wxSysErrorMsgStr(EIO);
    const struct {
        wxString path, read, open;  // the file, and what "Read from file" and "Open File" say
    } cases[] = {
        {padded, tooBig, tooBig},
        {folderPath, notAFile, notAFile},
        {pipe, notAFile, notAFile},
        {failsToRead, notRead, notRead},
        {damaged, wxS("Incompatible device"), wxS("Unknown file type or device!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.utf8_string());
        window = new D(nullptr, good, NoDeviceEntry());
        window->Show();
        dialogs.Choose(c.path);
        testsupport::ExpectModal(Box(c.read, wxS("Error!")));
        Click(D::ID_BUTTON6);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_TRUE(testsupport::PumpUntil([this] { return window->IsClosing(); }));
        EXPECT_EQ(Model().Image().Text(49), wxS("good.apn")) << "nothing was loaded";
        window->Destroy();
        ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));

        testsupport::ExpectModal(testsupport::ErrorNotice(c.open, wxS("Error with file!")));
        window = new D(nullptr, c.path, NoDeviceEntry());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(window->GetModel(), nullptr);
        window->Destroy();
        ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Models, FileWindow, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

}  // namespace
