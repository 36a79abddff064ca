#pragma once
// The scripted answer to a box that names many things (session/ListMessageBox):
// it checks the message, the caption, every line in order, the note below
// them, and that the box's field shows exactly those lines.
#include "TestSupport.h"
#include "session/ListMessageBox.h"

#include <wx/textctrl.h>

#include <vector>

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

inline ModalAnswer ListBox(const wxString& message, const std::vector<wxString>& lines, const wxString& caption,
                           const wxString& note = wxString(), int code = wxID_OK) {
    return Answer(code, [message, lines, caption, note](wxDialog* dialog) {
        auto* box = dynamic_cast<ListMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << "not a list box: " << dialog->GetTitle().utf8_string();
        EXPECT_EQ(box->GetMessage(), message);
        EXPECT_EQ(box->GetTitle(), caption);
        EXPECT_EQ(box->GetNote(), note);
        EXPECT_EQ(std::vector<wxString>(box->GetLines().begin(), box->GetLines().end()), lines);
        EXPECT_EQ(ShownLines(*box), lines);
    });
}

}  // namespace testsupport
