#pragma once
// A message box that names many things: the message, an icon, the names one a
// line in a read-only field that scrolls when they do not all fit, an
// optional closing note below them, and "OK". Every name is listed, however
// many there are, and can be copied from the field.
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class ListMessageDialog : public wxDialog {
public:
    // Names the field shows without scrolling.
    static constexpr int kVisibleLines = 10;

    // `style`: wxICON_WARNING, wxICON_ERROR or wxICON_INFORMATION (no icon
    // for anything else).
    ListMessageDialog(wxWindow* parent, const wxString& message, const wxArrayString& lines,
                      const wxString& caption, long style, const wxString& note = wxString());

    const wxString& GetMessage() const { return message_; }
    const wxArrayString& GetLines() const { return lines_; }
    const wxString& GetNote() const { return note_; }
    // The field that holds the names.
    wxTextCtrl* GetList() const { return list_; }

private:
    wxString message_;
    wxArrayString lines_;
    wxString note_;
    wxTextCtrl* list_ = nullptr;
};

// Shows the box modally over `parent`, owned and ended like every window of
// the settings window (session/OwnedModal.h); returns once it is closed.
void ShowListMessage(wxWindow* parent, const wxString& message, const wxArrayString& lines,
                     const wxString& caption, long style, const wxString& note = wxString());
