// A device's text that fills its packet field is never written cut. Where a
// write carries the whole field (a server's backup number, an assistance
// text), the window keeps the whole text and a backup and restore gives it
// back whole. Where the window gets less of it than the device holds (a
// model whose rule ends a filled field with a NUL in its last byte, an
// assistance number of 25), the window knows the text came filled: a write
// sends nothing of its setting or entry and names it, on a restore and after
// an edit of another field of the same entry, while a text the user changes
// is sent as usual. The write's box says which text held a setting back and
// how many characters a write carries.
#include "../e2e/e2e_fixture.h"

#include "ListBoxAnswer.h"
#include "TestCatalogue.h"
#include "files_support.h"
#include "codec/Records.h"
#include "editing/EasyModeTextsDialog.h"
#include "editing/TextPrompts.h"
#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/MessageServerDialog.h"
#include "session/SettingNames.h"
#include "tree/TreeRows.h"

#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using D = SettingsDialog;
using settingsrig::Bytes;

// An edit, in the real window, of another field of the entry that holds the text.
enum class OtherField { None, AssistanceType, ServerPort, SmsNumber };

struct FilledText {
    const char* what;
    ModelId model;
    int setting;       // the packet that carries the text
    int entry;         // -1: a single setting
    std::size_t at;    // the text's first byte in the stored packet, after the id (and the index)
    std::size_t held;  // the characters the device holds: its packet field, filled
    std::size_t got;   // what the window gets: all of them, or fewer (the text came filled)
    const char* line;  // the write's line after the setting's name, for a text that came filled
    OtherField other;
};

const FilledText kFilledTexts[] = {
    {"assistance text", ModelId::qdm04, 173, 0, 2, 60, 60, nullptr, OtherField::AssistanceType},
    {"server backup number", ModelId::qdm04, 172, 1, 0, 24, 24, nullptr, OtherField::ServerPort},
    {"SOS key text", ModelId::qdm05_94, 25, -1, 0, 60, 59,
     ": the device's text fills its field, and the window got only its first 59 characters", OtherField::None},
    {"service centre", ModelId::qdm05_94, 8, -1, 0, 25, 24,
     ": the device's text fills its field, and the window got only its first 24 characters", OtherField::None},
    // The same rule on the texts of list entries, and the assistance
    // numbers, of which the window keeps 23 of the 25 a device may hold.
    {"assistance text, terminated", ModelId::qdm05_94, 173, 0, 2, 60, 59,
     ": the device's text fills its field, and the window got only its first 59 characters",
     OtherField::AssistanceType},
    {"server backup number, terminated", ModelId::qdm05_94, 172, 1, 0, 24, 23,
     ": the device's text fills its field, and the window got only its first 23 characters", OtherField::None},
    {"assistance call number", ModelId::qdm04, 58, 1, 0, 25, 23,
     ": the device's call number fills its field, and the window got only its first 23 characters",
     OtherField::SmsNumber},
};

// A kind as a test's parameter shows it, without the addresses of its texts.
void PrintTo(const FilledText& c, std::ostream* out) { *out << ModelName(c.model) << " " << c.what; }

std::string Filled(std::size_t length) {
    static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string chars;
    for (std::size_t i = 0; i < length; ++i) chars += kChars[(7 * i + 3) % (sizeof kChars - 1)];
    return chars;
}

class FilledTexts : public e2e::EndToEndTest {
protected:
    Bytes StoredOf(const FilledText& c) { return c.entry < 0 ? Stored(c.setting) : StoredEntry(c.setting, c.entry); }

    // The device holds the case's text filled to its packet field.
    void HoldFilled(const FilledText& c) {
        Bytes payload = StoredOf(c);
        ASSERT_FALSE(payload.empty()) << "the fixture holds no " << c.what;
        if (payload.size() < c.at + c.held) payload.resize(c.at + c.held, 0xFF);
        const std::string text = Filled(c.held);
        std::copy(text.begin(), text.end(), payload.begin() + static_cast<std::ptrdiff_t>(c.at));
        if (c.entry < 0)
            emu::SetScalar(device, static_cast<std::uint8_t>(c.setting), payload);
        else
            emu::SetEntry(device, static_cast<std::uint8_t>(c.setting), static_cast<std::uint8_t>(c.entry), payload);
    }

    // The device's text: its characters up to a NUL, 0xFF or the packet's end.
    std::string DeviceText(const FilledText& c) {
        const Bytes stored = StoredOf(c);
        std::string text;
        for (std::size_t i = c.at; i < stored.size() && i < c.at + c.held && stored[i] != 0 && stored[i] != 0xFF; ++i)
            text += static_cast<char>(stored[i]);
        return text;
    }

    std::string Save(const std::string& name) { return filestest::SaveToFile(*window, dialogs, name); }

    // "Write to device": "Writing successful!" for a text the window got
    // whole, else the box that names the text that came filled.
    void Write(const FilledText& c) {
        if (c.got == c.held) {
            WriteAll();
            return;
        }
        testsupport::ExpectModal(testsupport::ListBox(
            wxS("A write cannot carry these texts whole, so they were not sent and the device keeps its own:"),
            {NamedSetting(Model(), c.setting) + wxString::FromUTF8(c.line)}, wxS("Notice!"),
            wxS("Everything else was written.\nTo write these texts, change them in their editors and write again.")));
        Click(D::ID_BUTTON2);
        ASSERT_TRUE(SessionEnded());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "no \"Writing successful!\"";
        EXPECT_TRUE(Model().IsSettingPending(c.setting, std::max(c.entry, 0))) << "what was not sent stays to be written";
    }

    void EditOtherField(const FilledText& c) {
        switch (c.other) {
        case OtherField::None: return;
        case OtherField::AssistanceType:
        case OtherField::SmsNumber:
            AnswerWith<AssNumberExtDialog>([&c](AssNumberExtDialog& d) {
                if (c.other == OtherField::SmsNumber)
                    d.SmsNumberControl()->ChangeValue(wxS("+4930555"));
                else
                    d.TypeControl()->SetSelection(d.TypeControl()->GetSelection() == 1 ? 0 : 1);
                d.ClickOk();
            });
            Activate(EntryItem(58, c.entry));
            break;
        case OtherField::ServerPort:
            AnswerWith<MessageServerDialogEx>([](MessageServerDialogEx& d) {
                d.PortControl()->SetValue(d.PortControl()->GetValue() == 9100 ? 9101 : 9100);
                d.ClickOk();
            });
            Activate(EntryItem(156, c.entry));
            break;
        }
        ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
        ASSERT_TRUE(Model().HasPendingSettings());
    }

    filestest::ScriptedFileDialogs dialogs;
};

// Each kind of filled text a test: a restore reads, writes and reads a device whole.
class FilledTextOfEachKind : public FilledTexts, public ::testing::WithParamInterface<FilledText> {};

TEST_P(FilledTextOfEachKind, ARestoreAndAnEditOfTheEntryLeaveTheDevicesTextAsItIs) {
    {
        const FilledText& c = GetParam();
        SCOPED_TRACE(testing::Message() << ModelName(c.model) << " " << c.what);
        {
            ASSERT_NO_FATAL_FAILURE(PlugModel(c.model));
            ASSERT_NO_FATAL_FAILURE(HoldFilled(c));
            const std::string text = Filled(c.held);
            OpenReady(c.model);
            ReadAll();
            ASSERT_FALSE(Model().HasPendingSettings());
            const std::string name = std::string(ModelName(c.model)) + "-filled.quib";
            const std::string saved = Save(name);
            EXPECT_NE(saved.find(text.substr(0, c.got)), std::string::npos) << "the file holds what the window got";
            EXPECT_EQ(c.got < c.held, saved.find(text) == std::string::npos);

            // "Read from file", the file just saved, and "Write to device".
            const Bytes before = StoredOf(c);
            dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + name));
            e2e::Press(*window, D::ID_BUTTON6);
            ASSERT_TRUE(Model().IsSettingPending(c.setting, std::max(c.entry, 0)));
            ASSERT_NO_FATAL_FAILURE(Write(c));
            EXPECT_EQ(DeviceText(c), text) << "the device keeps its text";
            if (c.got < c.held) {
                EXPECT_EQ(StoredOf(c), before) << "nothing of it was sent";
            }

            // An edit of another field of the same entry, and a write.
            if (c.other != OtherField::None) {
                ASSERT_NO_FATAL_FAILURE(EditOtherField(c));
                ASSERT_NO_FATAL_FAILURE(Write(c));
                EXPECT_EQ(DeviceText(c), text) << "the device keeps its text";
            }

            // Read again: the device gives the same text, and the window the same file.
            ReadAll();
            ASSERT_FALSE(Model().HasPendingSettings());
            if (c.other == OtherField::None || c.got < c.held) {
                EXPECT_EQ(Save(std::string(ModelName(c.model)) + "-filled-b.quib"), saved);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FilledTextOfEachKind, ::testing::ValuesIn(kFilledTexts),
                         [](const ::testing::TestParamInfo<FilledText>& info) {
                             std::string name = std::string(ModelName(info.param.model)) + "_" + info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             name.erase(std::unique(name.begin(), name.end(),
                                                    [](char a, char b) { return a == '_' && b == '_'; }),
                                        name.end());
                             return name;
                         });

// A text a file gives differently, or the user changes, is the window's
// own: it is sent as usual, and the device holds it; typed back as it came,
// after that write, it is sent too.
TEST_F(FilledTexts, ATextTheUserChangesIsSentAsUsual) {
    const FilledText& c = kFilledTexts[2];  // the SOS key text of 60 on qdm05_94
    ASSERT_EQ(c.setting, 25);
    ASSERT_NO_FATAL_FAILURE(PlugModel(c.model));
    ASSERT_NO_FATAL_FAILURE(HoldFilled(c));
    OpenReady(c.model);
    ReadAll();
    const std::string got = Filled(c.held).substr(0, c.got);

    // "Read from file" of the saved file with another text in place of the device's.
    std::string file = Save("qdm05_94-filled-other.quib");
    const std::size_t at = file.find(got);
    ASSERT_NE(at, std::string::npos);
    file.replace(at, got.size(), "Datei");
    const std::string path = testsupport::TempDir() + "/qdm05_94-filled-other.quib";
    ASSERT_TRUE(static_cast<bool>(std::ofstream(path, std::ios::binary) << file));
    dialogs.Choose(wxString::FromUTF8(path));
    e2e::Press(*window, D::ID_BUTTON6);
    ASSERT_TRUE(Model().IsSettingPending(c.setting, 0));
    WriteAll();
    EXPECT_EQ(DeviceText(c), "Datei");

    for (const std::string& typed : {std::string("Hilfe"), got}) {
        SCOPED_TRACE(typed);
        AnswerWith<TextPromptDialog>([&typed](TextPromptDialog& p) {
            p.TextField()->ChangeValue(wxString::FromUTF8(typed));
            e2e::Press(p.OkButton());
        });
        Activate(c.setting);
        ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
        ASSERT_TRUE(Model().IsSettingPending(c.setting, 0));
        WriteAll();
        EXPECT_EQ(DeviceText(c), typed);
    }
}

// The write's box names the text that holds a setting back and what a write
// carries: an edit of the easy mode's GSM text is not sent while the
// device's battery text is 24 characters long, and a write carries 23.
TEST_F(FilledTexts, TheWritesBoxNamesTheTextAndWhatAWriteCarries) {
    ASSERT_NO_FATAL_FAILURE(PlugModel(ModelId::qdm04));
    Bytes texts(72, 0xFF);
    const std::string battery = Filled(24);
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
    held.filled = true;
    held.held = 59;
    EXPECT_EQ(HeldBackLine(wxS("S"), held),
              wxString::FromUTF8("S: der Text des Ger\u00E4ts f\u00FCllt sein Feld, und das Fenster hat nur seine ersten 59 "
                                 "Zeichen erhalten"));
}

}  // namespace
