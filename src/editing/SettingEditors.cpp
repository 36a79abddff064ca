/*
 * Runs the prompt for one setting at a time and carries a confirmed change through to the tree
 * label and the pending-write marks. An editor opens its prompt on the caller's value, leaves
 * early on cancel, and otherwise has the new value in the caller's variable or buffer before it
 * calls Finish. The variants without a title argument take the caption from the model's setting
 * names. The id does more than name the setting: it also decides whether the label is masked and
 * which mark is set.
 */
#include "editing/SettingEditors.h"

#include "device/Latin1.h"
#include "device/qdm_device.h"
#include "tree/ItemMarks.h"
#include "device/NumberValidators.h"
#include "editing/PromptService.h"
#include "tree/TreeBuilder.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

#include <optional>

namespace {

// The question boxes of the two editors that ask first.
constexpr long kPostAlarmQuestionStyle = wxYES_NO | wxICON_QUESTION | wxCENTRE;
constexpr long kServiceNumberQuestionStyle = wxYES_NO;

// The cast hands %d exactly an int, whichever type std::int32_t is an alias of.
wxString Decimal(std::int32_t value) { return wxString::Format("%d", static_cast<int>(value)); }

}  // namespace

// Valid ids run from 0 to kSettingItemCount - 1. Anything else gives an invalid item, which Finish
// tolerates: the label is skipped but the setting is still marked.
wxTreeItemId SettingEditors::SettingItemOf(int id) const {
    if (id < 0 || id >= kSettingItemCount) return wxTreeItemId();
    return model.settingItem[id];
}

// Callers store the new value first, because nothing here writes it. With title "Interval" and
// value "30" the item reads "Interval = 30".
void SettingEditors::Finish(const wxTreeItemId& item, const wxString& title, const wxString& value, int id,
                            int bit) {
    wxTreeCtrl* tree = model.GetTree();
    if (tree && item.IsOk()) {
        // Masking goes by id, not by title, so a caller with its own caption must still pass the
        // setting's real id or the plain value would show in the tree.
        tree->SetItemText(item, title + " = " + (::tree::IsMaskedSetting(id) ? ::tree::MaskedText(value) : value));
        MarkItemModified(*tree, item);
    }
    // Stays outside the test above: the value has already changed, so it must be marked for
    // writing even when there is no tree or no valid item to relabel.
    model.MarkSettingChanged(id, bit);
}

// Nothing is compared here, so the setting is marked even if the item already showed this value.
void SettingEditors::SetItemValueLabel(std::int32_t value, int id, const wxTreeItemId& item) {
    Finish(item, model.SettingName(id), Decimal(value), id);
}

void SettingEditors::SetItemTextLabel(const wxString& text, int id, const wxTreeItemId& item) {
    Finish(item, model.SettingName(id), text, id);
}

// With 1, 60 and "s" this gives "Enter value between 1 .. 60 [s]."; with an empty unit it ends
// after the 60, without a full stop. Only the leading words are translated.
wxString SettingEditors::NumberPromptLine(std::int32_t min, std::int32_t max, const wxString& unit) {
    wxString line = wxGetTranslation("Enter value between ") + Decimal(min) + " .. " + Decimal(max);
    if (!unit.empty()) line += " [" + unit + "].";
    return line;
}

// The item argument is ignored: the item to relabel is looked up from the id. Use
// EditNumberInRangeNamed when the caller's item must be the one that changes.
bool SettingEditors::EditNumberInRange(int id, std::int32_t min, std::int32_t max, const wxString& unit,
                                       std::int32_t& value, const wxTreeItemId&) {
    const std::optional<long> result =
        prompts.AskNumber(nullptr, model.SettingName(id), wxString(), NumberPromptLine(min, max, unit), value, min, max);
    // An empty result is a cancel, and the old number entered again is no change; both leave value
    // and marks alone.
    if (!result || *result == value) return false;
    // The range is not checked again here, so the narrowing relies on the prompt keeping to min
    // and max. The assignment must precede Finish, whose text is made from value.
    value = static_cast<std::int32_t>(*result);
    Finish(SettingItemOf(id), model.SettingName(id), Decimal(value), id);
    return true;
}

// Works like EditNumberInRange, but caption and item come from the caller, so the id serves only
// for masking and marking.
bool SettingEditors::EditNumberInRangeNamed(int id, const wxString& title, std::int32_t min, std::int32_t max,
                                            const wxString& unit, std::int32_t& value,
                                            const wxTreeItemId& item) {
    const std::optional<long> result =
        prompts.AskNumber(nullptr, title, wxString(), NumberPromptLine(min, max, unit), value, min, max);
    if (!result || *result == value) return false;
    value = static_cast<std::int32_t>(*result);
    Finish(item, title, Decimal(value), id);
    return true;
}

bool SettingEditors::EditOnOffSetting(const wxTreeItemId& item, const wxString& title, std::uint8_t& flag,
                                      int id) {
    wxArrayString words;
    for (const wxString& word : model.onOffWords) words.Add(word);
    // A flag byte other than 0 or 1 opens with nothing selected.
    const int shown = flag <= 1 ? flag : -1;
    const int choice = prompts.ChooseOne(model.GetOwner(), title, wxString(), words, shown);
    // The choice is compared with the raw byte. A stored 5 therefore matches neither word, and
    // picking the second one is a change from 5 to 1.
    if (choice < 0 || choice >= static_cast<int>(words.size()) || choice == flag) return false;
    flag = choice != 0 ? 1 : 0;
    Finish(item, title, words[choice], id);
    return true;
}

bool SettingEditors::EditSosPostEmergencyUsage(const wxTreeItemId& item, std::uint8_t& flag) {
    constexpr int kId = 121;
    // Any nonzero byte is edited as 1. A stored 7 opens with the second word selected, and
    // choosing that word again reports no change and leaves the 7 in place.
    std::uint8_t working = flag != 0 ? 1 : 0;
    // The question comes only while the flag is 0, before it can be switched on. Any answer but
    // yes ends the edit without opening the choice.
    if (working == 0 &&
        !prompts.AskYes(model.GetOwner(),
                        _("Note! A new alarm can't be launched by pressing again SOS key during "
                          "post-alarm. Wish to continue changing this setting?"),
                        _("NOTICE!"), kPostAlarmQuestionStyle))
        return false;
    // The editor changes only the working copy, so the caller's flag is written once a change is
    // certain.
    if (!EditOnOffSetting(item, model.SettingName(kId), working, kId)) return false;
    flag = working;
    return true;
}

int SettingEditors::AskChoice(const wxArrayString& labels, const wxString& title, std::int32_t index,
                              bool ownerParent) {
    // A stored value outside the labels opens the prompt with no selection.
    const int shown = index >= 0 && index < static_cast<std::int32_t>(labels.size()) ? index : -1;
    const int choice = prompts.ChooseOne(ownerParent ? model.GetOwner() : nullptr, title, wxString(), labels, shown);
    // Anything outside the labels becomes -1, so a caller that has ruled out negatives can index
    // the labels with the result.
    if (choice < 0 || choice >= static_cast<int>(labels.size())) return -1;
    return choice;
}

// Cancel and choosing the same entry again both come back as false; EditChoiceSettingEx tells them
// apart.
bool SettingEditors::EditChoiceSetting(const wxTreeItemId& item, const wxArrayString& labels,
                                       const wxString& title, std::int32_t& index, int id, int bit) {
    return EditChoiceSettingEx(item, labels, title, index, id, bit) == wxID_EDIT;
}

int SettingEditors::EditChoiceSettingEx(const wxTreeItemId& item, const wxArrayString& labels,
                                        const wxString& title, std::int32_t& index, int id, int bit) {
    const int choice = AskChoice(labels, title, index, false);
    if (choice < 0) return wxID_CANCEL;
    // A stored index outside the labels can't equal a choice: with 9 stored and three labels, any
    // pick counts as a change.
    if (choice == index) return wxID_OK;
    index = choice;
    Finish(item, title, labels[choice], id, bit);
    return wxID_EDIT;
}

// All status flags share setting id 14 for their mark but have tree items of their own, starting
// at slot 199: flag 3 relabels slot 202. The item argument is ignored.
bool SettingEditors::EditStatusMessageFlag(int flagNumber, std::uint8_t& flag, const wxTreeItemId&) {
    constexpr int kId = 14;
    constexpr int kFirstFlagSlot = 199;
    // Guards the index into the caption list below.
    if (flagNumber < 0 || flagNumber >= static_cast<int>(model.statusMessageNames.size())) return false;
    wxArrayString words;
    for (const wxString& word : model.onOffWords) words.Add(word);
    const wxString& caption = model.statusMessageNames[flagNumber];
    const int choice = prompts.ChooseOne(model.GetOwner(), caption, wxString(), words, flag != 0 ? 1 : 0);
    // The prompt shows any nonzero flag as 1, but the comparison uses the raw byte, so confirming
    // the second word over a stored 5 stores 1 and reports a change.
    if (choice < 0 || choice >= static_cast<int>(words.size()) || choice == flag) return false;
    flag = static_cast<std::uint8_t>(choice);
    Finish(SettingItemOf(kFirstFlagSlot + flagNumber), caption, words[choice], kId);
    return true;
}

bool SettingEditors::EditPhoneNumberSetting(int id, char* number, std::size_t width, const wxTreeItemId& item,
                                            int mode) {
    // The prompt shows the stored number whole and takes no more characters
    // than a write carries and the device gives back of it.
    if (!number || width < kPhoneNumberBytes) return false;
    // Mode 0 selects the call rules; any other mode selects the SMS rules.
    const NumberMode numberMode = mode == 0 ? NumberMode::Call : NumberMode::Sms;
    if (prompts.EditPhoneNumber(model.GetOwner(), model.SettingName(id), number, width, numberMode,
                                model.EditableTextChars(id, 0)) != wxID_OK)
        return false;
    // The prompt has already written the number into the caller's buffer, so the label is read
    // back from there.
    Finish(item, model.SettingName(id), Latin1FieldToString(number, width), id);
    return true;
}

bool SettingEditors::EditGprsServiceNumber(const wxTreeItemId& item, char* number, std::size_t width) {
    constexpr int kId = 46;
    // Must come before number[0] is read. The larger minimum width is left to
    // EditPhoneNumberSetting, after the question.
    if (!number || width == 0) return false;
    // Only an empty field asks about the cost; a number already set goes straight to its prompt.
    if (number[0] == '\0' &&
        !prompts.AskYes(model.GetOwner(),
                        _("Notice! When using GPRS Service Number the device is using SMS messaging.This "
                          "may increase cost significantly e.g if tracking is active. Do you want to "
                          "continue changing this setting?"),
                        _("NOTICE!"), kServiceNumberQuestionStyle))
        return false;
    // Reports what the number prompt did: true only when the number changed.
    return EditPhoneNumberSetting(kId, number, width, item, 1);
}

// The empty last argument means that no characters are excluded from typing.
bool SettingEditors::EditTextSetting(int id, char* text, std::size_t width, std::size_t maxLength,
                                     const wxTreeItemId& item) {
    return EditTextSettingFiltered(id, text, width, maxLength, item, model.SettingName(id), wxString());
}

bool SettingEditors::EditTextSettingFiltered(int id, char* text, std::size_t width, std::size_t maxLength,
                                             const wxTreeItemId& item, const wxString& title,
                                             const wxString& excluded) {
    if (!text || width == 0 || maxLength == 0) return false;
    // Keeps the limit inside the field: a width of 20 with a maxLength of 32 allows 20 characters.
    if (maxLength > width) maxLength = width;
    // The prompt shows the stored text whole (a device may hold more of it
    // than a write carries back) and writes the field's bytes, NUL-filled.
    if (prompts.EditText(model.GetOwner(), title, text, width, static_cast<int>(maxLength), excluded,
                         ::tree::IsMaskedSetting(id)) != wxID_OK)
        return false;
    Finish(item, title, Latin1FieldToString(text, width), id);
    return true;
}

bool SettingEditors::EditLimitedOnOffSetting(std::int32_t& value, std::int32_t min, std::int32_t max,
                                             const wxString& unit, int id, const wxTreeItemId& item) {
    return EditLimitedOnOffSettingNamed(value, min, max, unit, id, model.SettingName(id), item);
}

bool SettingEditors::EditLimitedOnOffSettingNamed(std::int32_t& value, std::int32_t min, std::int32_t max,
                                                  const wxString& unit, int id, const wxString& title,
                                                  const wxTreeItemId& item) {
    // The prompt works on a copy, so neither a cancel nor an unchanged OK touches the caller's
    // value.
    std::int32_t working = value;
    if (prompts.EditLimitedOnOff(model.GetOwner(), title, working, min, max, unit) != wxID_OK) return false;
    if (working == value) return false;
    value = working;
    // Zero is shown as the first on/off word and any other value as a bare number without its
    // unit, so 30 reads "30". The number is printed unsigned, so values are taken to be 0 or more.
    const wxString text = working == 0 ? model.onOffWords[0]
                                       : wxString::Format("%u", static_cast<unsigned>(working));
    Finish(item, title, text, id);
    return true;
}

// Ignores the item argument and relabels the item found from the id.
bool SettingEditors::EditTimeSpanSetting(int id, std::int32_t min, std::int32_t max, std::int32_t& seconds,
                                         const wxTreeItemId&) {
    return EditTimeSpanSettingNamed(id, model.SettingName(id), min, max, seconds, SettingItemOf(id));
}

bool SettingEditors::EditTimeSpanSettingNamed(int id, const wxString& title, std::int32_t min, std::int32_t max,
                                              std::int32_t& seconds, const wxTreeItemId& item) {
    // OK counts as a change even when the span is the old one.
    if (prompts.EditTimeSpan(model.GetOwner(), title, seconds, min, max) != wxID_OK) return false;
    // The label holds plain seconds: a span of one hour reads 3600.
    Finish(item, title, Decimal(seconds), id);
    return true;
}
