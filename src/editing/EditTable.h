#pragma once
// What each editable item of the settings tree opens, for all six models, as
// one table: a row per setting or part (the tree slot that holds its item,
// the models that have it, the editor, the limits, the unit, the labels, where
// its value lies, the parent its item must have) and a few named hooks for
// what is truly different (firmware and variant gates, the PIN, the header
// translation, the IP addresses, the time zone, the date part, the haptic
// feedback, the function keys and the settings tied to each other).
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/treebase.h>

#include "codec/ModelId.h"

class QuibModel;
class SettingCatalogue;
class SettingEditors;

namespace editing {

enum class EditorKind : std::uint8_t {
    None,            // an item that is not edited
    Number,          // EditNumberInRange (EditNumberInRangeNamed for `named` rows)
    OnOff,           // EditOnOffSetting over a flag (a byte, or one bit of a part)
    PostEmergency,   // EditSosPostEmergencyUsage
    Choice,          // EditChoiceSetting
    StatusFlag,      // EditStatusMessageFlag, flag number `aux`
    Phone,           // EditPhoneNumberSetting, mode `aux` (-1: bit 1 of setting 131)
    GprsNumber,      // EditGprsServiceNumber
    Text,            // EditTextSettingFiltered (no excluded characters: EditTextSetting)
    LimitedOnOff,    // EditLimitedOnOffSetting(Named for parts)
    TimeSpan,        // EditTimeSpanSetting(Named for parts and `named` rows)
    Special,         // the row's own handler
};

// How the stored value turns into the editor's working value and back.
enum class Coding : std::uint8_t {
    Plain,       // the value itself
    PlusOne,     // stored = index + 1
    Bool,        // working 1 for any non-zero value; stores 0 or 1
    OnStoresTwo, // working 1 for any non-zero value; "ON" stores 2, "OFF" 0
    AgnssMap,    // the AGNSS map (0, 2, 1) both ways
    SleepMode,   // SleepModeToChoice / ChoiceToSleepMode
    AtMostThree, // a value of 4 or more is shown as 3
    Minutes,     // seconds shown in whole minutes, stored as minutes x 60
};

enum class Unit : std::uint8_t { None, Seconds, SecondsUntranslated, MilliG, Degrees, Minutes, Percent };

using LabelsFn = wxArrayString (*)(const SettingCatalogue& catalogue);
using CaptionFn = wxString (*)(const SettingCatalogue& catalogue);

struct EditRow;

// What a handler works with.
struct EditContext {
    QuibModel& model;
    SettingEditors& editors;
    const wxTreeItemId& item;
    int slot;   // the settingItem entry the item was found in
};

// Changes a copy of the row by firmware, variant or other settings.
using AdjustFn = void (*)(const QuibModel& model, EditRow& row);
// A handler of its own; true when something changed.
using SpecialFn = bool (*)(EditContext& context, const EditRow& row);
// Runs after a change was stored (settings tied to the edited one).
using AfterFn = void (*)(EditContext& context, std::int32_t newValue);

struct EditRow {
    std::int16_t slot = -1;          // settingItem entry of the item (first of `span`)
    ModelMask models = models::kAll;
    EditorKind kind = EditorKind::None;
    std::int16_t id = -1;            // setting whose value is edited and marked
    std::int32_t min = 0;
    std::int32_t max = 0;
    Unit unit = Unit::None;
    LabelsFn labels = nullptr;       // Choice labels
    std::uint8_t labelCount = 0;     // only the first n labels (0: all)
    Coding coding = Coding::Plain;
    std::uint8_t offset = 0;         // the value: `size` bytes at `offset` of the field
    std::uint8_t size = 0;           // (size 0: the whole setting), then bits
    std::uint8_t shift = 0;          // shift..shift+bits-1 (bits 0: all of them)
    std::uint8_t bits = 0;
    std::int16_t parent = -1;        // slot the item's parent must be (-1: not tested)
    std::int16_t parent2 = -1;       // or this one
    CaptionFn caption = nullptr;     // part caption (null: the setting's name)
    bool named = false;              // a "Named" editor titled with the caption or name
    std::int8_t aux = 0;             // StatusFlag: flag number; Phone: mode
    std::uint8_t textMax = 0;        // Text: fewer characters than the codec's (0: as many; TextLimit)
    const char* excluded = nullptr;  // Text: refused characters
    std::uint8_t span = 1;           // consecutive slots the row covers
    AdjustFn adjust = nullptr;
    SpecialFn special = nullptr;
    AfterFn after = nullptr;
};

// The row of a tree slot in a model; null when the slot opens no editor there.
const EditRow* FindEditRow(ModelId model, int slot);

// The whole table, for consistency checks.
struct EditTable {
    const EditRow* rows;
    std::size_t count;
};
EditTable AllEditRows();

// The longest text a Text row's editor takes in a model: the characters a
// write carries and the device gives back (codec::EditableTextChars), or the
// row's own fewer (`textMax`, where the editor never took as many).
std::size_t TextLimit(ModelId model, const EditRow& row);

// The labels a choice row offers in its model (after its adjust hook).
wxArrayString RowLabels(const SettingCatalogue& catalogue, const EditRow& row);
// The unit word of a row.
wxString UnitText(const SettingCatalogue& catalogue, Unit unit);

// Opens the editor of a setting or part item of the model's tree; false when
// the item is no item the table edits. `changed` is set when a value changed.
bool EditSettingItemWith(QuibModel& model, SettingEditors& editors, const wxTreeItemId& item, bool& changed);

}  // namespace editing
