#pragma once
// Ends a dialog with a result: its modal loop when it runs one, otherwise by
// storing the result and hiding it (as when a test drives it without a loop).
#include <wx/dialog.h>

inline void FinishDialog(wxDialog& dialog, int code) {
    if (dialog.IsModal()) {
        dialog.EndModal(code);
    } else {
        dialog.SetReturnCode(code);
        dialog.Hide();
    }
}
