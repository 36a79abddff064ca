// The settings window the main window opens.
#include "app/qdm_configureFrame.h"

#include <wx/defs.h>

int qdm_configureFrame::OpenSettingsWindowDefault(wxWindow* /*parent*/, const wxString& /*path*/,
                                                  DeviceEntry /*entry*/, wxWindowID /*id*/) {
    // The settings window is not part of this build yet.
    return wxID_CANCEL;
}
