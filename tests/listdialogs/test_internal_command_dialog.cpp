// The internal RSLP command dialog: its checks, what OK stores, and its label.
#include "device_dialog_rig.h"

#include "listdialogs/InternalRSLPCommandDialog.h"

#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using dialogrig::Bytes;

InternalCommandRecord Record(std::uint8_t mode, const char* phone, const char* command) {
    InternalCommandRecord r{};
    r.mode = mode;
    std::strncpy(r.phoneNumber, phone, sizeof r.phoneNumber);
    std::strncpy(r.command, command, sizeof r.command);
    return r;
}

Bytes BytesOf(const InternalCommandRecord& r) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    return Bytes(p, p + sizeof r);
}

class InternalCommandDialogTest : public dialogrig::DeviceDialogTest {
protected:
    InternalRSLPCommandDialog& Open(int index, const InternalCommandRecord& stored) {
        FileModel(ModelId::qdm04);
        record = Model().Image().Entry<InternalCommandRecord>(144, index);
        EXPECT_NE(record, nullptr);
        *record = stored;
        dialog.reset(new InternalRSLPCommandDialog(owner, Model(), *record, index));
        dialog->Prepare();
        return *dialog;
    }
    void Enter(int mode, const char* phone, const char* command) {
        dialog->ModeControl()->SetSelection(mode);
        dialog->PhoneControl()->ChangeValue(wxString::FromAscii(phone));
        dialog->CommandControl()->ChangeValue(wxString::FromAscii(command));
    }
    void TearDown() override {
        dialog.reset();
        dialogrig::DeviceDialogTest::TearDown();
    }

    InternalCommandRecord* record = nullptr;
    std::unique_ptr<InternalRSLPCommandDialog> dialog;
};

TEST(InternalCommandCodes, OnlyAPrefixAndAKnownCodeCount) {
    for (const char* good : {"?LOC", "!EGN,1,2", "?LOCATE", "!NMR", "?EMG"})
        EXPECT_TRUE(IsKnownCommandCode(good)) << good;
    for (const char* bad : {"?loc", "?LO", "LOC", "#LOC", "? LOC", "", "?", "?XYZ"})
        EXPECT_FALSE(IsKnownCommandCode(bad)) << bad;
}

TEST_F(InternalCommandDialogTest, OffAcceptsAnythingAndTheLabelSaysNotUsed) {
    Open(0, Record(1, "555", "?LOC"));
    EXPECT_EQ(dialog->Title(), wxS("Internal RSLP command number (1)"));
    Enter(0, "abc", "");
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(BytesOf(*record), BytesOf(Record(0, "abc", "")));
    EXPECT_EQ(dialog->BuildLabel(Model()), wxS("Internal RSLP command 1: ") + Model().notUsedText);
}

TEST_F(InternalCommandDialogTest, AnActiveCommandIsStoredAndLabelled) {
    Open(1, Record(0, "", ""));
    Enter(1, "555", "?LOC");
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(BytesOf(*record), BytesOf(Record(1, "555", "?LOC")));
    EXPECT_EQ(dialog->BuildLabel(Model()), wxS("Internal RSLP command 2: Mode:At startup, Phone No.:555, Command: ?LOC"));
}

TEST_F(InternalCommandDialogTest, ChecksOfAnActiveCommandKeepTheDialogOpen) {
    struct Case {
        const char* phone;
        const char* command;
        const char* message;
    } cases[] = {
        {"555", "?loc", "You need to specify a valid RSLP command."},
        {"555", "? LOC", "You need to specify a valid RSLP command."},
        {"555", "", "You need to specify a valid RSLP command."},
        {"", "?LOC", "Phone number field is empty."},
        {"12x4", "", "\"12x4\" is not a valid number."},
    };
    for (const Case& c : cases) {
        Open(2, Record(2, "777", "!INF"));
        const Bytes before = BytesOf(*record);
        Enter(2, c.phone, c.command);
        ExpectMessage();
        dialog->ClickOk();
        EXPECT_EQ(testsupport::LastModalMessage(), wxString::FromUTF8(c.message)) << c.phone << " " << c.command;
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "one message only";
        EXPECT_EQ(BytesOf(*record), before);
        dialog->ClickCancel();
        EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    }
}

TEST_F(InternalCommandDialogTest, GprsNumbersPass) {
    for (const char* phone : {"GPRS", "GPRS3"}) {
        Open(3, Record(0, "", ""));
        Enter(2, phone, "!TRG");
        dialog->ClickOk();
        EXPECT_EQ(dialog->GetReturnCode(), wxID_OK) << phone;
        EXPECT_EQ(record->mode, 2);
    }
}

TEST_F(InternalCommandDialogTest, NothingChangedReturnsDuplicate) {
    Open(0, Record(2, "555", "?LOC"));
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_DUPLICATE);
    dialog->Prepare();
    dialog->ModeControl()->SetSelection(1);
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(record->mode, 1);
}

// An entry as a device or a file gave it, which no check of the dialog would
// pass (a command in use without a number, a number no editor would take),
// is taken untouched without a word; the number a user types is checked.
TEST_F(InternalCommandDialogTest, AnUntouchedEntryIsTakenAsItStands) {
    for (const InternalCommandRecord& stored : {Record(2, "", "?LOC"), Record(2, "0171-7600000", "?LOC"),
                                                Record(1, "555", "?XYZ")}) {
        SCOPED_TRACE(stored.phoneNumber);
        Open(0, stored);
        dialog->ClickOk();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(dialog->GetReturnCode(), wxID_DUPLICATE);
        EXPECT_EQ(BytesOf(*record), BytesOf(stored));
    }
    // A changed command with the device's number left as it is: the number
    // is not judged, the command is.
    Open(0, Record(2, "0171-7600000", "?LOC"));
    dialog->CommandControl()->ChangeValue("!EGN");
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(BytesOf(*record), BytesOf(Record(2, "0171-7600000", "!EGN")));
    dialog->Prepare();
    dialog->PhoneControl()->ChangeValue("0171-7600001");
    ExpectMessage();
    dialog->ClickOk();
    EXPECT_EQ(testsupport::LastModalMessage(), wxS("\"0171-7600001\" is not a valid number."));
    EXPECT_EQ(BytesOf(*record), BytesOf(Record(2, "0171-7600000", "!EGN")));

    // The device's own command, which no check would pass (here one that
    // fills all 60 bytes of its field), stands as it is when only the mode
    // changes.
    std::string whole = "int01 Gr\xF6\xDF" "e-Text ";
    whole.resize(sizeof record->command, 'x');
    Open(0, Record(0, "555", whole.c_str()));
    dialog->ModeControl()->SetSelection(1);
    dialog->ClickOk();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(record->mode, 1);
    EXPECT_EQ(std::string(record->command, sizeof record->command), whole);
    EXPECT_EQ(dialog->ChangedSettings(), std::vector<int>({144}));
}

// An empty command runs nothing: left as it opened, it is no command of the
// device's to take as it stands. A mode other than "OFF" with no command is
// refused, whatever else changed, and the record stays as it was; "OFF"
// takes it, and an entry left whole as it opened is taken untouched.
TEST_F(InternalCommandDialogTest, AnEmptyCommandIsRefusedWhenItsModeIsOn) {
    struct Case {
        const char* what;
        InternalCommandRecord stored;
        int mode;             // the mode chosen (-1: left as it opened)
        const char* phone;    // typed (null: left as it opened)
    } cases[] = {
        {"off, turned on at startup with a number", Record(0, "", ""), 1, "555"},
        {"off with a number, turned on after an emergency", Record(0, "555", ""), 2, nullptr},
        {"on without a command, a number typed", Record(1, "", ""), -1, "555"},
        {"on without a command, its mode changed", Record(1, "555", ""), 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(0, c.stored);
        if (c.mode >= 0) dialog->ModeControl()->SetSelection(c.mode);
        if (c.phone) dialog->PhoneControl()->ChangeValue(wxString::FromAscii(c.phone));
        ExpectMessage();
        dialog->ClickOk();
        EXPECT_EQ(testsupport::LastModalMessage(), wxS("You need to specify a valid RSLP command."));
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "one message only";
        EXPECT_EQ(BytesOf(*record), BytesOf(c.stored));
        EXPECT_TRUE(dialog->ChangedSettings().empty());
        dialog->ClickCancel();
        EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    }
    // Turned off, an entry without a command is taken; left whole, it is taken as it stands.
    Open(0, Record(1, "555", ""));
    dialog->ModeControl()->SetSelection(0);
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(BytesOf(*record), BytesOf(Record(0, "555", "")));
    Open(0, Record(1, "555", ""));
    dialog->ClickOk();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_DUPLICATE);
}

TEST_F(InternalCommandDialogTest, FullWidthTextsSurvive) {
    const std::string phone(24, '1');
    const std::string command = "?LOC" + std::string(55, 'x');
    Open(1, Record(1, phone.c_str(), command.c_str()));
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_DUPLICATE);
    EXPECT_EQ(std::string(record->phoneNumber, 24), phone);
    EXPECT_EQ(std::string(record->command), command);
    // A typed command of 59 characters is stored whole.
    dialog->Prepare();
    const std::string typed = "!EGN" + std::string(55, 'y');
    dialog->CommandControl()->ChangeValue(wxString::FromAscii(typed.c_str()));
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(std::string(record->command), typed);
    EXPECT_EQ(std::string(record->phoneNumber, 24), phone);
}

TEST_F(InternalCommandDialogTest, AModeBeyondTheChoiceIsKeptAndShownAsItsNumber) {
    Open(0, Record(7, "555", "?LOC"));
    EXPECT_EQ(dialog->ModeControl()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dialog->BuildLabel(Model()), wxS("Internal RSLP command 1: Mode:7, Phone No.:555, Command: ?LOC"));
    dialog->ClickOk();
    EXPECT_EQ(dialog->GetReturnCode(), wxID_DUPLICATE);
    EXPECT_EQ(record->mode, 7);
}

TEST_F(InternalCommandDialogTest, ATextWithoutLatin1BytesIsRefused) {
    Open(0, Record(0, "", ""));
    Enter(0, "", "");
    dialog->CommandControl()->ChangeValue(wxString::FromUTF8("?LOC \xe2\x82\xac"));
    ExpectMessage();
    dialog->ClickOk();
    EXPECT_EQ(testsupport::LastModalCaption(), wxS("Error!"));
    EXPECT_EQ(BytesOf(*record), BytesOf(Record(0, "", "")));
}

}  // namespace
