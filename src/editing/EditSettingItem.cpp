// The setting and part items of the edit dispatch: the editors, asking
// through the prompts in place.
#include "editing/EditDispatch.h"
#include "editing/EditTable.h"
#include "editing/EditorPrompts.h"
#include "editing/SettingEditors.h"
#include "models/QuibModel.h"

namespace {
EditorPrompts* overridePrompts = nullptr;
}  // namespace

EditorPrompts* ActiveEditorPrompts() { return overridePrompts; }

EditorPrompts* SetEditorPrompts(EditorPrompts* prompts) {
    EditorPrompts* previous = overridePrompts;
    overridePrompts = prompts;
    return previous;
}

bool EditSettingItem(QuibModel& model, const wxTreeItemId& item, bool& changed) {
    EditorPrompts* prompts = ActiveEditorPrompts();
    if (!prompts) return false;
    SettingEditors editors(model, *prompts);
    return editing::EditSettingItemWith(model, editors, item, changed);
}
