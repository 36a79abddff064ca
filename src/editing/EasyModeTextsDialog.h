#pragma once
// The prompt for the three easy-mode status texts (GSM, GNSS, battery), each
// at most its limit (what a write carries: 24 characters, 23 for the battery
// text, or fewer where the device gives back fewer) in its 24-byte field,
// edited in place. A stored text shows whole, also one
// the device sent longer than the limit, and stays as it is when left so.
// "Ok" writes each text that changed and returns wxID_OK, or wxID_IGNORE when
// none did; a text the device cannot store, or a changed one longer than its
// limit, gets "Error!" and keeps the prompt open. Cancel: wxID_CANCEL,
// nothing written. Texts the window has not got (`textsGot` false) are not
// edited: the fields show nothing and are off, a line says why, and "Ok"
// writes nothing (wxID_IGNORE), since the three texts go to the device as
// one value.
#include "editing/PromptDialog.h"
#include "editing/PromptValues.h"

class wxStaticText;
class wxTextCtrl;
struct EasyModeTexts;

class EasyModeTextsDialog : public PromptDialog {
public:
    EasyModeTextsDialog(wxWindow* parent, EasyModeTexts* texts,
                        const EasyModeTextLimits& limits = kEasyModeTextLimits, bool textsGot = true,
                        wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);

    // 0 GSM, 1 GNSS, 2 battery.
    wxTextCtrl* TextField(int index) const { return fields_[index]; }
    // The line that says why the texts are off (shown only then).
    wxStaticText* NotGotNote() const { return note_; }

private:
    void OnOK() override;

    wxTextCtrl* fields_[3] = {};
    wxStaticText* note_ = nullptr;
    EasyModeTexts* texts_;  // not owned
    EasyModeTextLimits limits_;
    bool textsGot_;
};
