/*
 * Each dialog runs modally on the caller's model and hands back its end code. The waiting helpers
 * dispatch events on the caller's stack, so handlers may run, and change shared state, before they
 * return.
 */
#include "session/SessionWindows.h"

#include "session/DeviceControlDialog.h"
#include "session/OwnedModal.h"
#include "session/ReadSettingsDialog.h"
#include "session/WriteSettingsDialog.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <utility>

int ShowReadSettingsDialog(wxWindow* parent, qdm_device& model) {
    return RunOwnedModal<ReadSettingsDialog>(parent, &model, wxID_ANY);
}

int ShowWriteSettingsDialog(wxWindow* parent, qdm_device& model) {
    return RunOwnedModal<WriteSettingsDialog>(parent, &model, wxID_ANY);
}

int ShowDeviceControlDialog(wxWindow* parent, qdm_device& model, std::function<void(const wxString&)> cutShort) {
    OwnedModal<DeviceControlDialog> dialog(parent, &model, wxID_ANY);
    // Set before ShowModal, which blocks until the dialog ends; RunOwnedModal leaves no room for
    // this step.
    dialog->onCutShort = std::move(cutShort);
    return dialog.ShowModal();
}

void YieldToPendingEvents() {
    if (!wxTheApp) return;
    // Only when no other yield is running: a nested one would be refused anyway.
    wxTheApp->Yield(true);
    // Still delivers queued events when Yield declined because another yield is running.
    wxTheApp->ProcessPendingEvents();
}

bool WaitWithEvents(const std::function<bool()>& done, int timeoutMs, int sliceMs) {
    // Zero would spin without sleeping, and a negative slice would wrap to a huge sleep in the
    // unsigned cast.
    if (sliceMs < 1) sliceMs = 1;
    wxStopWatch clock;
    for (;;) {
        YieldToPendingEvents();
        if (done && done()) return true;
        // Checked after `done`, so `done` is asked even with a zero timeout and once more after
        // the last sleep. With 25 ms and slices of 10, the sleeps are about 10, 10 and 5.
        const long left = timeoutMs - clock.Time();
        if (left <= 0) return false;
        wxMilliSleep(static_cast<unsigned long>(left < sliceMs ? left : sliceMs));
    }
}
