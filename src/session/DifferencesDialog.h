#pragma once
// The "Differences" window: the rows in which a window's settings and a
// settings file (or two files) differ, in the tree's groups and words
// (session/Differences.h). A line at the top counts the three kinds, or says
// in one line that nothing differs; each row has a check box; "Select all",
// "Select none" and "Copy" (the rows as tab-separated text, to the
// clipboard). A row whose value in the window waits to be written shows red.
// What a load of the file names follows under the rows.
//
// It shows what was compared when it opened and changes nothing. It is
// modeless, owned by its parent (the settings window or the main window),
// and destroys itself when closed.
#include "session/Differences.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <vector>

class wxListCtrl;
class wxStaticText;

class DifferencesDialog : public wxDialog {
public:
    // `oursTitle` and `theirsTitle` head the two value columns ("This
    // window", the file's name).
    DifferencesDialog(wxWindow* parent, std::vector<compare::Row> rows, const wxArrayString& notes,
                      const wxString& oursTitle, const wxString& theirsTitle);

    const std::vector<compare::Row>& Rows() const { return rows; }
    wxString Summary() const;
    // Whether row `index` is checked.
    bool IsChecked(long index) const;
    void SelectAll();
    void SelectNone();
    // The rows as the clipboard gets them: tab-separated, one line a row.
    wxString CopyText() const;
    // "Copy": puts CopyText on the clipboard; false when the clipboard could
    // not be opened.
    bool Copy();

    static const long ID_SELECT_ALL;
    static const long ID_SELECT_NONE;
    static const long ID_COPY;

private:
    void CheckAll(bool on);
    void OnClose(wxCloseEvent& event);

    std::vector<compare::Row> rows;
    wxStaticText* summary = nullptr;
    wxListCtrl* list = nullptr;
    bool closing = false;
};
