#include "listdialogs/WirelessAlertUnitDialog.h"

#include "device/qdm_device.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

wxString LearnCaption() { return _("Get id") + wxS(" .."); }

int HexDigit(wxUniChar c) {
    const auto v = c.GetValue();
    if (v >= '0' && v <= '9') return static_cast<int>(v - '0');
    if (v >= 'a' && v <= 'f') return static_cast<int>(v - 'a' + 10);
    if (v >= 'A' && v <= 'F') return static_cast<int>(v - 'A' + 10);
    return -1;
}

}  // namespace

WirelessAlertUnitDialog::WirelessAlertUnitDialog(wxWindow* parent, WirelessAlertUnitId* unitId,
                                                 std::uint16_t entryIndex, qdm_device& owner, wxWindowID,
                                                 const wxPoint&, const wxSize&)
    : ListEntryDialog(parent, owner, entryIndex), unit(unitId) {
    title = wxString::Format(wxS("%s(%u)"), _("QUIB Button wireless alarm ID"), entryIndex + 1u);
}

WirelessAlertUnitDialog::~WirelessAlertUnitDialog() { pollTimer.Stop(); }

void WirelessAlertUnitDialog::BuildWindow() {
    const wxSize client(123, 59);
    CreateFrame(title, client);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("ID")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    idField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(25, -1)),
                             wxTE_PROCESS_ENTER);
    idField->SetMaxLength(4);
    row->Add(idField, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    learnButton = new wxButton(this, wxID_ANY, LearnCaption());
    learnButton->SetToolTip(_("Wireless button learn, press the RF button to get an RF ID."));
    row->Add(learnButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(row, 0, wxEXPAND);
    top->Add(MakeButtonRow(_("OK"), true), 0, wxEXPAND);
    FinishLayout(top, client);

    pollTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PollLearnt(); });
    Bind(wxEVT_IDLE, &WirelessAlertUnitDialog::OnIdle, this);
    idField->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ClickOk(); });
    learnButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClickLearn(); });
    // Off while the device is away (the wait window given up), on again once
    // it is back.
    learnButton->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanLearn()); });
}

bool WirelessAlertUnitDialog::CanLearn() {
    // "Stop.." stays while learning runs: it ends learning, also after a
    // loss. A window on a settings file has no device to follow: its click
    // answers "No response".
    if (!EntryGot()) return false;
    return learning || !model.HasWorker() || model.IsConnected();
}

void WirelessAlertUnitDialog::LoadControls() {
    pollTimer.Stop();
    idField->ChangeValue(wxString::Format(wxS("%04X"), static_cast<unsigned>(unit->Get())));
    learning = false;
    lossToSay = false;
    learnButton->SetLabel(LearnCaption());
    learnButton->Enable(CanLearn());
    idField->Enable();
}

bool WirelessAlertUnitDialog::ParseRadioId(const wxString& text, std::uint16_t& value) {
    if (text.empty()) {  // an empty field clears the unit
        value = 0;
        return true;
    }
    std::size_t i = 0;
    const std::size_t n = text.length();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && HexDigit(text[i + 2]) >= 0)
        i += 2;
    if (i == n) return false;
    std::uint32_t v = 0;
    for (; i < n; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(digit);
        if (v > 0xFFFF) return false;  // a radio id has 16 bits
    }
    if (negative && v != 0) return false;
    value = static_cast<std::uint16_t>(v);
    return true;
}

void WirelessAlertUnitDialog::ClickLearn() {
    if (!idField || IsEnding()) return;
    if (learning) {
        if (LostWhileLearning()) {
            EndLearningByLoss();
            return;
        }
        if (StopLearning() != 0 && LostWhileLearning()) {
            // Lost during the pause or the stop command itself.
            stopOwed = true;
            lossToSay = true;
            SayLossWhenInFront();
        }
        return;
    }
    if (!CanLearn()) {  // the device went since the button was last updated
        learnButton->Disable();
        return;
    }
    lossesAtStart = model.LinkLosses();
    if (model.StartRfLearn() == -1) {
        if (model.LinkLosses() != lossesAtStart) {
            // Lost on the way: the device may have taken the start command.
            stopOwed = true;
            lossToSay = true;
            SayLossWhenInFront();
            return;
        }
        wxMessageBox(_("No response"), _("Error!"), wxOK | wxCENTRE, this);
        return;
    }
    pollTimer.Start(kPollMs);
    learnButton->SetLabel(_("Stop.."));
    learning = true;
    idField->Disable();
}

void WirelessAlertUnitDialog::PollLearnt() {
    if (!learning || IsEnding()) return;
    // An id the device reported is the button's id, whatever became of the
    // link since.
    const int learnt = model.GetResponseValue();
    if (learnt >= 0 && learnt <= 0xFFFF) {
        const wxString text = wxString::Format(wxS("%04X"), static_cast<unsigned>(learnt));
        if (StopLearning() != 0 && LostWhileLearning()) stopOwed = true;
        idField->ChangeValue(text);
        return;
    }
    if (LostWhileLearning()) EndLearningByLoss();
}

bool WirelessAlertUnitDialog::LostWhileLearning() { return model.DeviceLostSince(lossesAtStart); }

int WirelessAlertUnitDialog::StopLearning() {
    pollTimer.Stop();
    // The device takes the stop command only after a pause.
    if (stopPauseMs > 0) wxMilliSleep(static_cast<unsigned long>(stopPauseMs));
    learnButton->SetLabel(LearnCaption());
    const int result = model.StopRfLearn();
    if (result == 0) stopOwed = false;
    learning = false;
    idField->Enable();
    return result;
}

void WirelessAlertUnitDialog::EndLearningByLoss() {
    pollTimer.Stop();
    learning = false;
    learnButton->SetLabel(LearnCaption());
    idField->Enable();
    // A device that is back may still be learning: it is told to stop. One
    // that is away is sent nothing; the dialog's end stops it once it is back.
    stopOwed = true;
    if (model.IsConnected()) stopOwed = model.StopRfLearn() != 0;
    lossToSay = true;
    SayLossWhenInFront();
}

bool WirelessAlertUnitDialog::MaySayTheLoss() {
    // The settings window hears of the loss first and shows its wait window;
    // the box waits for that, and while the wait window (or another modal
    // window opened after this dialog) stands in front.
    return lossToSay && !IsEnding() && model.LossHeardByOwner() && !ModalWindowInFront();
}

void WirelessAlertUnitDialog::SayLossWhenInFront() {
    if (!MaySayTheLoss()) return;
    lossToSay = false;
    wxMessageBox(_("The device was lost while it was learning the radio id: no id was learned.\n"
                   "\"Get id ..\" starts the learning again."),
                 _("Error!"), wxOK | wxCENTRE, this);
}

void WirelessAlertUnitDialog::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // A box that had to wait shows once nothing holds it back.
    if (sayingScheduled || !MaySayTheLoss()) return;
    sayingScheduled = true;
    CallAfter([this] {
        sayingScheduled = false;
        SayLossWhenInFront();
    });
}

void WirelessAlertUnitDialog::EndLearningAtOnce() {
    pollTimer.Stop();
    if (learning) {
        learning = false;
        idField->Enable();
        learnButton->SetLabel(LearnCaption());
        stopOwed = true;
    }
    // Nothing goes to a device that is away.
    if (stopOwed && model.IsConnected()) stopOwed = model.StopRfLearn() != 0;
}

bool WirelessAlertUnitDialog::StoreControls() {
    EndLearningAtOnce();
    std::uint16_t value = 0;
    if (!ParseRadioId(idField->GetValue(), value)) {
        wxMessageBox(_("Not valid RFId"), _("Error!"), wxOK | wxCENTRE, this);
        return false;
    }
    if (value == unit->Get()) {
        SetAcceptedCode(wxID_IGNORE);
        return true;
    }
    unit->Set(value);
    NoteChanged(28);
    return true;
}

void WirelessAlertUnitDialog::Ending() {
    // Cancel and the close box leave learning as OK does.
    if (idField) EndLearningAtOnce();
    lossToSay = false;
}

wxString WirelessAlertUnitDialog::BuildLabel(qdm_device& labelModel) const {
    return FormatWirelessAlertUnitLabel(*this, unit->Get(), index, labelModel);
}

wxString FormatWirelessAlertUnitLabel(const WirelessAlertUnitDialog&, std::uint16_t id, int index,
                                      qdm_device& model) {
    return WirelessUnitLabel(id, index, model);
}
