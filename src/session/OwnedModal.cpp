#include "session/OwnedModal.h"

#include "common/EndDialog.h"

#include <algorithm>
#include <vector>

namespace {

struct Running {
    wxDialog* dialog;
    bool endRequested;
};

// GUI thread only.
std::vector<Running>& Stack() {
    static std::vector<Running> stack;
    return stack;
}

bool IsAtOrWithin(const wxWindow* window, const wxWindow* ancestor) {
    for (; window; window = window->GetParent())
        if (window == ancestor) return true;
    return false;
}

}  // namespace

namespace ownedmodal {

void Push(wxDialog* dialog) { Stack().push_back(Running{dialog, false}); }

void Pop(wxDialog* dialog) {
    auto& stack = Stack();
    auto it = std::find_if(stack.rbegin(), stack.rend(), [dialog](const Running& r) { return r.dialog == dialog; });
    if (it != stack.rend()) stack.erase(std::next(it).base());
    // The window now innermost runs the loop we return into: when it was
    // asked to end meanwhile, it ends now.
    if (!stack.empty() && stack.back().endRequested && stack.back().dialog->IsModal()) {
        stack.back().endRequested = false;
        FinishDialog(*stack.back().dialog, wxID_CANCEL);
    }
}

}  // namespace ownedmodal

bool EndOwnedModalsWithin(wxWindow* ancestor) {
    auto& stack = Stack();
    bool any = false;
    for (Running& running : stack)
        if (IsAtOrWithin(running.dialog, ancestor)) {
            running.endRequested = true;
            any = true;
        }
    // Only the innermost loop may be ended at once; the others end in turn
    // as the windows above them return.
    if (!stack.empty() && stack.back().endRequested && stack.back().dialog->IsModal()) {
        stack.back().endRequested = false;
        FinishDialog(*stack.back().dialog, wxID_CANCEL);
    }
    return any;
}

bool OwnedModalRunningWithin(const wxWindow* ancestor) {
    for (const Running& running : Stack())
        if (IsAtOrWithin(running.dialog, ancestor)) return true;
    return false;
}
