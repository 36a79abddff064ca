// The edit dispatch of setting and part items: finds the table row of the
// activated item, reads its working value, runs its editor and stores the
// value back when the editor reports a change.
#include "editing/EditHandlers.h"
#include "editing/EditTable.h"
#include "editing/PromptService.h"
#include "editing/SettingEditors.h"
#include "models/QuibModel.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

namespace editing {
namespace {

// The AGNSS map turns a stored byte into a choice index and back.
constexpr std::int32_t kAgnssMap[] = {0, 2, 1};

std::int32_t ToWorking(Coding coding, std::uint32_t stored) {
    switch (coding) {
        case Coding::Plain: return static_cast<std::int32_t>(stored);
        case Coding::PlusOne: return static_cast<std::int32_t>(stored) - 1;
        case Coding::Bool:
        case Coding::OnStoresTwo: return stored != 0 ? 1 : 0;
        case Coding::AgnssMap: return stored <= 2 ? kAgnssMap[stored] : -1;
        case Coding::SleepMode: return SleepModeToChoice(static_cast<std::uint8_t>(stored));
        case Coding::AtMostThree: return stored >= 4 ? 3 : static_cast<std::int32_t>(stored);
        case Coding::Minutes: return static_cast<std::int32_t>(stored / 60);
    }
    return static_cast<std::int32_t>(stored);
}

std::uint32_t ToStored(Coding coding, std::int32_t working) {
    switch (coding) {
        case Coding::Plain:
        case Coding::AtMostThree: return static_cast<std::uint32_t>(working);
        case Coding::PlusOne: return static_cast<std::uint32_t>(working + 1);
        case Coding::Bool: return working != 0 ? 1 : 0;
        case Coding::OnStoresTwo: return working != 0 ? 2 : 0;
        case Coding::AgnssMap: return working >= 0 && working <= 2 ? static_cast<std::uint32_t>(kAgnssMap[working]) : 0;
        case Coding::SleepMode: return ChoiceToSleepMode(working);
        case Coding::Minutes: return static_cast<std::uint32_t>(working) * 60u;
    }
    return static_cast<std::uint32_t>(working);
}

// The text or number field a row edits in place, with its width.
char* TextField(QuibModel& model, int id, std::size_t& width) {
    width = model.Image().FieldSize(id);
    return reinterpret_cast<char*>(model.Image().Field(id));
}

// Runs the row's generic editor; true when the value changed (and was stored).
bool RunEditor(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    SettingEditors& editors = context.editors;
    const wxTreeItemId& item = context.item;
    const int id = row.id;
    const wxString title = row.caption ? row.caption(model) : model.SettingName(id);
    const wxString unit = UnitText(model, row.unit);
    std::int32_t working = ToWorking(row.coding, RowValue(model, row));
    std::uint8_t flag = working != 0 ? 1 : 0;
    std::size_t width = 0;
    bool changed = false;

    switch (row.kind) {
        case EditorKind::None:
        case EditorKind::Special:
            return false;
        case EditorKind::Number:
            changed = row.named ? editors.EditNumberInRangeNamed(id, title, row.min, row.max, unit, working, item)
                                : editors.EditNumberInRange(id, row.min, row.max, unit, working, item);
            break;
        case EditorKind::OnOff:
            changed = editors.EditOnOffSetting(item, title, flag, id);
            working = flag;
            break;
        case EditorKind::PostEmergency:
            changed = editors.EditSosPostEmergencyUsage(item, flag);
            working = flag;
            break;
        case EditorKind::StatusFlag:
            changed = editors.EditStatusMessageFlag(row.aux, flag, item);
            working = flag;
            break;
        case EditorKind::Choice:
            changed = editors.EditChoiceSetting(item, RowLabels(model, row), title, working, id, 0);
            break;
        case EditorKind::LimitedOnOff:
            changed = row.named ? editors.EditLimitedOnOffSettingNamed(working, row.min, row.max, unit, id, title, item)
                                : editors.EditLimitedOnOffSetting(working, row.min, row.max, unit, id, item);
            break;
        case EditorKind::TimeSpan:
            changed = row.named ? editors.EditTimeSpanSettingNamed(id, title, row.min, row.max, working, item)
                                : editors.EditTimeSpanSetting(id, row.min, row.max, working, item);
            break;
        case EditorKind::Phone: {
            // Mode -1: the phone number type of "Amber alert" (bit 1 of 131).
            const int mode = row.aux >= 0 ? row.aux : static_cast<int>((SettingWord(model, 131) >> 1) & 1u);
            char* field = TextField(model, id, width);
            return editors.EditPhoneNumberSetting(id, field, width, item, mode);
        }
        case EditorKind::GprsNumber: {
            char* field = TextField(model, id, width);
            return editors.EditGprsServiceNumber(item, field, width);
        }
        case EditorKind::Text: {
            char* field = TextField(model, id, width);
            const wxString excluded = row.excluded ? wxString(row.excluded) : wxString();
            return editors.EditTextSettingFiltered(id, field, width, TextLimit(model.Model(), row), item, title,
                                                   excluded);
        }
    }
    if (!changed) return false;
    const std::uint32_t stored = ToStored(row.coding, working);
    SetRowValue(model, row, stored);
    if (row.after) row.after(context, static_cast<std::int32_t>(stored));
    return true;
}

bool ParentMatches(QuibModel& model, const wxTreeItemId& item, const EditRow& row) {
    wxTreeCtrl* tree = model.GetTree();
    if (!tree) return false;
    const wxTreeItemId parent = tree->GetItemParent(item);
    if (!parent.IsOk()) return false;
    for (int slot : {row.parent, row.parent2}) {
        if (slot < 0 || slot >= kSettingItemCount) continue;
        const wxTreeItemId& expected = model.settingItem[slot];
        // An empty slot names no item and never matches one.
        if (expected.IsOk() && expected == parent) return true;
    }
    return false;
}

// True when more than one item of the model's tree edits setting `id`: each
// of them edits a part of the one value that goes to the device.
bool EditedInParts(ModelId model, int id) {
    const EditTable table = AllEditRows();
    int rows = 0;
    for (std::size_t i = 0; i < table.count; ++i) {
        const EditRow& r = table.rows[i];
        if (r.id != id || !ModelIn(model, r.models)) continue;
        rows += r.span;
        if (rows > 1) return true;
    }
    return false;
}

// A part of a value the window never got (from a read, a file or an edit)
// is not edited: the value would go to the device, and into a file, with
// parts that nobody gave. Says why; true when refused.
bool RefusedForPartsNotGot(EditContext& context, const EditRow& row) {
    QuibModel& model = context.model;
    if (row.id < 0 || !model.IsEntryNotGot(row.id, 0) || !EditedInParts(model.Model(), row.id)) return false;
    context.editors.Prompts().ShowMessage(
        model.GetOwner(),
        wxString::Format(_("This cannot be changed yet: it goes to the device in one value with the other parts "
                           "of \"%s\", and this window has not got that value from the device or a file.\n"
                           "\"Read from device\" or \"Read from file\" gives it."),
                         model.SettingName(row.id)),
        _("Notice!"), wxOK | wxICON_INFORMATION | wxCENTRE);
    return true;
}

}  // namespace

bool EditSettingItemWith(QuibModel& model, SettingEditors& editors, const wxTreeItemId& item, bool& changed) {
    if (!item.IsOk()) return false;
    int slot = -1;
    for (int s = 0; s < kSettingItemCount; ++s) {
        if (model.settingItem[s].IsOk() && model.settingItem[s] == item) {
            slot = s;
            break;
        }
    }
    if (slot < 0) return false;
    // An item without an editor is left to the other handlers (list entries).
    const EditRow* found = FindEditRow(model.Model(), slot);
    if (!found) return false;
    if (found->parent >= 0 && !ParentMatches(model, item, *found)) return true;
    EditRow row = *found;
    if (row.adjust) row.adjust(model, row);
    EditContext context{model, editors, item, slot};
    if (RefusedForPartsNotGot(context, row)) return true;
    const bool edited = row.kind == EditorKind::Special ? (row.special && row.special(context, row))
                                                        : RunEditor(context, row);
    if (edited) changed = true;
    return true;
}

}  // namespace editing
