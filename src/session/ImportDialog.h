#pragma once
// Import of an older model's settings file into a newer model: the window
// that chooses the file, and the flow that loads it.
#include "session/FilteringFileChooser.h"

#include <wx/dialog.h>

class qdm_device;
class wxButton;
class wxPanel;

// A file chooser listing only the files `test` accepts, with "Import"
// (enabled once the user selected a file) and "Cancel". Ends with wxID_OK
// after "Import", wxID_CANCEL after "Cancel" or the close box.
class ImportFileDialog : public wxDialog {
public:
    // `pos` and `size` are accepted and ignored: the window opens at the
    // default position with the size of its layout.
    ImportFileDialog(wxWindow* parent, ImportRule test, wxWindowID id = wxID_ANY,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // The chosen file's full path (directory and name joined with the
    // platform's separator); empty when nothing is chosen.
    wxString GetPath() const;

    wxGenericFileCtrlExt* GetChooser() const { return FileCtrl; }
    wxButton* GetImportButton() const { return Button1; }
    wxButton* GetCancelButton() const { return Button2; }

    static const long ID_BUTTON1;  // "Import"
    static const long ID_BUTTON2;  // "Cancel"
    static const long ID_PANEL1;

    void OnImport(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void OnClose(wxCloseEvent& event);
    void Finish(int code);

    wxButton* Button2 = nullptr;
    wxButton* Button1 = nullptr;
    wxPanel* Panel1 = nullptr;
    wxGenericFileCtrlExt* FileCtrl = nullptr;
    bool finished = false;
};

// Lets the user choose a settings file of an older model that `model` can
// take over and loads it into the model under the older model's root element
// (every setting read is marked pending, so that a later write sends it;
// keys the model does not know are skipped). A chosen file that has vanished
// or cannot be read after all is reported and changes nothing.
// Returns 0 once the chooser has closed, whether a file was imported or not,
// and -1 when the model offers no import (nothing is shown then).
int RunImportDialog(wxWindow* parent, qdm_device& model);
