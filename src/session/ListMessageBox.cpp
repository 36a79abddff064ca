/*
 * Builds and shows message boxes, with or without a scrolling list of lines. ShowListMessage and
 * ShowNotice both run a ListMessageDialog through RunOwnedModal. The constructor lays out icon,
 * message, list, note and button from top to bottom, and calls AddList when there are lines.
 * AddList settles the field's width first and then has WrapLine break what is wider, measuring
 * with the field's own font.
 */
#include "session/ListMessageBox.h"

#include "session/OwnedModal.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// These sizes go through FromDIP before use, so they follow the scaling of the display.
constexpr int kMessageWrapPx = 420;
constexpr int kListMinWidthPx = 260;
constexpr int kListMaxWidthPx = 520;

// If several icon flags are set, error wins over warning and warning over information.
wxArtID IconOf(long style) {
    if (style & wxICON_ERROR) return wxART_ERROR;
    if (style & wxICON_WARNING) return wxART_WARNING;
    if (style & wxICON_INFORMATION) return wxART_INFORMATION;
    return wxArtID();
}

}  // namespace

// Fills pieces word by word. With one unit per character and a maximum of 12, "  alpha beta gamma"
// gives "  alpha beta" (exactly 12) and "  gamma".
wxArrayString WrapLine(const wxString& line, int maxWidth, const std::function<int(const wxString&)>& widthOf) {
    wxArrayString pieces;
    if (widthOf(line) <= maxWidth) {
        pieces.Add(line);
        return pieces;
    }
    std::size_t start = 0;
    while (start < line.length() && line[start] == ' ') ++start;
    const wxString indent = line.Left(start);
    wxString piece;  // the piece being filled, without its indent
    const auto fits = [&](const wxString& text) { return widthOf(indent + text) <= maxWidth; };
    const auto close = [&] {
        if (!piece.empty()) pieces.Add(indent + piece);
        piece.clear();
    };
    const wxString rest = line.Mid(start);
    std::size_t at = 0;
    // The last word sets the position to length + 1, which ends the loop; a trailing space costs
    // one more round with an empty word.
    while (at <= rest.length()) {
        std::size_t end = rest.find(' ', at);
        if (end == wxString::npos) end = rest.length();
        wxString word = rest.Mid(at, end - at);
        at = end + 1;
        // Runs of spaces between words shrink to one in a wrapped line, while a line that fits
        // keeps them.
        if (word.empty()) continue;
        if (!piece.empty() && fits(piece + ' ' + word)) {
            piece += ' ' + word;
            continue;
        }
        close();
        // A word wider than the field on its own is broken where it must be.
        while (!fits(word) && word.length() > 1) {
            // Taking at least one character makes each round shorten the word, so the loop ends
            // even if the indent alone fills the width. With a maximum of 5 and no indent,
            // "abcdefgh" gives "abcde", and "fgh" starts the next piece.
            std::size_t take = 1;
            while (take < word.length() && fits(word.Left(take + 1))) ++take;
            pieces.Add(indent + word.Left(take));
            word = word.Mid(take);
        }
        piece = word;
    }
    close();
    // A too wide line of nothing but spaces yields no words and is returned whole.
    if (pieces.empty()) pieces.Add(line);
    return pieces;
}

ListMessageDialog::ListMessageDialog(wxWindow* parent, const wxString& message, const wxArrayString& lines,
                                     const wxString& caption, long style, const wxString& note)
    : message_(message), lines_(lines), note_(note), icon_(IconOf(style)) {
    Create(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("ListMessageDialog"));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (!icon_.empty())
        row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(icon_, wxART_MESSAGE_BOX)), 0,
                 wxALL | wxALIGN_TOP, 10);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY, message);
    text->Wrap(FromDIP(kMessageWrapPx));
    column->Add(text, 0, lines.empty() ? 0 : wxBOTTOM, 8);
    if (!lines.empty()) AddList(column, lines);

    if (!note.empty()) {
        auto* after = new wxStaticText(this, wxID_ANY, note);
        after->Wrap(FromDIP(kMessageWrapPx));
        column->Add(after, 0, wxTOP, 8);
    }
    row->Add(column, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 10);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(row, 1, wxEXPAND | wxLEFT, 10);
    all->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
    // Escape and the close box then act as OK, the one button there is.
    SetEscapeId(wxID_OK);
    SetSizerAndFit(all);
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
    CentreOnParent();
}

void ListMessageDialog::AddList(wxSizer* column, const wxArrayString& lines) {
    // The field has to exist before any line is measured, as widthOf asks it for the text extent.
    list_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    // Wide enough for the longest line, up to the field's own width, high
    // enough for a few lines; the rest scrolls. A wider line is wrapped.
    const auto widthOf = [this](const wxString& line) { return list_->GetTextExtent(line).GetWidth(); };
    int width = 0;
    for (const wxString& line : lines) width = std::max(width, widthOf(line));
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int margins = scrollBar + FromDIP(24);
    // The margins are added before clamping and taken off again for wrapping. At normal scale with
    // a 17 pixel scroll bar they are 41: a longest line of 600 gives a field of 520 and wraps at
    // 479, while one of 300 gives 341 and stays whole.
    width = std::clamp(width + margins, FromDIP(kListMinWidthPx), FromDIP(kListMaxWidthPx));
    wxArrayString shownLines;
    for (const wxString& line : lines)
        for (const wxString& piece : WrapLine(line, width - margins, widthOf)) shownLines.Add(piece);
    // The null escape character makes wxJoin join the pieces unchanged, without backslashes.
    list_->ChangeValue(wxJoin(shownLines, wxS('\n'), wxS('\0')));
    // Rows are counted after wrapping: 1 row reserves height for 3, 7 for 7, and 40 for 10.
    const int shown = std::clamp(static_cast<int>(shownLines.size()), 3, kVisibleLines);
    list_->SetMinSize(wxSize(width, list_->GetCharHeight() * shown + FromDIP(16)));
    column->Add(list_, 1, wxEXPAND);
}

void ShowListMessage(wxWindow* parent, const wxString& message, const wxArrayString& lines,
                     const wxString& caption, long style, const wxString& note) {
    RunOwnedModal<ListMessageDialog>(parent, message, lines, caption, style, note);
}

void ShowNotice(wxWindow* parent, const wxString& message, const wxString& caption, long style) {
    // The empty array is what leaves the field out.
    RunOwnedModal<ListMessageDialog>(parent, message, wxArrayString(), caption, style);
}
