/*
 * Builds the common frame of a prompt and routes its buttons and close box to OnOK and OnCancel. A
 * derived constructor puts its controls on the panel, creates the buttons, then calls LayOut with
 * the finished sizer. The handlers and Finish share the flag ended_, which lets only the first
 * ending count.
 */
#include "editing/PromptDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "editing/PromptValues.h"
#include "common/EndDialog.h"
#include "common/LimitedText.h"

PromptDialog::PromptDialog(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "id") {
    panel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
    // The event is not skipped, so wxDialog's own close handling does not run and a derived
    // OnCancel decides how the prompt ends.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        if (!ended_) OnCancel();
    });
}

void PromptDialog::CreateButtons(const wxString& okCaption) {
    // With wxID_ANY instead of the stock wxID_OK and wxID_CANCEL, wxDialog's built-in button
    // handling leaves the clicks to the handlers bound below.
    okButton_ = new wxButton(panel_, wxID_ANY, okCaption, wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "ID_BUTTON1");
    cancelButton_ = new wxButton(panel_, wxID_ANY, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_BUTTON2");
    okButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!ended_) OnOK();
    });
    cancelButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!ended_) OnCancel();
    });
    okButton_->SetDefault();
}

wxBoxSizer* PromptDialog::MakeButtonRow(const wxString& okCaption, int buttonProportion) {
    CreateButtons(okCaption);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(okButton_, buttonProportion, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(cancelButton_, buttonProportion, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    return row;
}

void PromptDialog::LayOut(wxSizer* panelSizer) {
    panel_->SetSizer(panelSizer);
    panelSizer->Fit(panel_);
    panelSizer->SetSizeHints(panel_);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel_, 1, wxEXPAND);
    SetSizerAndFit(top);
}

void PromptDialog::Finish(int code) {
    if (ended_) return;
    // Set before FinishDialog, so an event arriving while the dialog ends already finds it ended.
    ended_ = true;
    FinishDialog(*this, code);
}

long PromptDialog::ReadNumberField(const wxSpinCtrl* field) {
    return NumberFieldValue(field->GetTextValue(), field->GetMin(), field->GetMax());
}

void PromptDialog::SetLimitedText(wxTextCtrl* field, const wxString& text, unsigned long maxChars) {
    ShowLimitedText(*field, text, maxChars);
}
