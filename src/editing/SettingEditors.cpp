#include "editing/SettingEditors.h"

#include "device/Latin1.h"
#include "device/qdm_device.h"
#include "editing/EditorPrompts.h"
#include "editing/ItemMarks.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

namespace {

// Longest phone number shown in an item's text.
constexpr std::size_t kNumberTextBytes = 24;

wxString Decimal(std::int32_t value) { return wxString::Format("%d", static_cast<int>(value)); }

}  // namespace

wxTreeItemId SettingEditors::SettingItemOf(int id) const {
    if (id < 0 || id >= kSettingItemCount) return wxTreeItemId();
    return model.settingItem[id];
}

void SettingEditors::Finish(const wxTreeItemId& item, const wxString& title, const wxString& value, int id,
                            int bit) {
    wxTreeCtrl* tree = model.GetTree();
    if (tree && item.IsOk()) {
        tree->SetItemText(item, title + " = " + value);
        MarkItemModified(*tree, item);
    }
    model.MarkSettingChanged(id, bit);
}

void SettingEditors::SetItemValueLabel(std::int32_t value, int id, const wxTreeItemId& item) {
    Finish(item, model.SettingName(id), Decimal(value), id);
}

void SettingEditors::SetItemTextLabel(const wxString& text, int id, const wxTreeItemId& item) {
    Finish(item, model.SettingName(id), text, id);
}

wxString SettingEditors::NumberPromptLine(std::int32_t min, std::int32_t max, const wxString& unit) {
    wxString line = wxGetTranslation("Enter value between ") + Decimal(min) + " .. " + Decimal(max);
    if (!unit.empty()) line += " [" + unit + "].";
    return line;
}

bool SettingEditors::EditNumberInRange(int id, std::int32_t min, std::int32_t max, const wxString& unit,
                                       std::int32_t& value, const wxTreeItemId&) {
    const long result = prompts.AskNumber(model.SettingName(id), NumberPromptLine(min, max, unit), value, min, max);
    if (result == -1 || result == value) return false;
    value = static_cast<std::int32_t>(result);
    Finish(SettingItemOf(id), model.SettingName(id), Decimal(value), id);
    return true;
}

bool SettingEditors::EditNumberInRangeNamed(int id, const wxString& title, std::int32_t min, std::int32_t max,
                                            const wxString& unit, std::int32_t& value,
                                            const wxTreeItemId& item) {
    const long result = prompts.AskNumber(title, NumberPromptLine(min, max, unit), value, min, max);
    if (result == -1 || result == value) return false;
    value = static_cast<std::int32_t>(result);
    Finish(item, title, Decimal(value), id);
    return true;
}

bool SettingEditors::EditOnOffSetting(const wxTreeItemId& item, const wxString& title, std::uint8_t& flag,
                                      int id) {
    wxArrayString words;
    for (const wxString& word : model.onOffWords) words.Add(word);
    // A flag byte other than 0 or 1 opens with nothing selected.
    const int shown = flag <= 1 ? flag : -1;
    const int choice = prompts.AskChoice(model.GetOwner(), title, words, shown);
    if (choice < 0 || choice >= static_cast<int>(words.size()) || choice == flag) return false;
    flag = choice != 0 ? 1 : 0;
    Finish(item, title, words[choice], id);
    return true;
}

bool SettingEditors::EditSosPostEmergencyUsage(const wxTreeItemId& item, std::uint8_t& flag) {
    constexpr int kId = 121;
    std::uint8_t working = flag != 0 ? 1 : 0;
    if (working == 0 &&
        !prompts.AskYesNo(model.GetOwner(),
                          _("Note! A new alarm can't be launched by pressing again SOS key during "
                            "post-alarm. Wish to continue changing this setting?"),
                          _("NOTICE!"), true, true))
        return false;
    if (!EditOnOffSetting(item, model.SettingName(kId), working, kId)) return false;
    flag = working;
    return true;
}

int SettingEditors::AskChoice(const wxArrayString& labels, const wxString& title, std::int32_t index,
                              bool ownerParent) {
    // A stored value outside the labels opens the prompt with no selection.
    const int shown = index >= 0 && index < static_cast<std::int32_t>(labels.size()) ? index : -1;
    const int choice = prompts.AskChoice(ownerParent ? model.GetOwner() : nullptr, title, labels, shown);
    if (choice < 0 || choice >= static_cast<int>(labels.size())) return -1;
    return choice;
}

bool SettingEditors::EditChoiceSetting(const wxTreeItemId& item, const wxArrayString& labels,
                                       const wxString& title, std::int32_t& index, int id, int bit) {
    return EditChoiceSettingEx(item, labels, title, index, id, bit) == wxID_EDIT;
}

int SettingEditors::EditChoiceSettingEx(const wxTreeItemId& item, const wxArrayString& labels,
                                        const wxString& title, std::int32_t& index, int id, int bit) {
    const int choice = AskChoice(labels, title, index, false);
    if (choice < 0) return wxID_CANCEL;
    if (choice == index) return wxID_OK;
    index = choice;
    Finish(item, title, labels[choice], id, bit);
    return wxID_EDIT;
}

bool SettingEditors::EditStatusMessageFlag(int flagNumber, std::uint8_t& flag, const wxTreeItemId&) {
    constexpr int kId = 14;
    constexpr int kFirstFlagSlot = 199;
    if (flagNumber < 0 || flagNumber >= static_cast<int>(model.statusMessageNames.size())) return false;
    wxArrayString words;
    for (const wxString& word : model.onOffWords) words.Add(word);
    const wxString& caption = model.statusMessageNames[flagNumber];
    const int choice = prompts.AskChoice(model.GetOwner(), caption, words, flag != 0 ? 1 : 0);
    if (choice < 0 || choice >= static_cast<int>(words.size()) || choice == flag) return false;
    flag = static_cast<std::uint8_t>(choice);
    Finish(SettingItemOf(kFirstFlagSlot + flagNumber), caption, words[choice], kId);
    return true;
}

bool SettingEditors::EditPhoneNumberSetting(int id, char* number, std::size_t width, const wxTreeItemId& item,
                                            int mode) {
    if (!number || width == 0) return false;
    if (prompts.AskPhoneNumber(model.GetOwner(), model.SettingName(id), number, width, mode) != wxID_OK)
        return false;
    const std::size_t shown = width < kNumberTextBytes ? width : kNumberTextBytes;
    Finish(item, model.SettingName(id), Latin1FieldToString(number, shown), id);
    return true;
}

bool SettingEditors::EditGprsServiceNumber(const wxTreeItemId& item, char* number, std::size_t width) {
    constexpr int kId = 46;
    if (!number || width == 0) return false;
    if (number[0] == '\0' &&
        !prompts.AskYesNo(model.GetOwner(),
                          _("Notice! When using GPRS Service Number the device is using SMS messaging.This "
                            "may increase cost significantly e.g if tracking is active. Do you want to "
                            "continue changing this setting?"),
                          _("NOTICE!"), false, false))
        return false;
    EditPhoneNumberSetting(kId, number, width, item, 1);
    return true;
}

bool SettingEditors::EditTextSetting(int id, char* text, std::size_t width, std::size_t maxLength,
                                     const wxTreeItemId& item) {
    return EditTextSettingFiltered(id, text, width, maxLength, item, model.SettingName(id), wxString());
}

bool SettingEditors::EditTextSettingFiltered(int id, char* text, std::size_t width, std::size_t maxLength,
                                             const wxTreeItemId& item, const wxString& title,
                                             const wxString& excluded) {
    if (!text || width == 0) return false;
    if (maxLength > width) maxLength = width;
    if (prompts.AskText(model.GetOwner(), title, text, width, maxLength, excluded) != wxID_OK) return false;
    Finish(item, title, Latin1FieldToString(text, maxLength), id);
    return true;
}

bool SettingEditors::EditLimitedOnOffSetting(std::int32_t& value, std::int32_t min, std::int32_t max,
                                             const wxString& unit, int id, const wxTreeItemId& item) {
    return EditLimitedOnOffSettingNamed(value, min, max, unit, id, model.SettingName(id), item);
}

bool SettingEditors::EditLimitedOnOffSettingNamed(std::int32_t& value, std::int32_t min, std::int32_t max,
                                                  const wxString& unit, int id, const wxString& title,
                                                  const wxTreeItemId& item) {
    std::int32_t working = value;
    if (prompts.AskLimitedOnOff(model.GetOwner(), working, min, max, unit, title) != wxID_OK) return false;
    if (working == value) return false;
    value = working;
    const wxString text = working == 0 ? model.onOffWords[0]
                                       : wxString::Format("%u", static_cast<unsigned>(working));
    Finish(item, title, text, id);
    return true;
}

bool SettingEditors::EditTimeSpanSetting(int id, std::int32_t min, std::int32_t max, std::int32_t& seconds,
                                         const wxTreeItemId&) {
    return EditTimeSpanSettingNamed(id, model.SettingName(id), min, max, seconds, SettingItemOf(id));
}

bool SettingEditors::EditTimeSpanSettingNamed(int id, const wxString& title, std::int32_t min, std::int32_t max,
                                              std::int32_t& seconds, const wxTreeItemId& item) {
    // OK counts as a change even when the span is the old one.
    if (prompts.AskTimeSpan(model.GetOwner(), seconds, min, max, title) != wxID_OK) return false;
    Finish(item, title, Decimal(seconds), id);
    return true;
}
