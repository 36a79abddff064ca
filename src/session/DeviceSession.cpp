// The device session of the settings window: "Read from device" and "Write to
// device" ask the device for access (with its password when it wants one),
// then run the reading or writing window and give the buttons back. One step
// per tick of the one-shot transfer timer, so that the device's answers are
// decoded between the steps.
#include "session/SettingsDialog.h"

#include "device/qdm_device.h"
#include "models/QuibModel.h"
#include "tree/TreeBuilder.h"
#include "tree/TreeTraits.h"
#include "session/OwnedModal.h"
#include "session/SessionWindows.h"
#include "session/WaitForPhoneDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>

void SettingsDialog::OnReadFromDevice(wxCommandEvent&) { BeginSession(kReading); }

void SettingsDialog::OnWriteToDevice(wxCommandEvent&) { BeginSession(kWriting); }

bool SettingsDialog::BeginSession(Operation operation, bool informationDone) {
    if (IsGone() || !model) return false;
    if (IsDeviceWindow() && !informationDone) {
        // Before the device information is known (the first sequence has not
        // completed, or the last one failed) the session waits for it.
        const bool infoIncomplete =
            currentOperation == kAwaitingDeviceInfo || (currentOperation == kIdle && infoFailed);
        if (infoIncomplete) return AwaitDeviceInformation(operation);
        // Information that never came (lost on the way, most likely) is
        // asked for again before a read: the read goes by the device's
        // variant and features, and the box shows the rest.
        if (operation == kReading && currentOperation == kIdle && !InformationMissing().empty())
            return AwaitDeviceInformation(operation, true);
    }
    // Nothing during a session.
    if (currentOperation != kIdle) return false;
    readButton->Disable();
    writeButton->Disable();
    // With the link down the next link-up gives the buttons back.
    if (!model->IsConnected()) return false;
    transferStep = kStepStart;
    currentOperation = operation;
    // A read gives up the values held so far only once the device has granted
    // access (see PollSessionState): a refused or silent device loses nothing.
    transferTimer.StartOnce(timing.transferTickMs);
    return true;
}

void SettingsDialog::OnTransferTimer(wxTimerEvent&) {
    if (IsGone() || !model) return;
    if (currentOperation != kReading && currentOperation != kWriting) return;

    // Until the reading or writing window runs, a session whose link is gone
    // ends at once: every further request could only wait out its time-out.
    if (transferStep >= kStepStart && transferStep <= kStepPoll && !model->IsConnected()) {
        EndDeviceSession();
        return;
    }

    int next = transferStep;
    switch (transferStep) {
    case kStepStart:
        pollCount = 0;
        model->SetSessionState(kSessionRequested);
        next = kStepRequestAccess;
        break;
    case kStepRequestAccess:
        model->RequestSessionState();  // the answer arrives as a packet
        next = kStepPoll;
        break;
    case kStepPoll:
        next = PollSessionState();
        break;
    case kStepRead:
        next = RunReadingWindow();
        break;
    case kStepWrite:
        next = RunWritingWindow();
        break;
    case kStepEnd:
        EndDeviceSession();
        return;
    default:
        break;
    }
    if (IsGone()) return;
    transferStep = next;
    transferTimer.StartOnce(timing.transferTickMs);
}

int SettingsDialog::PollSessionState() {
    switch (model->GetSessionState()) {
    case kSessionGranted:
        if (currentOperation == kReading) {
            // The read replaces everything: no value is known or changed any more.
            model->ClearSettingMarks();
            tree->DeleteAllItems();
            return kStepRead;
        }
        return kStepWrite;
    case kSessionPassword:
        return AskForPassword();
    default:
        // No answer yet: ask again every 20th poll, give up after the 100th.
        if (++pollCount > kSessionPollLimit) return kStepEnd;
        return pollCount % kSessionResendEvery == 0 ? kStepRequestAccess : kStepPoll;
    }
}

int SettingsDialog::AskForPassword() {
    model->SetSessionState(kSessionRequested);
    pollCount = 0;
    // A masked field; the text goes to the device only and is never logged.
    OwnedModal<wxPasswordEntryDialog> prompt(this, _("Password query"), _("Enter password"), wxEmptyString,
                                             wxOK | wxCANCEL | wxCENTRE);
    prompt->SetMaxLength(proto::kPasswordFieldBytes);
    if (RunChildWindow([&prompt] { return prompt.ShowModal(); }) != wxID_OK) return kStepEnd;
    if (IsGone() || !prompt || !model->IsConnected()) return kStepEnd;
    model->SendPassword(prompt->GetValue());
    // The access request goes out again; the device's new answer decides.
    return kStepStart;
}

int SettingsDialog::RunReadingWindow() {
    const std::uint32_t lossesBefore = model->LinkLosses();
    const int result = RunChildWindow([this] { return ShowReadSettingsDialog(this, *model); });
    if (IsGone()) return kStepEnd;
    if (result == wxID_OK) {
        model->ClearPendingMarks();
        editButton->Disable();
        model->BuildSettingsTree();
        editButton->Enable();
        saveButton->Enable();
        writeEnabled = 1;
        // Everything had arrived when the device went: the wait window still comes.
        if (!model->IsConnected()) ShowWaitWindow();
    } else {
        // An incomplete read is nothing to write back or save.
        saveButton->Disable();
        writeEnabled = 0;
        // A read the device's loss cut short (in a request or in a wait for
        // answers, even when the device is back already) says so once the
        // device is back.
        if (model->DeviceLostSince(lossesBefore))
            CutShortByLoss(_("The device was lost during the read: the read was cut short and its settings are not "
                             "shown.\n\"Read from device\" reads them again."));
    }
    return kStepEnd;
}

void SettingsDialog::CutShortByLoss(const wxString& notice) {
    if (IsGone()) return;
    cutShortNotice = notice;
    // The wait window runs while the device is away; the notice follows once
    // it is back (or, when the wait is given up, at its return).
    if (!model->IsConnected() && ShowWaitWindow() != wxID_OK) return;
    SayWhatTheLossCutShort(true);
}

void SettingsDialog::SayWhatTheLossCutShort(bool fromSession) {
    if (IsGone() || cutShortNotice.empty() || !model || !model->IsConnected()) return;
    // A running read or write says it at its end; a wait window, once it returned.
    if (!fromSession && (currentOperation == kReading || currentOperation == kWriting)) return;
    if (WaitForPhoneDialog::OpenCount() > 0) return;
    const wxString notice = cutShortNotice;
    cutShortNotice.clear();
    RunMessageBox(notice, _("Error!"), wxOK | wxICON_WARNING | wxCENTRE);
}

bool SettingsDialog::RebuildShowsPending() const {
    const auto* quib = dynamic_cast<const QuibModel*>(model.get());
    return quib && tree::TreeTraitsOf(quib->Model()).paintsPending;
}

void SettingsDialog::PaintPendingItems() {
    if (RebuildShowsPending()) return;
    if (auto* quib = dynamic_cast<QuibModel*>(model.get())) tree::RepaintPendingItems(*quib);
}

int SettingsDialog::RunWritingWindow() {
    const std::uint32_t lossesBefore = model->LinkLosses();
    const int result = RunChildWindow([this] { return ShowWriteSettingsDialog(this, *model); });
    if (IsGone()) return kStepEnd;
    // A write cut short (a lost link, Cancel, failures) wrote part of the
    // changes: what reached the device is no longer changed, and the tree
    // shows as changed only what is still pending. A rebuild does that where
    // it paints pending items; the first family's rebuild paints nothing, so
    // there the tree stays and its items are painted afresh from the marks.
    if (result == wxID_OK || RebuildShowsPending()) {
        editButton->Disable();
        model->BuildSettingsTree();
        editButton->Enable();
    } else {
        PaintPendingItems();
    }
    writeEnabled = 1;
    if (result == wxID_OK) {
        saveButton->Enable();
        if (!model->IsConnected()) ShowWaitWindow();
    } else if (result == wxID_ABORT && model->DeviceLostSince(lossesBefore)) {
        // The settings not written stay pending for another try; once the
        // device is back the window says so.
        CutShortByLoss(_("The device was lost during the write: the write was cut short.\n"
                         "The settings still shown in red were not written, or the device did not confirm them; "
                         "\"Write to device\" sends them."));
    } else if (!model->IsConnected()) {
        ShowWaitWindow();
    }
    return kStepEnd;
}

void SettingsDialog::EndDeviceSession() {
    transferTimer.Stop();
    transferStep = kStepEnd;
    readButton->Enable();
    writeButton->Enable(writeEnabled != 0);
    currentOperation = kIdle;
    if (variantLocked) LockWorkButtons();
}
