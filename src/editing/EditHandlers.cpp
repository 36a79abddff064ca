#include "editing/EditHandlers.h"

#include "device/Latin1.h"
#include "editing/EditorPrompts.h"
#include "editing/ItemMarks.h"
#include "editing/SettingEditors.h"
#include "models/QuibModel.h"
#include "models/codec/ByteOrder.h"
#include "models/codec/Records.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

#include <cstring>
#include <string>

namespace editing {
namespace {

constexpr int kFieldBytesMax = 4;

// Bytes and byte order of a setting's number in the image; 0 bytes for a
// setting that is no number.
struct NumberForm {
    int bytes;
    bool bigEndian;
};

NumberForm FormOf(const QuibModel& model, int id) {
    using F = codec::ScalarForm;
    const codec::ScalarRow* row = codec::FindScalarRow(model.Model(), id);
    if (!row) return {0, false};
    switch (row->form) {
        case F::U8:
        case F::U8Flag:
        case F::U8FlagOut:
        case F::U8Max2:
        case F::Bits:
        case F::UiKeyMode:
            return {1, false};
        case F::U16LE: return {2, false};
        case F::U16BE: return {2, true};
        case F::U32LE: return {4, false};
        case F::U32BE: return {4, true};
        default: return {0, false};
    }
}

std::uint32_t ReadNumber(const std::uint8_t* p, int bytes, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int at = bigEndian ? i : bytes - 1 - i;
        value = (value << 8) | p[at];
    }
    return value;
}

void WriteNumber(std::uint8_t* p, int bytes, bool bigEndian, std::uint32_t value) {
    for (int i = 0; i < bytes; ++i) {
        const int at = bigEndian ? bytes - 1 - i : i;
        p[at] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Where a row's number lies: a pointer to its bytes, their count and order.
struct Location {
    std::uint8_t* at = nullptr;
    int bytes = 0;
    bool bigEndian = false;
};

Location Locate(QuibModel& model, const EditRow& row) {
    SettingsImage& image = model.Image();
    std::uint8_t* field = image.Field(row.id);
    const std::size_t fieldSize = image.FieldSize(row.id);
    if (!field) return {};
    if (row.size > 0) {
        if (row.size > kFieldBytesMax || row.offset + std::size_t(row.size) > fieldSize) return {};
        return {field + row.offset, row.size, false};
    }
    const NumberForm form = FormOf(model, row.id);
    if (form.bytes == 0 || std::size_t(form.bytes) > fieldSize) return {};
    return {field, form.bytes, form.bigEndian};
}

std::uint32_t BitMask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u); }

wxString NameOf(const QuibModel& model, int id) { return model.SettingName(id); }

wxTreeItemId ItemOf(const QuibModel& model, int slot) {
    if (slot < 0 || slot >= kSettingItemCount) return wxTreeItemId();
    return model.settingItem[slot];
}

void Paint(QuibModel& model, const wxTreeItemId& item) {
    if (wxTreeCtrl* tree = model.GetTree(); tree && item.IsOk()) MarkItemModified(*tree, item);
}

wxArrayString OnOffChoices(const QuibModel& model) { return SettingCatalogue::Choices(model.onOffWords); }

}  // namespace

std::uint32_t SettingWord(const QuibModel& model, int id) {
    EditRow row;
    row.id = static_cast<std::int16_t>(id);
    return RowValue(model, row);
}

void SetSettingWord(QuibModel& model, int id, std::uint32_t value) {
    EditRow row;
    row.id = static_cast<std::int16_t>(id);
    SetRowValue(model, row, value);
}

std::uint32_t RowValue(const QuibModel& model, const EditRow& row) {
    const Location where = Locate(const_cast<QuibModel&>(model), row);
    if (!where.at) return 0;
    const std::uint32_t value = ReadNumber(where.at, where.bytes, where.bigEndian);
    if (row.bits == 0) return value;
    return (value >> row.shift) & BitMask(row.bits);
}

void SetRowValue(QuibModel& model, const EditRow& row, std::uint32_t value) {
    const Location where = Locate(model, row);
    if (!where.at) return;
    std::uint32_t stored = value;
    if (row.bits != 0) {
        const std::uint32_t mask = BitMask(row.bits) << row.shift;
        const std::uint32_t old = ReadNumber(where.at, where.bytes, where.bigEndian);
        stored = (old & ~mask) | ((value << row.shift) & mask);
    }
    WriteNumber(where.at, where.bytes, where.bigEndian, stored);
}

bool MatchesHardwareCode(const QuibModel& model) {
    const std::uint8_t* code = model.hardwareCode;
    return (code[4] == '3' && code[12] == '1') || (code[4] == '4' && code[12] == '0');
}

// --- PIN code (setting 4: four bytes, no terminator of its own) ---

bool EditPinCode(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint8_t* field = model.Image().Field(row.id);
    if (!field || model.Image().FieldSize(row.id) < 4) return false;
    char buffer[20] = {};
    std::memcpy(buffer, field, 4);
    if (context.editors.Prompts().AskText(model.GetOwner(), NameOf(model, row.id), buffer, sizeof buffer, 4,
                                          wxString()) != wxID_OK)
        return false;
    buffer[sizeof buffer - 1] = '\0';
    if (!IsValidPinCode(static_cast<const char*>(buffer))) return false;   // dropped without a message
    std::memcpy(field, buffer, 4);
    context.editors.Finish(context.item, NameOf(model, row.id), Latin1FieldToString(field, 4), row.id);
    return true;
}

bool EditPinCodeAnyFour(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint8_t* field = model.Image().Field(row.id);
    if (!field || model.Image().FieldSize(row.id) < 4) return false;
    char buffer[5] = {};
    std::memcpy(buffer, field, 4);
    const wxString typed =
        context.editors.Prompts().AskTextEntry(NameOf(model, row.id), Latin1CStringToString(buffer));
    if (typed.length() != 4) return false;
    bool representable = true;
    const std::string bytes = StringToLatin1(typed, &representable);
    // A character the device cannot store would be stored as another one.
    if (!representable || bytes.size() != 4) return false;
    std::memcpy(field, bytes.data(), 4);
    context.editors.Finish(context.item, NameOf(model, row.id), typed, row.id);
    return true;
}

// --- header translation (setting 9, and setting 10 with it) ---

bool EditHeaderTranslation(EditContext& context, const EditRow& row) {
    constexpr std::uint8_t kOff9 = '?', kOff10 = '!', kOn9 = 'Q', kOn10 = 'E';
    QuibModel& model = context.model;
    std::uint8_t* field9 = model.Image().Field(9);
    std::uint8_t* field10 = model.Image().Field(10);
    if (!field9 || !field10) return false;
    const int shown = *field9 != kOff9 ? 1 : 0;
    const wxArrayString words = OnOffChoices(model);
    const int choice = context.editors.Prompts().AskChoice(nullptr, NameOf(model, 9), words, shown);
    if (choice < 0 || choice > 1 || choice == shown) return false;
    *field9 = choice ? kOn9 : kOff9;
    *field10 = choice ? kOn10 : kOff10;
    context.editors.Finish(context.item, NameOf(model, 9), words[choice], 9);
    model.MarkSettingChanged(10, 0);
    return true;
}

// --- DNS addresses (settings 52, 53): OK counts as a change ---

bool EditIpAddress(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint8_t* field = model.Image().Field(row.id);
    if (!field || model.Image().FieldSize(row.id) < 4) return false;
    if (context.editors.Prompts().AskIpAddress(model.GetOwner(), field, NameOf(model, row.id)) != wxID_OK)
        return false;
    context.editors.Finish(ItemOf(model, row.id), NameOf(model, row.id), FormatIpAddress(field), row.id);
    return true;
}

// --- haptic feedback (setting 191, patterns 0..10) ---

bool EditHapticFeedback(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint8_t* field = model.Image().Field(row.id);
    if (!field) return false;
    std::uint8_t pattern = *field;
    if (context.editors.Prompts().AskHapticFeedback(model.GetOwner(), model, pattern) != wxID_OK) return false;
    *field = pattern;
    context.editors.Finish(context.item, NameOf(model, row.id),
                           SettingCatalogue::LabelFor(model.vibraDurationWords, pattern), row.id);
    return true;
}

// --- "Display date" of setting 164, with the easy-mode texts ---

bool EditDateFormat(EditContext& context, const EditRow& row) {
    constexpr std::int32_t kEasyMode = 8;
    QuibModel& model = context.model;
    const wxArrayString labels = RowLabels(model, row);
    const wxString title = row.caption ? row.caption(model) : NameOf(model, row.id);
    std::int32_t index = static_cast<std::int32_t>(RowValue(model, row));
    if (labels.size() <= static_cast<std::size_t>(kEasyMode)) {
        if (!context.editors.EditChoiceSetting(context.item, labels, title, index, row.id, 0)) return false;
        SetRowValue(model, row, static_cast<std::uint32_t>(index));
        return true;
    }
    const int result = context.editors.EditChoiceSettingEx(context.item, labels, title, index, row.id, 0);
    if (result == wxID_CANCEL) return false;
    bool changed = false;
    if (result == wxID_EDIT) {
        SetRowValue(model, row, static_cast<std::uint32_t>(index));
        changed = true;
    }
    if (index != kEasyMode) return changed;
    auto* texts = model.Image().Field(190) && model.Image().FieldSize(190) >= sizeof(EasyModeTexts)
                      ? reinterpret_cast<EasyModeTexts*>(model.Image().Field(190))
                      : nullptr;
    if (!texts) return changed;
    if (context.editors.Prompts().AskEasyModeTexts(model.GetOwner(), *texts) != wxID_OK) return changed;
    model.MarkSettingChanged(190, 0);
    Paint(model, context.item);
    return true;
}

// --- "Time zone" of setting 164: offset and daylight saving ---

bool EditTimeZone(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint8_t* field = model.Image().Field(row.id);
    if (!field || model.Image().FieldSize(row.id) < sizeof(DisplaySettings)) return false;
    auto* display = reinterpret_cast<DisplaySettings*>(field);
    std::int32_t offset = display->TimeOffset();
    std::uint8_t daylightSaving = display->dst;
    wxString label;
    if (context.editors.Prompts().AskTimeZone(model.GetOwner(), offset, daylightSaving, label) != wxID_OK)
        return false;
    display->SetTimeOffset(offset);
    display->dst = daylightSaving;
    const wxString title = row.caption ? row.caption(model) : NameOf(model, row.id);
    context.editors.Finish(context.item, title, label, row.id);
    return true;
}

// --- function keys of setting 181: key k at slot 250 + k ---

bool EditFunctionKey(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    const int key = context.slot - kFirstFunctionKeySlot;
    std::uint8_t* keys = model.Image().UiKeys();
    // Only keys the model holds, and only as many as the pending word has bits.
    if (!keys || key < 0 || key >= model.Image().UiKeyCount() || key >= SettingMarks::kEntryBits) return false;
    const wxString title = _("Function key ") + wxString::Format("%u", static_cast<unsigned>(key + 1));
    std::int32_t index = keys[key];
    if (!context.editors.EditChoiceSetting(context.item, SettingCatalogue::Choices(model.keyFunctionWords), title,
                                           index, row.id, key))
        return false;
    keys[key] = static_cast<std::uint8_t>(index);
    return true;
}

// --- tied settings ---

namespace {
constexpr int kAlertsWhen = 35, kMotionSensitivity = 41, kNoMovementDuration = 163;
constexpr std::uint32_t kNoMovement = 3, kHorizontal = 1, kLowestSensitivity = 20;

bool HasSetting(const QuibModel& model, int id) { return model.Image().Layout().Has(id); }

void ForceValue(EditContext& context, int id, std::uint32_t value) {
    SetSettingWord(context.model, id, value);
    context.editors.SetItemValueLabel(static_cast<std::int32_t>(value), id, ItemOf(context.model, id));
}

void ClearNoMovementDuration(EditContext& context) {
    if (HasSetting(context.model, kNoMovementDuration) && SettingWord(context.model, kNoMovementDuration) != 0)
        ForceValue(context, kNoMovementDuration, 0);
}

void RaiseZeroSensitivity(EditContext& context) {
    if (SettingWord(context.model, kMotionSensitivity) == 0)
        ForceValue(context, kMotionSensitivity, kLowestSensitivity);
}
}  // namespace

void AfterAlertsWhen(EditContext& context, std::int32_t newValue) {
    if (static_cast<std::uint32_t>(newValue) != kNoMovement) return;
    ClearNoMovementDuration(context);
    RaiseZeroSensitivity(context);
}

void AfterMotionSensitivity(EditContext& context, std::int32_t newValue) {
    if (newValue == 0) ClearNoMovementDuration(context);
}

void AfterNoMovementDuration(EditContext& context, std::int32_t newValue) {
    if (newValue == 0) return;
    RaiseZeroSensitivity(context);
    if (SettingWord(context.model, kAlertsWhen) == kNoMovement) {
        SetSettingWord(context.model, kAlertsWhen, kHorizontal);
        context.editors.SetItemTextLabel(context.model.alertsWhenWords[0], kAlertsWhen,
                                         ItemOf(context.model, kAlertsWhen));
    }
}

}  // namespace editing
