// The edit dispatch of all six models as one table: an item, the scripted
// answer, the bytes of the image after, the marks after and the item's text.
#include "edit_rig.h"

#include "codec/ByteOrder.h"
#include "tree/TreeRows.h"

#include <cstddef>

using namespace editrig;
using namespace models;

namespace {

constexpr ModelMask kQdm03Up = kQdm03 | kSecondFamily;
// The qdm04 twins are left out where they differ, as with the amber mode, whose cases for them
// depend on the firmware.
constexpr ModelMask kNotQdm04Twins = kAll & ~kQdm04Twins;

// Where a case's value lies: the whole setting (size 0) or `size` bytes at
// `offset` of its field, low byte first.
struct Case {
    const char* what;
    ModelMask models;
    // The slot names the tree item that is activated, the id the setting that holds its bytes.
    // They differ for parts: slot 201 edits one bit of setting 14.
    int slot;
    int parent;          // slot of the item's parent (-1: the root)
    int id;              // setting whose value is set up and checked
    // Written to the image before the edit, and again after it to show that no other byte moved.
    std::uint32_t before;
    PromptAnswer reply;
    std::uint32_t after;
    const char* text;    // item text after; null: the item is untouched
    // Some editors depend on the firmware: choice 1 of the amber mode turns 0x03 into 0x07 with
    // KR4B.01.050.0000 but into 0x0B with KR4B.01.049.0000.
    const char* firmware = "";
    int offset = 0;
    int size = 0;
};

std::uint32_t ReadValue(QuibModel& model, const Case& c) {
    if (c.size == 0) return editing::SettingWord(model, c.id);
    const std::uint8_t* field = model.Image().Field(c.id) + c.offset;
    std::uint32_t value = 0;
    for (int i = c.size - 1; i >= 0; --i) value = (value << 8) | field[i];
    return value;
}

// The inverse of ReadValue. It writes only the case's own bytes, which the later comparison of the
// whole image relies on.
void WriteValue(QuibModel& model, const Case& c, std::uint32_t value) {
    if (c.size == 0) return editing::SetSettingWord(model, c.id, value);
    std::uint8_t* field = model.Image().Field(c.id) + c.offset;
    for (int i = 0; i < c.size; ++i) field[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Slot of the item that groups the clock's parts. It is a parent in the tree only: the parts'
// bytes lie in setting 164.
constexpr int kClock = 240;
// The offsets come from the struct, so the cases follow the layout of DisplaySettings if a field
// moves.
constexpr int kOnTime = offsetof(DisplaySettings, display_on_time);
constexpr int kShow = offsetof(DisplaySettings, show);
constexpr int kContrast = offsetof(DisplaySettings, clock_contrast);
constexpr int kClockTime = offsetof(DisplaySettings, clock_show_time);
constexpr int kOrientation = offsetof(DisplaySettings, orientation);

// Each row starts from a value that would show a careless write. Minutes are kept in seconds: 150
// counts as 2 minutes, so entering 2 keeps 150 and does not round it to 120, while 3 stores 180. A
// byte of 9 already means ON, so choosing ON keeps the 9. Parts replace their own bits only: low
// battery choice 3 goes to bits 5 and up, 3 << 5 = 0x60, and 0x11 becomes 0x71 with bits 0 and 4
// kept.
const Case kCases[] = {
    // numbers
    {"number", kAll, 16, -1, 16, 3, EnterNumber(4), 4, "Activation method timeout = 4"},
    {"number kept", kAll, 16, -1, 16, 3, EnterNumber(3), 3, nullptr},
    {"number cancelled", kAll, 29, -1, 29, 7, Cancel(PromptKind::Number), 7, nullptr},
    {"qdm01 only number", kQdm01, 5, -1, 5, 2, EnterNumber(5), 5, "Generic sound level = 5"},
    {"16-bit number", kQdm01, 48, -1, 48, 80, EnterNumber(8080), 8080, "Port number = 8080"},
    {"minutes", kAll, 136, -1, 136, 150, EnterNumber(3), 180, "Pre-alarm time = 3"},
    {"minutes kept", kAll, 136, -1, 136, 150, EnterNumber(2), 150, nullptr},
    {"minutes of 161", kQdm03Up, 161, -1, 161, 600, EnterNumber(7), 420, "Time = 7"},
    // on/off
    {"on/off", kAll, 20, -1, 20, 0, Choose(1), 1, "Display = ON"},
    {"on/off from any non-zero byte", kAll, 20, -1, 20, 7, Choose(0), 0, "Display = OFF"},
    {"on/off kept", kAll, 21, -1, 21, 9, Choose(1), 9, nullptr},
    {"on/off of the economy record", kSecondFamily, 170, -1, 170, 0, Choose(1), 1, "Realtime economy mode = ON",
     "", 0, 1},
    {"qdm05_94 NFC", kQdm05_94, 198, -1, 198, 0, Choose(1), 1, "NFC enable = ON"},
    // choices
    {"choice", kAll, 7, -1, 7, 0, Choose(2), 2, "White list mode = Call"},
    {"choice stored as index + 1", kAll, 35, -1, 35, 1, Choose(1), 2, "Alerts when = Vertical"},
    {"choice over a byte beyond its labels", kAll, 57, -1, 57, 200, Choose(0), 0, "Connection mode = Only reconnect"},
    {"choice storing 0 or 1", kQdm92Twins, 174, -1, 174, 5, Choose(0), 0, "Incoming call reject/end = Denied"},
    {"AGNSS on stores 2", kSecondFamily, 120, -1, 120, 0, Choose(1), 2, "AGNSS mode = ON"},
    {"AGNSS off", kSecondFamily, 120, -1, 120, 1, Choose(0), 0, "AGNSS mode = OFF"},
    {"AGNSS map", kQdm03, 120, -1, 120, 1, Choose(1), 2, "AGNSS mode = Long-Term AGNSS"},
    {"AGNSS plain on/off", kQdm01, 120, -1, 120, 0, Choose(1), 1, "AGNSS mode = ON"},
    {"sleep mode", kAll, 128, -1, 128, 0, Choose(1), 1, "Sleep mode = Medium"},
    {"sleep mode with LCD off", kNotQdm04Twins, 128, -1, 128, 0, Choose(2), 0x81, "Sleep mode = Medium with LCD off"},
    {"beacon sort", kSecondFamily, 186, -1, 186, 0, Choose(2), 2, "Beacon sort & send = One group, send many"},
    // status flags and parts: the other bits stay
    {"status flag", kAll, 201, 14, 14, 0x61, Choose(1), 0x71, "Docked = ON"},
    {"status flag off", kAll, 204, 14, 14, 0xFF, Choose(0), 0xFD, "Power off = OFF"},
    {"pre-alarm flag", kQdm04Twins | kQdm04_92, 205, 14, 14, 0x01, Choose(1), 0x81, "ManDown pre-alarm = ON"},
    {"low battery level", kAll, 200, 14, 14, 0x11, Choose(3), 0x71, "Low battery = 60"},
    {"flag part", kAll, 226, 34, 34, 0x01, Choose(1), 0x03, "Use Google format = ON"},
    {"self-test part", kAll, 232, 146, 146, 0x05, Choose(1), 0x07, "Wait ACK = ON"},
    {"beacon part", kAll, 235, 133, 133, 0xF2, Choose(1), 0xF3, "QUIB Beacon location enabled = ON"},
    {"tag part", kQdm01, 236, 133, 133, 0x00, Choose(1), 0x02, "QUIB Tag enabled = ON"},
    {"tag or door part", kAll & ~kQdm01, 236, 133, 133, 0x00, Choose(1), 0x02, "Tag/Door Sensor enabled = ON"},
    {"charging part", kQdm03Up, 238, 162, 162, 0x01, Choose(1), 0x03,
     "Turn on when removed from charging station = ON"},
    {"amber mode", kQdm01, 228, 131, 131, 0xC3, Choose(2), 0xCB, "Mode = Local"},
    {"amber mode, newer firmware", kQdm04Twins, 228, 131, 131, 0x03, Choose(1), 0x07, "Mode = Interactive",
     "KR4B.01.050.0000"},
    {"amber mode, older firmware", kQdm04Twins, 228, 131, 131, 0x03, Choose(1), 0x0B, "Mode = ON",
     "KR4B.01.049.0000"},
    {"amber mode, variant E", kNotQdm04Twins & ~kQdm01, 228, 131, 131, 0x03, Choose(1), 0x0B, "Mode = ON",
     "KR4E.01.050.0000"},
    {"amber number type", kNotQdm04Twins, 229, 131, 131, 0x3D, Choose(1), 0x3F, "Phone number type = SMS"},
    {"ACK needed", kNotQdm04Twins, 230, 131, 131, 0x04, Choose(1), 0x05, "ACK needed = ON"},
    // limited on/off
    {"limited on", kAll, 6, -1, 6, 0, SetLimitedOnOff(120), 120, "Lost GSM beep tone interval = 120"},
    {"limited off", kAll, 140, -1, 140, 30, SetLimitedOnOff(0), 0, "SOS ACK response time = OFF"},
    {"limited kept", kAll, 140, -1, 140, 30, SetLimitedOnOff(30), 30, nullptr},
    {"limited cancelled", kAll, 140, -1, 140, 30, Cancel(PromptKind::LimitedOnOff), 30, nullptr},
    // time spans: OK counts as a change
    {"time span", kAll, 12, -1, 12, 10, EnterTimeSpan(3600), 3600, "Sleep time = 3600"},
    {"time span kept", kAll, 12, -1, 12, 10, EnterTimeSpan(10), 10, "Sleep time = 10"},
    {"time span cancelled", kAll, 12, -1, 12, 10, Cancel(PromptKind::TimeSpan), 10, nullptr},
    {"32-bit span", kAll, 56, -1, 56, 120, EnterTimeSpan(86400), 86400, "Reconnect interval = 86400"},
    {"byte span", kAll, 33, -1, 33, 0, EnterTimeSpan(250), 250, "Post emergency beep = 250"},
    {"named span, high byte first", kSecondFamily, 184, -1, 184, 5, EnterTimeSpan(8639999), 8639999,
     "GPS/GNSS position validity period = 8639999"},
    {"16-bit span, high byte first", kSecondFamily, 192, -1, 192, 5, EnterTimeSpan(600), 600,
     "Beacon data preserve time = 600"},
    // parts of the display settings
    {"displaying duration", kQdm04Twins, 239, 164, 164, 20, EnterTimeSpan(60), 60, "Displaying duration = 60", "",
     kOnTime, 4},
    {"clock format", kQdm04Twins, 241, kClock, 164, 0x52, Choose(1), 0x51, "Display clock = HH:mm", "", kShow, 1},
    {"clock contrast", kQdm04Twins, 243, kClock, 164, 10, EnterNumber(55), 55, "Clock contrast = 55", "", kContrast, 1},
    {"clock time duration", kQdm04Twins, 245, kClock, 164, 30, EnterTimeSpan(90), 90,
     "Clock time displaying duration = 90", "", kClockTime, 4},
    {"orientation", kQdm04Twins, 246, 164, 164, 0, Choose(2), 2, "Orientation = Automatic", "", kOrientation, 1},
    {"date format, older firmware", kQdm04Twins, 242, kClock, 164, 0x23, Choose(7), 0x73,
     "Display date = yyyy-MM-dd", "KR4W.01.040.0000", kShow, 1},
    // ripcord
    {"ripcord enabled", kQdm04Twins, 248, 168, 168, 0, SetLimitedOnOff(30), 30, "Enabled = 30"},
    {"replug cancellation", kQdm04Twins, 249, 168, 169, 0, Choose(1), 1, "Replug cancellation enabled = ON"},
    // haptic feedback
    {"haptic", kQdm04Twins, 191, 181, 191, 0, ChooseHapticPattern(3), 3, "Haptic vibra feedback = 300ms"},
    {"haptic cancelled", kQdm04Twins, 191, 181, 191, 4, Cancel(PromptKind::Haptic), 4, nullptr},
    // IP addresses: OK counts as a change
    {"DNS", kAll, 52, -1, 52, 0, EnterIpAddress(192, 168, 0, 1), 0x0100A8C0u, "DNS1 = 192.168.0.1",
     "", 0, 4},
    {"DNS kept", kAll, 53, -1, 53, 0x04030201u, EnterIpAddress(1, 2, 3, 4), 0x04030201u, "DNS2 = 1.2.3.4", "", 0, 4},
};

class DispatchTable : public ::testing::TestWithParam<ModelId> {};

// Runs the rows that apply to one model. The value is set up, the items are made, the image is
// copied, and one scripted answer is given to the editor that the activated item opens. Value,
// remaining bytes, text and marks are checked after that.
TEST_P(DispatchTable, EveryCaseOfTheModel) {
    const ModelId kind = GetParam();
    int run = 0;
    for (const Case& c : kCases) {
        if (!ModelIn(kind, c.models)) continue;
        SCOPED_TRACE(std::string(ModelName(kind)) + ": " + c.what);
        ASSERT_NE(editing::FindEditRow(kind, c.slot), nullptr);
        // A new rig for each case, so that marks, red items and answers of one case cannot satisfy
        // the checks of the next.
        Rig rig(kind);
        rig.Firmware(c.firmware);
        // The value has to be in place before the bytes are copied below; otherwise putting it
        // back after the edit would not reproduce the copy.
        WriteValue(rig.M(), c, c.before);
        if (c.parent >= 0) rig.Item(c.parent, c.parent == kClock ? 164 : -1);
        rig.Item(c.slot, c.parent);
        const auto bytesBefore = rig.Bytes();
        // The editor asks during Activate, so its answer must be waiting by then. The count of
        // zero afterwards shows that it was asked for.
        rig.prompts.Add(c.reply);

        const bool changed = rig.Activate(c.slot);

        EXPECT_EQ(rig.prompts.Pending(), 0u);
        EXPECT_EQ(ReadValue(rig.M(), c), c.after);
        // Nothing but the case's value changed.
        WriteValue(rig.M(), c, c.before);
        // With the old value put back, the image equals the copy only if the edit touched nothing
        // else. This has to follow the check of the new value, which is overwritten here.
        EXPECT_EQ(rig.Bytes(), bytesBefore);
        const int markId = c.slot == 249 ? 169 : c.id;
        // The text decides whether a change is expected, not the value: "time span kept" and "DNS
        // kept" store what was there before, yet OK in those prompts counts as a change and must
        // set the marks.
        if (c.text) {
            EXPECT_TRUE(changed);
            EXPECT_EQ(rig.Text(c.slot), wxString::FromUTF8(c.text));
            EXPECT_TRUE(rig.Red(c.slot));
            EXPECT_TRUE(rig.M().IsSettingPending(markId, 0));
            // One edit marks exactly one setting, also for a part: slot 201 marks setting 14 as a
            // whole.
            EXPECT_EQ(rig.M().GetPendingCount(), 1);
            // A changed part turns its parent red too, so the change can be seen while the parent
            // is collapsed.
            if (c.parent >= 0) {
                EXPECT_TRUE(rig.Red(c.parent));
            }
        } else {
            EXPECT_FALSE(changed);
            // The text the rig gave the item when it was made, so nothing has rewritten it.
            EXPECT_EQ(rig.Text(c.slot), wxString::Format("slot %d", c.slot));
            EXPECT_FALSE(rig.Red(c.slot));
            EXPECT_FALSE(rig.M().HasPendingSettings());
        }
        ++run;
    }
    // Guards against a wrong mask that would skip most rows and let the test pass with hardly
    // anything checked.
    EXPECT_GT(run, 30);
}

// The model's name becomes the end of the test's name, so a failure can be traced to, and run for,
// one model.
INSTANTIATE_TEST_SUITE_P(AllModels, DispatchTable, ::testing::ValuesIn(kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

}  // namespace

// A part of a setting that travels as one value with other parts is not
// edited while the window has not got that value (a file that did not give
// it, a read that named it as not arrived): the value would go to the device
// with parts nobody gave. A box says why, and nothing changes. Once the
// window has the value, the part's editor opens as ever; a setting edited
// whole is edited whether got or not.
TEST(PartsOfAValueNotGot, AreNotEditedAndABoxSaysWhy) {
    struct PartCase {
        const char* what;
        ModelId model;
        int slot, parent, id;
        // True where the value travels with other parts, so the message box is expected first. The
        // false row is the counterpart: a setting edited whole opens its editor at once.
        bool inParts;
        PromptKind editor;
    };
    const PartCase cases[] = {
        {"a status message flag", ModelId::qdm04, tree::kStatusManDownSlot, 14, 14, true, PromptKind::Choice},
        {"the display duration", ModelId::qdm04_93, tree::kDisplayDurationSlot, 164, 164, true, PromptKind::TimeSpan},
        {"a self-test part", ModelId::qdm03, tree::kSelfTestPartSlot, 146, 146, true, PromptKind::Choice},
        {"the whole display setting", ModelId::qdm05_94, 20, -1, 20, false, PromptKind::Choice},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.model);
        if (c.parent >= 0) rig.Item(c.parent);
        rig.Item(c.slot, c.parent);
        rig.M().MarkSettingReceived(c.id, 0);
        // Has to come after the line above: it takes the setting back to not got, which is the
        // state under test.
        rig.M().MarkNothingGot();
        const std::vector<std::uint8_t> before = rig.Bytes();
        // The scripted answer must fit the prompt that opens: the box for a part, the editor for a
        // whole setting.
        rig.prompts.Add(c.inParts ? CloseMessage() : Cancel(c.editor));
        EXPECT_FALSE(rig.Activate(c.slot));
        // An assertion that stops the test, because front() of an empty list is undefined.
        ASSERT_FALSE(rig.prompts.Calls().empty());
        EXPECT_EQ(rig.prompts.Calls().front().kind == PromptKind::Message, c.inParts);
        if (c.inParts) {
            // The box has to name the setting, so that the user can tell which value is lacking.
            EXPECT_TRUE(rig.prompts.Calls().front().message.Contains(rig.M().SettingName(c.id)));
        }
        EXPECT_EQ(rig.Bytes(), before);
        EXPECT_FALSE(rig.M().IsSettingPending(c.id, 0));

        // Given by a load: the part's editor opens.
        rig.prompts.Clear();
        // Marking the setting as changed gives the window its value, and clearing the marks takes
        // away the pending edit that comes with it. What remains is the state after a load.
        rig.M().MarkSettingChanged(c.id, 0);
        rig.M().ClearPendingMarks();
        // Cancel is enough here: the check is which editor opens, not what it stores.
        rig.prompts.Add(Cancel(c.editor));
        rig.Activate(c.slot);
        ASSERT_FALSE(rig.prompts.Calls().empty());
        EXPECT_EQ(rig.prompts.Calls().front().kind, c.editor);
    }
}
