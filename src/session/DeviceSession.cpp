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
#include "session/ListMessageBox.h"
#include "session/OwnedModal.h"
#include "session/SessionWindows.h"
#include "session/WaitForPhoneDialog.h"
#include "common/EndDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>

namespace {

// Counts the session's own code on the stack for as long as it runs.
class SessionDepth {
public:
    explicit SessionDepth(int& depth) : depth_(depth) { ++depth_; }
    ~SessionDepth() { --depth_; }
    SessionDepth(const SessionDepth&) = delete;
    SessionDepth& operator=(const SessionDepth&) = delete;

private:
    int& depth_;
};

}  // namespace

void SettingsDialog::OnReadFromDevice(wxCommandEvent&) { StartFromClick(kReading); }

void SettingsDialog::OnWriteToDevice(wxCommandEvent&) { StartFromClick(kWriting); }

void SettingsDialog::StartFromClick(Operation operation) {
    if (IsGone() || !model) return;
    const bool sessionRunning = currentOperation == kReading || currentOperation == kWriting;
    if (IsDeviceWindow() && !variantLocked && !sessionRunning && !model->IsConnected()) {
        // The device went a moment before the click, and the window has not
        // heard of it yet: nothing starts, the wait window runs while the
        // device is away, and once it is back the window says so.
        cutShortNotice = NotStartedNotice(operation);
        if (WaitForTheDevice()) SayWhatTheLossCutShort();
        return;
    }
    BeginSession(operation);
}

bool SettingsDialog::BeginSession(Operation operation, bool informationDone) {
    if (IsGone() || !model) return false;
    if (informationDone) {
        // The device went while the session waited for the information (a
        // box about missing information may have been open meanwhile): what
        // was asked for never starts on its own.
        if (model->DeviceLostSince(sessionLosses)) {
            CutShortByLoss(NotStartedNotice(operation));
            return false;
        }
    }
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
    // "Device control" is off with "Read from device" while the session
    // runs: a device lost before the window hears of it finds them all off.
    DisableDeviceButtons();
    // With the link down the next link-up gives the buttons back.
    if (!model->IsConnected()) return false;
    // A loss from the click to the reading or writing window stops the
    // session (and is said); one the session waited for the information
    // through counts from the click too.
    if (!informationDone) sessionLosses = model->LinkLosses();
    transferStep = kStepStart;
    currentOperation = operation;
    passwordSent = PasswordSent::None;
    // A read gives up the values held so far only as its window opens, on a
    // device that has granted access and is still there (see
    // RunReadingWindow): a refused, silent or lost device loses nothing.
    transferTimer.StartOnce(timing.transferTickMs);
    return true;
}

wxString SettingsDialog::NotStartedNotice(int operation) {
    if (operation == kWriting)
        return _("The device was lost before the write began: nothing was written.\n"
                 "The settings shown in red are still to be written; \"Write to device\" sends them.");
    return _("The device was lost before the read began: nothing was read, and the window shows what it "
             "showed before.\n\"Read from device\" reads the device.");
}

bool SettingsDialog::LostBeforeTheSessionsWindow() {
    return transferStep >= kStepStart && transferStep <= kStepWrite && model->DeviceLostSince(sessionLosses);
}

void SettingsDialog::EndSessionTheLossStopped() {
    // Every further request could only wait out its time-out, and a device
    // that came back is a new link that has granted nothing: the session
    // ends, the wait window runs while the device is away, and once it is
    // back the window says that the read or write did not start.
    const SessionDepth onStack(sessionDepth);
    transferTimer.Stop();
    CutShortByLoss(NotStartedNotice(currentOperation));
    if (IsGone()) return;
    EndDeviceSession();
}

void SettingsDialog::OnTransferTimer(wxTimerEvent&) {
    if (IsGone() || !model) return;
    if (currentOperation != kReading && currentOperation != kWriting) return;

    // A device lost since the click, before the reading or writing window
    // runs, stops the session, whichever came first: this tick or the lost
    // link's event (which leaves a running session to deal with the loss).
    if (LostBeforeTheSessionsWindow()) {
        EndSessionTheLossStopped();
        return;
    }

    const SessionDepth onStack(sessionDepth);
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
    // Lost during the step (its request, the password prompt): at once.
    if (LostBeforeTheSessionsWindow()) {
        EndSessionTheLossStopped();
        return;
    }
    transferTimer.StartOnce(timing.transferTickMs);
}

int SettingsDialog::PollSessionState() {
    switch (model->GetSessionState()) {
    case kSessionGranted:
        return currentOperation == kReading ? kStepRead : kStepWrite;
    case kSessionPassword:
        return AskForPassword();
    default:
        // No answer yet: ask again every 20th poll, give up after the 100th.
        if (++pollCount > kSessionPollLimit) return kStepEnd;
        return pollCount % kSessionResendEvery == 0 ? kStepRequestAccess : kStepPoll;
    }
}

wxString SettingsDialog::PasswordPromptMessage() const {
    switch (passwordSent) {
    case PasswordSent::Confirmed:
        // The device took the password and asks for one again: it refused it.
        return _("The device refused the last password.") + wxS("\n") + _("Password query");
    case PasswordSent::Unconfirmed:
        return _("The device did not confirm the last password: it may not have received it.") + wxS("\n") +
               _("Password query");
    case PasswordSent::None:
        break;
    }
    return _("Password query");
}

int SettingsDialog::AskForPassword() {
    model->SetSessionState(kSessionRequested);
    pollCount = 0;
    // A masked field; the text goes to the device only and is never logged.
    OwnedModal<wxPasswordEntryDialog> prompt(this, PasswordPromptMessage(), _("Enter password"), wxEmptyString,
                                             wxOK | wxCANCEL | wxCENTRE);
    prompt->SetMaxLength(proto::kPasswordFieldBytes);
    // A device lost while the prompt is open ends it (see OnLinkLost).
    passwordPrompt = prompt.get();
    const int answer = model->DeviceLostSince(sessionLosses)
                           ? static_cast<int>(wxID_CANCEL)
                           : RunChildWindow([&prompt] { return prompt.ShowModal(); });
    passwordPrompt = nullptr;
    if (IsGone() || !prompt) return kStepEnd;
    // The device went while the prompt was open: whatever the answer, no
    // password goes out, to a device that is away or to one that came back
    // on a new link. The access request's step finds the loss and stops.
    if (model->DeviceLostSince(sessionLosses)) return kStepStart;
    if (answer != wxID_OK) return kStepEnd;
    const int sent = model->SendPassword(prompt->GetValue());
    passwordSent = sent == 0 ? PasswordSent::Confirmed : PasswordSent::Unconfirmed;
    // The access request goes out again; the device's new answer decides.
    return kStepStart;
}

int SettingsDialog::RunReadingWindow() {
    // The device has granted access, and is still there: the read replaces
    // everything, no value is known or changed any more.
    model->ClearSettingMarks();
    model->MarkNothingGot();
    tree->DeleteAllItems();
    const std::uint32_t lossesBefore = model->LinkLosses();
    const int result = RunChildWindow([this] { return ShowReadSettingsDialog(this, *model); });
    if (IsGone()) return kStepEnd;
    if (result == wxID_OK) {
        deviceWasRead = true;
        model->ClearPendingMarks();
        editButton->Disable();
        model->BuildSettingsTree();
        editButton->Enable();
        saveButton->Enable();
        writeEnabled = 1;
        // Everything had arrived when the device went: the wait window still comes.
        WaitForTheDevice();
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
    // it is back (or, when the wait is given up, at its return). The lost
    // link's event may still be on its way: the buttons go off now.
    if (WaitForTheDevice()) SayWhatTheLossCutShort(true);
}

void SettingsDialog::SayWhatTheLossCutShort(bool fromSession) {
    if (IsGone() || cutShortNotice.empty() || !model || !model->IsConnected()) return;
    // A running read or write says it at its end; a wait window, once it returned.
    if (!fromSession && (currentOperation == kReading || currentOperation == kWriting)) return;
    if (WaitForPhoneDialog::OpenCount() > 0) return;
    const wxString notice = cutShortNotice;
    cutShortNotice.clear();
    RunChildWindow([this, &notice] {
        ShowNotice(this, notice, _("Error!"), wxICON_ERROR);
        return wxID_OK;
    });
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
        WaitForTheDevice();
    } else if (result == wxID_ABORT && model->DeviceLostSince(lossesBefore)) {
        // The settings not written stay pending for another try; once the
        // device is back the window says so.
        CutShortByLoss(_("The device was lost during the write: the write was cut short.\n"
                         "The settings still shown in red were not written, or the device did not confirm them; "
                         "\"Write to device\" sends them."));
    } else {
        WaitForTheDevice();
    }
    return kStepEnd;
}

void SettingsDialog::EndDeviceSession() {
    const SessionDepth onStack(sessionDepth);
    transferTimer.Stop();
    transferStep = kStepEnd;
    currentOperation = kIdle;
    // A device that went after the session's last look at it (while its box
    // was open, or as its window ended) gets the wait window a loss at rest
    // gets, and the buttons stay off until it is back: its link-up gives
    // them back.
    if (!model->IsConnected()) {
        if (WaitForTheDevice()) SayWhatTheLossCutShort();
        return;
    }
    GiveBackSessionButtons();
    // What a loss cut short meanwhile, kept while the session ran.
    SayWhatTheLossCutShort();
}
