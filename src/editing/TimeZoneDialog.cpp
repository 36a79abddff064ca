/*
 * Lets the user pick a time zone and a daylight-saving flag and writes both, with the zone's text,
 * to the caller's variables on OK. The constructor fills the list and selects the current zone;
 * OnOK turns the selected position back into an offset. Both directions depend on list positions
 * being zone indexes.
 */
#include "editing/TimeZoneDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "tree/TimeZones.h"

TimeZoneDialog::TimeZoneDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&,
                               std::int32_t* offset, std::uint8_t* flag, wxString* text)
    : PromptDialog(parent, id, _("Time zone")) {
    wxWindow* panel = Panel();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, wxID_ANY, _("Choose the time zone"), wxDefaultPosition, wxDefaultSize,
                                0, "ID_STATICTEXT1"),
               0, wxALL, 5);
    choice_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                           wxDefaultValidator, "ID_CHOICE1");
    // Added in index order and left unsorted, so that a position in the list can be passed to
    // TimeZoneOffset.
    for (int i = 0; i < kTimeZoneCount; ++i) choice_->Append(TimeZoneText(i));
    sizer->Add(choice_, 0, wxALL | wxEXPAND, 5);
    daylightSaving_ = new wxCheckBox(panel, wxID_ANY, _("Daylight saving (Depending on network)"),
                                     wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX1");
    sizer->Add(daylightSaving_, 0, wxALL, 5);
    sizer->Add(new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                "ID_STATICLINE1"),
               0, wxALL | wxEXPAND, 5);
    sizer->Add(MakeButtonRow(_("Ok"), 0), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    LayOut(sizer);
    // The pointers are kept together or not at all, so OnOK needs to test only offset_ before
    // writing through all three.
    if (offset && flag && text) {
        choice_->SetSelection(FindTimeZoneIndex(*offset));
        daylightSaving_->SetValue(*flag != 0);
        offset_ = offset;
        flag_ = flag;
        text_ = text;
    }
}

// Reads the text from the filled list, so the label matches what the user sees there.
wxString TimeZoneDialog::FormatTimeZoneLabel(std::int32_t offset) const {
    return choice_->GetString(static_cast<unsigned>(FindTimeZoneIndex(offset)));
}

void TimeZoneDialog::OnOK() {
    const int selection = choice_->GetSelection();
    // No selection is a negative index. Nothing is written in this case, and the separate result
    // tells it from a cancel.
    if (selection < 0 || selection >= kTimeZoneCount || !offset_) {
        Finish(wxID_IGNORE);
        return;
    }
    *offset_ = TimeZoneOffset(selection);
    *text_ = choice_->GetString(static_cast<unsigned>(selection));
    *flag_ = daylightSaving_->GetValue() ? 1 : 0;
    Finish(wxID_OK);
}
