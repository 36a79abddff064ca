#pragma once
// A message box that names many things: the message, an icon, the names one a
// line in a read-only field that scrolls when they do not all fit, an
// optional closing note below them, and "OK". Every name is listed, however
// many there are, and can be copied from the field. The field grows with its
// longest line up to a width of its own; a line wider than that (a reason
// that heads the names below it) is wrapped at its spaces to the field's
// width, each further piece indented as the line is, so that no line is cut
// at the field's edge.
//
// Without names it is a notice of its own: the icon, the message, the
// optional note and "OK", with no field (ShowNotice). Notices that name
// nothing look so, as the boxes that name things do.
#include <wx/arrstr.h>
#include <wx/artprov.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>

class wxSizer;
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
    // The lines as given, before any was wrapped.
    const wxArrayString& GetLines() const { return lines_; }
    const wxString& GetNote() const { return note_; }
    // The art id of the icon beside the message (wxART_ERROR, ...); empty
    // for a box without one.
    const wxArtID& GetIconId() const { return icon_; }
    // The field that holds the names; null for a box without names.
    wxTextCtrl* GetList() const { return list_; }

private:
    // The read-only field of the names, into `column`.
    void AddList(wxSizer* column, const wxArrayString& lines);

    wxString message_;
    wxArrayString lines_;
    wxString note_;
    wxArtID icon_;
    wxTextCtrl* list_ = nullptr;
};

// `line` in pieces no wider than `maxWidth` as `widthOf` measures them:
// broken at spaces (within a word only when the word alone is wider), each
// piece after the first with the line's own leading spaces. A line that fits
// is its only piece.
wxArrayString WrapLine(const wxString& line, int maxWidth, const std::function<int(const wxString&)>& widthOf);

// Shows the box modally over `parent`, owned and ended like every window of
// the settings window (session/OwnedModal.h); returns once it is closed.
void ShowListMessage(wxWindow* parent, const wxString& message, const wxArrayString& lines,
                     const wxString& caption, long style, const wxString& note = wxString());

// A notice that names nothing (the box above without names), shown and owned
// as ShowListMessage shows its box; returns once it is closed. Every box that
// says one thing and asks nothing goes through it (an error with
// wxICON_ERROR: a file that cannot be read, a device lost during a read or a
// write), so that all of them look alike.
void ShowNotice(wxWindow* parent, const wxString& message, const wxString& caption, long style);
