#pragma once
// The controls of a dialog as a user meets them: those that take input, whether
// they are all on or all off, and what a user types into the first of them.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace testsupport {

// The shown controls of a window that take input (text and number fields,
// choices, check boxes), depth first; with `buttons`, its buttons too, but
// those whose ids are in `exceptIds`.
inline std::vector<wxWindow*> InputControls(wxWindow& top, bool buttons = false,
                                            const std::vector<long>& exceptIds = {}) {
    std::vector<wxWindow*> controls;
    for (wxWindow* child : top.GetChildren()) {
        if (!child->IsShown()) continue;
        const bool button = buttons && dynamic_cast<wxButton*>(child) &&
                            std::find(exceptIds.begin(), exceptIds.end(), child->GetId()) == exceptIds.end();
        if (button || dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxSpinCtrl*>(child) ||
            dynamic_cast<wxChoice*>(child) || dynamic_cast<wxCheckBox*>(child))
            controls.push_back(child);
        const std::vector<wxWindow*> inner = InputControls(*child, buttons, exceptIds);
        controls.insert(controls.end(), inner.begin(), inner.end());
    }
    return controls;
}

// Whether `controls` is not empty and every one of them is on (`on`), or off.
inline bool AllSwitched(const std::vector<wxWindow*>& controls, bool on) {
    return !controls.empty() &&
           std::all_of(controls.begin(), controls.end(), [on](wxWindow* c) { return c->IsEnabled() == on; });
}

// What a user types into a window: "112" into its first text field (a
// number, or a server's address), else one more into its first number field.
inline void TypeIntoFirstField(wxWindow& window) {
    const std::vector<wxWindow*> controls = InputControls(window);
    for (wxWindow* control : controls)
        if (auto* text = dynamic_cast<wxTextCtrl*>(control)) return text->ChangeValue(wxS("112"));
    for (wxWindow* control : controls)
        if (auto* number = dynamic_cast<wxSpinCtrl*>(control))
            return number->SetValue(number->GetValue() < number->GetMax() ? number->GetValue() + 1 : number->GetMin());
}

}  // namespace testsupport
