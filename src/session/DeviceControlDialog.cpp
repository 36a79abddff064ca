#include "session/DeviceControlDialog.h"
#include "common/EndDialog.h"

#include "common/LimitedText.h"
#include "device/qdm_device.h"
#include "models/QuibModel.h"
#include "session/OwnedModal.h"
#include "session/PassWordChangeDialog.h"
#include "session/SessionWindows.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstddef>


const long DeviceControlDialog::ID_TEXTCTRL1 = wxNewId();
const long DeviceControlDialog::ID_SLIDER1 = wxNewId();
const long DeviceControlDialog::ID_BUTTON1 = wxNewId();
const long DeviceControlDialog::ID_BUTTON2 = wxNewId();
const long DeviceControlDialog::ID_BUTTON5 = wxNewId();
const long DeviceControlDialog::ID_STATICLINE1 = wxNewId();
const long DeviceControlDialog::ID_BUTTON3 = wxNewId();
const long DeviceControlDialog::ID_BUTTON4 = wxNewId();
const long DeviceControlDialog::ID_PANEL1 = wxNewId();
const long DeviceControlDialog::ID_TIMER1 = wxNewId();

DeviceControlDialog::Timing DeviceControlDialog::defaultTiming;

DeviceControlDialog::DeviceControlDialog(wxWindow* parent, qdm_device* deviceModel, wxWindowID,
                                         const wxPoint&, const wxSize&)
    : model(deviceModel), timing(defaultTiming) {
    Create(parent, wxID_ANY, _("Device Control"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("id"));
    SetClientSize(wxDLG_UNIT(parent, wxSize(210, 193)));
    BuildLayout();

    previewTimer.SetOwner(this, ID_TIMER1);
    for (const auto& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP,
                             wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                             wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        Slider1->Bind(type, &DeviceControlDialog::OnContrastScroll, this);
    Bind(wxEVT_TIMER, &DeviceControlDialog::OnContrastTimer, this, ID_TIMER1);
    Bind(wxEVT_BUTTON, &DeviceControlDialog::OnReboot, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &DeviceControlDialog::OnFactoryReset, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &DeviceControlDialog::OnSetPassword, this, ID_BUTTON5);
    Bind(wxEVT_BUTTON, &DeviceControlDialog::OnOk, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &DeviceControlDialog::OnCancel, this, ID_BUTTON4);
}

DeviceControlDialog::~DeviceControlDialog() { previewTimer.Stop(); }

void DeviceControlDialog::BuildLayout() {
    Panel1 = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                         wxS("ID_PANEL1"));
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* nameBox = new wxStaticBoxSizer(wxHORIZONTAL, Panel1, _("Device name"));
    TextCtrl1 = new wxTextCtrl(nameBox->GetStaticBox(), ID_TEXTCTRL1, wxEmptyString,
                               wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                               wxS("ID_TEXTCTRL1"));
    TextCtrl1->SetMaxLength(NameChars());
    nameBox->Add(TextCtrl1, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    column->Add(nameBox, 1, wxALL | wxEXPAND, 5);

    auto* contrastBox = new wxStaticBoxSizer(wxHORIZONTAL, Panel1, _("Display contrast"));
    Slider1 = new wxSlider(contrastBox->GetStaticBox(), ID_SLIDER1, 0, 0, kMaxContrast,
                           wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL | wxSL_LABELS,
                           wxDefaultValidator, wxS("ID_SLIDER1"));
    Slider1->SetPageSize(5);
    contrastBox->Add(Slider1, 1, wxALL | wxEXPAND, 5);
    column->Add(contrastBox, 1, wxALL | wxEXPAND, 5);

    auto addButton = [&](wxSizer* row, long id, const wxString& label, const char* name) {
        auto* button = new wxButton(Panel1, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, name);
        row->Add(button, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    };
    auto* commands = new wxBoxSizer(wxHORIZONTAL);
    addButton(commands, ID_BUTTON1, _("Reboot device"), "ID_BUTTON1");
    addButton(commands, ID_BUTTON2, _("Factory reset"), "ID_BUTTON2");
    addButton(commands, ID_BUTTON5, _("Set password"), "ID_BUTTON5");
    column->Add(commands, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    column->Add(new wxStaticLine(Panel1, ID_STATICLINE1, wxDefaultPosition, wxSize(10, -1),
                                 wxLI_HORIZONTAL, wxS("ID_STATICLINE1")),
                0, wxALL | wxEXPAND, 1);

    auto* answers = new wxBoxSizer(wxHORIZONTAL);
    addButton(answers, ID_BUTTON3, _("OK"), "ID_BUTTON3");
    addButton(answers, ID_BUTTON4, _("Cancel"), "ID_BUTTON4");
    column->Add(answers, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    Panel1->SetSizer(column);
    column->Fit(Panel1);
    column->SetSizeHints(Panel1);
    SetClientSize(Panel1->GetSize());
}

int DeviceControlDialog::ShowModal() {
    // A device lost before the window showed (the settings window's wait
    // window may have run meanwhile, and the device may be back): the window
    // does not open, and the device that came back is sent nothing for it.
    if (!FetchAndShowValues()) return wxID_CANCEL;
    return wxDialog::ShowModal();
}

bool DeviceControlDialog::FetchAndShowValues() {
    if (model) {
        // The answers are decoded by the settings window while events run.
        const std::uint32_t lossesBefore = model->LinkLosses();
        const auto lost = [this, lossesBefore] { return model->DeviceLostSince(lossesBefore); };
        if (lost()) return false;
        model->RequestSetting(kContrastId);
        YieldToPendingEvents();
        if (lost()) return false;
        model->RequestSetting(kDeviceNameId);
        WaitWithEvents(nullptr, timing.fetchPauseMs);
        if (lost()) return false;
    }
    ShowValues();
    return true;
}

unsigned long DeviceControlDialog::NameChars() const {
    const std::size_t editable = model ? model->EditableTextChars(kDeviceNameId, 0) : kMaxNameChars;
    return static_cast<unsigned long>(std::min<std::size_t>(kMaxNameChars, editable));
}

void DeviceControlDialog::ShowValues() {
    if (!model) return;
    // A stored name longer than the field's limit (the device holds 16
    // characters) shows whole, never as an empty field.
    ShowLimitedText(*TextCtrl1, model->GetDeviceName(), NameChars());
    int contrast = model->GetContrast();
    if (contrast < 0) contrast = 0;
    if (contrast > kMaxContrast) contrast = kMaxContrast;
    Slider1->SetValue(contrast);
    // Remember what is shown (a long name may have been cut by the field, a
    // contrast above the scale shows as its top), so that an untouched
    // control never writes anything back.
    shownName = TextCtrl1->GetValue();
    shownContrast = Slider1->GetValue();
}

void DeviceControlDialog::OnContrastScroll(wxScrollEvent& event) {
    previewTimer.Stop();
    previewTimer.StartOnce(timing.previewDelayMs);
    event.Skip();
}

void DeviceControlDialog::OnContrastTimer(wxTimerEvent&) {
    if (model) model->PreviewContrast(Slider1->GetValue() & 0xFF);
}

void DeviceControlDialog::OnOk(wxCommandEvent&) {
    if (!model) {
        Finish(wxID_OK);
        return;
    }
    const std::uint32_t lossesBefore = model->LinkLosses();
    const wxString name = TextCtrl1->GetValue();
    bool nameFailed = false;
    if (name != shownName) {
        // Nothing is stored, and nothing sent, when the device cannot hold the name.
        if (!model->SetDeviceName(name)) {
            wxMessageBox(_("The device name holds characters that the device cannot store."),
                         _("Error!"), wxOK | wxICON_ERROR, this);
            return;
        }
        nameFailed = model->WriteSetting(kDeviceNameId, 0) != 0;
    }
    const int contrast = Slider1->GetValue();
    bool contrastFailed = false;
    if (contrast != shownContrast) {
        model->SetContrast(contrast & 0xFF);
        contrastFailed = model->WriteSetting(kContrastId, 0) != 0;
    }
    // What the device did not confirm: cut short by its loss, or given up
    // by the link while it stayed (the frame went unanswered every time).
    if (nameFailed || contrastFailed)
        SayCutShort(NotConfirmedNotice(nameFailed, contrastFailed, model->DeviceLostSince(lossesBefore)));
    Finish(wxID_OK);
}

wxString DeviceControlDialog::NotConfirmedNotice(bool name, bool contrast, bool lost) {
    if (lost) {
        if (name && contrast)
            return _("The device was lost while the new device name and display contrast were written: the device "
                     "may not have them.\n\"Device control\" sets them again.");
        if (name)
            return _("The device was lost while the new device name was written: the device may not have it.\n"
                     "\"Device control\" sets it again.");
        return _("The device was lost while the new display contrast was written: the device may not have it.\n"
                 "\"Device control\" sets it again.");
    }
    if (name && contrast)
        return _("The device did not confirm the new device name and display contrast: it may not have them.\n"
                 "\"Device control\" sets them again.");
    if (name)
        return _("The device did not confirm the new device name: it may not have it.\n"
                 "\"Device control\" sets it again.");
    return _("The device did not confirm the new display contrast: it may not have it.\n"
             "\"Device control\" sets it again.");
}

void DeviceControlDialog::OnCancel(wxCommandEvent&) {
    previewTimer.Stop();
    Finish(wxID_CANCEL);
}

void DeviceControlDialog::OnReboot(wxCommandEvent&) {
    RestartDevice(_("Ok to reboot device?"), false, &qdm_device::RebootDevice,
                  _("The device was lost before it confirmed the reboot: it may not have rebooted.\n"
                    "\"Reboot device\" in \"Device control\" reboots it."),
                  _("The device did not confirm the reboot: it may not have rebooted.\n"
                    "\"Reboot device\" in \"Device control\" reboots it."));
}

void DeviceControlDialog::OnFactoryReset(wxCommandEvent&) {
    RestartDevice(_("Click OK to reset all settings to default?"), true, &qdm_device::ResetToDefaults,
                  _("The device was lost before it confirmed the factory reset: its settings may not have been "
                    "reset.\n\"Factory reset\" in \"Device control\" resets them."),
                  _("The device did not confirm the factory reset: its settings may not have been reset.\n"
                    "\"Factory reset\" in \"Device control\" resets them."));
}

void DeviceControlDialog::RestartDevice(const wxString& question, bool disableFirst,
                                        int (qdm_device::*command)(), const wxString& cutShort,
                                        const wxString& notConfirmed) {
    if (wxMessageBox(question, _("Confirm"), wxOK | wxCANCEL | wxICON_QUESTION, this) != wxOK) return;
    previewTimer.Stop();
    if (disableFirst) Panel1->Disable();
    // A device that confirmed the command leaves the link as it restarts; one
    // lost before it confirmed may never have had it, and one that stayed
    // without confirming it (the link gave the frame up) most likely never
    // had it.
    bool confirmed = true, lost = false;
    std::uint32_t linkOfTheCommand = 0;
    if (model) {
        const std::uint32_t lossesBefore = model->LinkLosses();
        confirmed = (model->*command)() == 0;
        lost = !confirmed && model->DeviceLostSince(lossesBefore);
        // The loss count the command was queued with: the link that
        // confirmed it.
        linkOfTheCommand = model->LastCommandQueuedAt().value_or(lossesBefore);
    }
    if (!disableFirst) Panel1->Disable();
    // The device leaves the link while it restarts; the settings window
    // learns of it from the worker as usual. Nobody waits for a device that
    // did not confirm the command. The leaving is judged by the link's loss
    // count, not by the link being down at a look: the worker may lose the
    // device and open it again between two looks (a restart shorter than a
    // look, or a worker held up until the device was back).
    for (int poll = 0; model && confirmed && poll < timing.linkDropPolls; ++poll) {
        if (model->DeviceLostSince(linkOfTheCommand)) break;
        if (timing.linkDropPause)
            timing.linkDropPause(timing.linkDropPollMs);
        else
            wxMilliSleep(static_cast<unsigned long>(timing.linkDropPollMs));
    }
    if (!confirmed) SayCutShort(lost ? cutShort : notConfirmed);
    Finish(wxID_RESET);
}

DeviceControlDialog::PasswordOutcome DeviceControlDialog::ChangeDevicePassword(
    const wxString& oldPassword, const wxString& newPassword) {
    if (!model || !IsSendablePassword(oldPassword) || !IsSendablePassword(newPassword))
        return PasswordOutcome::NotSendable;
    // The device answers the change with an access answer, decoded into the
    // session state while events run; until then the state stays "none".
    // A frame whose acknowledgement was lost goes out again, and the device
    // handles each copy: once it has taken the change, it refuses the copy,
    // since the old password no longer holds. Its grant at any point of the
    // attempt is therefore the verdict.
    const std::uint32_t lossesBefore = model->LinkLosses();
    const std::uint32_t grantsBefore = model->AccessGrants();
    const std::uint32_t resentBefore = model->LinkRetransmissions();
    model->ChangePassword(oldPassword, newPassword);
    // Refused at once, the device already away: the change never went out.
    if (!model->LastCommandQueuedAt()) return PasswordOutcome::NotSent;
    {
        wxWindowDisabler noInput;
        WaitWithEvents(
            [this, grantsBefore] {
                return model->GetSessionState() != kSessionNone || model->AccessGrants() != grantsBefore ||
                       !model->IsConnected();
            },
            timing.passwordAnswerWaitMs, timing.passwordAnswerSliceMs);
    }
    if (model->AccessGrants() != grantsBefore) return PasswordOutcome::Changed;
    switch (model->GetSessionState()) {
    case kSessionGranted: return PasswordOutcome::Changed;
    case kSessionNone: return model->DeviceLostSince(lossesBefore) ? PasswordOutcome::Lost : PasswordOutcome::NoAnswer;
    default:
        // A refusal after a frame went out again may be that of a copy, the
        // device's answer to the first having been lost: no verdict then.
        return model->LinkRetransmissions() != resentBefore ? PasswordOutcome::NoAnswer : PasswordOutcome::Refused;
    }
}

void DeviceControlDialog::OnSetPassword(wxCommandEvent&) {
    for (;;) {
        if (model) model->SetSessionState(kSessionRequested);
        wxString oldPassword, newPassword;
        {
            OwnedModal<PassWordChangeDialog> dialog(this, wxID_ANY);
            dialog.ShowModal();
            if (!dialog || dialog->GetResult() != wxOK) return;
            dialog->GetPasswords(oldPassword, newPassword);
        }
        switch (ChangeDevicePassword(oldPassword, newPassword)) {
        case PasswordOutcome::Changed:
            wxMessageBox(_("Password changed successfully"), _("Ok!"), wxOK, nullptr);
            return;
        case PasswordOutcome::Refused:
            wxMessageBox(_("Password incorrect"), _("Error!"), wxOK, nullptr);
            break;  // another attempt
        case PasswordOutcome::NotSendable:
            wxMessageBox(_("The password holds characters that the device cannot store."), _("Error!"),
                         wxOK, nullptr);
            break;  // another attempt
        case PasswordOutcome::NoAnswer:
            // Like a loss, no answer leaves the device with either password;
            // the one a read's password prompt takes tells which.
            SayCutShort(_("The device did not answer the password change: it may have kept its old password or "
                          "taken the new one.\nThe password that \"Read from device\" takes is the one the device "
                          "has; \"Set password\" in \"Device control\" changes it again."));
            return;
        case PasswordOutcome::Lost:
            SayCutShort(_("The device was lost during the password change: it may have kept its old password or "
                          "taken the new one.\nThe password that \"Read from device\" takes is the one the device "
                          "has; \"Set password\" in \"Device control\" changes it again."));
            return;
        case PasswordOutcome::NotSent:
            SayCutShort(_("The device was away when the password change was to be sent: nothing was sent, and the "
                          "device keeps its old password.\n\"Set password\" in \"Device control\" changes it."));
            return;
        }
    }
}

void DeviceControlDialog::SayCutShort(const wxString& notice) {
    if (onCutShort)
        onCutShort(notice);
    else
        wxMessageBox(notice, _("Error!"), wxOK | wxICON_WARNING, this);
}

void DeviceControlDialog::Finish(int code) {
    FinishDialog(*this, code);
}
