#pragma once
// The windows the settings window opens for a device, each shown modally and
// parented to the settings window. They work on the settings window's model.
#include <wx/string.h>
#include <wx/window.h>

#include <functional>

class qdm_device;

// Reads every setting from the device. wxID_OK when every request went out,
// wxID_ABORT on Cancel or when the link was lost.
int ShowReadSettingsDialog(wxWindow* parent, qdm_device& model);

// Writes every pending setting. wxID_OK when all were acknowledged (after the
// "Writing successful!" box), wxID_ABORT when the link was lost, otherwise the
// number of failed writes (after the failure report).
int ShowWriteSettingsDialog(wxWindow* parent, qdm_device& model);

// Device name, contrast, reboot, factory reset and password change.
// wxID_RESET after a reboot or factory reset; otherwise what the window ended with.
// `cutShort` hears what the device's loss cut short there (a notice for the user).
int ShowDeviceControlDialog(wxWindow* parent, qdm_device& model,
                            std::function<void(const wxString& notice)> cutShort = {});

// Lets the events already pending in the program run once (received packets
// reach the model's decoder through the settings window meanwhile).
void YieldToPendingEvents();

// Lets pending events run, in slices of `sliceMs`, until `done` answers true
// or `timeoutMs` have passed. Returns the last answer of `done`. With a null
// `done` it simply waits out the time with events running.
bool WaitWithEvents(const std::function<bool()>& done, int timeoutMs, int sliceMs = 10);
