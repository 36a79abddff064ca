#pragma once
// The "Differences" window: the rows in which a window's settings and a
// settings file (or two files) differ, in the tree's groups and words
// (session/Differences.h). A line at the top counts the three kinds, or says
// in one line that nothing differs; each row has a check box; "Select all",
// "Select none" and "Copy" (the rows as tab-separated text, to the
// clipboard). A value the window has not written yet (an edit, a load)
// shows red in the window's column, as the tree shows it. What a load of the
// file names follows under the rows.
//
// Compared with a settings window, "Take from file" loads the checked rows
// into that window through the owner's `Taker`, which says what it loaded by
// giving the rows compared afresh. Comparing alone changes nothing.
//
// Over a settings window, which runs modally, it runs modally too (through
// OwnedModal: a window beside a modal one gets no input); "Take from file"
// loads into that window while it runs, and "Write to device" follows once it
// is closed. Over the main window ("Compare files...") it is modeless, owned
// by that window, and destroys itself when closed.
#include "session/Differences.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class wxButton;
class wxListCtrl;
class wxStaticText;

class DifferencesDialog : public wxDialog {
public:
    // Takes rows `checked` (indexes into `rows`) from the file into the
    // window; `asking` parents any box it shows. Gives the rows compared
    // afresh once it took them, nothing when it took nothing.
    using Taker = std::function<std::optional<std::vector<compare::Row>>(
        wxWindow* asking, const std::vector<compare::Row>& rows, const std::vector<std::size_t>& checked)>;

    // `oursTitle` and `theirsTitle` head the two value columns ("This
    // window", the file's name). Without `take` there is no "Take from file".
    DifferencesDialog(wxWindow* parent, std::vector<compare::Row> rows, const wxArrayString& notes,
                      const wxString& oursTitle, const wxString& theirsTitle, Taker take = Taker());

    const std::vector<compare::Row>& Rows() const { return rows; }
    wxString Summary() const;
    // Whether row `index` is checked; checks or clears it.
    bool IsChecked(long index) const;
    void SetChecked(long index, bool on);
    void SelectAll();
    void SelectNone();
    // The rows as the clipboard gets them: tab-separated, one line a row.
    wxString CopyText() const;
    // "Copy": puts CopyText on the clipboard; false when the clipboard could
    // not be opened.
    bool Copy();
    // "Take from file": the checked rows; false when nothing was taken.
    bool Take();
    // The colour the row's cell in column `column` shows (the window's value
    // is column 2).
    wxColour CellColour(long index, long column) const;

    static const long ID_SELECT_ALL;
    static const long ID_SELECT_NONE;
    static const long ID_COPY;
    static const long ID_TAKE;

private:
    void ShowRows();
    void CheckAll(bool on);
    void OnClose(wxCloseEvent& event);

    std::vector<compare::Row> rows;
    std::vector<bool> checks;
    Taker take;
    wxStaticText* summary = nullptr;
    wxListCtrl* list = nullptr;
    wxButton* takeButton = nullptr;
    bool closing = false;
};
