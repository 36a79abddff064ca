// The file actions of the settings window: "Save to file", "Read from file"
// and the tree root's "Import" menu. Until the settings files are in place
// these buttons and the menu do nothing.
#include "session/SettingsDialog.h"

#include <wx/treectrl.h>

void SettingsDialog::OnSaveToFile(wxCommandEvent&) {}

void SettingsDialog::OnReadFromFile(wxCommandEvent&) {}

void SettingsDialog::OnTreeItemMenu(wxTreeEvent&) {}
