/*
 * Holds the table that ties an item of the settings tree, by device model and slot, to the way its
 * value is edited: the prompt kind, the range, the words, the coding, the place of the value in
 * its setting, and any handler. Small constexpr makers build a row and modifiers wrap it, so each
 * table entry reads from the inside out. FindEditRow picks the row. Its adjust function then
 * refines that row for the firmware, variant or hardware at hand, and needs a copy, since the
 * table is const. RowLabels, TextLimit and UnitText turn the finished row into what a prompt shows
 * and accepts.
 */
#include "editing/EditTable.h"

#include "editing/EditHandlers.h"
#include "models/QuibModel.h"
#include "codec/FieldAccess.h"
#include "codec/Records.h"
#include "codec/SettingTables.h"

#include <cstddef>

namespace editing {
namespace {

using namespace models;
constexpr ModelMask kQdm03Up = kQdm03 | kSecondFamily;   // qdm03 and the second family
constexpr ModelMask kBeaconScan = kQdm04_93 | kQdm92Twins;
constexpr ModelMask kNotQdm04_93 = kAll & ~kQdm04_93;
constexpr ModelMask kPreAlarmFlag = kQdm04Twins | kQdm04_92;

// Firmware references of the gates.
constexpr const char* kFirmware041 = "KR4W.01.041.0000";
constexpr const char* kFirmware050 = "KR4B.01.050.0000";
constexpr const char* kFirmware059 = "KR4B.01.059.0000";

// A lambda without captures converts to a plain function pointer, so a row can carry it. The words
// are read from the catalogue only when the function is called, which keeps the table free of any
// catalogue object.
#define LABELS(member) [](const SettingCatalogue& c) { return SettingCatalogue::Choices(c.member); }
// Takes an expression rather than a bare member so that an array element such as
// statusMessageNames[1] works. The wxString wrapper fixes the return type whatever the element is.
#define CAPTION(expr) [](const SettingCatalogue& c) { return wxString(c.expr); }

// --- row makers ---

constexpr EditRow Row(int id, EditorKind kind) {
    // Slot and id start out equal, as they are for a setting with an item of its own. Part and
    // Span later move the slot alone, so the id goes on naming the setting that is read and
    // written.
    EditRow r;
    r.slot = static_cast<std::int16_t>(id);
    r.id = static_cast<std::int16_t>(id);
    r.kind = kind;
    return r;
}
constexpr EditRow Number(int id, int min, int max, Unit unit = Unit::None) {
    EditRow r = Row(id, EditorKind::Number);
    r.min = min;
    r.max = max;
    r.unit = unit;
    return r;
}
// Seconds edited in whole minutes.
constexpr EditRow Minutes(int id, int min, int max) {
    // The limits are in minutes, the unit the user types, while the setting holds seconds: 5 to
    // 120 for setting 161 stands for 300 to 7200 seconds.
    EditRow r = Number(id, min, max, Unit::Minutes);
    r.coding = Coding::Minutes;
    return r;
}
constexpr EditRow TimeSpan(int id, int min, int max) {
    EditRow r = Row(id, EditorKind::TimeSpan);
    r.min = min;
    r.max = max;
    return r;
}
constexpr EditRow Limited(int id, int min, int max, Unit unit) {
    // Built as a Number for its range and unit, then given a kind that also has an off value
    // outside that range. Setting 41 is either 0 or 20 to 999, and AdjustMotionSensitivity drops
    // the 0 by putting the kind back to Number.
    EditRow r = Number(id, min, max, unit);
    r.kind = EditorKind::LimitedOnOff;
    return r;
}
constexpr EditRow OnOff(int id) { return Row(id, EditorKind::OnOff); }
// The coding links the place of a word in the list to the stored value. With PlusOne, as for
// setting 35, the first word (place 0) stands for the stored value 1, so code that compares stored
// values must not use list places.
constexpr EditRow Choice(int id, LabelsFn labels, Coding coding = Coding::Plain) {
    EditRow r = Row(id, EditorKind::Choice);
    r.labels = labels;
    r.coding = coding;
    return r;
}
// A text: as many characters as a write carries and the device gives back
// (TextLimit), or fewer where the editor never took as many (the GPRS id 24,
// the APN 47, the GPRS user name and password 31 characters).
constexpr EditRow Text(int id) { return Row(id, EditorKind::Text); }
// The extra cap is one byte wide, and 0 means no cap of its own. It can only lower the limit, as
// TextLimit takes the smaller one. A null `excluded` names no forbidden characters.
constexpr EditRow Text(int id, int fewer, const char* excluded = nullptr) {
    EditRow r = Text(id);
    r.textMax = static_cast<std::uint8_t>(fewer);
    r.excluded = excluded;
    return r;
}
constexpr EditRow Phone(int id, int mode) {
    EditRow r = Row(id, EditorKind::Phone);
    // What aux means depends on the kind: the mode for a phone row, the flag number for a status
    // flag. It is signed because a mode may be -1.
    r.aux = static_cast<std::int8_t>(mode);
    return r;
}
constexpr EditRow Special(int id, SpecialFn handler) {
    EditRow r = Row(id, EditorKind::Special);
    // The handler does the whole edit, prompt and storing included. Range, labels and bits in such
    // a row count only as far as the handler reads them, as EditDateFormat does through RowLabels
    // and RowValue.
    r.special = handler;
    return r;
}

// A part item at `slot` editing a value of setting `id` (a field of its
// record, see Field, or the whole setting).
constexpr EditRow Part(EditRow r, int slot, CaptionFn caption) {
    // Only the slot moves to the part's item; the id stays with the setting that holds the value.
    // The caption is needed because the setting's name would name the whole setting, not this
    // part.
    r.slot = static_cast<std::int16_t>(slot);
    r.caption = caption;
    r.named = true;
    return r;
}
// A part item at `slot` editing the bits of a part (FieldAccess.h).
constexpr EditRow Part(EditRow r, int slot, const BitField& part, CaptionFn caption) {
    // Shift and width are what RowValue and SetRowValue use to touch these bits alone: shift 2 and
    // width 3 give the mask 7 << 2 = 28. The part's own id is not read here, so the row passed in
    // must already be for the same setting.
    r = Part(r, slot, caption);
    r.shift = part.shift;
    r.bits = part.width;
    return r;
}
constexpr EditRow FlagPart(int slot, const BitField& part, CaptionFn caption) {
    return Part(OnOff(part.id), slot, part, caption);
}
constexpr EditRow StatusFlag(int slot, int flag, const BitField& part) {
    // There is no caption, so aux has to say which status flag it is. Number 1 is missing among
    // the flag rows because low battery, at slot 200, is a choice of levels and not a flag.
    EditRow r = Part(Row(part.id, EditorKind::StatusFlag), slot, part, nullptr);
    r.aux = static_cast<std::int8_t>(flag);
    r.parent = static_cast<std::int16_t>(part.id);
    return r;
}

// --- modifiers ---
constexpr EditRow In(EditRow r, ModelMask m) { r.models = m; return r; }
// The function is given a writable row. It may change the kind, range, words or coding, but must
// be handed a copy, or a change for one device would stay for the next.
constexpr EditRow Adjusted(EditRow r, AdjustFn f) { r.adjust = f; return r; }
constexpr EditRow After(EditRow r, AfterFn f) { r.after = f; return r; }
constexpr EditRow Named(EditRow r) { r.named = true; return r; }
constexpr EditRow Labeled(EditRow r, LabelsFn f) { r.labels = f; return r; }
// Offset and size are in bytes, and a size of 0 means the whole setting. Together with a bit part,
// the shift counts from the start of this field: the time format and the date format share the
// byte at kShow and differ only in their bits.
constexpr EditRow Field(EditRow r, std::size_t offset, int size) {
    r.offset = static_cast<std::uint8_t>(offset);
    r.size = static_cast<std::uint8_t>(size);
    return r;
}
// A parent2 of -1 means there is no second parent.
constexpr EditRow Under(EditRow r, int parent, int parent2 = -1) {
    r.parent = static_cast<std::int16_t>(parent);
    r.parent2 = static_cast<std::int16_t>(parent2);
    return r;
}
constexpr EditRow Span(EditRow r, int first, int count) {
    // Replaces the slot set by the maker, so one row serves a run of items. The handler finds its
    // item from the slot in the context: with the keys starting at 250, slot 253 is key 3, titled
    // "Function key 4".
    r.slot = static_cast<std::int16_t>(first);
    r.span = static_cast<std::uint8_t>(count);
    return r;
}

// --- gates ---

// Setting 15: on/off once UI keys are known (qdm04 twins), the seven press
// patterns from firmware 041 on (qdm04 twins), else "Disabled" and the
// patterns, of which older firmware of all but qdm04 offers the first three.
void AdjustSosKeyMode(const QuibModel& model, EditRow& row) {
    const bool newer = model.IsFirmwareAtLeast(kFirmware041);
    if (ModelIn(model.Model(), kQdm04Twins)) {
        // Setting 181 is asked before the firmware, so a device that has it gets on/off even when
        // its firmware would offer the press patterns.
        if (model.IsSettingPresent(181)) {
            row.labels = LABELS(onOffWords);
            row.coding = Coding::Bool;
        } else if (newer) {
            row.labels = LABELS(keyPressWords);
        } else if (model.Model() == ModelId::qdm04_93) {
            row.labelCount = 3;
        }
        // The twins are settled here. Falling through would cut qdm04 on older firmware to three
        // words by the rule below.
        return;
    }
    // The first family gets three words on any firmware, the remaining models only below firmware
    // 041.
    if (!newer || ModelIn(model.Model(), kFirstFamily)) row.labelCount = 3;
}

// Setting 16: from 2 on variant E (not the qdm04 twins), up to 10 from
// firmware 041 on (second family).
void AdjustActivationTimeout(const QuibModel& model, EditRow& row) {
    // The two tests are independent and both may hold: the table's 1 to 5 seconds then becomes 2
    // to 10.
    if (!ModelIn(model.Model(), kQdm04Twins) && model.IsVariantE()) row.min = 2;
    if (ModelIn(model.Model(), kSecondFamily) && model.IsFirmwareAtLeast(kFirmware041)) row.max = 10;
}

// Setting 36: two labels or four, by variant.
void AdjustSensorMode(const QuibModel& model, EditRow& row) {
    // A model or variant not handled here keeps the row as the table has it, with all the words.
    switch (model.Model()) {
        case ModelId::qdm04:
        case ModelId::qdm04_93:
            row.labelCount = 2;
            break;
        case ModelId::qdm04_92:
        case ModelId::qdm05_94:
            if (model.IsVariantE()) {
                row.labelCount = 2;
                // Only this case changes the coding along with the words. The other two-word cases
                // go on storing the list place.
                row.coding = Coding::Bool;
            }
            break;
        case ModelId::qdm03:
            if (model.IsVariantE() || model.IsVariantS()) row.labelCount = 2;
            break;
        case ModelId::qdm01:
            if (model.IsVariantE()) row.labelCount = 2;
            break;
    }
}

// Setting 41: no off value while "Alerts when" is "No movement".
void AdjustMotionSensitivity(const QuibModel& model, EditRow& row) {
    // Compares the stored value 3, not the list place, which is 2. The range stays 20 to 999, in
    // line with AfterAlertsWhen, which raises a sensitivity of 0 to 20.
    if (SettingWord(model, 35) == 3) row.kind = EditorKind::Number;
}

// Setting 120: on/off storing 2 (second family), the AGNSS map (qdm03, and
// qdm01 on matching hardware), else plain on/off (qdm01).
void AdjustAgnss(const QuibModel& model, EditRow& row) {
    if (ModelIn(model.Model(), kSecondFamily)) {
        row.labels = LABELS(onOffWords);
        row.coding = Coding::OnStoresTwo;
    } else if (model.Model() == ModelId::qdm01 && !model.MatchesHardwareCode()) {
        row.kind = EditorKind::OnOff;
        // The coding must be replaced too, or the AGNSS map from the table row would still be
        // applied to a plain on/off value.
        row.coding = Coding::Bool;
    }
}

// Setting 128: the qdm04 twins offer two modes, the others four on variant A
// and three otherwise.
void AdjustSleepMode(const QuibModel& model, EditRow& row) {
    if (ModelIn(model.Model(), kQdm04Twins))
        row.labelCount = 2;
    else
        row.labelCount = model.IsVariantA() ? 4 : 3;
}

// Setting 186: the fourth way from firmware 059 on.
void AdjustBeaconSort(const QuibModel& model, EditRow& row) {
    if (!model.IsFirmwareAtLeast(kFirmware059)) row.labelCount = 3;
}

// Part "Mode" of setting 131: on/off storing mode 2 on older firmware
// (qdm04 twins) or on variant E (qdm04_92 twins, qdm03); qdm01 always offers
// the three modes.
void AdjustAmberMode(const QuibModel& model, EditRow& row) {
    // Stays false for qdm01, which matches neither branch and so keeps the three modes.
    bool twoWords = false;
    if (ModelIn(model.Model(), kQdm04Twins))
        twoWords = !model.IsFirmwareAtLeast(kFirmware050);
    else if (model.Model() != ModelId::qdm01)
        twoWords = model.IsVariantE();
    if (twoWords) {
        row.labels = LABELS(onOffWords);
        // Shift and width are kept, so the 2 is written inside the part's own bits. The part has
        // to be at least two bits wide, or SetRowValue would mask the 2 down to 0.
        row.coding = Coding::OnStoresTwo;
    }
}

// Part "Display date" of setting 164: the easy mode from firmware 041 on.
void AdjustDateFormat(const QuibModel& model, EditRow& row) {
    // Eight words are places 0 to 7, which leaves out the easy mode at place 8. EditDateFormat
    // sees the short list and uses the plain choice prompt, without the easy-mode texts.
    if (!model.IsFirmwareAtLeast(kFirmware041)) row.labelCount = 8;
}

// Byte offsets into the record of setting 164, taken from the struct so that they follow its
// layout. Field keeps an offset in one byte, so these members must start within the first 256
// bytes.
constexpr std::size_t kShow = offsetof(DisplaySettings, show);
constexpr std::size_t kContrast = offsetof(DisplaySettings, clock_contrast);
constexpr std::size_t kOrientation = offsetof(DisplaySettings, orientation);
constexpr std::size_t kOnTime = offsetof(DisplaySettings, display_on_time);
constexpr std::size_t kClockTime = offsetof(DisplaySettings, clock_show_time);

// The slot of the item the clock parts hang below. It is a parent only: no row edits slot 240
// itself, so FindEditRow gives null for it.
constexpr int kClockGroup = 240;

// clang-format off
const EditRow kRows[] = {
    // --- single settings, ascending id ---
    In(Special(4, EditPinCode), kAll & ~kQdm01),
    In(Special(4, EditPinCodeAnyFour), kQdm01),
    In(Number(5, 0, 5), kQdm01),
    Limited(6, 20, 65534, Unit::Seconds),
    Choice(7, LABELS(whiteListModeWords)),
    Phone(8, 1),
    Special(9, EditHeaderTranslation),
    Choice(11, LABELS(automaticAnswerWords)),
    TimeSpan(12, 0, 65534),
    TimeSpan(13, 120, 600),
    Adjusted(Choice(15, LABELS(sosKeyActivationWords)), AdjustSosKeyMode),
    Adjusted(Number(16, 1, 5, Unit::Seconds), AdjustActivationTimeout),
    TimeSpan(17, 600, 65534),
    In(Number(18, 0, 20, Unit::Seconds), kAll & ~kQdm01),
    In(Number(18, 0, 20, Unit::SecondsUntranslated), kQdm01),
    In(Number(19, 0, 5, Unit::Seconds), kAll & ~kQdm01),
    In(Number(19, 0, 20, Unit::Seconds), kQdm01),
    OnOff(20),
    OnOff(21),
    In(Number(22, 0, 5), kQdm01),
    In(Number(23, 0, 5), kQdm01),
    Text(25),
    Text(26),
    Text(27),
    Number(29, 0, 60, Unit::Seconds),
    TimeSpan(30, 20, 300),
    Number(31, 1, 5),
    Text(32),
    TimeSpan(33, 0, 250),
    After(Choice(35, LABELS(alertsWhenWords), Coding::PlusOne), AfterAlertsWhen),
    Adjusted(Choice(36, LABELS(sensorModeWords)), AdjustSensorMode),
    TimeSpan(38, 0, 65534),
    TimeSpan(39, 0, 65534),
    Number(40, 1, 5, Unit::Seconds),
    After(Adjusted(Limited(41, 20, 999, Unit::MilliG), AdjustMotionSensitivity), AfterMotionSensitivity),
    Number(42, 0, 90, Unit::Degrees),
    OnOff(44),
    In(Named(Text(45, 24, "#_")), kSecondFamily),
    In(Text(45, 24), kFirstFamily),
    Row(46, EditorKind::GprsNumber),
    In(Number(48, 0, 65535), kQdm01),
    Text(49, 47),
    Text(50, 31),
    Text(51, 31),
    Special(52, EditIpAddress),
    Special(53, EditIpAddress),
    OnOff(54),
    TimeSpan(56, 120, 86400),
    Choice(57, LABELS(connectionModeWords)),
    Adjusted(Choice(120, LABELS(agnssModeWords), Coding::AgnssMap), AdjustAgnss),
    Row(121, EditorKind::PostEmergency),
    OnOff(122),
    OnOff(123),
    Number(124, 20, 100, Unit::MilliG),
    Adjusted(Choice(128, LABELS(sleepModeLabels), Coding::SleepMode), AdjustSleepMode),
    OnOff(129),
    In(Phone(134, 1), kQdm04Twins),
    In(Phone(134, -1), kAll & ~kQdm04Twins),
    In(Phone(135, -1), kNotQdm04_93),
    Minutes(136, 1, 9),
    In(TimeSpan(137, 0, 86400), kNotQdm04_93),
    Text(138),
    In(Text(139), kQdm01),
    Limited(140, 20, 600, Unit::Seconds),
    TimeSpan(141, 0, 254),
    TimeSpan(142, 2, 254),
    OnOff(143),
    In(OnOff(145), kQdm01),
    In(Choice(158, LABELS(osmToneWords)), kQdm03Up),
    In(Minutes(161, 5, 120), kQdm03Up),
    In(After(TimeSpan(163, 0, 65534), AfterNoMovementDuration), kQdm03Up),
    In(Choice(165, LABELS(alertCycleRepeatWords)), kQdm03Up),
    In(OnOff(166), kSecondFamily),
    In(OnOff(167), kSecondFamily),
    In(Field(OnOff(170), offsetof(RealtimeEconomyMode, enabled), 1), kSecondFamily),
    In(Text(171), kQdm04Twins),
    In(Choice(174, LABELS(deniedAllowedWords)), kQdm04Twins),
    In(Choice(174, LABELS(deniedAllowedWords), Coding::Bool), kQdm92Twins),
    In(OnOff(177), kSecondFamily),
    In(Choice(178, LABELS(onOffWords)), kSecondFamily),
    In(OnOff(180), kQdm92Twins),
    In(Choice(182, LABELS(keyPressWords)), kQdm04Twins),
    In(Named(TimeSpan(183, 30, 9999999)), kQdm04Twins),
    In(Named(TimeSpan(184, 5, 9999999)), kSecondFamily),
    In(OnOff(185), kSecondFamily),
    In(Adjusted(Choice(186, LABELS(beaconSortWords), Coding::AtMostThree), AdjustBeaconSort), kSecondFamily),
    In(OnOff(188), kSecondFamily),
    In(OnOff(189), kSecondFamily),
    In(Special(191, EditHapticFeedback), kQdm04Twins),
    In(TimeSpan(192, 0, 65534), kSecondFamily),
    In(Phone(193, 0), kQdm04_93),
    In(OnOff(194), kBeaconScan),
    In(OnOff(195), kBeaconScan),
    In(Text(196), kBeaconScan),
    In(Choice(197, LABELS(lowBatteryWarningWords)), kSecondFamily),
    In(Choice(198, LABELS(onOffWords)), kQdm05_94),

    // --- parts of the bit-field settings ---
    StatusFlag(199, 0, fields::kStatusManDown),
    Under(Part(Choice(14, LABELS(lowBatteryLevelWords)), 200, fields::kStatusLowBattery,
               CAPTION(statusMessageNames[1])),
          14),
    StatusFlag(201, 2, fields::kStatusDocked),
    StatusFlag(202, 3, fields::kStatusUndocked),
    StatusFlag(203, 4, fields::kStatusPowerOn),
    StatusFlag(204, 5, fields::kStatusPowerOff),
    In(StatusFlag(205, 6, fields::kStatusPreAlarm), kPreAlarmFlag),
    FlagPart(226, fields::kRslpGoogleFormat, CAPTION(rslpPartNames[1])),
    Adjusted(Part(Choice(131, LABELS(amberAlertModeWords)), 228, fields::kAmberMode, CAPTION(amberAlertPartNames[1])),
             AdjustAmberMode),
    In(Part(Choice(131, LABELS(amberNumberTypeWords)), 229, fields::kAmberNumberType, CAPTION(amberAlertPartNames[2])),
       kAll & ~kQdm04Twins),
    In(FlagPart(230, fields::kAmberAck, CAPTION(amberAlertPartNames[3])), kAll & ~kQdm04Twins),
    FlagPart(231, fields::kSelfTestEnable, CAPTION(selfTestPartNames[0])),
    FlagPart(232, fields::kSelfTestWaitAck, CAPTION(selfTestPartNames[1])),
    FlagPart(233, fields::kSelfTestPowerOffDocking, CAPTION(selfTestPartNames[2])),
    FlagPart(235, fields::kBeaconLocation, CAPTION(beaconPartNames[0])),
    In(FlagPart(236, fields::kBeaconTag, CAPTION(beaconPartNames[1])), kQdm01),
    In(FlagPart(236, fields::kBeaconTag, CAPTION(beaconPartNames[2])), kAll & ~kQdm01),
    In(FlagPart(237, fields::kChargerTurnOff, CAPTION(chargingStationPartNames[0])), kQdm03Up),
    In(FlagPart(238, fields::kChargerTurnOn, CAPTION(chargingStationPartNames[1])), kQdm03Up),
    In(Under(Field(Part(TimeSpan(164, 20, 300), 239, CAPTION(displayPartNames[0])), kOnTime, 4), 164),
       kQdm04Twins),
    In(Under(Field(Part(Choice(164, LABELS(timeFormatWords)), 241, fields::kClockFormat, CAPTION(displayPartNames[1])),
                   kShow, 1),
             kClockGroup),
       kQdm04Twins),
    In(Under(Field(Adjusted(Part(Labeled(Special(164, EditDateFormat), LABELS(dateFormatWords)), 242,
                                 fields::kDateFormat, CAPTION(displayPartNames[3])),
                            AdjustDateFormat),
                   kShow, 1),
             kClockGroup),
       kQdm04Twins),
    In(Under(Field(Part(Number(164, 0, 100, Unit::Percent), 243, CAPTION(displayPartNames[2])), kContrast, 1),
             kClockGroup),
       kQdm04Twins),
    In(Under(Part(Special(164, EditTimeZone), 244, CAPTION(displayPartNames[5])), kClockGroup), kQdm04Twins),
    In(Under(Field(Part(TimeSpan(164, 20, 300), 245, CAPTION(displayPartNames[4])), kClockTime, 4),
             kClockGroup),
       kQdm04Twins),
    In(Under(Field(Part(Choice(164, LABELS(orientationWords)), 246, CAPTION(displayPartNames[6])),
                   kOrientation, 1),
             164),
       kQdm04Twins),
    In(Under(Part(Limited(168, 2, 100, Unit::Seconds), 248, CAPTION(ripcordPartNames[0])), 168), kQdm04Twins),
    In(Under(Part(OnOff(169), 249, CAPTION(ripcordPartNames[1])), 168), kQdm04Twins),
    In(Under(Span(Special(181, EditFunctionKey), kFirstFunctionKeySlot, kFunctionKeySlots), 181), kQdm04Twins),
};
// clang-format on

}  // namespace

// Returns the first row that fits both model and slot, or null when the slot has no editor on this
// model. The pointer leads into the static table, so it stays valid and is not to be freed. A slot
// may have several rows, such as 4, 18 or 236, with masks that must not overlap, or the later row
// would never be reached.
const EditRow* FindEditRow(ModelId model, int slot) {
    for (const EditRow& row : kRows) {
        if (!ModelIn(model, row.models)) continue;
        // The end is exclusive: a row at 250 with a span of 4 takes slots 250 to 253.
        if (slot >= row.slot && slot < row.slot + row.span) return &row;
    }
    return nullptr;
}

// The rows of every model, unfiltered, so the same slot can turn up more than once.
EditTable AllEditRows() { return {kRows, sizeof kRows / sizeof kRows[0]}; }

std::size_t TextLimit(ModelId model, const EditRow& row) {
    // For a cap of 24, a device limit of 30 gives 24 and one of 16 gives 16. The offset is passed
    // along because the device limit is asked for the text at that place in the setting.
    const std::size_t editable = codec::EditableTextChars(model, row.id, row.offset);
    return row.textMax > 0 && row.textMax < editable ? row.textMax : editable;
}

wxArrayString RowLabels(const SettingCatalogue& catalogue, const EditRow& row) {
    if (!row.labels) return wxArrayString();
    wxArrayString labels = row.labels(catalogue);
    // Cuts from the end, so the words that stay keep their places and the coding still fits. A
    // count of 0 means all words, and a count beyond the list is ignored, since resize would
    // otherwise add empty choices.
    if (row.labelCount > 0 && row.labelCount < labels.size()) labels.resize(row.labelCount);
    return labels;
}

wxString UnitText(const SettingCatalogue& catalogue, Unit unit) {
    switch (unit) {
        case Unit::None: return wxString();
        case Unit::Seconds: return catalogue.unitSeconds;
        // A fixed text that bypasses the catalogue, used by the qdm01 row of setting 18.
        case Unit::SecondsUntranslated: return "s";
        case Unit::MilliG: return catalogue.unitMilliG;
        case Unit::Degrees: return catalogue.unitDegrees;
        case Unit::Minutes: return catalogue.unitMinutes;
        case Unit::Percent: return catalogue.unitPercent;
    }
    // Reached only by a value outside the units listed above; it gives an empty text, as
    // Unit::None does.
    return wxString();
}

}  // namespace editing
