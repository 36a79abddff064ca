// The named handlers, the texts and phone numbers, the gates on limits and
// labels, and the settings tied to each other.
#include "edit_rig.h"

#include "tree/TimeZones.h"

#include <algorithm>
#include <optional>

using namespace editrig;
using namespace models;

namespace {

// --- texts and phone numbers, edited in place ---

struct TextCase {
    // Joined with the model name in the trace, so a failing check tells which row broke on which
    // model.
    const char* what;
    // Rows outside this mask are skipped, since not every model has every setting.
    ModelMask models;
    int id;
    // Written straight into the field before the edit, so it counts as the device's value and not
    // as a change.
    const char* before;
    // Answers in the order in which the prompts must appear. "GPRS number asks first" needs two,
    // the Yes and then the number, while the same setting already filled with "+49" needs one.
    std::vector<PromptAnswer> replies;
    // Compared with the stored field in each row, also where the edit is cancelled or refused.
    const char* after;
    const char* text;   // null: untouched
    // Checked when the last prompt was a text field; the phone rows carry a value here that the
    // test does not compare.
    std::size_t maxLength;
};

// Runs each row on a fresh rig for each model that has the setting, and checks stored text, tree
// text, pending mark and red colour together. A row with a null text must leave neither a mark nor
// the colour behind.
TEST(EditTexts, EveryModel) {
    const TextCase cases[] = {
        {"text", kAll, 25, "", {TypeText("Help me")}, "Help me", "SOS key = Help me", 59},
        {"text kept", kAll, 25, "Help", {TypeText("Help")}, "Help", nullptr, 59},
        // The emergency number text: the four characters a write carries and the device gives back, in
        // every model.
        {"short text", kAll, 32, "112", {TypeText("911")}, "911", "Emergency number text = 911", 4},
        {"APN", kAll, 49, "", {TypeText("internet")}, "internet", "APN = internet", 47},
        // A password is typed hidden and stays masked in the tree.
        {"password", kAll, 51, "", {TypeText("s3cret")}, "s3cret", "Password = ********", 31},
        {"id", kAll, 45, "", {TypeText("QUIB1")}, "QUIB1", "Id = QUIB1", 24},
        {"phone", kAll, 8, "", {TypePhoneNumber("+4912345")}, "+4912345", "Service center number = +4912345", 23},
        {"phone cancelled", kAll, 8, "+1", {Cancel(PromptKind::PhoneNumber)}, "+1", nullptr, 23},
        {"GPRS number asks first", kAll, 46, "", {Yes(), TypePhoneNumber("GPRS1")}, "GPRS1", "Service number = GPRS1", 23},
        {"GPRS number refused", kAll, 46, "", {No()}, "", nullptr, 23},
        {"GPRS number set", kAll, 46, "+49", {TypePhoneNumber("+48")}, "+48", "Service number = +48", 23},
        {"full 32-byte text", kQdm04_93 | kQdm92Twins, 196, "", {TypeText("0123456789abcdef0123456789ABCDEF")},
         "0123456789abcdef0123456789ABCDEF", "Filtering by beacon name = 0123456789abcdef0123456789ABCDEF", 32},
        {"qdm01 address", kQdm01, 139, "", {TypeText("Main street 1")}, "Main street 1", "Address = Main street 1", 60},
    };
    for (ModelId kind : kAllModels) {
        for (const TextCase& c : cases) {
            if (!ModelIn(kind, c.models)) continue;
            SCOPED_TRACE(std::string(ModelName(kind)) + ": " + c.what);
            // A new rig for each row keeps the marks and recorded prompts of one row from
            // satisfying the checks of the next.
            Rig rig(kind);
            rig.SetText(c.id, c.before);
            rig.Item(c.id);
            for (const PromptAnswer& r : c.replies) rig.prompts.Add(r);
            const bool changed = rig.Activate(c.id);
            // An answer still waiting means that an expected prompt never opened.
            EXPECT_EQ(rig.prompts.Pending(), 0u);
            EXPECT_EQ(rig.FieldText(c.id), c.after);
            const PromptCall& last = rig.prompts.Last();
            if (last.kind == PromptKind::TextField) {
                EXPECT_EQ(last.maxLength, static_cast<int>(c.maxLength));
                // Only the id (45) in the second model family bars characters, here '#' and '_';
                // elsewhere the list of excluded characters must be empty.
                EXPECT_EQ(last.excluded, ModelIn(kind, kSecondFamily) && c.id == 45 ? "#_" : "");
                EXPECT_EQ(last.hidden, c.id == 51);
            }
            if (c.text) {
                EXPECT_TRUE(changed);
                EXPECT_EQ(rig.Text(c.id), c.text);
                EXPECT_TRUE(rig.M().IsSettingPending(c.id, 0));
                EXPECT_TRUE(rig.Red(c.id));
            } else {
                // Asks about the whole window and not just this setting, so a stray mark on a
                // neighbouring setting fails too.
                EXPECT_FALSE(rig.M().HasPendingSettings());
                EXPECT_FALSE(rig.Red(c.id));
            }
        }
    }
}

// The field starts empty, so the question comes first, and No must end the edit there: one
// recorded call, with no number prompt behind it.
TEST(EditTexts, GprsQuestionOnlyForAnEmptyNumber) {
    Rig rig(ModelId::qdm04);
    rig.Item(46);
    rig.prompts.Add(No());
    rig.Activate(46);
    // A fatal check, because the lines below index into the recorded calls.
    ASSERT_EQ(rig.prompts.Calls().size(), 1u);
    EXPECT_EQ(rig.prompts.Calls()[0].kind, PromptKind::Question);
    EXPECT_EQ(rig.prompts.Calls()[0].caption, "NOTICE!");
    EXPECT_FALSE(rig.M().HasPendingSettings());
}

// Setting 131 decides which kind of number the prompt for 134 takes: 0x00 gives a call number and
// 0x02 an SMS number. The prompts are cancelled, since the mode passed to them is all that matters
// here.
TEST(EditTexts, PhoneModeFollowsTheAmberNumberType) {
    for (ModelId kind : kAllModels) {
        SCOPED_TRACE(ModelName(kind));
        Rig rig(kind);
        rig.Item(134);
        editing::SetSettingWord(rig.M(), 131, 0x00);
        rig.prompts.Add(Cancel(PromptKind::PhoneNumber));
        rig.Activate(134);
        // The qdm04 twins always take an SMS number for 134.
        EXPECT_EQ(rig.prompts.Last().mode, ModelIn(kind, kQdm04Twins) ? NumberMode::Sms : NumberMode::Call);
        // The same rig is used again, which shows that the mode is worked out at each activation
        // and not when the item is made.
        editing::SetSettingWord(rig.M(), 131, 0x02);
        rig.prompts.Add(Cancel(PromptKind::PhoneNumber));
        rig.Activate(134);
        EXPECT_EQ(rig.prompts.Last().mode, NumberMode::Sms);
    }
}

// --- PIN codes ---

TEST(EditPin, FourDigitsOrEmptyInTheNewerModels) {
    // These models take exactly four digits or nothing. "123" fails on length and "12a4" on the
    // letter, and both leave the stored "1111" alone without a mark.
    for (ModelId kind : {ModelId::qdm03, ModelId::qdm04, ModelId::qdm04_92}) {
        SCOPED_TRACE(ModelName(kind));
        Rig rig(kind);
        rig.Item(4);
        // The PIN fills its four bytes with no terminating zero, so the reads below give the
        // length 4 themselves instead of treating the field as a C string.
        std::memcpy(rig.M().Image().Field(4), "1111", 4);
        rig.prompts.Add(TypeText("123"));   // three digits: dropped silently
        EXPECT_FALSE(rig.Activate(4));
        // The length is right this time, so the letter alone causes the refusal.
        rig.prompts.Add(TypeText("12a4"));
        EXPECT_FALSE(rig.Activate(4));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(rig.M().Image().Field(4)), 4), "1111");
        EXPECT_FALSE(rig.M().HasPendingSettings());
        // The prompt itself stops at four characters, so the length check in the handler matters
        // for entries that are too short.
        EXPECT_EQ(rig.prompts.Last().maxLength, 4);

        rig.prompts.Add(TypeText("4321"));
        EXPECT_TRUE(rig.Activate(4));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(rig.M().Image().Field(4)), 4), "4321");
        EXPECT_EQ(rig.Text(4), "PIN code = ********") << "a PIN stays masked";
        EXPECT_TRUE(rig.prompts.Last().hidden);

        // Differs from a short PIN: no characters at all is a valid entry that removes the PIN,
        // and it counts as a change to be written.
        rig.prompts.Add(TypeText(""));   // an empty PIN is four zero bytes
        EXPECT_TRUE(rig.Activate(4));
        const std::uint8_t* field = rig.M().Image().Field(4);
        // The OR of the four bytes is zero only if each of them is zero, so a leftover digit of
        // "4321" would show.
        EXPECT_EQ(field[0] | field[1] | field[2] | field[3], 0);
        EXPECT_EQ(rig.Text(4), "PIN code = ");
        EXPECT_TRUE(rig.M().IsSettingPending(4, 0));
    }
}

// This model uses the plain text entry, opened with the current PIN, and accepts letters and
// signs. The length must still be four, and each character must fit in one byte.
TEST(EditPin, AnyFourCharactersInQdm01) {
    Rig rig(ModelId::qdm01);
    rig.Item(4);
    std::memcpy(rig.M().Image().Field(4), "1111", 4);
    rig.prompts.Add(EnterText("123"));
    EXPECT_FALSE(rig.Activate(4));
    EXPECT_EQ(rig.prompts.Last().kind, PromptKind::TextEntry);
    // The entry is filled with the stored PIN, which the field holds unterminated, so this also
    // shows that no bytes after the fourth are picked up.
    EXPECT_EQ(rig.prompts.Last().prompt, "1111");
    rig.prompts.Add(Cancel(PromptKind::TextEntry));
    EXPECT_FALSE(rig.Activate(4));
    EXPECT_FALSE(rig.M().HasPendingSettings());
    // A character outside ISO-8859-1 cannot be stored: the PIN stays.
    rig.prompts.Add(EnterText(wxString::FromUTF8("12\xE2\x82\xAC" "4")));
    // The text has four characters, so it passes on length; the euro sign is what makes it fail,
    // and nothing of it may be stored in part.
    EXPECT_FALSE(rig.Activate(4));
    EXPECT_FALSE(rig.M().HasPendingSettings());

    rig.prompts.Add(EnterText("ab#d"));
    EXPECT_TRUE(rig.Activate(4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rig.M().Image().Field(4)), 4), "ab#d");
    EXPECT_EQ(rig.Text(4), "PIN code = ********");
    EXPECT_TRUE(rig.prompts.Last().hidden);
    // The same PIN again still counts as a change.
    rig.M().ClearPendingMarks();
    // With the marks cleared, a pending mark can only come from this second entry, although the
    // stored bytes do not change.
    rig.prompts.Add(EnterText("ab#d"));
    EXPECT_TRUE(rig.Activate(4));
    EXPECT_TRUE(rig.M().IsSettingPending(4, 0));
}

// --- header translation: settings 9 and 10 together ---

TEST(EditHeader, SetsBothBytes) {
    // One prompt on item 9 writes two settings: OFF is '?' with '!', and ON is 'Q' with 'E'. Both
    // need a pending mark, or a write would send half of the pair.
    for (ModelId kind : kAllModels) {
        SCOPED_TRACE(ModelName(kind));
        Rig rig(kind);
        rig.Item(9);
        // Both bytes are set to the OFF pair first, so choosing entry 0 is truly a repeat and must
        // return false.
        editing::SetSettingWord(rig.M(), 9, '?');
        editing::SetSettingWord(rig.M(), 10, '!');
        rig.prompts.Add(Choose(0));   // "OFF" again: nothing
        EXPECT_FALSE(rig.Activate(9));
        EXPECT_EQ(rig.prompts.Last().initial, 0);
        EXPECT_EQ(rig.prompts.Last().parent, nullptr);
        rig.prompts.Add(Choose(1));
        EXPECT_TRUE(rig.Activate(9));
        EXPECT_EQ(editing::SettingWord(rig.M(), 9), std::uint32_t('Q'));
        EXPECT_EQ(editing::SettingWord(rig.M(), 10), std::uint32_t('E'));
        EXPECT_TRUE(rig.M().IsSettingPending(9, 0));
        EXPECT_TRUE(rig.M().IsSettingPending(10, 0));
        EXPECT_EQ(rig.Text(9), "Header translation = ON");
        // A byte never set counts as "ON".
        editing::SetSettingWord(rig.M(), 9, 0);
        // Setting 9 is now 0, which is not '?', so it is read as ON. Choosing OFF is therefore a
        // real change and puts '?' and '!' back, where a plain OFF to OFF would do nothing.
        rig.prompts.Add(Choose(0));
        EXPECT_TRUE(rig.Activate(9));
        EXPECT_EQ(editing::SettingWord(rig.M(), 9), std::uint32_t('?'));
        EXPECT_EQ(editing::SettingWord(rig.M(), 10), std::uint32_t('!'));
    }
}

// --- display settings: date with the easy mode, time zone ---

// A model whose firmware offers the easy mode, with its "Display date" item;
// the display settings' byte that holds the date and clock formats.
struct DateRig : Rig {
    // Builds the chain 164, 240, 242. The place in the tree matters, since a part hung under a
    // foreign parent is not edited.
    explicit DateRig(ModelId model) : Rig(model) {
        Firmware("KR4W.01.041.0000");
        Item(240, 164);
        Item(242, 240);
    }
    // Returns a reference into the image, so a test can set the byte before an edit and see
    // through the same reference what the edit stored.
    std::uint8_t& Show() { return M().Image().Field(164)[offsetof(DisplaySettings, show)]; }
};

// The last of nine choices, index 8, leads on to a second prompt for the texts. The date byte
// (164) and the texts (190) are marked separately: keeping the choice and typing texts marks 190
// alone, while choosing it and cancelling the texts marks 164 alone.
TEST(EditDisplay, EasyModeOpensItsTextsEvenWhenKept) {
    DateRig rig(ModelId::qdm04_93);
    std::uint8_t* show = &rig.Show();
    *show = 0x83;   // easy mode, clock format 3
    rig.prompts.Add(Choose(8));   // kept
    // Queued after the choice because the texts' prompt opens second.
    rig.prompts.Add(TypeEasyModeTexts("GSM", "", ""));
    EXPECT_TRUE(rig.Activate(242));
    EXPECT_EQ(rig.prompts.Calls()[0].labels.size(), 9u);
    EXPECT_EQ(rig.prompts.Calls()[1].kind, PromptKind::EasyModeTexts);
    // The choice was already in force, so the byte must stay as it was and 164 must get no mark.
    EXPECT_EQ(*show, 0x83);
    EXPECT_TRUE(rig.M().IsSettingPending(190, 0));
    EXPECT_FALSE(rig.M().IsSettingPending(164, 0));
    EXPECT_TRUE(rig.Red(242));
    EXPECT_STREQ(reinterpret_cast<EasyModeTexts*>(rig.M().Image().Field(190))->gsm_text, "GSM");

    rig.M().ClearPendingMarks();
    *show = 0x13;
    // The choice goes into the high half of the byte and the clock format in the low half stays:
    // 0x13 becomes 0x83.
    rig.prompts.Add(Choose(8));   // chosen: stored, then the texts
    rig.prompts.Add(Cancel(PromptKind::EasyModeTexts));
    // True although the second prompt is cancelled, because the date choice has already been
    // stored.
    EXPECT_TRUE(rig.Activate(242));
    EXPECT_EQ(*show, 0x83);
    EXPECT_TRUE(rig.M().IsSettingPending(164, 0));
    EXPECT_FALSE(rig.M().IsSettingPending(190, 0));
    EXPECT_EQ(rig.Text(242), "Display date = Easy mode ..");

    rig.M().ClearPendingMarks();
    // Cancelling the first prompt ends the edit even though the easy mode is in force, so no
    // texts' prompt may follow.
    rig.prompts.Add(Cancel(PromptKind::Choice));   // cancelled: no texts
    EXPECT_FALSE(rig.Activate(242));
    EXPECT_EQ(rig.prompts.Pending(), 0u);
}

// The easy-mode texts (190) are one value of their own: while the window has
// not got them, "Display date" still edits the date format, but the texts'
// prompt opens with them off and writes none of them; once got, they edit.
TEST(EditDisplay, EasyModeTextsTheWindowHasNotGotAreOff) {
    DateRig rig(ModelId::qdm04);
    std::uint8_t* show = &rig.Show();
    *show = 0x13;
    // The order counts: first everything is marked as missing, then 164 alone as got, which leaves
    // 190 the missing one.
    rig.M().MarkNothingGot();
    rig.M().MarkSettingArrived(164, 0);
    // A copy of the raw bytes, not just of the visible strings, so a write behind a terminating
    // zero would be noticed as well.
    const std::vector<std::uint8_t> texts(rig.M().Image().Field(190), rig.M().Image().Field(190) + 72);
    rig.prompts.Add(Choose(8));
    rig.prompts.Add(TypeEasyModeTexts("newGSM", "", ""));
    EXPECT_TRUE(rig.Activate(242));
    ASSERT_EQ(rig.prompts.Calls().size(), 2u);
    EXPECT_FALSE(rig.prompts.Calls()[1].textsGot);
    // The typed "newGSM" is queued, yet the prompt takes no texts while they are missing and
    // reports wxID_IGNORE instead of an accepted entry.
    EXPECT_EQ(rig.prompts.Calls()[1].result, wxID_IGNORE);
    EXPECT_EQ(*show, 0x83);
    EXPECT_TRUE(rig.M().IsSettingPending(164, 0));
    EXPECT_FALSE(rig.M().IsSettingPending(190, 0));
    // Opening the prompt must not make the texts count as got, or a later edit would start from
    // values nobody has read.
    EXPECT_TRUE(rig.M().IsEntryNotGot(190, 0));
    EXPECT_EQ(std::vector<std::uint8_t>(rig.M().Image().Field(190), rig.M().Image().Field(190) + 72), texts);

    // Now the texts count as got, and the same two answers store "newGSM". The date byte is
    // already 0x83, so this edit's change comes from the texts.
    rig.M().MarkSettingArrived(190, 0);
    rig.prompts.Add(Choose(8));
    rig.prompts.Add(TypeEasyModeTexts("newGSM", "", ""));
    EXPECT_TRUE(rig.Activate(242));
    EXPECT_TRUE(rig.prompts.Last().textsGot);
    EXPECT_TRUE(rig.M().IsSettingPending(190, 0));
    EXPECT_STREQ(reinterpret_cast<EasyModeTexts*>(rig.M().Image().Field(190))->gsm_text, "newGSM");
}

// The prompt opens on the stored offset. Accepting a zone stores its offset and the daylight
// saving flag in the display settings, and marks 164, the setting that holds them.
TEST(EditDisplay, TimeZoneStoresOffsetAndDaylightSaving) {
    Rig rig(ModelId::qdm04);
    rig.Item(240, 164);
    rig.Item(244, 240);
    // Points into the image itself, so the values read after the edit are those the handler
    // stored.
    auto* display = reinterpret_cast<DisplaySettings*>(rig.M().Image().Field(164));
    display->SetTimeOffset(3600);
    // An arbitrary value in a neighbouring member; it must still be there after the edit, which
    // shows that the handler leaves this member alone.
    display->SetTimezone(0x1234);
    rig.prompts.Add(Cancel(PromptKind::TimeZone));
    EXPECT_FALSE(rig.Activate(244));
    EXPECT_EQ(rig.prompts.Last().initial, 3600);
    constexpr int kZone = 7;
    rig.prompts.Add(ChooseTimeZone(kZone, true));
    EXPECT_TRUE(rig.Activate(244));
    // The expected offset is looked up by the same zone index, so the test does not repeat the
    // table's numbers.
    EXPECT_EQ(display->TimeOffset(), TimeZoneOffset(kZone));
    EXPECT_EQ(display->dst, 1);
    EXPECT_EQ(display->Timezone(), 0x1234);
    EXPECT_EQ(rig.Text(244), "Time zone = " + TimeZoneText(kZone));
    EXPECT_TRUE(rig.M().IsSettingPending(164, 0));
}

TEST(EditDisplay, PartsOnlyUnderTheirOwnParent) {
    Rig rig(ModelId::qdm04);
    rig.Item(164);
    // The clock part hung under the root instead of the clock group.
    rig.Item(243);
    EXPECT_FALSE(rig.Activate(243));
    // False alone could also mean a cancelled prompt; the empty list of calls shows that no prompt
    // was opened at all.
    EXPECT_TRUE(rig.prompts.Calls().empty());
    // A status flag under another item is not edited either.
    rig.Item(14);
    rig.Item(199, 34);
    EXPECT_FALSE(rig.Activate(199));
    EXPECT_TRUE(rig.prompts.Calls().empty());
}

// --- function keys of setting 181 ---

TEST(EditFunctionKeys, OnlyKeysTheModelHolds) {
    Rig rig(ModelId::qdm04);
    // Each slot gets an item, also those beyond the model's keys, so a refusal comes from the key
    // count and not from a missing item.
    for (int k = 0; k < editing::kFunctionKeySlots; ++k) rig.Item(250 + k, 181);
    // No keys known yet.
    EXPECT_FALSE(rig.Activate(250));
    EXPECT_TRUE(rig.prompts.Calls().empty());
    // Three keys are indices 0 to 2, slots 250 to 252. Slot 253 is the first one past them.
    ASSERT_TRUE(rig.M().Image().CreateUiKeys(3));
    EXPECT_FALSE(rig.Activate(253));   // key 3 of 3: beyond the count
    EXPECT_TRUE(rig.prompts.Calls().empty());

    // Index 2 belongs to slot 252 and is shown as "Function key 3", as the captions count from
    // one.
    rig.M().Image().UiKeys()[2] = 1;
    rig.prompts.Add(Choose(8));
    EXPECT_TRUE(rig.Activate(252));
    EXPECT_EQ(rig.prompts.Last().caption, "Function key 3");
    EXPECT_EQ(rig.prompts.Last().initial, 1);
    EXPECT_EQ(rig.M().Image().UiKeys()[2], 8);
    EXPECT_EQ(rig.Text(252), "Function key 3 = Ripcord ON/OFF");
    // The second argument is the key's index within setting 181, so each key carries its own mark
    // and the others stay unmarked.
    EXPECT_TRUE(rig.M().IsSettingPending(181, 2));
    EXPECT_FALSE(rig.M().IsSettingPending(181, 0));
    // A key byte beyond the functions opens with nothing selected.
    rig.M().Image().UiKeys()[0] = 200;
    rig.prompts.Add(Cancel(PromptKind::Choice));
    EXPECT_FALSE(rig.Activate(250));
    EXPECT_EQ(rig.prompts.Last().initial, -1);
    // An unknown byte must survive a cancelled prompt instead of being pulled into the valid
    // range.
    EXPECT_EQ(rig.M().Image().UiKeys()[0], 200);
}

// Indices outside the range must be dropped without a trace: entry 32, setting 255, and a negative
// number in either place. The calls report nothing back, so the refusal shows as no pending
// setting at all.
TEST(EditMarks, RefusedBeyondTheWordOrTheTable) {
    Rig rig(ModelId::qdm04);
    rig.M().MarkSettingChanged(181, 32);
    rig.M().MarkSettingChanged(255, 0);
    rig.M().MarkSettingChanged(-1, 0);
    rig.M().MarkSettingChanged(14, -1);
    EXPECT_FALSE(rig.M().HasPendingSettings());
}

// --- gates: limits and labels by model, firmware and variant ---

struct GateCase {
    const char* what;
    ModelMask models;
    // The item to activate, which is also the number in most of the labels.
    int slot;
    // The firmware text that opens a gate. "KR4B.01.040.0000" and "KR4B.01.041.0000" differ in the
    // version part, "KR4B" and "KR4E" in the variant letter; the empty string gives neither.
    const char* firmware;
    long min, max;        // number prompts (0, 0: not checked)
    std::size_t labels;   // choice prompts (0: not checked)
    long selection = -2;  // initial selection (-2: not checked)
    // The setting to fill before the prompt opens; -1 leaves the image as the rig made it.
    int id = -1;
    // Used only together with an id. It is the raw stored value, which often differs from the
    // index shown: for sleep mode, 0x81 opens on entry 2 and 2 opens on entry 3.
    std::uint32_t stored = 0;
};

// Opens and cancels one prompt for each row and reads the limits off the recorded call. In the
// "minutes" row 179 stored seconds open as 2, since 179 / 60 is 2 with the rest dropped. In the
// 186 rows the same byte 5 selects nothing among three labels but the last one when newer firmware
// offers four.
TEST(EditGates, LimitsAndLabels) {
    const GateCase cases[] = {
        {"16 older", kAll, 16, "KR4B.01.040.0000", 1, 5, 0},
        {"16 newer", kSecondFamily, 16, "KR4B.01.041.0000", 1, 10, 0},
        {"16 first family stays at 5", kFirstFamily, 16, "KR4B.01.041.0000", 1, 5, 0},
        {"16 variant E", kAll & ~kQdm04Twins & ~kFirstFamily, 16, "KR4E.01.041.0000", 2, 10, 0},
        {"16 variant E, first family", kFirstFamily, 16, "KR4E.01.041.0000", 2, 5, 0},
        {"16 variant E, qdm04 twins", kQdm04Twins, 16, "KR4E.01.041.0000", 1, 10, 0},
        {"19", kAll & ~kQdm01, 19, "", 0, 5, 0},
        {"19 qdm01", kQdm01, 19, "", 0, 20, 0},
        {"15 first family", kFirstFamily, 15, "", 0, 0, 3},
        {"15 older qdm04", kQdm04, 15, "", 0, 0, 8},
        {"15 older qdm04_93", kQdm04_93, 15, "", 0, 0, 3},
        {"15 older 92 twins", kQdm92Twins, 15, "", 0, 0, 3},
        {"15 newer 92 twins", kQdm92Twins, 15, "KR4B.01.041.0000", 0, 0, 8},
        {"15 newer qdm04 twins", kQdm04Twins, 15, "KR4B.01.041.0000", 0, 0, 7},
        {"36 qdm04 twins", kQdm04Twins, 36, "", 0, 0, 2},
        {"36 variant S", kQdm03, 36, "KR4S.01.041.0000", 0, 0, 2},
        {"36 variant S qdm01", kQdm01 | kQdm92Twins, 36, "KR4S.01.041.0000", 0, 0, 4},
        {"36 variant E", kAll, 36, "KR4E.01.041.0000", 0, 0, 2},
        {"128 variant A", kAll & ~kQdm04Twins, 128, "KR4A.01.041.0000", 0, 0, 4},
        {"128", kAll & ~kQdm04Twins, 128, "KR4B.01.041.0000", 0, 0, 3},
        {"186 older: a byte of 5 shows nothing", kSecondFamily, 186, "KR4B.01.058.0000", 0, 0, 3, -1, 186, 5},
        {"186 newer: a byte of 5 shows the fourth", kSecondFamily, 186, "KR4B.01.059.0000", 0, 0, 4, 3, 186, 5},
        {"35 byte 0 shows nothing", kAll, 35, "", 0, 0, 3, -1, 35, 0},
        {"AGNSS above the map", kQdm03, 120, "", 0, 0, 3, -1, 120, 7},
        {"AGNSS stored 1", kQdm03, 120, "", 0, 0, 3, 2, 120, 1},
        {"AGNSS on", kSecondFamily, 120, "", 0, 0, 2, 1, 120, 1},
        {"sleep mode 0x81", kAll & ~kQdm04Twins, 128, "KR4A.01.041.0000", 0, 0, 4, 2, 128, 0x81},
        {"sleep mode 2", kAll & ~kQdm04Twins, 128, "KR4A.01.041.0000", 0, 0, 4, 3, 128, 2},
        {"minutes", kAll, 136, "", 1, 9, 0, 2, 136, 179},
    };
    for (ModelId kind : kAllModels) {
        for (const GateCase& c : cases) {
            if (!ModelIn(kind, c.models)) continue;
            SCOPED_TRACE(std::string(ModelName(kind)) + ": " + c.what);
            Rig rig(kind);
            // Set before the activation, because the gates are judged when the prompt is built.
            rig.Firmware(c.firmware);
            if (c.id >= 0) editing::SetSettingWord(rig.M(), c.id, c.stored);
            rig.Item(c.slot);
            // A row with a label count expects a choice; a row without one expects a number
            // prompt.
            rig.prompts.Add(Cancel(c.labels != 0 ? PromptKind::Choice : PromptKind::Number));
            EXPECT_FALSE(rig.Activate(c.slot));
            ASSERT_EQ(rig.prompts.Calls().size(), 1u);
            const PromptCall& a = rig.prompts.Calls()[0];
            if (c.max != 0) {
                EXPECT_EQ(a.min, c.min);
                EXPECT_EQ(a.max, c.max);
            }
            if (c.labels != 0) {
                EXPECT_EQ(a.labels.size(), c.labels);
            }
            // The mark for "not checked" is -2 because -1 is a real result: a prompt opened with
            // nothing selected.
            if (c.selection != -2) {
                EXPECT_EQ(a.initial, c.selection);
            }
        }
    }
}

// The hardware code decides between two and three labels. With three, the order on screen differs
// from the stored values: entry 1 is stored as 2, and a stored 1 opens on entry 2.
TEST(EditGates, AgnssOfQdm01FollowsTheHardwareCode) {
    Rig rig(ModelId::qdm01);
    rig.Item(120);
    editing::SetSettingWord(rig.M(), 120, 1);
    rig.prompts.Add(Cancel(PromptKind::Choice));
    rig.Activate(120);
    EXPECT_EQ(rig.prompts.Last().labels.size(), 2u);
    // Copies the 13 characters without the terminating zero. The '3' at index 4 and the '1' at
    // index 12 are the places that differ from the filler.
    std::memcpy(rig.M().hardwareCode, "xxxx3xxxxxxx1", 13);
    rig.prompts.Add(Choose(1));
    EXPECT_TRUE(rig.Activate(120));
    EXPECT_EQ(rig.prompts.Last().labels.size(), 3u);
    EXPECT_EQ(rig.prompts.Last().initial, 2);   // a stored 1 is "Legacy AGNSS"
    EXPECT_EQ(editing::SettingWord(rig.M(), 120), 2u);
    EXPECT_EQ(rig.Text(120), "AGNSS mode = Long-Term AGNSS");
}

// Without a unit the line ends after the upper limit; with one, the unit follows in brackets and a
// full stop closes the line. Setting 42 then shows the same text reaching a real prompt.
TEST(EditGates, NumberPromptLine) {
    EXPECT_EQ(SettingEditors::NumberPromptLine(0, 20, ""), "Enter value between 0 .. 20");
    EXPECT_EQ(SettingEditors::NumberPromptLine(0, 20, "s"), "Enter value between 0 .. 20 [s].");
    Rig rig(ModelId::qdm04);
    rig.Item(42);
    rig.prompts.Add(Cancel(PromptKind::Number));
    rig.Activate(42);
    EXPECT_EQ(rig.prompts.Last().prompt, "Enter value between 0 .. 90 [deg].");
    // The range belongs in the prompt line, so the separate message must stay empty.
    EXPECT_EQ(rig.prompts.Last().message, "");
    EXPECT_EQ(rig.prompts.Last().caption, "Tilt angle");
}

// --- post emergency mode: the question only when turning it on ---

TEST(EditPostEmergency, AsksWhenTurningOn) {
    // Turning the mode on takes two prompts, a question and then the choice. No at the question
    // must stop before the choice opens.
    Rig rig(ModelId::qdm04_92);
    rig.Item(121);
    rig.prompts.Add(No());
    EXPECT_FALSE(rig.Activate(121));
    EXPECT_EQ(rig.prompts.Calls().size(), 1u);
    EXPECT_EQ(rig.prompts.Last().style, wxYES_NO | wxICON_QUESTION | wxCENTRE);
    rig.prompts.Add(Yes());
    rig.prompts.Add(Choose(1));
    EXPECT_TRUE(rig.Activate(121));
    EXPECT_EQ(editing::SettingWord(rig.M(), 121), 1u);
    EXPECT_EQ(rig.Text(121), "Post emergency mode = ON");
    // Drops the calls recorded so far, so the count below covers the switching off alone.
    rig.prompts.Clear();
    rig.prompts.Add(Choose(0));   // turning it off asks nothing first
    EXPECT_TRUE(rig.Activate(121));
    EXPECT_EQ(rig.prompts.Calls().size(), 1u);
    EXPECT_EQ(editing::SettingWord(rig.M(), 121), 0u);
}

// --- tied settings 35, 41 and 163 ---

class Tied : public ::testing::TestWithParam<ModelId> {
protected:
    // All three items must exist, because an edit of one also changes the texts and colours of the
    // others.
    void Build(Rig& rig) {
        for (int id : {35, 41, 163}) rig.Item(id);
    }
    // The checks on 163 depend on this, as qdm01 does not have that setting.
    bool HasDuration() const { return GetParam() != ModelId::qdm01; }
};

// Choosing "No movement" (entry 2, stored as 3) pulls the other two along: the sensitivity goes
// from 0 up to 20, its lowest working value, and the duration from 120 to 0. Both get their own
// pending marks, so that a write sends the whole set.
TEST_P(Tied, NoMovementClearsDurationAndRaisesSensitivity) {
    Rig rig(GetParam());
    Build(rig);
    editing::SetSettingWord(rig.M(), 35, 1);
    editing::SetSettingWord(rig.M(), 41, 0);
    if (HasDuration()) editing::SetSettingWord(rig.M(), 163, 120);
    rig.prompts.Add(Choose(2));
    EXPECT_TRUE(rig.Activate(35));
    EXPECT_EQ(editing::SettingWord(rig.M(), 35), 3u);
    EXPECT_EQ(editing::SettingWord(rig.M(), 41), 20u);
    EXPECT_EQ(rig.Text(41), "Motion sensitivity = 20");
    EXPECT_TRUE(rig.M().IsSettingPending(41, 0));
    EXPECT_TRUE(rig.Red(41));
    if (HasDuration()) {
        EXPECT_EQ(editing::SettingWord(rig.M(), 163), 0u);
        EXPECT_EQ(rig.Text(163), "No movement duration = 0");
        EXPECT_TRUE(rig.M().IsSettingPending(163, 0));
    }
    // While "No movement", the sensitivity cannot be switched off.
    rig.prompts.Add(Cancel(PromptKind::Number));
    // Setting 35 is now 3, so the sensitivity opens as a plain number from 20 to 999 instead of
    // the prompt with an OFF switch.
    rig.Activate(41);
    EXPECT_EQ(rig.prompts.Last().kind, PromptKind::Number);
    EXPECT_EQ(rig.prompts.Last().min, 20);
    EXPECT_EQ(rig.prompts.Last().max, 999);
}

// A no-movement duration cannot work without motion sensing, so switching 41 from 50 to 0 must
// also bring 163 from 120 to 0.
TEST_P(Tied, SensitivityOffClearsDuration) {
    Rig rig(GetParam());
    Build(rig);
    editing::SetSettingWord(rig.M(), 35, 1);
    editing::SetSettingWord(rig.M(), 41, 50);
    if (HasDuration()) editing::SetSettingWord(rig.M(), 163, 120);
    rig.prompts.Add(SetLimitedOnOff(0));
    EXPECT_TRUE(rig.Activate(41));
    EXPECT_EQ(rig.prompts.Last().kind, PromptKind::LimitedOnOff);
    EXPECT_EQ(editing::SettingWord(rig.M(), 41), 0u);
    EXPECT_EQ(rig.Text(41), "Motion sensitivity = OFF");
    if (HasDuration()) {
        EXPECT_EQ(editing::SettingWord(rig.M(), 163), 0u);
        EXPECT_TRUE(rig.M().IsSettingPending(163, 0));
    } else {
        // Without a duration the sensitivity itself is the only pending setting; a second one
        // would mean that the tie marked a setting the model lacks.
        EXPECT_EQ(rig.M().GetPendingCount(), 1);
    }
}

// The tie seen from the other side. A duration of 60 needs the sensitivity, so 41 rises from 0 to
// 20, and it excludes "No movement", so 35 falls from 3 to 1.
TEST_P(Tied, DurationRaisesSensitivityAndLeavesNoMovement) {
    if (!HasDuration()) GTEST_SKIP() << "qdm01 has no no-movement duration";
    Rig rig(GetParam());
    Build(rig);
    editing::SetSettingWord(rig.M(), 35, 3);
    editing::SetSettingWord(rig.M(), 41, 0);
    editing::SetSettingWord(rig.M(), 163, 0);
    rig.prompts.Add(EnterTimeSpan(60));
    EXPECT_TRUE(rig.Activate(163));
    EXPECT_EQ(editing::SettingWord(rig.M(), 163), 60u);
    EXPECT_EQ(editing::SettingWord(rig.M(), 41), 20u);
    EXPECT_EQ(editing::SettingWord(rig.M(), 35), 1u);
    EXPECT_EQ(rig.Text(35), "Alerts when = Horizontal");
    EXPECT_EQ(rig.Text(163), "No movement duration = 60");
    for (int id : {35, 41, 163}) EXPECT_TRUE(rig.M().IsSettingPending(id, 0)) << id;
}

// A tied setting the window has not got is left as it is (its value is not
// known) and a box names it; the edit itself, and a tie to a setting the
// window has got, work as ever.
TEST_P(Tied, ATiedSettingNotGotIsLeftAndNamed) {
    const struct {
        const char* what;
        int slot;
        PromptAnswer answer;
        // Settings marked as missing before the edit. The edited slot itself is never among them.
        std::vector<int> notGot;
        std::vector<int> left;    // named, in this order (a model without 163 names it not)
        // Ties that must still take effect because their setting was got; in each row this list
        // and the one above share no setting.
        std::vector<int> forced;  // changed by the tie
    } cases[] = {
        {"No movement", 35, Choose(2), {41, 163}, {163, 41}, {}},
        {"No movement, the duration got", 35, Choose(2), {41}, {41}, {163}},
        {"sensitivity off", 41, SetLimitedOnOff(0), {163}, {163}, {}},
        {"a duration", 163, EnterTimeSpan(60), {35, 41}, {41, 35}, {}},
        {"a duration, the sensitivity got", 163, EnterTimeSpan(60), {35}, {35}, {41}},
    };
    for (const auto& c : cases) {
        if (c.slot == 163 && !HasDuration()) continue;
        SCOPED_TRACE(c.what);
        Rig rig(GetParam());
        Build(rig);
        // The start values are picked so that each tie would change something. For a duration that
        // is 35 = 3 and 41 = 0; for the other two slots the duration starts at 120. An unchanged
        // value thus proves that the setting was left alone.
        editing::SetSettingWord(rig.M(), 35, c.slot == 163 ? 3 : 1);
        editing::SetSettingWord(rig.M(), 41, c.slot == 41 ? 50 : 0);
        if (HasDuration()) editing::SetSettingWord(rig.M(), 163, c.slot == 163 ? 0 : 120);
        rig.M().MarkNothingGot();
        for (int id : {35, 41, 163})
            if (std::find(c.notGot.begin(), c.notGot.end(), id) == c.notGot.end()) rig.M().MarkSettingArrived(id, 0);
        // Taken after the setup and before the edit, in the same order as the loop that compares
        // them.
        const std::uint32_t before[] = {editing::SettingWord(rig.M(), 35), editing::SettingWord(rig.M(), 41),
                                        editing::SettingWord(rig.M(), 163)};
        rig.prompts.Add(c.answer);
        wxString expected;
        for (int id : c.left) {
            // On qdm01 the first row therefore expects a box naming 41 alone, and "sensitivity
            // off" expects no box at all.
            if (id == 163 && !HasDuration()) continue;
            // One box holds all the notes, parted by a blank line, so two missing settings still
            // cost a single message.
            if (!expected.empty()) expected += "\n\n";
            expected += "\"" + rig.M().SettingName(id) +
                        "\" goes with the value just set, but this window has not got it from the device or a file, "
                        "so it was left as it is.\n\"Read from device\" or \"Read from file\" gives it.";
        }
        // Queued only when a note is due. A box that fails to open leaves this answer waiting and
        // is caught by the pending count below.
        if (!expected.empty()) rig.prompts.Add(CloseMessage());
        EXPECT_TRUE(rig.Activate(c.slot));
        EXPECT_EQ(rig.prompts.Pending(), 0u);
        EXPECT_TRUE(rig.M().IsSettingPending(c.slot, 0));
        if (!expected.empty()) {
            EXPECT_EQ(rig.prompts.Last().kind, PromptKind::Message);
            EXPECT_EQ(rig.prompts.Last().message, expected);
        }
        int at = 0;
        for (int id : {35, 41, 163}) {
            // The index moves on before any skip, so each value stays matched to its setting.
            const std::uint32_t was = before[at++];
            if (id == c.slot || (id == 163 && !HasDuration())) continue;
            const bool forced = std::find(c.forced.begin(), c.forced.end(), id) != c.forced.end();
            // Both directions in one check: a forced setting must have changed, and one that was
            // left must not have.
            EXPECT_EQ(editing::SettingWord(rig.M(), id) != was, forced) << id;
            EXPECT_EQ(rig.M().IsSettingPending(id, 0), forced) << id;
            const bool notGot = std::find(c.notGot.begin(), c.notGot.end(), id) != c.notGot.end();
            // A setting that was left must go on counting as missing, so that the box's advice to
            // read it still holds.
            EXPECT_EQ(rig.M().IsEntryNotGot(id, 0), notGot && !forced) << id;
        }
    }
}

// Uses the model name as the test suffix, which GoogleTest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllModels, Tied, ::testing::ValuesIn(kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

// --- every row: a value at each bound, one past it, beyond the labels ---

// Cancels every prompt and answers every question Yes, and checks that a
// choice never opens on an entry it does not have.
class CancelEverything : public PromptService {
public:
    // The label list and the start index are checked for each choice that opens: with three
    // labels, -1 to 2 is allowed. Returning -1 then cancels.
    int ChooseOne(wxWindow*, const wxString&, const wxString&, const wxArrayString& labels, int initial) override {
        EXPECT_GE(initial, -1);
        EXPECT_LT(initial, static_cast<int>(labels.size()));
        return -1;
    }
    std::optional<long> AskNumber(wxWindow*, const wxString&, const wxString&, const wxString&, long, long,
                                  long) override {
        return std::nullopt;
    }
    std::optional<wxString> AskText(wxWindow*, const wxString&, const wxString&, const wxString&, bool) override {
        return std::nullopt;
    }
    // Yes instead of cancel, so that the prompt behind a question is reached as well and gets its
    // own wild value.
    int AskQuestion(wxWindow*, const wxString&, const wxString&, long) override { return wxID_YES; }
    void ShowMessage(wxWindow*, const wxString&, const wxString&, long) override {}
    int EditPhoneNumber(wxWindow*, const wxString&, char*, std::size_t, NumberMode, std::size_t) override { return wxID_CANCEL; }
    int EditText(wxWindow*, const wxString&, char*, std::size_t, int, const wxString&, bool) override { return wxID_CANCEL; }
    int EditLimitedOnOff(wxWindow*, const wxString&, std::int32_t&, std::int32_t, std::int32_t,
                         const wxString&) override {
        return wxID_CANCEL;
    }
    int EditTimeSpan(wxWindow*, const wxString&, std::int32_t&, std::int32_t, std::int32_t) override {
        return wxID_CANCEL;
    }
    int EditIpAddress(wxWindow*, const wxString&, std::uint8_t*) override { return wxID_CANCEL; }
    int EditTimeZone(wxWindow*, std::int32_t&, std::uint8_t&, wxString&) override { return wxID_CANCEL; }
    int EditEasyModeTexts(wxWindow*, EasyModeTexts&, const EasyModeTextLimits&, bool) override { return wxID_CANCEL; }
    int EditHapticFeedback(wxWindow*, qdm_device&, std::uint8_t&) override { return wxID_CANCEL; }
    int ShowEntryDialog(wxDialog&) override { return wxID_CANCEL; }
};

// Fills the whole image with one byte value at a time and opens each row's prompts, cancelling
// them all. Whatever the stored value, an edit that is cancelled must change no byte and set no
// mark.
TEST(EditRows, EveryRowSurvivesWildValues) {
    const editing::EditTable table = editing::AllEditRows();
    CancelEverything cancel;
    for (ModelId kind : kAllModels) {
        Rig rig(kind);
        // Puts the cancelling service in place for prompts that are not opened through the editors
        // below; it is declared after the rig and so is taken away before the rig goes.
        ScopedPromptService use(cancel);
        for (std::size_t i = 0; i < table.count; ++i) {
            const editing::EditRow& row = table.rows[i];
            if (!ModelIn(kind, row.models)) continue;
            // The parent has to exist before its parts, and 240 is itself a part of 164, so it is
            // hung there and other parents under the root.
            if (row.parent >= 0) rig.Item(row.parent, row.parent == 240 ? 164 : -1);
            // One row may serve several neighbouring slots, from its slot up to slot + span - 1.
            for (int slot = row.slot; slot < row.slot + row.span; ++slot) rig.Item(slot, row.parent);
            // Both ends of a byte and values near them. Repeated over a four-byte setting, 0x7F
            // gives 0x7F7F7F7F, far beyond any label list, and 0xFF gives -1 when read as signed.
            for (int value : {0, 1, 0x7F, 0xFF}) {
                SCOPED_TRACE(std::string(ModelName(kind)) + " slot " + std::to_string(row.slot) + " byte " +
                             std::to_string(value));
                std::memset(rig.M().Image().Data(), value, rig.M().Image().Size());
                rig.M().ClearSettingMarks();
                // Taken after the fill, so the comparison shows just what the edits did.
                const auto before = rig.Bytes();
                for (int slot = row.slot; slot < row.slot + row.span; ++slot) {
                    bool changed = false;
                    SettingEditors editors(rig.M(), cancel);
                    // Called directly to read the changed flag itself, with the service handed to
                    // the editors.
                    editing::EditSettingItemWith(rig.M(), editors, rig.M().settingItem[slot], changed);
                    EXPECT_FALSE(changed);
                }
                // Compares the whole image, which also finds a write that set no mark or landed in
                // a neighbouring setting.
                EXPECT_EQ(rig.Bytes(), before);
                EXPECT_FALSE(rig.M().HasPendingSettings());
            }
        }
    }
}

}  // namespace
