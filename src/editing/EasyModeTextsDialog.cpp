#include "editing/EasyModeTextsDialog.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "device/Latin1.h"
#include "editing/PromptValues.h"
#include "codec/Records.h"

EasyModeTextsDialog::EasyModeTextsDialog(wxWindow* parent, EasyModeTexts* texts, const EasyModeTextLimits& limits,
                                         bool textsGot, wxWindowID id, const wxPoint&, const wxSize&)
    : PromptDialog(parent, id, _("Easy mode status texts")), texts_(texts), limits_(limits), textsGot_(textsGot) {
    for (std::size_t& limit : limits_) limit = std::min(limit, kEasyModeTextChars);
    wxWindow* panel = Panel();
    auto* grid = new wxFlexGridSizer(5, 2, 0, 0);
    grid->AddGrowableCol(1);
    const wxString labels[3] = {_("GSM status"), _("GNSS status"), _("Battery status")};
    static const char* const labelNames[3] = {"ID_STATICTEXT1", "ID_STATICTEXT2", "ID_STATICTEXT3"};
    static const char* const fieldNames[3] = {"ID_TEXTCTRL1", "ID_TEXTCTRL2", "ID_TEXTCTRL3"};
    // Texts the window has not got show nothing: no value of the image stands for them.
    const char* stored[3] = {nullptr, nullptr, nullptr};
    if (texts_ && textsGot_) {
        stored[0] = texts_->gsm_text;
        stored[1] = texts_->gps_text;
        stored[2] = texts_->bat_text;
    }
    for (int i = 0; i < 3; ++i) {
        grid->Add(new wxStaticText(panel, wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize, 0, labelNames[i]),
                  1, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
        fields_[i] = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, fieldNames[i]);
        SetLimitedText(fields_[i], stored[i] ? Latin1FieldToString(stored[i], sizeof texts_->gsm_text) : wxString(),
                       static_cast<unsigned long>(limits_[i]));
        fields_[i]->Enable(textsGot_);
        grid->Add(fields_[i], 1, wxALL | wxEXPAND, 5);
    }
    // Under the fields, while the texts are off: why.
    note_ = new wxStaticText(panel, wxID_ANY,
                             _("The easy mode status texts travel to the device together, and this window has not "
                               "got them from the device or a file: they cannot be changed until \"Read from "
                               "device\" or \"Read from file\" gives them."));
    note_->Wrap(ConvertDialogToPixels(wxSize(150, 0)).x);
    note_->Show(!textsGot_);
    grid->AddSpacer(0);
    grid->Add(note_, 1, wxALL | wxEXPAND, 5);
    // The grid's last row: "Ok" under the labels, "Cancel" under the fields.
    CreateButtons(_("Ok"));
    grid->Add(OkButton(), 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    grid->Add(CancelButton(), 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    LayOut(grid);
}

void EasyModeTextsDialog::OnOK() {
    // Texts the window has not got are not written, whatever the fields hold.
    if (!textsGot_) {
        Finish(wxID_IGNORE);
        return;
    }
    std::string typed[3];
    for (int i = 0; i < 3; ++i) {
        const wxString text = fields_[i]->GetValue();
        if (!TypedTextToLatin1(text, typed[i])) {
            wxMessageBox(NotLatin1Message(text), _("Error!"), wxOK | wxCENTRE, this);
            return;
        }
    }
    // A stored text shows whole, also one longer than its limit, and stays
    // as it is when left so; only a changed text is held to the limit.
    if (const int tooLong = texts_ ? EasyModeTextTooLong(*texts_, typed, limits_) : -1; tooLong >= 0) {
        wxMessageBox(TooLongMessage(fields_[tooLong]->GetValue(), limits_[tooLong]), _("Error!"), wxOK | wxCENTRE,
                     this);
        return;
    }
    Finish(texts_ ? CommitEasyModeTexts(*texts_, typed, limits_) : wxID_IGNORE);
}
