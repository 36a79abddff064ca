#pragma once
// The prompt for a number that can also be switched off: 0 is off, any other
// value lies in min..max (min is 2 or more). On OK it stores the number or 0
// into the caller's value and returns wxID_OK, whether or not the value
// changed; the caller compares. A value outside the bounds is set to 0 as
// soon as the prompt is built (it shows as off). Cancel: wxID_CANCEL.
#include <cstdint>

#include "editing/PromptDialog.h"

class wxCheckBox;
class wxSpinCtrl;
class wxStaticText;

class GetLimitedOnOffSetting : public PromptDialog {
public:
    GetLimitedOnOffSetting(wxWindow* parent, std::int32_t* value, std::int32_t min, std::int32_t max,
                           const wxString& unit, const wxString& title, wxWindowID id = wxID_ANY,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    wxCheckBox* EnableBox() const { return enableBox_; }
    wxSpinCtrl* NumberField() const { return numberField_; }
    wxStaticText* RangeText() const { return rangeText_; }

    // Greys or enables the number field and the range text as the box says.
    void OnEnableClick();

private:
    void OnOK() override;

    wxCheckBox* enableBox_ = nullptr;
    wxStaticText* rangeText_ = nullptr;
    wxSpinCtrl* numberField_ = nullptr;
    std::int32_t* value_;  // not owned
};
