// The SOS event, assistance number and white-list dialogs over records of a
// real model's settings image: OK, Cancel, the close box and the failed
// checks, with the record's bytes before and after; and their label builders.
#include "TreeRig.h"

#include "listdialogs/AssistanceNumberDialogs.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "listdialogs/WhiteListDialog.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using testsupport::Answer;
using treerig::Bytes;
using treerig::TreeRig;

// Copies the record's object representation, padding included, into a buffer of its own. A copy
// taken before a dialog acts is therefore unaffected by later writes, and one comparison covers
// every byte, including those no control shows.
template <class R>
Bytes BytesOf(const R& record) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    return Bytes(p, p + sizeof record);
}

// Fills a fixed-width text field the way the records hold it: zeros first, then at most N bytes of
// text. "112" in the 24-byte phone number gives three digits and 21 zeros; a text of N bytes or
// more fills the field and leaves no NUL, so such a field cannot be read as a C string.
template <std::size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// Googletest builds a new fixture for each TEST_F, so every test starts with its own rig and may
// overwrite records freely. Within one test the records are shared by all dialogs and loop passes.
class ListDialogTest : public ::testing::Test {
protected:
    // SetIdentity takes the firmware first and the product code second. The pair matters because
    // the SOS event types on offer depend on it; with this one, two are offered.
    ListDialogTest() : rig(ModelId::qdm04) { rig.SetIdentity("KR4B.01.045.0000", "KXV94EU"); }

    // Returns a reference into the settings image itself, so a write here is what a dialog on the
    // same entry sees. The index counts from 0 while titles and labels count from 1: Sos(1) is
    // "SOS event (2)". The 24 is also the number ChangedSettings() reports after a changed SOS
    // event.
    SosEventRecord& Sos(int i) { return *rig.model->Image().Entry<SosEventRecord>(24, i); }
    // Both assistance dialogs work on this entry type, and 58 is the setting they report as
    // changed. The extended dialog reports 173 as well.
    AssistanceNumberRecord& Assistance(int i) { return *rig.model->Image().Entry<AssistanceNumberRecord>(58, i); }
    WhiteListRecord& White(int i) { return *rig.model->Image().Entry<WhiteListRecord>(59, i); }

    // An OK that must be refused with an "Error!" box whose message contains `part`.
    static void ExpectError(const wxString& part) {
        // Call this before the action that raises the box: the answer is queued here and used when
        // the box appears. The lambda holds its own copy of the text, since it runs after this
        // function has returned and a temporary argument may be gone. Callers that check
        // PendingModalAnswers() for 0 afterwards prove that the box really came.
        testsupport::ExpectModal(Answer(wxID_OK, [part](wxDialog*) {
            EXPECT_EQ(testsupport::LastModalCaption(), wxS("Error!"));
            EXPECT_NE(testsupport::LastModalMessage().Find(part), wxNOT_FOUND) << testsupport::LastModalMessage();
        }));
    }

    TreeRig rig;
};

// --- SOS events ---

TEST_F(ListDialogTest, SosEventOkWritesTheRecordInPlace) {
    SosEventRecord& r = Sos(1);
    std::memset(&r, 0xAB, sizeof r);  // bytes after the new texts' NULs show what is written
    QuibSosEventDialog dialog(rig.frame, *rig.model, &r, 1);
    EXPECT_EQ(dialog.Title(), wxS("SOS event (2)"));
    dialog.Prepare();
    dialog.NumberControl()->ChangeValue("112");
    dialog.NameControl()->ChangeValue(wxString::FromUTF8("Home\xC3\xA9"));  // é is one ISO-8859-1 byte
    dialog.TypeControl()->SetSelection(0);
    dialog.RetriesControl()->SetValue(3);
    dialog.GroupControl()->SetValue(7);
    dialog.ClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    // The layout behind the offsets is type at 0, phone number at 1 to 24, name at 25 to 37,
    // retries at 38 and group at 39. Bytes that keep 0xAB below are ones OK must not write.
    Bytes expected(40, 0xAB);
    // Position 0 in the type list is "Call", which is stored as 2, not as its position.
    expected[0] = 2;
    // The number is written up to and including its NUL, four bytes here, so record bytes 5 to 24
    // keep their old 0xAB. Clearing the whole field on OK would break this comparison.
    std::memcpy(&expected[1], "112\0", 4);
    // Unlike the number, the name is padded with zeros over its full width: five characters and
    // eight zeros make 13 bytes.
    const Bytes name = {'H', 'o', 'm', 'e', 0xE9, 0, 0, 0, 0, 0, 0, 0, 0};
    std::copy(name.begin(), name.end(), expected.begin() + 25);
    expected[38] = 3;
    expected[39] = 7;
    EXPECT_EQ(BytesOf(r), expected);
    EXPECT_EQ(dialog.BuildLabel(*rig.model),
              wxString::FromUTF8("Event 2: Phone No.:112, Name: Home\xC3\xA9, Type:Call, Retries:3, Group:7"));
}

TEST_F(ListDialogTest, SosEventRefusalsLeaveTheRecordAndKeepTheDialogOpen) {
    SosEventRecord& r = Sos(0);
    r.eventType = 1;
    // The stored number differs from every number tried below, so each of those counts as typed by
    // the user and is checked. An untouched number would be accepted as it stands.
    Put(r.phoneNumber, "555");
    const Bytes before = BytesOf(r);
    QuibSosEventDialog dialog(rig.frame, *rig.model, &r, 0);
    // Type is a position in the choice, 0 for a call and 1 for an SMS. It selects both the rule
    // and the message: "GPRS1" fails at 0, while at 1 it takes a second digit, as in "GPRS12", to
    // fail. The last row has a valid number, so its refusal comes from the name alone.
    struct Case {
        const char* number;  // UTF-8
        const char* name;
        int type;
        const char* message;
    } cases[] = {
        {"12a", "x", 0, "is not a valid number for calling."},
        {"GPRS1", "x", 0, "is not a valid number for calling."},   // accepted for an SMS only
        {"GPRS12", "x", 1, "is not a valid number."},
        {"112", "\xE2\x82\xAC", 1, "cannot store"},                // the euro sign has no ISO-8859-1 byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Loads the record into the controls again, so nothing typed in the previous case carries
        // over into this one.
        dialog.Prepare();
        dialog.NumberControl()->ChangeValue(wxString::FromUTF8(c.number));
        dialog.NameControl()->ChangeValue(wxString::FromUTF8(c.name));
        dialog.TypeControl()->SetSelection(c.type);
        ExpectError(c.message);
        dialog.ClickOk();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(BytesOf(r), before);
        // The return code reads wxID_CANCEL until an OK is accepted, so after a refused click this
        // value, not wxID_OK, is the sign that the dialog did not finish.
        EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL) << "still open";
    }
    // GPRS and one digit pass as an SMS number.
    dialog.Prepare();
    dialog.NumberControl()->ChangeValue("GPRS1");
    dialog.TypeControl()->SetSelection(1);
    dialog.ClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_STREQ(r.phoneNumber, "GPRS1");
}

TEST_F(ListDialogTest, SosEventCancelAndCloseBoxChangeNothing) {
    SosEventRecord& r = Sos(2);
    Put(r.phoneNumber, "112");
    r.eventType = 2;
    const Bytes before = BytesOf(r);
    QuibSosEventDialog dialog(rig.frame, *rig.model, &r, 2);
    // Both ways out run on the same dialog object, one after the other. The second pass also shows
    // that a cancelled dialog can be prepared and used again.
    for (int way = 0; way < 2; ++way) {
        dialog.Prepare();
        dialog.NumberControl()->ChangeValue("999");
        if (way == 0) {
            dialog.ClickCancel();
        } else {
            // Stands in for a click on the window's close box. ProcessEvent runs the handler
            // before it returns, so the return code and the record can be checked right after it.
            wxCloseEvent close(wxEVT_CLOSE_WINDOW, static_cast<wxDialog&>(dialog).GetId());
            close.SetEventObject(&dialog);
            dialog.GetEventHandler()->ProcessEvent(close);
        }
        EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
        EXPECT_EQ(BytesOf(r), before);
    }
    // Escape closes nothing: no button carries a standard id.
    EXPECT_EQ(dialog.GetEscapeId(), wxID_NONE);
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL), nullptr);
    EXPECT_EQ(dialog.FindWindow(wxID_OK), nullptr);
    // The next show loads the record again, not what was typed.
    dialog.Prepare();
    EXPECT_EQ(dialog.NumberControl()->GetValue(), wxS("112"));
}

// The number decides whether an event is in use. The entry starts as a call event, type 2, and
// clearing its number is no error: OK stores type 1 with an empty number, and the label shows the
// entry as undefined even though a type is stored.
TEST_F(ListDialogTest, SosEventEmptyNumberStoresAnSmsEvent) {
    SosEventRecord& r = Sos(3);
    Put(r.phoneNumber, "112");
    r.eventType = 2;
    QuibSosEventDialog dialog(rig.frame, *rig.model, &r, 3);
    dialog.Prepare();
    dialog.NumberControl()->ChangeValue(wxString());
    dialog.ClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(r.eventType, 1);
    EXPECT_EQ(r.phoneNumber[0], 0);
    EXPECT_EQ(dialog.BuildLabel(*rig.model), wxS("Event 4: <undefined>"));
}

// Covers the boundary where a text fills its field and has no NUL. Such a field must be read by
// its width, or the text would run on into the next field, and it must come through an OK byte for
// byte.
TEST_F(ListDialogTest, FullWidthTextsSurviveOkUnchanged) {
    SosEventRecord& r = Sos(4);
    std::memset(r.phoneNumber, '1', sizeof r.phoneNumber);  // 24 digits, no NUL
    std::memset(r.name, 'N', sizeof r.name);                // 13 characters, no NUL
    r.eventType = 1;
    const Bytes before = BytesOf(r);
    QuibSosEventDialog dialog(rig.frame, *rig.model, &r, 4);
    dialog.Prepare();
    // wxString takes the character first and the count second, the reverse of std::string.
    EXPECT_EQ(dialog.NumberControl()->GetValue(), wxString('1', 24));
    EXPECT_EQ(dialog.NameControl()->GetValue(), wxString('N', 13));
    dialog.ClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(BytesOf(r), before);
    // A changed text of that length no longer fits.
    dialog.Prepare();
    // A typed number needs room for its NUL, so 24 digits are refused in the 24-byte field and 23
    // is the most that fits. The digit differs from the stored '1' because the same text again
    // would count as unchanged and be accepted.
    dialog.NumberControl()->ChangeValue(wxString('2', 24));
    ExpectError("too long");
    dialog.ClickOk();
    EXPECT_EQ(BytesOf(r), before);

    // The white list follows the same rule: a number without a NUL, left alone by the user, is
    // stored back unchanged.
    WhiteListRecord& w = White(0);
    std::memset(w.number, '2', sizeof w.number);
    const Bytes whiteBefore = BytesOf(w);
    WhiteListDialog white(rig.frame, *rig.model, &w, 0);
    white.Prepare();
    white.ClickOk();
    EXPECT_EQ(white.GetReturnCode(), wxID_OK);
    EXPECT_EQ(BytesOf(w), whiteBefore);
}

TEST_F(ListDialogTest, SosEventTypesFollowProductCodeAndFirmware) {
    // The last column is the number of types offered. Empty identity strings fall back to the two
    // types that KXV94EU also gets.
    const struct {
        const char* code;
        const char* firmware;
        unsigned entries;
    } cases[] = {
        {"KXV94EU", "KR4B.01.065.0000", 2}, {"KXV90EU", "KR4B.01.065.0000", 4},
        {"KXV91EU", "KR4B.01.051.0000", 5}, {"KXV93EU", "KR4B.01.052.0000", 6},
        {"", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        rig.SetIdentity(c.firmware, c.code);
        // The dialog is built after SetIdentity in each pass, so its list is made for the identity
        // of that row.
        QuibSosEventDialog dialog(rig.frame, *rig.model, &Sos(0), 0);
        EXPECT_EQ(dialog.TypeChoices().size(), c.entries);
    }
    // Type codes and choice positions.
    const std::pair<int, int> toChoice[] = {{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 3}, {5, 5}, {6, 6}, {7, 1},
                                            {0x81, 4}, {0x83, 4}, {0x84, 6}, {0x85, 5}, {0xFF, 1}};
    for (const auto& [type, position] : toChoice) EXPECT_EQ(SosEventTypeToChoice(type), position) << type;
    // This is not an exact inverse of the table above. Code 0x81 goes to position 4 and comes back
    // as 0x83, and 0 comes back as 2, so converting a type the user left alone could change the
    // record. Position -1, no selection, and positions past the list give type 1.
    const std::pair<int, int> toType[] = {{0, 2}, {1, 1}, {2, 3}, {3, 4}, {4, 0x83}, {5, 5}, {6, 6}, {7, 1}, {-1, 1}};
    for (const auto& [position, type] : toType) EXPECT_EQ(SosEventChoiceToType(position), type) << position;
}

// A type, a retry count or a group the controls cannot show stays stored
// through an OK that leaves them alone (and marks nothing); a choice the
// user makes is stored.
TEST_F(ListDialogTest, SosEventValuesTheControlsCannotShowSurviveOk) {
    SosEventRecord& r = Sos(0);
    Put(r.phoneNumber, "GPRS");
    r.eventType = 3;  // SMS Google: not offered on a KXV94EU
    r.retries = 200;
    r.group = 12;
    const Bytes before = BytesOf(r);
    QuibSosEventDialog dialog(rig.frame, *rig.model, &r, 0);
    // The label prints retries and group straight from the record, but the type by its name in the
    // offered list. Type 3 maps to position 2, past the two entries here, so the text after
    // "Type:" is empty.
    EXPECT_EQ(dialog.BuildLabel(*rig.model), wxS("Event 1: Phone No.:GPRS, Name: , Type:, Retries:200, Group:12"));
    dialog.Prepare();
    EXPECT_EQ(dialog.TypeControl()->GetSelection(), wxNOT_FOUND);
    dialog.ClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(BytesOf(r), before);
    // An OK without a change reports no setting, so nothing is marked as changed just because the
    // dialog was opened and confirmed.
    EXPECT_TRUE(dialog.ChangedSettings().empty());
    dialog.Prepare();
    // A change in one control causes a write, yet the type and retry count the controls could not
    // show must still come through it. This catches code that stores every control's value as soon
    // as one has changed.
    dialog.NameControl()->ChangeValue("Home");
    dialog.ClickOk();
    EXPECT_EQ(r.eventType, 3);
    EXPECT_EQ(r.retries, 200);
    EXPECT_EQ(dialog.ChangedSettings(), std::vector<int>({24}));
    dialog.Prepare();
    // Once the user picks an entry, the hidden type 3 gives way to that choice; position 1 is
    // stored as type 1.
    dialog.TypeControl()->SetSelection(1);
    dialog.ClickOk();
    EXPECT_EQ(r.eventType, 1);
}

TEST_F(ListDialogTest, SosEventVoiceCallLimit) {
    // Four stored call events use up the limit, so one more call entry is the fifth. The entry
    // tried below has index 5; "fifth" counts call entries, not positions in the table.
    for (int i = 0; i < 4; ++i) {
        Sos(i).eventType = 2;
        Put(Sos(i).phoneNumber, "112");
    }
    SosEventRecord& fifth = Sos(5);
    fifth.eventType = 1;
    QuibSosEventDialog dialog(rig.frame, *rig.model, &fifth, 5);
    dialog.Prepare();
    // Without the limit "Call" stands.
    dialog.TypeControl()->SetSelection(0);
    // SetSelection sends no event when called from code, so the handler that a user's pick would
    // start is called by hand.
    dialog.OnTypeChanged();
    EXPECT_EQ(dialog.TypeControl()->GetSelection(), 0);
    // With it, the fifth call entry is refused and "SMS RSLP" chosen instead.
    rig.SetCallLimit(true);
    // The limit is enforced when the type changes, not on OK: the box appears at once and the
    // handler itself moves the selection to position 1.
    ExpectError("A maximum amount of voice call numbers is exceed!");
    dialog.OnTypeChanged();
    EXPECT_EQ(dialog.TypeControl()->GetSelection(), 1);
    // An entry that is a call entry already may stay one.
    QuibSosEventDialog first(rig.frame, *rig.model, &Sos(0), 0);
    first.Prepare();
    first.TypeControl()->SetSelection(0);
    first.OnTypeChanged();
    EXPECT_EQ(first.TypeControl()->GetSelection(), 0);
}

// --- assistance numbers ---

TEST_F(ListDialogTest, AssistanceNumberOkWritesBothNumbers) {
    AssistanceNumberRecord& r = Assistance(0);
    std::memset(&r, 0xCD, sizeof r);
    AssistanceNumberDialog dialog(rig.frame, *rig.model, &r, 0);
    EXPECT_EQ(dialog.Title(), wxS("Assistance Number  (1)"));
    dialog.Prepare();
    dialog.CallNumberControl()->ChangeValue("112");
    dialog.SmsNumberControl()->ChangeValue("GPRS1");
    dialog.ClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    // The call number takes bytes 0 to 23 and the SMS number bytes 25 to 48. Each is zeroed over
    // its full 24 bytes, unlike the SOS phone number, which is written up to its NUL. The single
    // bytes behind them, 24 and 49, must keep 0xCD.
    Bytes expected(111, 0xCD);
    std::fill(expected.begin(), expected.begin() + 24, 0);
    std::memcpy(&expected[0], "112", 3);
    std::fill(expected.begin() + 25, expected.begin() + 49, 0);
    std::memcpy(&expected[25], "GPRS1", 5);
    EXPECT_EQ(BytesOf(r), expected) << "byte 24 and 49 keep their values, text and type are untouched";

    // GPRS1 is no number for calling; the record stays as it is.
    const Bytes before = BytesOf(r);
    dialog.Prepare();
    // The same text has just been accepted in the SMS field of this dialog, so the stricter rule
    // belongs to the call field and not to the dialog as a whole.
    dialog.CallNumberControl()->ChangeValue("GPRS1");
    ExpectError("is not a valid number for calling.");
    dialog.ClickOk();
    EXPECT_EQ(BytesOf(r), before);
}

TEST_F(ListDialogTest, AssistanceCallNumberLockedByTheVoiceCallLimit) {
    AssistanceNumberRecord& r = Assistance(2);
    Put(r.callNumber, "112");
    Put(r.smsNumber, "113");
    // The limit is set before the dialog is built. It removes the call number from the label and
    // leaves its field empty and disabled, although "112" is still in the record.
    rig.SetCallLimit(true);
    AssistanceNumberDialog dialog(rig.frame, *rig.model, &r, 2);
    EXPECT_EQ(dialog.BuildLabel(*rig.model), wxS("Assistance Number 3 : SMS No:113"));
    dialog.Prepare();
    EXPECT_FALSE(dialog.CallNumberControl()->IsEnabled());
    EXPECT_TRUE(dialog.CallNumberControl()->GetValue().empty());
    dialog.ClickOk();
    EXPECT_STREQ(r.callNumber, "112") << "an OK that changes nothing stores nothing";
    EXPECT_TRUE(dialog.ChangedSettings().empty());
    dialog.Prepare();
    // One changed field is enough to write the entry, and the locked field supplies an empty call
    // number. The stored "112" is therefore lost with this OK, while the OK before it, with
    // nothing changed, kept it.
    dialog.SmsNumberControl()->ChangeValue("114");
    dialog.ClickOk();
    EXPECT_EQ(r.callNumber[0], 0) << "a locked call number is stored empty with a change";
    EXPECT_STREQ(r.smsNumber, "114");
    EXPECT_EQ(dialog.ChangedSettings(), std::vector<int>({58}));
}

TEST_F(ListDialogTest, AssNumberExtStoresTextAndType) {
    AssistanceNumberRecord& r = Assistance(1);
    std::memset(&r, 0xEE, sizeof r);
    r.smsType = 7;  // no such type: no selection
    AssNumberExtDialog dialog(rig.frame, *rig.model, &r, 1);
    // MarkedSettings() names the settings this dialog can mark, even before anything is edited.
    // ChangedSettings() below gives the same pair once an OK has stored a change.
    EXPECT_EQ(dialog.MarkedSettings(), (std::vector<int>{58, 173}));
    dialog.Prepare();
    EXPECT_EQ(dialog.TypeControl()->GetSelection(), wxNOT_FOUND);
    // The 0xEE fill left 24 bytes of text in this field, so clearing it is a real change. An empty
    // call number is accepted and appears as "-" in the label.
    dialog.CallNumberControl()->ChangeValue(wxString());
    dialog.SmsNumberControl()->ChangeValue("112");
    dialog.TextControl()->ChangeValue("Help");
    dialog.ClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(r.smsType, 7) << "no selection: the stored type stays";
    // This byte held 0xEE before, so a zero here shows that the text field is padded far beyond
    // the NUL that follows "Help".
    EXPECT_EQ(r.text[59], 0);
    EXPECT_STREQ(r.text, "Help");
    EXPECT_EQ(dialog.BuildLabel(*rig.model), wxS("Assistance Number 2 : Call No:-, SMS No:112, SMS type:, Text:Help"));
    EXPECT_EQ(dialog.ChangedSettings(), std::vector<int>({58, 173}));
    dialog.Prepare();
    dialog.TypeControl()->SetSelection(1);
    dialog.ClickOk();
    EXPECT_EQ(dialog.BuildLabel(*rig.model),
              wxS("Assistance Number 2 : Call No:-, SMS No:112, SMS type:Google, Text:Help"));
}

// A number a device (or a file) gave that no editor would take stands as it
// is while the user leaves it: OK takes the entry without a word and leaves
// the number's bytes alone. A number the user types is still checked, in
// every number field of the list dialogs.
TEST_F(ListDialogTest, AnUntouchedNumberIsTakenAsItStandsATypedOneIsChecked) {
    // Each row describes one number field by three functions, so one loop can test every dialog
    // type. The static_cast in a row's field function relies on being given the dialog that the
    // same row's open function made.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ListEntryDialog>()> open;  // over a record holding the number
        std::function<wxTextCtrl*(ListEntryDialog&)> field;      // the number's field
        std::function<Bytes()> record;
    };
    const Case cases[] = {
        {"white list",
         [&] {
             Put(White(0).number, "0171-7600000");
             White(0).callMode = 1;
             return std::make_unique<WhiteListDialog>(rig.frame, *rig.model, &White(0), 0);
         },
         [](ListEntryDialog& d) { return static_cast<WhiteListDialog&>(d).NumberControl(); },
         [&] { return BytesOf(White(0)); }},
        {"assistance call number",
         [&] {
             // Both numbers are ones an editor would refuse. When one field is edited later, the
             // other stays untouched and must not hold up the OK.
             Put(Assistance(0).callNumber, "GPRS");
             Put(Assistance(0).smsNumber, "0171-7600000");
             return std::make_unique<AssistanceNumberDialog>(rig.frame, *rig.model, &Assistance(0), 0);
         },
         [](ListEntryDialog& d) { return static_cast<AssistanceNumberDialog&>(d).CallNumberControl(); },
         [&] { return BytesOf(Assistance(0)); }},
        {"assistance message number",
         [&] {
             Put(Assistance(1).callNumber, "+49 171 0000000");
             Put(Assistance(1).smsNumber, "0171-7600000");
             return std::make_unique<AssistanceNumberDialog>(rig.frame, *rig.model, &Assistance(1), 1);
         },
         [](ListEntryDialog& d) { return static_cast<AssistanceNumberDialog&>(d).SmsNumberControl(); },
         [&] { return BytesOf(Assistance(1)); }},
        {"SOS event, called",
         [&] {
             // The stored type picks the rule for a typed number: 2 applies the one for calling.
             // The next row stores type 1, so that both rules are covered.
             Sos(0).eventType = 2;
             Put(Sos(0).phoneNumber, "GPRS");
             return std::make_unique<QuibSosEventDialog>(rig.frame, *rig.model, &Sos(0), 0);
         },
         [](ListEntryDialog& d) { return static_cast<QuibSosEventDialog&>(d).NumberControl(); },
         [&] { return BytesOf(Sos(0)); }},
        {"SOS event, messaged",
         [&] {
             Sos(1).eventType = 1;
             Put(Sos(1).phoneNumber, "0171-7600000");
             return std::make_unique<QuibSosEventDialog>(rig.frame, *rig.model, &Sos(1), 1);
         },
         [](ListEntryDialog& d) { return static_cast<QuibSosEventDialog&>(d).NumberControl(); },
         [&] { return BytesOf(Sos(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ListEntryDialog> dialog = c.open();
        // Must follow open(), which also writes the test number into the record. A copy taken
        // earlier would hold the old bytes and the comparison would fail.
        const Bytes before = c.record();
        dialog->Prepare();
        dialog->ClickOk();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(dialog->GetReturnCode(), wxID_OK) << "taken without a word";
        EXPECT_EQ(c.record(), before);

        dialog->Prepare();
        // Not valid either, and different from the stored text in every row, so it counts as
        // typed. The expected message part is the beginning shared by the general refusal and the
        // one for calling.
        c.field(*dialog)->ChangeValue("0171-7600001");
        ExpectError("is not a valid number");
        dialog->ClickOk();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(c.record(), before) << "a typed number is checked";
        dialog->ClickCancel();
    }
}

// --- white list ---

TEST_F(ListDialogTest, WhiteListKeepsCapabilityAndOtherFlagBits) {
    WhiteListRecord& r = White(2);
    // The capability is set before the dialog is built because it decides the length of the mode
    // list: five entries with 1, four with 0.
    r.capability = 1;
    // Bits 0 and 1 are clear and the other six set. TRG is bit 0 and LOC bit 1, so turning LOC on
    // and leaving TRG off must give 0xFE; any other result means that a bit without a control was
    // changed.
    r.actions = 0xFC;
    r.callMode = 4;
    WhiteListDialog dialog(rig.frame, *rig.model, &r, 2);
    EXPECT_EQ(dialog.Title(), wxS("White List (3)"));
    // An assertion that ends the test on failure, since the selections below, 4 among them, need
    // all five entries.
    ASSERT_EQ(dialog.CallModeChoices().size(), 5u);
    dialog.Prepare();
    EXPECT_EQ(dialog.CallModeControl()->GetSelection(), 4);
    dialog.NumberControl()->ChangeValue("112");
    dialog.LocControl()->SetValue(true);
    dialog.TrgControl()->SetValue(false);
    dialog.CallModeControl()->SetSelection(2);
    dialog.ClickOk();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(r.capability, 1);
    EXPECT_EQ(r.actions, 0xFE);
    EXPECT_EQ(r.callMode, 2);
    EXPECT_EQ(dialog.BuildLabel(*rig.model), wxS("3: 112, LOC:ON, TRG:OFF, call:Auto answer"));

    // Without the capability the fifth mode is not offered: a stored 4 shows
    // no selection, and OK keeps it.
    WhiteListRecord& plain = White(3);
    plain.capability = 0;
    plain.callMode = 4;
    WhiteListDialog four(rig.frame, *rig.model, &plain, 3);
    EXPECT_EQ(four.CallModeChoices().size(), 4u);
    four.Prepare();
    EXPECT_EQ(four.CallModeControl()->GetSelection(), wxNOT_FOUND);
    four.ClickOk();
    EXPECT_EQ(plain.callMode, 4);
    EXPECT_EQ(four.BuildLabel(*rig.model), wxS("4: <undefined>"));
}

// --- labels of all four builders ---

TEST_F(ListDialogTest, LabelBuilders) {
    struct Case {
        const char* what;
        std::function<wxString()> label;
        const char* expected;
    };
    // These records lie outside the settings image. The dialogs over them only lend the builders
    // their choice lists; the record to be formatted is passed separately, so no dialog is
    // prepared or shown.
    SosEventRecord sos{};
    AssistanceNumberRecord assistance{};
    WhiteListRecord white{};
    QuibSosEventDialog sosDialog(rig.frame, *rig.model, &sos, 1);
    AssistanceNumberDialog plainDialog(rig.frame, *rig.model, &assistance, 0);
    AssNumberExtDialog extDialog(rig.frame, *rig.model, &assistance, 0);
    WhiteListDialog whiteDialog(rig.frame, *rig.model, &white, 0);
    qdm_device& m = *rig.model;

    // Builds a record from zeros and returns it by value, so each row formats its own record and
    // no field carries over from another row.
    auto sosWith = [&](const char* number, const char* name, int type, int retries, int group) {
        SosEventRecord r{};
        Put(r.phoneNumber, number);
        Put(r.name, name);
        r.eventType = static_cast<std::uint8_t>(type);
        r.retries = static_cast<std::uint8_t>(retries);
        r.group = static_cast<std::uint8_t>(group);
        return r;
    };
    auto assistanceWith = [&](const char* call, const char* sms, const char* text, int type) {
        AssistanceNumberRecord r{};
        Put(r.callNumber, call);
        Put(r.smsNumber, sms);
        Put(r.text, text);
        r.smsType = static_cast<std::uint8_t>(type);
        return r;
    };
    auto whiteWith = [&](const char* number, int actions, int mode) {
        WhiteListRecord r{};
        Put(r.number, number);
        r.actions = static_cast<std::uint8_t>(actions);
        r.callMode = static_cast<std::uint8_t>(mode);
        return r;
    };
    // Neither text has a NUL, so the label must stop at the field widths, 24 and 13. The type
    // stays 0, which maps to the same position as 2 and is therefore printed as "Call".
    SosEventRecord fullNumber{};
    std::memset(fullNumber.phoneNumber, '7', sizeof fullNumber.phoneNumber);
    std::memset(fullNumber.name, 'n', sizeof fullNumber.name);
    fullNumber.retries = 255;

    // The number decides whether an entry is in use: a name or text alone still gives
    // "<undefined>". The extended label adds type and text only when there is an SMS number. A
    // value past its list is treated in two ways: SOS and SMS types print nothing, while a
    // white-list mode prints its number, as in "call:5". Indexes count from 0, so 9 becomes "Event
    // 10" and 15 becomes "16:".
    const Case cases[] = {
        {"sos in use", [&] { return FormatSosEventLabel(sosDialog, sosWith("112", "Home", 2, 3, 0), 1, m); },
         "Event 2: Phone No.:112, Name: Home, Type:Call, Retries:3, Group:0"},
        {"sos unused", [&] { return FormatSosEventLabel(sosDialog, sosWith("", "Home", 2, 3, 0), 0, m); },
         "Event 1: <undefined>"},
        {"sos full fields", [&] { return FormatSosEventLabel(sosDialog, fullNumber, 9, m); },
         "Event 10: Phone No.:777777777777777777777777, Name: nnnnnnnnnnnnn, Type:Call, Retries:255, Group:0"},
        {"sos hidden type", [&] { return FormatSosEventLabel(sosDialog, sosWith("1", "", 6, 0, 0), 0, m); },
         "Event 1: Phone No.:1, Name: , Type:, Retries:0, Group:0"},
        {"plain call only",
         [&] { return FormatAssistanceNumberLabel(plainDialog, assistanceWith("112", "", "x", 1), 0, m); },
         "Assistance Number 1 : Call No:112, SMS No:-"},
        {"plain unused", [&] { return FormatAssistanceNumberLabel(plainDialog, assistanceWith("", "", "x", 1), 2, m); },
         "Assistance Number 3 : <undefined>"},
        {"ext sms", [&] { return FormatAssNumberExtLabel(extDialog, assistanceWith("", "112", "Help", 1), 1, m); },
         "Assistance Number 2 : Call No:-, SMS No:112, SMS type:Google, Text:Help"},
        {"ext no sms", [&] { return FormatAssNumberExtLabel(extDialog, assistanceWith("5", "", "Help", 1), 3, m); },
         "Assistance Number 4 : Call No:5, SMS No:-"},
        {"ext type past the list",
         [&] { return FormatAssNumberExtLabel(extDialog, assistanceWith("", "1", "", 200), 0, m); },
         "Assistance Number 1 : Call No:-, SMS No:1, SMS type:, Text:"},
        {"white", [&] { return FormatWhiteListLabel(whiteDialog, whiteWith("112", 2, 2), 2, m); },
         "3: 112, LOC:ON, TRG:OFF, call:Auto answer"},
        {"white unused", [&] { return FormatWhiteListLabel(whiteDialog, whiteWith("", 3, 1), 0, m); },
         "1: <undefined>"},
        {"white mode past the list", [&] { return FormatWhiteListLabel(whiteDialog, whiteWith("1", 1, 5), 15, m); },
         "16: 1, LOC:OFF, TRG:ON, call:5"},
        {"white mode 255", [&] { return FormatWhiteListLabel(whiteDialog, whiteWith("1", 0, 255), 0, m); },
         "1: 1, LOC:OFF, TRG:OFF, call:255"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.label(), wxString::FromUTF8(c.expected)) << c.what;
}

}  // namespace

namespace {

// Every dialog: Cancel and the close box leave the record alone, Escape has
// no button to close, and a text the device cannot store is refused: one
// outside ISO-8859-1, or one holding U+00FF, the device's padding byte.
TEST_F(ListDialogTest, EveryDialogCancelsClosesAndRefusesForeignText) {
    SosEventRecord& sos = Sos(6);
    AssistanceNumberRecord& assistance = Assistance(3);
    WhiteListRecord& white = White(9);
    Put(sos.phoneNumber, "1");
    Put(assistance.smsNumber, "2");
    Put(white.number, "3");
    QuibSosEventDialog sosDialog(rig.frame, *rig.model, &sos, 6);
    AssistanceNumberDialog plainDialog(rig.frame, *rig.model, &assistance, 3);
    // Shares its record with the plain dialog above. That works because no OK in this test is
    // accepted, so neither dialog alters what the other one loads.
    AssNumberExtDialog extDialog(rig.frame, *rig.model, &assistance, 3);
    WhiteListDialog whiteDialog(rig.frame, *rig.model, &white, 9);
    struct Case {
        ListEntryDialog* dialog;
        std::function<wxTextCtrl*()> text;
        std::function<Bytes()> record;
    } cases[] = {
        {&sosDialog, [&] { return sosDialog.NameControl(); }, [&] { return BytesOf(sos); }},
        {&plainDialog, [&] { return plainDialog.SmsNumberControl(); }, [&] { return BytesOf(assistance); }},
        {&extDialog, [&] { return extDialog.TextControl(); }, [&] { return BytesOf(assistance); }},
        {&whiteDialog, [&] { return whiteDialog.NumberControl(); }, [&] { return BytesOf(white); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.dialog->KindName());
        const Bytes before = c.record();
        c.dialog->Prepare();
        EXPECT_EQ(c.dialog->GetEscapeId(), wxID_NONE);
        EXPECT_EQ(c.dialog->FindWindow(wxID_CANCEL), nullptr);
        // The first text is the euro sign, which ISO-8859-1 lacks. The second ends in U+00FF,
        // which that set does have, as byte 0xFF, so a plain conversion check would let it
        // through.
        for (const char* foreign : {"\xE2\x82\xAC", "Ha\xC3\xBF"}) {  // short enough for every field
            const wxString typed = wxString::FromUTF8(foreign);
            c.text()->ChangeValue(typed);
            // Two of the four fields hold numbers, and for them too the message is about
            // characters, not about an invalid number. The character check must therefore come
            // before the number check.
            ExpectError("\"" + typed + "\" holds characters that the device cannot store.");
            c.dialog->ClickOk();
            EXPECT_EQ(c.record(), before);
            EXPECT_EQ(c.dialog->GetReturnCode(), wxID_CANCEL) << "still open";
        }
        c.dialog->ClickCancel();
        EXPECT_EQ(c.dialog->GetReturnCode(), wxID_CANCEL);
        c.dialog->Prepare();
        // An acceptable text this time, so an unchanged record shows that closing discarded the
        // entry, not that a check refused it.
        c.text()->ChangeValue("9");
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, static_cast<wxDialog*>(c.dialog)->GetId());
        close.SetEventObject(c.dialog);
        c.dialog->GetEventHandler()->ProcessEvent(close);
        EXPECT_EQ(c.dialog->GetReturnCode(), wxID_CANCEL);
        EXPECT_EQ(c.record(), before);
    }
}

}  // namespace
