#pragma once
// The generic setting editors: each shows one prompt for one value and, when
// the user changed it, stores the new value, rewrites the item's text as
// name, " = ", value, marks the setting pending for the next write and paints
// the item and its ancestors red. When nothing changed an editor touches
// neither the value, nor the item, nor the marks.
//
// The editors never read the settings image: the caller hands a working copy
// (widened to 32 bits, or one byte for on/off flags) and stores it back in
// the field's own width when the editor reports a change. Text and phone
// number fields are edited in place by their prompts.
#include <cstddef>
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/treebase.h>

class PromptService;
class qdm_device;

class SettingEditors {
public:
    SettingEditors(qdm_device& model, PromptService& prompts) : model(model), prompts(prompts) {}

    qdm_device& Model() { return model; }
    PromptService& Prompts() { return prompts; }

    // Rewrites an item forced to a value by another edit: the setting's name,
    // " = ", the value or text; marks (id, 0) and paints the item.
    void SetItemValueLabel(std::int32_t value, int id, const wxTreeItemId& item);
    void SetItemTextLabel(const wxString& text, int id, const wxTreeItemId& item);

    // Sets the item's text to title, " = ", value, marks (id, bit) and paints
    // the item: the common tail of every editor after a change.
    void Finish(const wxTreeItemId& item, const wxString& title, const wxString& value, int id,
                int bit = 0);

    // The number prompt's line: "Enter value between MIN .. MAX", then
    // " [UNIT]." when there is a unit.
    static wxString NumberPromptLine(std::int32_t min, std::int32_t max, const wxString& unit);

    // --- the editors; true when the value changed ---
    bool EditNumberInRange(int id, std::int32_t min, std::int32_t max, const wxString& unit,
                           std::int32_t& value, const wxTreeItemId& item);
    bool EditNumberInRangeNamed(int id, const wxString& title, std::int32_t min, std::int32_t max,
                                const wxString& unit, std::int32_t& value, const wxTreeItemId& item);
    bool EditOnOffSetting(const wxTreeItemId& item, const wxString& title, std::uint8_t& flag, int id);
    bool EditSosPostEmergencyUsage(const wxTreeItemId& item, std::uint8_t& flag);
    bool EditChoiceSetting(const wxTreeItemId& item, const wxArrayString& labels, const wxString& title,
                           std::int32_t& index, int id, int bit);
    // wxID_CANCEL on cancel, wxID_OK when the stored index was chosen again,
    // wxID_EDIT after a change.
    int EditChoiceSettingEx(const wxTreeItemId& item, const wxArrayString& labels, const wxString& title,
                            std::int32_t& index, int id, int bit);
    bool EditStatusMessageFlag(int flagNumber, std::uint8_t& flag, const wxTreeItemId& item);
    bool EditPhoneNumberSetting(int id, char* number, std::size_t width, const wxTreeItemId& item, int mode);
    bool EditGprsServiceNumber(const wxTreeItemId& item, char* number, std::size_t width);
    bool EditTextSetting(int id, char* text, std::size_t width, std::size_t maxLength,
                         const wxTreeItemId& item);
    bool EditTextSettingFiltered(int id, char* text, std::size_t width, std::size_t maxLength,
                                 const wxTreeItemId& item, const wxString& title,
                                 const wxString& excluded);
    bool EditLimitedOnOffSetting(std::int32_t& value, std::int32_t min, std::int32_t max,
                                 const wxString& unit, int id, const wxTreeItemId& item);
    bool EditLimitedOnOffSettingNamed(std::int32_t& value, std::int32_t min, std::int32_t max,
                                      const wxString& unit, int id, const wxString& title,
                                      const wxTreeItemId& item);
    bool EditTimeSpanSetting(int id, std::int32_t min, std::int32_t max, std::int32_t& seconds,
                             const wxTreeItemId& item);
    bool EditTimeSpanSettingNamed(int id, const wxString& title, std::int32_t min, std::int32_t max,
                                  std::int32_t& seconds, const wxTreeItemId& item);

private:
    wxTreeItemId SettingItemOf(int id) const;
    int AskChoice(const wxArrayString& labels, const wxString& title, std::int32_t index,
                  bool ownerParent);

    qdm_device& model;
    PromptService& prompts;
};
