#include "editing/EditHandlers.h"

#include "device/Latin1.h"
#include "editing/PromptService.h"
#include "editing/PromptValues.h"
#include "tree/ItemMarks.h"
#include "editing/SettingEditors.h"
#include "models/QuibModel.h"
#include "codec/Records.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace editing {
namespace {

std::uint32_t BitMask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u); }

// The number a row reads: a number inside a record, or the whole setting.
std::uint32_t StoredNumber(const QuibModel& model, const EditRow& row) {
    if (row.size > 0)
        return model.Image().Number(RecordField{static_cast<std::uint8_t>(row.id), row.offset, row.size});
    return model.Image().Number(row.id);
}

void StoreNumber(QuibModel& model, const EditRow& row, std::uint32_t value) {
    if (row.size > 0)
        model.Image().SetNumber(RecordField{static_cast<std::uint8_t>(row.id), row.offset, row.size}, value);
    else
        model.Image().SetNumber(row.id, value);
}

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

std::uint32_t SettingWord(const QuibModel& model, int id) { return model.Image().Number(id); }

void SetSettingWord(QuibModel& model, int id, std::uint32_t value) { model.Image().SetNumber(id, value); }

std::uint32_t RowValue(const QuibModel& model, const EditRow& row) {
    const std::uint32_t value = StoredNumber(model, row);
    if (row.bits == 0) return value;
    return (value >> row.shift) & BitMask(row.bits);
}

void SetRowValue(QuibModel& model, const EditRow& row, std::uint32_t value) {
    std::uint32_t stored = value;
    if (row.bits != 0) {
        // Only the row's bits change; the others stay as they were.
        const std::uint32_t mask = BitMask(row.bits) << row.shift;
        stored = (StoredNumber(model, row) & ~mask) | ((value << row.shift) & mask);
    }
    StoreNumber(model, row, stored);
}

// --- PIN code (setting 4: four bytes, no terminator of its own) ---

bool EditPinCode(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint8_t pin[4] = {};
    if (!model.Image().GetBytes(row.id, pin, sizeof pin)) return false;
    char buffer[20] = {};
    std::memcpy(buffer, pin, sizeof pin);
    if (context.editors.Prompts().EditText(model.GetOwner(), NameOf(model, row.id), buffer, sizeof pin,
                                           static_cast<int>(sizeof pin), wxString(), true) != wxID_OK)
        return false;
    buffer[sizeof buffer - 1] = '\0';
    if (!IsValidPinCode(static_cast<const char*>(buffer))) return false;   // dropped without a message
    std::memcpy(pin, buffer, sizeof pin);
    model.Image().SetBytes(row.id, pin, sizeof pin);
    context.editors.Finish(context.item, NameOf(model, row.id), Latin1FieldToString(pin, sizeof pin), row.id);
    return true;
}

bool EditPinCodeAnyFour(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint8_t pin[4] = {};
    if (!model.Image().GetBytes(row.id, pin, sizeof pin)) return false;
    char buffer[5] = {};
    std::memcpy(buffer, pin, sizeof pin);
    const std::optional<wxString> typed = context.editors.Prompts().AskText(
        nullptr, wxString(), NameOf(model, row.id), Latin1CStringToString(buffer), true);
    // Exactly four characters, each one the device can store.
    std::string bytes;
    if (!typed || typed->length() != 4 || !TypedTextToLatin1(*typed, bytes) || bytes.size() != 4) return false;
    model.Image().SetBytes(row.id, reinterpret_cast<const std::uint8_t*>(bytes.data()), sizeof pin);
    context.editors.Finish(context.item, NameOf(model, row.id), *typed, row.id);
    return true;
}

// --- header translation (setting 9, and setting 10 with it) ---

bool EditHeaderTranslation(EditContext& context, const EditRow& row) {
    constexpr std::uint8_t kOff9 = '?', kOff10 = '!', kOn9 = 'Q', kOn10 = 'E';
    QuibModel& model = context.model;
    SettingsImage& image = model.Image();
    if (image.NumberWidth(9) == 0 || image.NumberWidth(10) == 0) return false;
    const int shown = image.Number(9) != kOff9 ? 1 : 0;
    const wxArrayString words = OnOffChoices(model);
    const int choice = context.editors.Prompts().ChooseOne(nullptr, NameOf(model, 9), wxString(), words, shown);
    if (choice < 0 || choice > 1 || choice == shown) return false;
    image.SetNumber(9, choice ? kOn9 : kOff9);
    image.SetNumber(10, choice ? kOn10 : kOff10);
    context.editors.Finish(context.item, NameOf(model, 9), words[choice], 9);
    model.MarkSettingChanged(10, 0);
    return true;
}

// --- DNS addresses (settings 52, 53): OK counts as a change ---

bool EditIpAddress(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint8_t* field = model.Image().Field(row.id);
    if (model.Image().KindOf(row.id) != FieldKind::Bytes || model.Image().FieldSize(row.id) != 4) return false;
    if (context.editors.Prompts().EditIpAddress(model.GetOwner(), NameOf(model, row.id), field) != wxID_OK)
        return false;
    context.editors.Finish(ItemOf(model, row.id), NameOf(model, row.id), FormatIpAddress(field), row.id);
    return true;
}

// --- haptic feedback (setting 191, patterns 0..10) ---

bool EditHapticFeedback(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    std::uint32_t stored = 0;
    if (!model.Image().GetNumber(row.id, stored)) return false;
    std::uint8_t pattern = static_cast<std::uint8_t>(stored);
    if (context.editors.Prompts().EditHapticFeedback(model.GetOwner(), model, pattern) != wxID_OK) return false;
    model.Image().SetNumber(row.id, pattern);
    context.editors.Finish(context.item, NameOf(model, row.id),
                           SettingCatalogue::LabelFor(model.vibraDurationWords, pattern), row.id);
    return true;
}

// --- "Display date" of setting 164, with the easy-mode texts ---

bool EditDateFormat(EditContext& context, const EditRow& row) {
    constexpr std::int32_t kEasyMode = 8;
    constexpr int kEasyModeTexts = 190;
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
    auto* texts = model.Image().Record<EasyModeTexts>(kEasyModeTexts);
    if (!texts) return changed;
    // Each text as long as a write carries it and the device gives it back,
    // never longer than the prompt takes.
    EasyModeTextLimits limits = kEasyModeTextLimits;
    for (std::size_t i = 0; i < limits.size(); ++i)
        limits[i] = std::min(limits[i], model.EditableTextChars(kEasyModeTexts, kEasyModeTextOffsets[i]));
    // The three texts are a setting of their own (190): that the window got
    // the display setting says nothing of them. While it has not got them
    // they are off, and the prompt is handed none to write into.
    const bool textsGot = !model.IsEntryNotGot(kEasyModeTexts, 0);
    EasyModeTexts none{};
    const int written =
        context.editors.Prompts().EditEasyModeTexts(model.GetOwner(), textsGot ? *texts : none, limits, textsGot);
    if (written != wxID_OK || !textsGot) return changed;
    model.MarkSettingChanged(kEasyModeTexts, 0);
    Paint(model, context.item);
    return true;
}

// --- "Time zone" of setting 164: offset and daylight saving ---

bool EditTimeZone(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    auto* display = model.Image().Record<DisplaySettings>(row.id);
    if (!display) return false;
    std::int32_t offset = display->TimeOffset();
    std::uint8_t daylightSaving = display->dst;
    wxString label;
    if (context.editors.Prompts().EditTimeZone(model.GetOwner(), offset, daylightSaving, label) != wxID_OK)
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
    // A key the window has not got is not edited: what it holds is not known.
    if (model.IsEntryNotGot(181, key)) return false;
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

bool HasSetting(const QuibModel& model, int id) { return model.Image().NumberWidth(id) > 0; }

void ForceValue(EditContext& context, int id, std::uint32_t value) {
    SetSettingWord(context.model, id, value);
    context.editors.SetItemValueLabel(static_cast<std::int32_t>(value), id, ItemOf(context.model, id));
}

// The settings a change ties to the edited one. A tied setting the window has
// not got (from a read, a file or an edit) is left as it is: its value is not
// known, so nothing can be judged of it, and a value put in its place would
// go to the device as nobody gave it. A box names what was left.
class Ties {
public:
    explicit Ties(EditContext& context) : context(context) {}

    // True when the model has setting `id` and the window has got it; one
    // the window has not got is noted for the box.
    bool Judges(int id) {
        if (!HasSetting(context.model, id)) return false;
        if (!context.model.IsEntryNotGot(id, 0)) return true;
        left.push_back(id);
        return false;
    }

    void SayWhatWasLeft() {
        if (left.empty()) return;
        wxString message;
        for (int id : left) {
            if (!message.empty()) message += "\n\n";
            message += wxString::Format(_("\"%s\" goes with the value just set, but this window has not got it "
                                          "from the device or a file, so it was left as it is.\n\"Read from "
                                          "device\" or \"Read from file\" gives it."),
                                        NameOf(context.model, id));
        }
        context.editors.Prompts().ShowMessage(context.model.GetOwner(), message, _("Notice!"),
                                              wxOK | wxICON_INFORMATION | wxCENTRE);
    }

    void ClearNoMovementDuration() {
        if (Judges(kNoMovementDuration) && SettingWord(context.model, kNoMovementDuration) != 0)
            ForceValue(context, kNoMovementDuration, 0);
    }

    void RaiseZeroSensitivity() {
        if (Judges(kMotionSensitivity) && SettingWord(context.model, kMotionSensitivity) == 0)
            ForceValue(context, kMotionSensitivity, kLowestSensitivity);
    }

    void LeaveNoMovement() {
        if (Judges(kAlertsWhen) && SettingWord(context.model, kAlertsWhen) == kNoMovement) {
            SetSettingWord(context.model, kAlertsWhen, kHorizontal);
            context.editors.SetItemTextLabel(context.model.alertsWhenWords[0], kAlertsWhen,
                                             ItemOf(context.model, kAlertsWhen));
        }
    }

private:
    EditContext& context;
    std::vector<int> left;
};
}  // namespace

void AfterAlertsWhen(EditContext& context, std::int32_t newValue) {
    if (static_cast<std::uint32_t>(newValue) != kNoMovement) return;
    Ties ties(context);
    ties.ClearNoMovementDuration();
    ties.RaiseZeroSensitivity();
    ties.SayWhatWasLeft();
}

void AfterMotionSensitivity(EditContext& context, std::int32_t newValue) {
    if (newValue != 0) return;
    Ties ties(context);
    ties.ClearNoMovementDuration();
    ties.SayWhatWasLeft();
}

void AfterNoMovementDuration(EditContext& context, std::int32_t newValue) {
    if (newValue == 0) return;
    Ties ties(context);
    ties.RaiseZeroSensitivity();
    ties.LeaveNoMovement();
    ties.SayWhatWasLeft();
}

}  // namespace editing
