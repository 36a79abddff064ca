#pragma once
// The settings tree as data. Every item the tree can show is one row: where
// its id is kept (its slot), its parent's slot, the models that have it, the
// setting whose presence it needs, a named gate, how its text is made, and its
// look. The builder (TreeBuilder) walks the rows in creation order; items that
// are made of more than a row can say (list entries, function keys) hang on a
// row as a children hook.
//
// The rows are kept as stretches, one per part of the tree, in the order the
// builder walks them (see TreeStretches).
#include "codec/FieldAccess.h"
#include "codec/ModelId.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class SettingCatalogue;

namespace tree {

class TreeBuilder;

// Where an item's id is kept. 0..256 are the model's settingItem slots; the
// rest are the root, the model's fixed groups (groupItems) and groups that
// only the build itself can address.
enum Slot : std::int16_t {
    kNoSlot = -1,
    kSettingSlots = 257,
    kRoot = 300,
    kGeneralGroup,   // "General Settings"  groupItems[kGeneralIndex]
    kGsmGroup,       // "GSM"               groupItems[kGsmIndex]
    kGpsGroup,       // "GPS/GNSS"          groupItems[kGpsIndex]
    kRslpGroup,      // "RSLP"              groupItems[kRslpIndex]
    kSosGroup,       // "QUIB SOS Settings" groupItems[kSosIndex]
    kSosTextsGroup,  // "SOS Texts": not recorded on the model
    kManDownPlusPlusGroup,  // "ManDown++": not recorded
    kNfcGroup,       // "NFC": not recorded
    kFirstServerEntry,  // the first message-server entry (newer models): not recorded
    kSlotEnd
};

// Indexes of the fixed groups in the model's groupItems.
enum GroupIndex : int { kGeneralIndex = 0, kGsmIndex = 1, kGpsIndex = 2, kRslpIndex = 3, kSosIndex = 4 };

// Fixed slots of part items and further groups (settingItem 199..256).
enum PartSlot : std::int16_t {
    kStatusManDownSlot = 199,  // parts of setting 14, 199 + status flag caption
    kWhiteListEntrySlot = 206, // 206 + entry index
    kGprsGroupSlot = 222,
    kManDownGroupSlot = 223,
    kAgnssGroupSlot = 224,
    kRslpFirstPartSlot = 225,
    kRslpSecondPartSlot = 226,
    kAmberModeSlot = 228,
    kAmberNumberTypeSlot = 229,
    kAmberAckSlot = 230,
    kSelfTestPartSlot = 231,   // 231..233
    kSrdGroupSlot = 234,
    kBeaconSwitchSlot = 235,   // 235, 236
    kChargingPartSlot = 237,   // 237, 238
    kDisplayDurationSlot = 239,
    kClockGroupSlot = 240,
    kDisplayClockSlot = 241,
    kDisplayDateSlot = 242,
    kClockContrastSlot = 243,
    kTimeZoneSlot = 244,
    kClockTimeDurationSlot = 245,
    kOrientationSlot = 246,
    kManDownPlusGroupSlot = 247,
    kRipcordEnabledSlot = 248,
    kRipcordReplugSlot = 249,
    kFunctionKeySlot = 250,    // 250 + key index, 250..255 (kFunctionKeySlotCount)
    kWifiGroupSlot = 256,
};

// Function keys that have a slot of their own (250..255).
constexpr int kFunctionKeySlotCount = kWifiGroupSlot - kFunctionKeySlot;
// White-list entries that have a slot of their own (206..221).
constexpr int kWhiteListEntrySlotCount = kGprsGroupSlot - kWhiteListEntrySlot;

// The value-label arrays of the model's catalogue.
enum class Labels : std::uint8_t {
    None,
    OnOff, StatusMessageParts, RslpParts, ProfileNames, AmberAlertParts, AmberAlertModes, AmberNumberTypes,
    SelfTestParts, BeaconParts, TimeFormats, DateFormats, DeniedAllowed, LowBatteryLevels, AutomaticAnswer,
    WhiteListModes, CallModes, ConnectionModes, AlertsWhen, SensorModes, AgnssModes, SosKeyActivation,
    SleepModes, OsmTones, ChargingStationParts, DisplayParts, AlertCycleRepeat, Orientations, RipcordParts,
    KeyFunctions, KeyPresses, BeaconSort, VibraDurations, LowBatteryWarnings,
};

struct LabelList {
    const wxString* labels;
    std::size_t count;
    // Entry `index`; an index outside the array gives the number itself.
    wxString At(long index) const;
};
LabelList LabelsOf(const SettingCatalogue& catalogue, Labels set);

// How an item's text is made.
enum class TextForm : std::uint8_t {
    Caption,  // the row's caption, translated
    Heading,  // settingNames[id] alone
    Value,    // settingNames[id], " = ", the value text
    Part,     // part name (label `part` of `partNames`), " = ", the value text
    Hook,     // the row's text hook
    Expand,   // no item of its own: the children hook adds items under the parent
};

// How a value reads as text.
enum class ValueForm : std::uint8_t {
    None,
    Number,       // unsigned decimal
    Signed,       // signed decimal (32 bits)
    OffOrNumber,  // the off word for 0, else unsigned decimal
    OnOff,        // the off or on word (any value but 0 is on)
    Label,        // entry `value` of the row's label array (its number past the array's end)
    BoolLabel,    // entry 0 of the label array for 0, entry 1 for any other value
    Text,         // the field's text (ends at its width, a NUL or 0xFF)
    PinMask,      // eight asterisks when the text is not empty, else nothing
    SleepMode,    // sleepModeLabels[SleepModeToChoice(value)]
    Ip,           // a.b.c.d of the field's four bytes
    TimeZone,     // the time-zone list's text of a signed offset in seconds
};

using Gate = bool (*)(TreeBuilder& builder);
using TextHook = wxString (*)(TreeBuilder& builder);
using ChildrenHook = void (*)(TreeBuilder& builder, const wxTreeItemId& item);

struct TreeRow {
    std::int16_t slot = kNoSlot;
    std::int16_t parent = kRoot;
    ModelMask models = models::kAll;
    std::int16_t present = -1;      // setting that must be present (-1: none)
    Gate gate = nullptr;            // further condition (null: none)
    TextForm text = TextForm::Caption;
    const char* caption = nullptr;  // Caption: an untranslated literal
    std::int16_t id = -1;           // setting whose name and value the item shows
    std::uint8_t offset = 0;        // the value: `size` bytes at `offset` of the setting's
    std::uint8_t size = 0;          // field, low byte first (size 0: the whole setting),
    std::uint8_t shift = 0;         // then its bits shift.. (bits 0: all of them)
    std::uint8_t bits = 0;
    ValueForm value = ValueForm::None;
    Labels labels = Labels::None;   // Label values
    Labels partNames = Labels::None;
    std::uint8_t part = 0;          // Part: which part name
    std::int16_t markId = -1;       // pending mark the item follows (-1: plain bold)
    ModelMask markModels = 0;       // the models that paint pending items this way
    TextHook textHook = nullptr;
    ChildrenHook children = nullptr;

    // --- modifiers, for readable tables ---
    constexpr TreeRow In(ModelMask m) const { TreeRow r = *this; r.models = m; return r; }
    constexpr TreeRow When(Gate g) const { TreeRow r = *this; r.gate = g; return r; }
    constexpr TreeRow Needs(int setting) const { TreeRow r = *this; r.present = static_cast<std::int16_t>(setting); return r; }
    constexpr TreeRow NoPresenceTest() const { TreeRow r = *this; r.present = -1; return r; }
    constexpr TreeRow At(int s) const { TreeRow r = *this; r.slot = static_cast<std::int16_t>(s); return r; }
    // A number inside a record setting (the row's setting is the record's).
    constexpr TreeRow Field(const RecordField& f) const {
        TreeRow r = *this; r.offset = f.offset; r.size = f.width; return r;
    }
    // The bits of a part (within the byte the row's setting or Field names).
    constexpr TreeRow Bits(const BitField& part) const {
        TreeRow r = *this; r.shift = part.shift; r.bits = part.width; return r;
    }
    // Bit 0 of a flag byte.
    constexpr TreeRow FlagBit() const { TreeRow r = *this; r.shift = 0; r.bits = 1; return r; }
    // Bold plainly in every model.
    constexpr TreeRow Bold() const { TreeRow r = *this; r.markId = -1; r.markModels = 0; return r; }
    // Follows the pending mark of `setting` in the models of `where`, bold elsewhere.
    constexpr TreeRow Follows(int setting, ModelMask where = models::kSecondFamily) const {
        TreeRow r = *this; r.markId = static_cast<std::int16_t>(setting); r.markModels = where; return r;
    }
    constexpr TreeRow Children(ChildrenHook hook) const { TreeRow r = *this; r.children = hook; return r; }
};

// --- row makers ---

// The fields every row maker sets: where the item's id goes, its parent and
// how its text is made.
constexpr TreeRow RowAt(int slot, int parent, TextForm text) {
    TreeRow r;
    r.slot = static_cast<std::int16_t>(slot);
    r.parent = static_cast<std::int16_t>(parent);
    r.text = text;
    return r;
}

// A row that shows setting `id` (its value, when `value` says) and follows
// the setting's pending mark in the newer models.
constexpr TreeRow ShowingSetting(TreeRow r, int id, ValueForm value, Labels labels) {
    r.id = static_cast<std::int16_t>(id);
    r.value = value;
    r.labels = labels;
    r.markId = static_cast<std::int16_t>(id);
    r.markModels = models::kSecondFamily;
    return r;
}

// A group item: a translated caption, bold plainly.
constexpr TreeRow Group(int slot, int parent, const char* caption) {
    TreeRow r = RowAt(slot, parent, TextForm::Caption);
    r.caption = caption;
    return r;
}

// The item of a present setting: its name, " = " and its value; it follows
// its own pending mark in the newer models.
constexpr TreeRow Setting(int id, int parent, ValueForm value, Labels labels = Labels::None) {
    return ShowingSetting(RowAt(id, parent, TextForm::Value), id, value, labels).Needs(id);
}

// The item of a present setting that heads part items: its name alone, bold.
constexpr TreeRow Heading(int id, int parent) {
    return ShowingSetting(RowAt(id, parent, TextForm::Heading), id, ValueForm::None, Labels::None)
        .Needs(id)
        .Bold();
}

// A part item under its setting's item (created only with it): part name
// `part` of `names`, " = ", the value of bits of setting `id`; it follows the
// setting's pending mark.
constexpr TreeRow Part(int slot, int parent, Labels names, int part, int id, ValueForm value,
                       Labels labels = Labels::None) {
    TreeRow r = ShowingSetting(RowAt(slot, parent, TextForm::Part), id, value, labels);
    r.partNames = names;
    r.part = static_cast<std::uint8_t>(part);
    return r;
}

// An item whose whole text comes from a hook.
constexpr TreeRow Custom(int slot, int parent, TextHook hook) {
    TreeRow r = RowAt(slot, parent, TextForm::Hook);
    r.textHook = hook;
    return r;
}

// No item of its own: `hook` adds items under `parent` at this point of the order.
constexpr TreeRow Expand(int parent, ChildrenHook hook) {
    return RowAt(kNoSlot, parent, TextForm::Expand).Children(hook);
}

struct RowSpan {
    const TreeRow* rows;
    std::size_t count;
};

template <std::size_t N>
constexpr RowSpan SpanOf(const TreeRow (&rows)[N]) {
    return {rows, N};
}

// The stretches of the tree in creation order.
RowSpan GeneralRows();      // "General Settings", "GSM", display and UI keys
RowSpan GpsRows();          // "GPS/GNSS", "QUIB AGNSS"
RowSpan SosSettingsRows();  // "QUIB SOS Settings", "SOS Texts"
RowSpan SosListRows();      // "SOS Events", "Assistance Numbers", "White List"
RowSpan GprsRows();         // "GPRS Settings", "IP Servers"
RowSpan RslpRows();         // "RSLP", "Internal RSLP Commands"
RowSpan ManDownRows();      // "ManDown Alarm", "ManDown+", "ManDown++", amber alert
RowSpan EnvironmentRows();  // "Environment", setting 146
RowSpan SrdRows();          // "Short Range Devices (SRD)", setting 162, "NFC", "Wi-Fi and BLE locations"

// The rows children hooks add: the parts of setting 14, the items under the
// first message server (newer models), the white-list mode.
RowSpan StatusPartRows();
RowSpan FirstServerRows();
RowSpan WhiteListModeRows();

// Every row the tree is built from: the stretches in creation order, then the
// rows of the children hooks. For the checks that hold the tables together.
std::vector<RowSpan> AllRowSpans();

}  // namespace tree
