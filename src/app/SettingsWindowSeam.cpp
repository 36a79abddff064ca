// The settings window the main window opens.
#include "app/qdm_configureFrame.h"
#include "session/SettingsDialog.h"

int qdm_configureFrame::OpenSettingsWindowDefault(wxWindow* parent, const wxString& path, DeviceEntry entry,
                                                  wxWindowID /*id*/) {
    return RunSettingsDialog(parent, path, entry);
}
