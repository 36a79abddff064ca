#pragma once
// Driving a prompt dialog without a modal loop: press its buttons the way
// the toolkit does, and expect an "Error!" box.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "TestSupport.h"
#include "editing/PromptDialog.h"

namespace prompttest {

using testsupport::Press;
inline void PressOk(PromptDialog& dialog) { Press(dialog.OkButton()); }
inline void PressCancel(PromptDialog& dialog) { Press(dialog.CancelButton()); }
// The window's close box.
inline void CloseBox(PromptDialog& dialog) {
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog.GetId());
    close.SetEventObject(&dialog);
    close.SetCanVeto(true);
    dialog.GetEventHandler()->ProcessEvent(close);
}

// The result of a prompt that ended, or kStillOpen.
constexpr int kStillOpen = -1;
inline int Result(const PromptDialog& dialog) { return dialog.HasEnded() ? dialog.GetReturnCode() : kStillOpen; }

// Expects one "Error!" box with `message` (empty: any message).
inline void ExpectErrorBox(const wxString& message = wxString()) {
    testsupport::ExpectModal(testsupport::Answer(wxID_OK, [message](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetTitle(), "Error!");
        if (!message.empty()) {
            EXPECT_EQ(box->GetMessage(), message);
        }
    }));
}

}  // namespace prompttest
