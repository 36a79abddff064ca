// The "Device Info" box of the settings window: the information queries sent
// after every link-up, the labels the model's decoder fills, and the copy menu.
// The sequence asks again, at most twice, for the answers that did not arrive,
// and sends a query again whose frame the link gave up; when one cannot be
// sent even then, it ends and says so, and "Read from device" runs it again.
// Answers still missing after the last pass are named in a box, and asked
// for again before a read.
#include "session/SettingsDialog.h"

#include "device/qdm_device.h"
#include "session/AnswerWait.h"
#include "session/OwnedModal.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/control.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kFirstQueryStep = 1;
constexpr int kQueryCount = 6;
constexpr int kCompletionStep = kFirstQueryStep + kQueryCount;

// The information queries in the order they go out, one per tick, each with
// the label that the device's answer fills.
struct InfoQuery {
    int (qdm_device::*send)();
    InfoLabel answer;
};
constexpr InfoQuery kInfoQueries[kQueryCount] = {
    {&qdm_device::QueryInfo0D, InfoLabel::DeviceFirmware},  // identity (packet 0)
    {&qdm_device::QueryInfo0E, InfoLabel::Imei},            // packet 63
    {&qdm_device::QueryInfo13, InfoLabel::SerialNumber},    // hardware code (packet 61)
    {&qdm_device::QueryInfo0F, InfoLabel::GsmFirmware},     // modem revision (packet 64)
    {&qdm_device::QueryInfo10, InfoLabel::GpsFirmware},     // packet 65
    {&qdm_device::QueryInfo2B, InfoLabel::SrdFirmware},     // module information (packet 77)
};

unsigned AnswerBit(InfoLabel label) { return 1u << static_cast<unsigned>(label); }
unsigned AnswerBitOf(int query) { return AnswerBit(kInfoQueries[query].answer); }

// The caption of the box that shows a query's answer.
wxString CaptionOf(int query) {
    switch (kInfoQueries[query].answer) {
    case InfoLabel::DeviceFirmware: return _("Device FW");
    case InfoLabel::SerialNumber: return _("Device serial number");
    case InfoLabel::Imei: return _("IMEI");
    case InfoLabel::GsmFirmware: return _("GSM FW");
    case InfoLabel::GpsFirmware: return _("GPS FW");
    case InfoLabel::SrdFirmware: return _("SRD FW");
    }
    return wxString();
}

bool StrictlyInside(const wxRect& r, const wxPoint& p) {
    return p.x > r.GetLeft() && p.x < r.GetRight() && p.y > r.GetTop() && p.y < r.GetBottom();
}

// A device text as a menu item label: no mnemonics, no accelerator.
wxString AsMenuLabel(const wxString& text) {
    wxString label = wxControl::EscapeMnemonics(text);
    label.Replace(wxS("\t"), wxS(" "));
    return label;
}

}  // namespace

// --- the labels ---

wxStaticText* SettingsDialog::GetInfoLabel(InfoLabel label) const {
    switch (label) {
    case InfoLabel::DeviceFirmware: return deviceFwText;
    case InfoLabel::SerialNumber: return serialNumberText;
    case InfoLabel::Imei: return imeiText;
    case InfoLabel::GsmFirmware: return gsmFwText;
    case InfoLabel::GpsFirmware: return gpsFwText;
    case InfoLabel::SrdFirmware: return srdFwText;
    }
    return nullptr;
}

void SettingsDialog::SetInfoText(InfoLabel label, const wxString& text) {
    // Device texts are shown as they are: an '&' is no mnemonic.
    if (wxStaticText* target = GetInfoLabel(label)) target->SetLabelText(text);
    infoArrived |= AnswerBit(label);
    infoArrivedInPass |= AnswerBit(label);
    // The identity answer may arrive after the information sequence has
    // completed; a device of variant "N" is locked whenever it is known.
    if (label == InfoLabel::DeviceFirmware && model && model->IsVariantN() && !variantLocked) {
        variantLocked = true;
        LockWorkButtons();
    }
}

// --- the information sequence ---

void SettingsDialog::StartInfoSequence() {
    infoArrived = 0;
    std::vector<int> all;
    for (int query = 0; query < kQueryCount; ++query) all.push_back(query);
    RunInfoSequence(all);
}

std::vector<int> SettingsDialog::InformationMissing() const {
    std::vector<int> missing;
    for (int query = 0; query < kQueryCount; ++query)
        if (!(infoArrived & AnswerBitOf(query))) missing.push_back(query);
    return missing;
}

void SettingsDialog::AskForMissingInformation() {
    const std::vector<int> missing = InformationMissing();
    if (!missing.empty()) RunInfoSequence(missing);
}

void SettingsDialog::RunInfoSequence(const std::vector<int>& queries) {
    infoPass = 1;
    infoPassQueries = queries;
    infoPassAt = 0;
    infoSendFailures = 0;
    infoArrivedInPass = 0;
    infoFailed = false;
    infoStep = kFirstQueryStep + infoPassQueries.front();
    // The device's pace is measured afresh for the sequence's answers.
    model->ForgetAnswerPace();
    infoTimer.StartOnce(timing.infoFirstMs);
}

void SettingsDialog::OnInfoTimer(wxTimerEvent&) {
    if (IsGone() || !model) return;
    // Step 0: no sequence runs (it completed, or ended without completing;
    // then a link-up or a click on "Read from device" runs it again).
    if (infoStep < kFirstQueryStep || infoStep > kCompletionStep) return;
    // With the link gone a query could only fail: the lost link's event
    // follows, and the next link-up runs the sequence again.
    if (!model->IsConnected()) {
        infoStep = 0;
        return;
    }
    if (infoStep == kCompletionStep)
        JudgeInfoPass();
    else
        SendInfoQuery();
}

void SettingsDialog::SendInfoQuery() {
    const int query = infoPassQueries[infoPassAt];
    const int result = (model.get()->*kInfoQueries[query].send)();
    if (IsGone()) return;
    if (result != 0) {
        if (!model->IsConnected()) {
            infoStep = 0;
            return;
        }
        // The link gave the frame up: the same query goes out again.
        if (++infoSendFailures < kInfoSendAttempts) {
            infoTimer.StartOnce(timing.infoTickMs);
            return;
        }
        FailInfoSequence();
        return;
    }
    infoSendFailures = 0;
    if (++infoPassAt < infoPassQueries.size()) {
        infoStep = kFirstQueryStep + infoPassQueries[infoPassAt];
    } else {
        infoStep = kCompletionStep;
        infoPassSent = std::chrono::steady_clock::now();
    }
    infoTimer.StartOnce(timing.infoTickMs);
}

bool SettingsDialog::InfoPassMayBeJudged() const {
    // The device answers its queries in order: once the answer to a query
    // has arrived, a missing answer to an earlier one was lost. A missing
    // answer after the last that arrived may still be on its way.
    for (auto it = infoPassQueries.rbegin(); it != infoPassQueries.rend(); ++it) {
        const unsigned bit = AnswerBitOf(*it);
        if (infoArrivedInPass & bit) return true;
        if (!(infoArrived & bit))
            return AnswersSettled(*model, infoPassSent, AnswerWait{timing.infoAnswerQuietMs, timing.infoAnswerWaitMs});
    }
    return true;
}

void SettingsDialog::JudgeInfoPass() {
    if (!InfoPassMayBeJudged()) {
        infoTimer.StartOnce(timing.infoTickMs);
        return;
    }
    std::vector<int> missing;
    for (int query : infoPassQueries)
        if (!(infoArrived & AnswerBitOf(query))) missing.push_back(query);
    // What still has not arrived after the last pass is what the device
    // does not tell: the labels keep their texts, and the window says which.
    if (missing.empty() || infoPass >= kInfoPasses) {
        CompleteInfoSequence(missing);
        return;
    }
    ++infoPass;
    infoPassQueries = missing;
    infoPassAt = 0;
    infoArrivedInPass = 0;
    infoStep = kFirstQueryStep + infoPassQueries.front();
    infoTimer.StartOnce(timing.infoTickMs);
}

void SettingsDialog::CompleteInfoSequence(const std::vector<int>& missing) {
    infoTimer.Stop();
    infoStep = 0;
    infoFailed = false;
    // A device of firmware variant "N" is not to be worked on; the lock holds
    // for the window's life, also across reconnections.
    if (model->IsVariantN()) variantLocked = true;
    if (variantLocked) {
        LockWorkButtons();
    } else {
        // A session running meanwhile gives "Read from device" and "Device
        // control" back at its end; a device that went meanwhile, its link-up.
        if (model->IsConnected() && currentOperation != kReading && currentOperation != kWriting) {
            readButton->Enable();
            controlButton->Enable();
        }
    }
    if (currentOperation == kAwaitingDeviceInfo) currentOperation = kIdle;
    const int wanted = pendingOperation;
    pendingOperation = kIdle;
    if (!missing.empty()) {
        ReportMissingInformation(missing);
        if (IsGone()) return;
    }
    // The read or write the user asked for meanwhile starts now.
    if ((wanted == kReading || wanted == kWriting) && !variantLocked)
        BeginSession(static_cast<Operation>(wanted), true);
}

void SettingsDialog::ReportMissingInformation(const std::vector<int>& missing) {
    wxString names;
    for (int query : missing) {
        if (!names.empty()) names += wxS(", ");
        names += CaptionOf(query);
    }
    // The answers were lost on the way or never sent: which, the link
    // cannot tell. A read asks for them again first.
    const wxString message =
        wxString::Format(_("This information could not be read from the device, even when asked again: %s."), names) +
        wxS("\n") + _("\"Read from device\" asks for it again before it reads.");
    RunMessageBox(message, _("Notice!"), wxOK | wxICON_WARNING | wxCENTRE);
}

void SettingsDialog::FailInfoSequence() {
    infoTimer.Stop();
    infoStep = 0;
    infoFailed = true;
    pendingOperation = kIdle;
    GiveBackSessionButtons();
    RunMessageBox(_("The device information could not be read: the device did not answer its query, even when "
                    "asked again.\n\"Read from device\" tries again."),
                  _("Error!"), wxOK | wxICON_ERROR | wxCENTRE);
}

bool SettingsDialog::AwaitDeviceInformation(Operation operation, bool missingOnly) {
    if (variantLocked) return false;
    // "Device control" goes off with the session's buttons: a device lost
    // before the window hears of it finds them all off.
    DisableDeviceButtons();
    // With the link down the next link-up gives the buttons back and runs
    // the sequence.
    if (!model->IsConnected()) return false;
    // A loss from here on stops the read or write before it starts.
    sessionLosses = model->LinkLosses();
    pendingOperation = operation;
    // A sequence that ended without completing runs again; after one that
    // completed, what it lacked is asked for again.
    if (infoStep == 0) {
        if (missingOnly)
            AskForMissingInformation();
        else
            StartInfoSequence();
    }
    return true;
}

// --- the copy menu ---

std::unique_ptr<wxMenu> SettingsDialog::MakeInfoMenu(const wxPoint& screenPos) {
    if (!deviceInfoBox || !deviceInfoBox->GetStaticBox()->IsShownOnScreen()) return nullptr;
    if (!StrictlyInside(deviceInfoBox->GetStaticBox()->GetScreenRect(), screenPos)) return nullptr;

    copyText.clear();
    for (wxStaticText* label : {deviceFwText, serialNumberText, imeiText, gsmFwText, gpsFwText, srdFwText}) {
        if (label->GetScreenRect().Contains(screenPos)) {
            copyText = label->GetLabelText();
            break;
        }
    }

    auto menu = std::make_unique<wxMenu>(_("Copy to clipboard"));
    if (!copyText.empty()) menu->Append(kMenuCopyOne, wxS("'") + AsMenuLabel(copyText) + wxS("'"));
    menu->Append(kMenuCopyAll, _("All info fields"));
    menu->Bind(wxEVT_MENU, &SettingsDialog::OnCopyToClipboard, this);
    return menu;
}

void SettingsDialog::OnInfoContextMenu(wxContextMenuEvent&) {
    const wxPoint at = wxGetMousePosition();
    std::unique_ptr<wxMenu> menu = MakeInfoMenu(at);
    if (menu) PopupMenu(menu.get(), ScreenToClient(at));
}

void SettingsDialog::OnCopyToClipboard(wxCommandEvent& event) { CopyInfo(event.GetId()); }

void SettingsDialog::CopyInfo(int menuId) {
    wxString text;
    if (menuId == kMenuCopyAll) {
        for (wxStaticText* label : {deviceFwText, serialNumberText, imeiText, gsmFwText, gpsFwText, srdFwText})
            text += label->GetLabelText() + wxS("\r\n");
    } else if (menuId == kMenuCopyOne) {
        text = copyText;
    } else {
        return;
    }
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
}
