#include "session/WaitForPhoneDialog.h"
#include "common/EndDialog.h"

#include "device/qdm_device.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>

const long WaitForPhoneDialog::ID_GAUGE1 = wxNewId();
const long WaitForPhoneDialog::ID_STATICLINE1 = wxNewId();
const long WaitForPhoneDialog::ID_BUTTON1 = wxNewId();
const long WaitForPhoneDialog::ID_PANEL1 = wxNewId();
const long WaitForPhoneDialog::ID_TIMER1 = wxNewId();

int WaitForPhoneDialog::tickMs = WaitForPhoneDialog::kDefaultTickMs;
int WaitForPhoneDialog::openCount = 0;

WaitForPhoneDialog::WaitForPhoneDialog(wxWindow* parent, qdm_device* deviceModel, wxWindowID,
                                       const wxPoint&, const wxSize&)
    : model(deviceModel) {
    Create(parent, wxID_ANY, _("Waiting for device.."), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE);
    wxWindow* unitsOf = parent ? parent : static_cast<wxWindow*>(this);
    SetClientSize(unitsOf->ConvertDialogToPixels(wxSize(112, 41)));

    panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                        wxS("ID_PANEL1"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    gauge = new wxGauge(panel, ID_GAUGE1, static_cast<int>(kGaugeRange), wxDefaultPosition,
                        wxDLG_UNIT(panel, wxSize(100, 9)), wxGA_SMOOTH, wxDefaultValidator,
                        wxS("ID_GAUGE1"));
    column->Add(gauge, 1, wxALL | wxEXPAND, 5);
    auto* line = new wxStaticLine(panel, ID_STATICLINE1, wxDefaultPosition, wxSize(10, -1),
                                  wxLI_HORIZONTAL, wxS("ID_STATICLINE1"));
    column->Add(line, 0, wxALL | wxEXPAND, 1);
    cancelButton = new wxButton(panel, ID_BUTTON1, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, wxS("ID_BUTTON1"));
    column->Add(cancelButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    panel->SetSizer(column);
    column->Fit(panel);
    column->SetSizeHints(panel);

    // One wait window at a time: a second one keeps out of the way.
    if (openCount == 0) {
        openCount = 1;
        holdsSlot = true;
    }

    timer.SetOwner(this, ID_TIMER1);
    if (holdsSlot) timer.Start(tickMs);
    Centre(wxBOTH);

    Bind(wxEVT_TIMER, &WaitForPhoneDialog::OnTimer, this, ID_TIMER1);
    Bind(wxEVT_BUTTON, &WaitForPhoneDialog::OnCancel, this, ID_BUTTON1);
}

WaitForPhoneDialog::~WaitForPhoneDialog() {
    timer.Stop();
    // Only the window that took the slot gives it back.
    if (holdsSlot && openCount > 0) --openCount;
}

int WaitForPhoneDialog::ShowModal() {
    if (!holdsSlot) return wxID_CANCEL;
    return wxDialog::ShowModal();
}

void WaitForPhoneDialog::Finish(int code) {
    timer.Stop();
    FinishDialog(*this, code);
}

void WaitForPhoneDialog::OnTimer(wxTimerEvent&) {
    if (model && model->IsConnected()) {
        Finish(wxID_OK);
        return;
    }
    if (tickCounter <= kGaugeRange) gauge->SetValue(static_cast<int>(tickCounter));
    if (++tickCounter > kLastTick) tickCounter = 0;
}

void WaitForPhoneDialog::OnCancel(wxCommandEvent&) { Finish(wxID_CANCEL); }
