/*
 * Builds the prompt around a check box and a number field and folds the two into one number, with
 * 0 standing for off. The constructor first brings the caller's value into shape, then sets the
 * controls from it. Clicks on the box only grey or enable the other controls; the caller's value
 * is written again only in OnOK.
 */
#include "editing/GetLimitedOnOffSetting.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "editing/PromptValues.h"

GetLimitedOnOffSetting::GetLimitedOnOffSetting(wxWindow* parent, std::int32_t* value, std::int32_t min,
                                               std::int32_t max, const wxString& unit,
                                               const wxString& title, wxWindowID id, const wxPoint&,
                                               const wxSize&)
    : PromptDialog(parent, id, title), value_(value) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    enableBox_ = new wxCheckBox(Panel(), wxID_ANY, _("Enable"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_CHECKBOX1");
    row->Add(enableBox_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    rangeText_ = new wxStaticText(Panel(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  "ID_STATICTEXT1");
    row->Add(rangeText_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    numberField_ = new wxSpinCtrl(Panel(), wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, 0, 0, 100, 0,
                                  "ID_SPINCTRL1");
    row->Add(numberField_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    sizer->Add(row, 1, wxALL | wxEXPAND, 5);
    sizer->Add(new wxStaticLine(Panel(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                "ID_STATICLINE1"),
               0, wxALL | wxEXPAND, 1);
    sizer->Add(MakeButtonRow(_("OK"), 1), 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    enableBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (!HasEnded()) OnEnableClick();
    });
    // The field was created for 0..100, so the real bounds must be in place before SetValue: an
    // opening value of 250 within 10..300 would not fit the first range.
    numberField_->SetRange(min, max);

    const std::int32_t opening = LimitedOnOffOpeningValue(value_ ? *value_ : 0, min, max);
    // Written back before the user answers, so the caller sees the corrected value even after
    // Cancel.
    if (value_) *value_ = opening;
    const bool on = opening != 0;
    enableBox_->SetValue(on);
    // While off, the field is not given the opening value, because 0 lies below min.
    if (on) numberField_->SetValue(opening);
    rangeText_->SetLabel(LimitedOnOffRangeText(min, max, unit));
    // SetValue on a check box sends no click event, so the greying has to be started by hand.
    OnEnableClick();
    LayOut(sizer);
}

void GetLimitedOnOffSetting::OnEnableClick() {
    const bool on = enableBox_->GetValue();
    rangeText_->Enable(on);
    numberField_->Enable(on);
}

void GetLimitedOnOffSetting::OnOK() {
    // The box alone decides: with 30 in the field and the box cleared, 0 is stored.
    if (value_) *value_ = enableBox_->GetValue() ? static_cast<std::int32_t>(ReadNumberField(numberField_)) : 0;
    Finish(wxID_OK);
}
