/*
 * Builds a window of three masked fields over two buttons and keeps its outcome in `result`, which
 * starts as wxCANCEL and becomes wxOK only when the new password and its repetition match. Both
 * button handlers set `result` first and then end the window through Finish. The passwords live
 * only in the text controls, so a caller must fetch them while the window object still exists.
 */
#include "session/PassWordChangeDialog.h"
#include "common/EndDialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

const long PassWordChangeDialog::ID_STATICTEXT1 = wxNewId();
const long PassWordChangeDialog::ID_TEXTCTRL1 = wxNewId();
const long PassWordChangeDialog::ID_STATICTEXT2 = wxNewId();
const long PassWordChangeDialog::ID_TEXTCTRL2 = wxNewId();
const long PassWordChangeDialog::ID_STATICTEXT3 = wxNewId();
const long PassWordChangeDialog::ID_TEXTCTRL3 = wxNewId();
const long PassWordChangeDialog::ID_BUTTON2 = wxNewId();
const long PassWordChangeDialog::ID_BUTTON1 = wxNewId();

PassWordChangeDialog::PassWordChangeDialog(wxWindow* parent, wxWindowID id) {
    Create(parent, id, _("Set/Change Password"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("id"));
    // Four rows of two cells, filled left to right in the order of the Add calls: three label and
    // field pairs, then Ok and Cancel, 3 * 2 + 2 = 8.
    auto* grid = new wxFlexGridSizer(4, 2, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(0);

    auto addRow = [&](long labelId, const wxString& label, const char* labelName, long fieldId,
                      const char* fieldName) {
        grid->Add(new wxStaticText(this, labelId, label, wxDefaultPosition, wxDefaultSize, 0,
                                   labelName),
                  0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        auto* field = new wxTextCtrl(this, fieldId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_PASSWORD, wxDefaultValidator, fieldName);
        // Limits what can be typed: with 15 characters in the field, a sixteenth is not taken.
        field->SetMaxLength(kMaxPasswordChars);
        grid->Add(field, 1, wxALL | wxEXPAND, 5);
        return field;
    };
    TextCtrl1 = addRow(ID_STATICTEXT1, _("Type old password"), "ID_STATICTEXT1", ID_TEXTCTRL1,
                       "ID_TEXTCTRL1");
    TextCtrl2 = addRow(ID_STATICTEXT2, _("Type new password"), "ID_STATICTEXT2", ID_TEXTCTRL2,
                       "ID_TEXTCTRL2");
    TextCtrl3 = addRow(ID_STATICTEXT3, _("Re-type new password"), "ID_STATICTEXT3", ID_TEXTCTRL3,
                       "ID_TEXTCTRL3");
    Button2 = new wxButton(this, ID_BUTTON2, _("Ok"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, wxS("ID_BUTTON2"));
    grid->Add(Button2, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    Button1 = new wxButton(this, ID_BUTTON1, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, wxS("ID_BUTTON1"));
    grid->Add(Button1, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    SetSizer(grid);
    grid->Fit(this);
    grid->SetSizeHints(this);
    Centre(wxBOTH);

    // The buttons carry ids of their own, not wxID_OK and wxID_CANCEL, so wxDialog's built-in
    // handling of those two does not answer them; without these bindings a click would do nothing.
    Bind(wxEVT_BUTTON, &PassWordChangeDialog::OnOk, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &PassWordChangeDialog::OnCancel, this, ID_BUTTON1);
}

PassWordChangeDialog::~PassWordChangeDialog() = default;

// Gives the fields' present text whatever the outcome, so check GetResult for wxOK first.
void PassWordChangeDialog::GetPasswords(wxString& oldPassword, wxString& newPassword) const {
    oldPassword = TextCtrl1->GetValue();
    newPassword = TextCtrl2->GetValue();
}

void PassWordChangeDialog::OnOk(wxCommandEvent&) {
    // An exact, case-sensitive comparison; two empty fields match as well. On a mismatch the
    // window stays open with its fields unchanged.
    if (TextCtrl2->GetValue() == TextCtrl3->GetValue()) {
        result = wxOK;
        Finish(wxID_OK);
        return;
    }
    wxMessageBox(_("New passwords do not match"), _("Password error"), wxOK | wxCENTRE, nullptr);
}

void PassWordChangeDialog::OnCancel(wxCommandEvent&) {
    result = wxCANCEL;
    Finish(wxID_CANCEL);
}

void PassWordChangeDialog::Finish(int code) {
    FinishDialog(*this, code);
}
