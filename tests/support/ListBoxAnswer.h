#pragma once
// The scripted answer to a box that names many things (session/ListMessageBox):
// it checks the message, the caption, every line in order, the note below
// them, and that the box's field shows exactly those lines, none cut at its
// edge (a line too wide for it wrapped).
#include "TestSupport.h"
#include "session/ListMessageBox.h"

#include <wx/settings.h>
#include <wx/textctrl.h>

#include <ostream>
#include <vector>

// Texts in failure messages as text, not as a list of code points.
inline void PrintTo(const wxString& text, std::ostream* out) { *out << '"' << text.utf8_str() << '"'; }

namespace testsupport {

inline wxArrayString Lines(const std::vector<wxString>& lines) {
    wxArrayString out;
    for (const wxString& line : lines) out.Add(line);
    return out;
}

// What the box's field shows, one string a line.
inline std::vector<wxString> ShownLines(const ListMessageDialog& box) {
    std::vector<wxString> shown;
    const wxTextCtrl* list = box.GetList();
    if (!list || list->GetValue().empty()) return shown;
    for (int i = 0; i < list->GetNumberOfLines(); ++i) shown.push_back(list->GetLineText(i));
    return shown;
}

// Every line the box's field shows fits its visible width: none is cut at
// the field's edge.
inline void ExpectEveryLineFits(const ListMessageDialog& box) {
    const wxTextCtrl* list = box.GetList();
    ASSERT_NE(list, nullptr);
    const int visible = list->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    for (const wxString& line : ShownLines(box))
        EXPECT_LE(list->GetTextExtent(line).x, visible) << "cut at the field's edge: " << line.utf8_string();
}

// The shown lines put back together where the box wrapped one of `given`,
// the lines it was given: each from as many shown lines as it took, the
// pieces after the first carrying the line's own indent.
inline std::vector<wxString> Rejoined(const std::vector<wxString>& shown, const std::vector<wxString>& given) {
    std::vector<wxString> out;
    std::size_t at = 0;
    for (const wxString& line : given) {
        if (at == shown.size()) break;
        wxString joined = shown[at++];
        const std::size_t indent = line.length() - wxString(line).Trim(false).length();
        while (joined != line && at < shown.size() && shown[at].Left(indent) == line.Left(indent)) {
            const wxString piece = shown[at].Mid(indent);
            if (line.StartsWith(joined + ' ' + piece))
                joined += ' ' + piece;
            else if (line.StartsWith(joined + piece))
                joined += piece;
            else
                break;
            ++at;
        }
        out.push_back(joined);
    }
    out.insert(out.end(), shown.begin() + static_cast<std::ptrdiff_t>(at), shown.end());
    return out;
}

inline ModalAnswer ListBox(const wxString& message, const std::vector<wxString>& lines, const wxString& caption,
                           const wxString& note = wxString(), int code = wxID_OK) {
    return Answer(code, [message, lines, caption, note](wxDialog* dialog) {
        auto* box = dynamic_cast<ListMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << "not a list box: " << dialog->GetTitle().utf8_string();
        EXPECT_EQ(box->GetMessage(), message);
        EXPECT_EQ(box->GetTitle(), caption);
        EXPECT_EQ(box->GetNote(), note);
        EXPECT_EQ(std::vector<wxString>(box->GetLines().begin(), box->GetLines().end()), lines);
        EXPECT_EQ(Rejoined(ShownLines(*box), lines), lines);
        ExpectEveryLineFits(*box);
    });
}

}  // namespace testsupport
