#pragma once
// Boxes that say one thing: a toolkit message box, or the program's notice
// (session/ListMessageBox's ShowNotice: the box that names things, without
// names). What such a box says, and the answer to a notice that checks that
// it looks as every other notice of the program does.
#include "ListBoxAnswer.h"

#include <wx/msgdlg.h>
#include <wx/statbmp.h>

namespace testsupport {

// The message of a box that says one thing into `message`; false for any
// other window (a box that names things among them).
inline bool PlainBoxMessage(wxDialog* dialog, wxString& message) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        message = box->GetMessage();
        return true;
    }
    if (auto* notice = dynamic_cast<ListMessageDialog*>(dialog); notice && notice->GetLines().empty()) {
        message = notice->GetMessage();
        return true;
    }
    return false;
}

// The first child window of `top` of the class `Control`, depth first.
template <class Control>
Control* FirstChildOf(wxWindow& top) {
    for (wxWindow* child : top.GetChildren()) {
        if (auto* control = dynamic_cast<Control*>(child)) return control;
        if (Control* inner = FirstChildOf<Control>(*child)) return inner;
    }
    return nullptr;
}

// A notice looks as the program's boxes that name things do: an icon beside
// its message, no field of names, and "OK" at its own width at the foot,
// not a bar across the box.
inline void ExpectNoticeLook(ListMessageDialog& notice) {
    EXPECT_EQ(notice.GetList(), nullptr) << "no field of names";
    EXPECT_TRUE(notice.GetLines().empty());
    EXPECT_NE(FirstChildOf<wxStaticBitmap>(notice), nullptr) << "an icon beside the message";
    auto* ok = wxDynamicCast(notice.FindWindow(wxID_OK), wxButton);
    ASSERT_NE(ok, nullptr);
    EXPECT_LT(ok->GetSize().x * 2, notice.GetClientSize().x) << "OK at its own width";
}

// The answer to a notice that says `message` under `caption` and looks as
// the other notices do.
inline ModalAnswer Notice(const wxString& message, const wxString& caption, int code = wxID_OK) {
    return Answer(code, [message, caption](wxDialog* dialog) {
        auto* notice = dynamic_cast<ListMessageDialog*>(dialog);
        ASSERT_NE(notice, nullptr) << "not the program's notice: " << dialog->GetTitle().utf8_string();
        EXPECT_EQ(notice->GetMessage(), message);
        EXPECT_EQ(notice->GetTitle(), caption);
        ExpectNoticeLook(*notice);
    });
}

// The answer to an error notice (a file that cannot be read, a device lost
// during a read or a write): a notice as above, with the error icon.
inline ModalAnswer ErrorNotice(const wxString& message, const wxString& caption = wxS("Error!")) {
    ModalAnswer answer = Notice(message, caption);
    answer.inspect = [look = answer.inspect](wxDialog* dialog) {
        look(dialog);
        if (auto* notice = dynamic_cast<ListMessageDialog*>(dialog)) {
            EXPECT_EQ(notice->GetIconId(), wxART_ERROR) << "the error icon";
        }
    };
    return answer;
}

}  // namespace testsupport
