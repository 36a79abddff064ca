// The setting and part items of the edit dispatch: the editors, asking
// through the prompt service in place.
#include "editing/EditDispatch.h"
#include "editing/EditTable.h"
#include "editing/PromptService.h"
#include "editing/SettingEditors.h"
#include "models/QuibModel.h"
#include "tree/TreeBuilder.h"

bool EditSettingItem(QuibModel& model, const wxTreeItemId& item, bool& changed) {
    // No rebuild may delete the item while its prompt runs (a lost device,
    // a finished read): the rebuild waits for the edit to end.
    tree::BuildDeferral deferral(model);
    SettingEditors editors(model, Prompts());
    return editing::EditSettingItemWith(model, editors, item, changed);
}
