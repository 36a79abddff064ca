/*
 * Shows one count of seconds as four spin fields and turns them back into a count when the user
 * accepts. SetControls does the splitting, both for the opening value and for the bound shown
 * after a refusal. OnOK joins the fields, tests the sum against min_ and max_, and either stores
 * it and ends the prompt or leaves it open for another try.
 */
#include "editing/GetTimeFromUserDialog.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "editing/PromptValues.h"

namespace {

// The range given here limits one part only; whether the whole span is allowed is decided in OnOK.
wxSpinCtrl* MakeField(wxWindow* panel, int max, const char* name) {
    // Arrows wrap around at the ends of the range (59 up gives 0).
    return new wxSpinCtrl(panel, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_WRAP, 0, max, 0,
                          name);
}

wxStaticText* MakeCaption(wxWindow* panel, const wxString& text, const char* name) {
    return new wxStaticText(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
}

}  // namespace

GetTimeFromUserDialog::GetTimeFromUserDialog(wxWindow* parent, std::int32_t* value, std::int32_t min,
                                             std::int32_t max, const wxString& title, wxWindowID,
                                             const wxPoint&, const wxSize&)
    : PromptDialog(parent, wxID_ANY, title), min_(min), max_(max), value_(value) {
    wxWindow* panel = Panel();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Placeholder wording, replaced below by a line made from the real bounds.
    promptLine_ = MakeCaption(panel, _("Enter time span between 00   00:00:00  .. 00  00:00:00 (hh:mm:ss)."),
                              "ID_STATICTEXT1");
    sizer->Add(promptLine_, 1, wxALL | wxEXPAND, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    days_ = MakeField(panel, 99, "ID_SPINCTRL1");
    hours_ = MakeField(panel, 23, "ID_SPINCTRL2");
    minutes_ = MakeField(panel, 59, "ID_SPINCTRL3");
    seconds_ = MakeField(panel, 59, "ID_SPINCTRL4");
    const int field = wxALL | wxALIGN_CENTER_VERTICAL;
    row->Add(days_, 1, field, 5);
    row->Add(MakeCaption(panel, _("Days"), "ID_STATICTEXT2"), 0, field, 1);
    row->Add(new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, panel->ConvertDialogToPixels(wxSize(15, 2)),
                              wxLI_HORIZONTAL, "ID_STATICLINE1"),
             0, field, 5);
    row->Add(hours_, 1, field, 5);
    row->Add(MakeCaption(panel, ":", "ID_STATICTEXT3"), 0, field, 1);
    row->Add(minutes_, 1, field, 5);
    row->Add(MakeCaption(panel, ":", "ID_STATICTEXT4"), 0, field, 1);
    row->Add(seconds_, 1, field, 5);
    row->Add(MakeCaption(panel, wxEmptyString, "ID_STATICTEXT5"), 0, field, 1);
    sizer->Add(row, 1, wxALL | wxEXPAND, 5);
    sizer->Add(new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                "ID_STATICLINE2"),
               0, wxALL | wxEXPAND, 5);
    sizer->Add(MakeButtonRow(_("Ok"), 1), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    const TimeSpanParts top = SplitTimeSpan(static_cast<std::uint32_t>(max_));
    promptLine_->SetLabel(TimeSpanPromptLine(min_, max_));
    // Parts the largest span can't reach are greyed: a max of 7200 greys the days only, a max of
    // 600 the hours too. The hours are tested only when there are no days, since a max of 86400
    // splits into 1 day and 0 hours yet needs the hours field for shorter spans.
    if (top.days == 0) {
        days_->Disable();
        if (top.hours == 0) hours_->Disable();
    }
    LayOut(sizer);
    // Without a caller's value the prompt opens at min_. The opening value is not tested against
    // the bounds here; that waits for OnOK.
    SetControls(value_ ? *value_ : min_);
}

// For example, 93784 shows as 1 day 02:03:04.
void GetTimeFromUserDialog::SetControls(std::int32_t seconds) {
    const TimeSpanParts parts = SplitTimeSpan(static_cast<std::uint32_t>(seconds));
    days_->SetValue(static_cast<int>(parts.days));
    hours_->SetValue(static_cast<int>(parts.hours));
    minutes_->SetValue(static_cast<int>(parts.minutes));
    seconds_->SetValue(static_cast<int>(parts.seconds));
    seconds_->SetFocus();
}

void GetTimeFromUserDialog::OnOK() {
    // Greyed fields are read as well, so whatever they show counts towards the total.
    const std::int64_t total = TimeSpanTotal(ReadNumberField(days_), ReadNumberField(hours_),
                                             ReadNumberField(minutes_), ReadNumberField(seconds_));
    std::int32_t accepted = 0;
    // On refusal, accepted holds the nearer bound: with 60..3600, an entry of 2 hours is turned
    // into 01:00:00. The caller's value stays untouched, and a second OK takes the bound.
    if (!SnapTimeSpan(total, min_, max_, accepted)) {
        ++refused_;
        SetControls(accepted);
        RequestUserAttention(wxUSER_ATTENTION_ERROR);
        wxBell();
        return;
    }
    if (value_) *value_ = accepted;
    Finish(wxID_OK);
}
