// A device's text that fills its packet field survives a backup and a
// restore through any window. The window keeps the text the device sent,
// whole, on every model (a service centre of 25 characters, an SOS text of
// 60, an assistance number of 25 ...), and its file holds it whole. "Read
// from file" of that backup, then "Write to device", leaves the device's
// text as it was, whichever window takes the file: the window that read the
// device, a new window that never read, or a window whose read named the
// setting as not arrived. A text a write carries whole is sent as the device
// holds it; one a write cannot carry whole (the SOS, ManDown and wireless
// button texts of 60, a write carries 59) is not sent, and the write's box
// names it, also onto another device, where the technician can shorten it.
#include "../e2e/e2e_fixture.h"

#include "FixturePackets.h"
#include "ListBoxAnswer.h"
#include "TestCatalogue.h"
#include "files_support.h"
#include "codec/Records.h"
#include "editing/EasyModeTextsDialog.h"
#include "editing/TextPrompts.h"
#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/MessageServerDialog.h"
#include "session/LoadNotes.h"
#include "session/SettingNames.h"
#include "tree/TreeRows.h"

#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {


using D = SettingsDialog;
using settingsrig::Bytes;

// A text the device holds filled to its packet field.
struct FilledText {
    const char* what;
    int setting;       // the packet that carries the text
    int entry;         // -1: a single setting
    std::size_t at;    // the text's first byte in the stored packet, after the id (and the index)
    std::size_t held;  // the characters the device holds: its packet field, filled
};

constexpr std::size_t kCarried = 59;  // what a write carries of the SOS, ManDown and wireless button texts

// The texts of list entries that a device of the second family may hold
// filled: the assistance numbers (of which the window once kept 23 of 25),
// an assistance text and a server's backup number.
const FilledText kEntryTexts[] = {
    {"assistance call number", 58, 1, 0, 25},
    {"assistance SMS number", 58, 1, 25, 25},
    {"server backup number", 172, 1, 0, 24},
    {"assistance text", 173, 0, 2, 60},
};
// The texts of single settings that the terminated models (qdm04_92,
// qdm05_94) once cut by one character on receipt.
const FilledText kSingleTexts[] = {
    {"service centre", 8, -1, 0, 25},
    {"SOS key text", 25, -1, 0, 60},
    {"ManDown text", 26, -1, 0, 60},
    {"wireless button text", 27, -1, 0, 60},
    {"emergency number text", 32, -1, 0, 4},
    {"GPRS id", 45, -1, 0, 25},
    {"GPRS service number", 46, -1, 0, 25},
    {"APN", 49, -1, 0, 48},
    {"GPRS user name", 50, -1, 0, 32},
    {"GPRS password", 51, -1, 0, 32},
};

std::vector<FilledText> TextsOf(ModelId model) {
    std::vector<FilledText> texts(std::begin(kEntryTexts), std::end(kEntryTexts));
    if (model == ModelId::qdm04_92 || model == ModelId::qdm05_94)
        texts.insert(texts.begin(), std::begin(kSingleTexts), std::end(kSingleTexts));
    return texts;
}

// The settings among them whose texts a write cannot carry whole.
bool CarriedWhole(const FilledText& t) { return t.setting != 25 && t.setting != 26 && t.setting != 27; }

// Text number `seed` of `length` characters: letters and digits, each text its own.
std::string Filled(std::size_t length, std::size_t seed) {
    static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string chars;
    for (std::size_t i = 0; i < length; ++i) chars += kChars[(7 * i + 5 * seed + 3) % (sizeof kChars - 1)];
    return chars;
}

// Which window takes the backup, and on which device.
enum class Path {
    ReadingWindow,  // the window that read the device
    NewWindow,      // a new window on the device, which never read
    ReadNamedThem,  // a new window whose read named the texts' settings as not arrived
    AnotherDevice,  // a new window on another device of the model, which holds the fixture's texts
};

const char* PathName(Path path) {
    switch (path) {
    case Path::ReadingWindow: return "ReadingWindow";
    case Path::NewWindow: return "NewWindow";
    case Path::ReadNamedThem: return "ReadNamedThem";
    case Path::AnotherDevice: return "AnotherDevice";
    }
    return "";
}

using Key = std::pair<int, int>;  // a stored packet: the setting and the entry (-1 for a single setting)

class FilledTexts : public e2e::EndToEndTest, public ::testing::WithParamInterface<std::tuple<ModelId, Path>> {
protected:
    ModelId TheModel() const { return std::get<0>(GetParam()); }

    Bytes StoredOf(const Key& key) { return key.second < 0 ? Stored(key.first) : StoredEntry(key.first, key.second); }
    void Put(const Key& key, const Bytes& payload) {
        if (key.second < 0)
            emu::SetScalar(device, static_cast<std::uint8_t>(key.first), payload);
        else
            emu::SetEntry(device, static_cast<std::uint8_t>(key.first), static_cast<std::uint8_t>(key.second), payload);
    }

    // The device holds every text of `texts` filled to its packet field.
    void HoldFilled(const std::vector<FilledText>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const FilledText& t = texts[i];
            const Key key{t.setting, t.entry};
            Bytes payload = StoredOf(key);
            ASSERT_FALSE(payload.empty()) << "the fixture holds no " << t.what;
            if (payload.size() < t.at + t.held) payload.resize(t.at + t.held, 0xFF);
            const std::string text = Filled(t.held, i);
            std::copy(text.begin(), text.end(), payload.begin() + static_cast<std::ptrdiff_t>(t.at));
            Put(key, payload);
        }
    }

    // The device's text: its characters up to a NUL, 0xFF or the packet's field's end.
    std::string DeviceText(const FilledText& t) {
        const Bytes stored = StoredOf({t.setting, t.entry});
        std::string text;
        for (std::size_t i = t.at; i < stored.size() && i < t.at + t.held && stored[i] != 0 && stored[i] != 0xFF; ++i)
            text += static_cast<char>(stored[i]);
        return text;
    }

    std::string Save(const std::string& name) { return filestest::SaveToFile(*window, dialogs, name); }

    // "Read from file" of the test's file `name`; the lines of the load's
    // notice, when it shows one (a window that has not got qdm05_94's status
    // messages leaves them).
    std::vector<wxString> ReadFromFile(const std::string& name) {
        std::vector<wxString> named;
        testsupport::ExpectModal(e2e::Answer(wxID_OK, [&named](wxDialog* dialog) {
            auto* box = dynamic_cast<ListMessageDialog*>(dialog);
            ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
            EXPECT_EQ(box->GetTitle(), wxS("Notice!"));
            named.assign(box->GetLines().begin(), box->GetLines().end());
        }));
        dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + name));
        e2e::Press(*window, D::ID_BUTTON6);
        if (testsupport::PendingModalAnswers() != 0) testsupport::ClearModalAnswers();
        return named;
    }

    // "Write to device": the box names each text a write cannot carry whole
    // (none: "Writing successful!").
    void WriteNaming(const std::vector<FilledText>& texts) {
        std::vector<wxString> lines;
        for (const FilledText& t : texts)
            if (!CarriedWhole(t))
                lines.push_back(NamedSetting(Model(), t.setting) +
                                wxString::Format(wxS(": its text has %d characters, a write carries %d"),
                                                 static_cast<int>(t.held), static_cast<int>(kCarried)));
        if (lines.empty()) {
            WriteAll();
            return;
        }
        testsupport::ExpectModal(testsupport::ListBox(
            wxS("A write carries fewer characters of these texts than the window holds, so they were not sent and "
                "the device keeps its own:"),
            lines, wxS("Notice!"),
            wxS("Everything else was written.\nTo write these texts, shorten them in their editors and write again.")));
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "no \"Writing successful!\"";
        for (const FilledText& t : texts)
            EXPECT_EQ(Model().IsSettingPending(t.setting, std::max(t.entry, 0)), !CarriedWhole(t))
                << t.what << ": what was not sent stays to be written";
    }

    // A new window on the device, ready, with nothing read.
    void NewWindow() {
        CloseWindow();
        OpenReady(TheModel());
    }

    // A new device of the model in place of the present one: the model's
    // fixture less every packet of the settings `withheld`.
    void NewDevice(const std::set<int>& withheld = {}, const std::string& hardwareCode = std::string()) {
        CloseWindow();
        emu::Reset();
        PlugKeeping(
            TheModel(), [&withheld](const Bytes& packet) { return !withheld.count(packet[0]); }, hardwareCode);
    }

    filestest::ScriptedFileDialogs dialogs;
};

TEST_P(FilledTexts, ABackupRestoredLeavesTheDevicesTextsAsTheyAreAndTheBoxNamesWhatAWriteCannotCarry) {
    const ModelId model = TheModel();
    const Path path = std::get<1>(GetParam());
    const std::vector<FilledText> texts = TextsOf(model);
    ASSERT_NO_FATAL_FAILURE(PlugModel(model));
    ASSERT_NO_FATAL_FAILURE(HoldFilled(texts));
    OpenReady(model);
    ReadAll();
    ASSERT_FALSE(Model().HasPendingSettings());

    // "Save to file": the backup holds every text whole.
    const std::string backup = std::string(ModelName(model)) + "-filled-" + PathName(path) + ".quib";
    const std::string saved = Save(backup);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_NE(saved.find("\"" + Filled(texts[i].held, i) + "\""), std::string::npos)
            << texts[i].what << ": the file holds the device's text whole";

    // The device's packets as they stand.
    std::map<Key, Bytes> held;
    for (const FilledText& t : texts) held[{t.setting, t.entry}] = StoredOf({t.setting, t.entry});

    switch (path) {
    case Path::ReadingWindow: break;
    case Path::NewWindow: NewWindow(); break;
    case Path::ReadNamedThem: {
        // A device that withholds every packet of the texts' settings; the
        // read names them, and the device then holds its texts again.
        std::set<int> withheld;
        for (const FilledText& t : texts) withheld.insert(t.setting);
        ASSERT_NO_FATAL_FAILURE(NewDevice(withheld));
        ReadNaming(std::vector<std::uint8_t>(withheld.begin(), withheld.end()));
        for (const auto& [key, payload] : held) Put(key, payload);
        for (const FilledText& t : texts) {
            if (t.entry < 0) {
                EXPECT_TRUE(Model().IsEntryNotArrived(t.setting, 0)) << t.what;
            }
        }
        break;
    }
    case Path::AnotherDevice:
        // With every group of the tree, so that each text the box names has its item.
        ASSERT_NO_FATAL_FAILURE(NewDevice({}, e2e::kAllGroups));
        break;
    }
    std::map<Key, Bytes> own;  // the other device's packets
    for (const FilledText& t : texts) own[{t.setting, t.entry}] = StoredOf({t.setting, t.entry});

    // "Read from file" of the backup, and "Write to device".
    const std::vector<wxString> left = ReadFromFile(backup);
    // The load leaves nothing but qdm05_94's status messages in a window
    // that never got them (their pre-alarm bit travels in no file).
    constexpr int kStatusMessages = 14;
    const bool statusGot = path == Path::ReadingWindow || path == Path::ReadNamedThem;
    EXPECT_EQ(left, model == ModelId::qdm05_94 && !statusGot ? std::vector<wxString>{NamedSetting(Model(), kStatusMessages)}
                                                              : std::vector<wxString>{});
    for (const FilledText& t : texts) EXPECT_TRUE(Model().IsSettingPending(t.setting, std::max(t.entry, 0))) << t.what;
    ASSERT_NO_FATAL_FAILURE(WriteNaming(texts));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const FilledText& t = texts[i];
        SCOPED_TRACE(t.what);
        const Key key{t.setting, t.entry};
        if (path != Path::AnotherDevice) {
            EXPECT_EQ(DeviceText(t), Filled(t.held, i)) << "the device keeps its text whole";
            if (!CarriedWhole(t)) {
                EXPECT_EQ(StoredOf(key), held[key]) << "nothing of it was sent";
            }
        } else if (CarriedWhole(t)) {
            EXPECT_EQ(DeviceText(t), Filled(t.held, i)) << "the backup's text, whole";
        } else {
            EXPECT_EQ(StoredOf(key), own[key]) << "the other device keeps its own text";
        }
    }

    if (path == Path::ReadingWindow) {
        // An edit of another field of the entries that hold texts (an
        // assistance number's type, a server's port), and a write: the
        // device keeps its texts.
        AnswerWith<AssNumberExtDialog>([](AssNumberExtDialog& d) {
            d.TypeControl()->SetSelection(d.TypeControl()->GetSelection() == 1 ? 0 : 1);
            d.ClickOk();
        });
        Activate(EntryItem(58, 0));
        AnswerWith<MessageServerDialogEx>([](MessageServerDialogEx& d) {
            d.PortControl()->SetValue(d.PortControl()->GetValue() == 9100 ? 9101 : 9100);
            d.ClickOk();
        });
        Activate(EntryItem(156, 1));
        ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
        ASSERT_TRUE(Model().IsSettingPending(173, 0));
        ASSERT_TRUE(Model().IsSettingPending(156, 1));
        ASSERT_NO_FATAL_FAILURE(WriteNaming(texts));
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(DeviceText(texts[i]), Filled(texts[i].held, i)) << texts[i].what << ": the device keeps its text";

        // Read again: the device gives the backup, byte for byte, but the two values edited.
        ReadAll();
        ASSERT_FALSE(Model().HasPendingSettings());
        const std::string again = Save(std::string(ModelName(model)) + "-filled-again.quib");
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_NE(again.find("\"" + Filled(texts[i].held, i) + "\""), std::string::npos) << texts[i].what;
    }
    if (path == Path::AnotherDevice) {
        // The technician shortens each text the box named, and writes it.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const FilledText& t = texts[i];
            if (CarriedWhole(t)) continue;
            const std::string shorter = Filled(t.held, i).substr(0, kCarried);
            AnswerWith<TextPromptDialog>([&shorter](TextPromptDialog& p) {
                p.TextField()->ChangeValue(wxString::FromUTF8(shorter));
                e2e::Press(p.OkButton());
            });
            Activate(t.setting);
            ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
        }
        WriteAll();
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(DeviceText(texts[i]), Filled(texts[i].held, i).substr(0, CarriedWhole(texts[i]) ? texts[i].held : kCarried))
                << texts[i].what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ModelsAndPaths, FilledTexts,
    ::testing::Combine(::testing::Values(ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94),
                       ::testing::Values(Path::ReadingWindow, Path::NewWindow, Path::ReadNamedThem, Path::AnotherDevice)),
    [](const ::testing::TestParamInfo<std::tuple<ModelId, Path>>& info) {
        return std::string(ModelName(std::get<0>(info.param))) + "_" + PathName(std::get<1>(info.param));
    });

// A text the file gives differently, or the user changes, is the window's
// own and is sent as usual: the device then holds it.
class FilledTextEdits : public e2e::EndToEndTest {
protected:
    filestest::ScriptedFileDialogs dialogs;
};

TEST_F(FilledTextEdits, ATextAFileOrTheUserChangesIsSentAsUsual) {
    const ModelId model = ModelId::qdm05_94;
    constexpr int kSosText = 25;
    ASSERT_NO_FATAL_FAILURE(PlugModel(model));
    Bytes payload = Stored(kSosText);
    const std::string text = Filled(60, 0);
    payload.resize(std::max<std::size_t>(payload.size(), 60), 0xFF);
    std::copy(text.begin(), text.end(), payload.begin());
    emu::SetScalar(device, kSosText, payload);
    OpenReady(model);
    ReadAll();
    const auto deviceText = [this] {
        const Bytes stored = Stored(kSosText);
        std::string chars;
        for (std::size_t i = 0; i < stored.size() && i < 60 && stored[i] != 0 && stored[i] != 0xFF; ++i)
            chars += static_cast<char>(stored[i]);
        return chars;
    };

    // "Read from file" of the saved file with another text in place of the device's.
    std::string file = filestest::SaveToFile(*window, dialogs, "qdm05_94-filled-other.quib");
    const std::size_t at = file.find(text);
    ASSERT_NE(at, std::string::npos) << "the file holds the device's text whole";
    file.replace(at, text.size(), "Datei");
    const std::string path = testsupport::TempDir() + "/qdm05_94-filled-other.quib";
    ASSERT_TRUE(static_cast<bool>(std::ofstream(path, std::ios::binary) << file));
    dialogs.Choose(wxString::FromUTF8(path));
    e2e::Press(*window, D::ID_BUTTON6);
    ASSERT_TRUE(Model().IsSettingPending(kSosText, 0));
    WriteAll();
    EXPECT_EQ(deviceText(), "Datei");

    // Typed: a short text, and the device's first 59 characters, what a write carries.
    for (const std::string& typed : {std::string("Hilfe"), text.substr(0, kCarried)}) {
        SCOPED_TRACE(typed);
        AnswerWith<TextPromptDialog>([&typed](TextPromptDialog& p) {
            p.TextField()->ChangeValue(wxString::FromUTF8(typed));
            e2e::Press(p.OkButton());
        });
        Activate(kSosText);
        ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
        ASSERT_TRUE(Model().IsSettingPending(kSosText, 0));
        WriteAll();
        EXPECT_EQ(deviceText(), typed);
    }
}

// The write's box names the text that holds a setting back and what a write
// carries: an edit of the easy mode's GSM text is not sent while the
// device's battery text is 24 characters long, and a write carries 23.
TEST_F(FilledTextEdits, TheWritesBoxNamesTheTextAndWhatAWriteCarries) {
    ASSERT_NO_FATAL_FAILURE(PlugModel(ModelId::qdm04));
    Bytes texts(72, 0xFF);
    const std::string battery = Filled(24, 0);
    std::copy(battery.begin(), battery.end(), texts.begin() + 48);
    texts[0] = 'G';
    texts[1] = 0;
    texts[24] = 'P';
    texts[25] = 0;
    emu::SetScalar(device, 190, texts);
    OpenReady(ModelId::qdm04);
    ReadAll();
    const Bytes before = Stored(190);
    constexpr int kEasyMode = 8;
    testsupport::ExpectModal(e2e::Answer(wxID_OK, [](wxDialog* d) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(d);
        ASSERT_NE(choice, nullptr) << d->GetTitle().utf8_string();
        choice->SetSelection(kEasyMode);
    }));
    AnswerWith<EasyModeTextsDialog>([](EasyModeTextsDialog& d) {
        d.TextField(0)->ChangeValue(wxS("newGSM"));
        e2e::Press(d.OkButton());
    });
    Activate(tree::kDisplayDateSlot);
    ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
    ASSERT_TRUE(Model().IsSettingPending(190, 0));

    const wxString setting = NamedSetting(Model(), 190);
    testsupport::ExpectModal(testsupport::ListBox(
        wxS("A write carries fewer characters of these texts than the window holds, so they were not sent and the "
            "device keeps its own:"),
        {setting + wxS(": the battery status text has 24 characters, a write carries 23")}, wxS("Notice!"),
        wxS("Everything else was written.\nTo write these texts, shorten them in their editors and write again.")));
    Click(D::ID_BUTTON2);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(Stored(190), before) << "the device keeps its texts";
    EXPECT_TRUE(Model().IsSettingPending(190, 0));

    // The lines in German: a text of a setting that carries several by its
    // name, one of a setting that carries one as its text.
    const testsupport::ScopedCatalogue german(testsupport::FileBytes(QUIB_BINARY_DIR "/de/quib_configure.mo"));
    ASSERT_TRUE(german.loaded);
    TextHeldBack held;
    held.field = 190;
    held.offset = offsetof(EasyModeTexts, bat_text);
    held.carried = 23;
    held.held = 24;
    EXPECT_EQ(HeldBackLine(wxS("S"), held),
              wxString::FromUTF8("S: \u201EAkku-Statustext\u201C hat 24 Zeichen, ein Schreiben \u00FCbertr\u00E4gt 23"));
    held.field = 25;
    held.offset = 0;
    held.carried = 59;
    held.held = 60;
    EXPECT_EQ(HeldBackLine(wxS("S"), held), wxString::FromUTF8("S: sein Text hat 60 Zeichen, ein Schreiben \u00FCbertr\u00E4gt 59"));
}

}  // namespace
