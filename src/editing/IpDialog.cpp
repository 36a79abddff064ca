/*
 * Shows the caller's address bytes in four spin controls limited to 0..255 and copies all four
 * back when OK is pressed. The base class supplies the panel, the buttons and the single way to
 * end, while the constructor lays out the fields and fills them last. The bytes are reached
 * through the caller's pointer, so they must stay valid until the dialog has ended.
 */
#include "editing/IpDialog.h"

#include <wx/intl.h>
#include <wx/statbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

IpDialog::IpDialog(wxWindow* parent, std::uint8_t* ip, const wxString& title, wxWindowID id,
                   const wxPoint&, const wxSize&)
    : PromptDialog(parent, id, title), ip_(ip) {
    wxWindow* panel = Panel();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Give new IP"));
    static const char* const fieldNames[4] = {"ID_SPINCTRL2", "ID_SPINCTRL3", "ID_SPINCTRL4", "ID_SPINCTRL5"};
    static const char* const dotNames[3] = {"ID_STATICTEXT1", "ID_STATICTEXT2", "ID_STATICTEXT3"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, _("."), wxDefaultPosition, wxDefaultSize, 0,
                                      dotNames[i - 1]),
                     0, wxALIGN_CENTER_VERTICAL);
        fields_[i] = new wxSpinCtrl(box->GetStaticBox(), wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, 0, 0,
                                    255, 0, fieldNames[i]);
        box->Add(fields_[i], 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    }
    sizer->Add(box, 0, wxEXPAND);
    sizer->Add(new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                "ID_STATICLINE1"),
               0, wxALL | wxEXPAND, 1);
    sizer->Add(MakeButtonRow(_("Ok"), 1), 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    LayOut(sizer);
    for (int i = 0; i < 4; ++i) fields_[i]->SetValue(ip_ ? ip_[i] : 0);
}

void IpDialog::OnOK() {
    // ReadNumberField keeps the number within the control's 0..255, so the cast loses nothing: a
    // typed 300 is stored as 255, an empty field as 0. A null pointer stores nothing, yet the
    // prompt still ends with wxID_OK.
    if (ip_)
        for (int i = 0; i < 4; ++i) ip_[i] = static_cast<std::uint8_t>(ReadNumberField(fields_[i]));
    Finish(wxID_OK);
}
