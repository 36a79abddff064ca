#pragma once
// What every value prompt of the setting editors shares: a panel in a
// resizable dialog, the row of OK and Cancel buttons, and one way to end.
// A prompt ends only through Finish (FinishDialog underneath), so a test can
// set the controls, press a button and read the result without a modal loop;
// a button or close event that arrives after the prompt ended does nothing.
#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxPanel;
class wxSizer;
class wxSpinCtrl;
class wxTextCtrl;

class PromptDialog : public wxDialog {
public:
    wxButton* OkButton() const { return okButton_; }
    wxButton* CancelButton() const { return cancelButton_; }
    bool HasEnded() const { return ended_; }

protected:
    PromptDialog(wxWindow* parent, wxWindowID id, const wxString& title);

    wxPanel* Panel() const { return panel_; }

    // Creates the OK button (caption `okCaption`) and "Cancel"; they run
    // OnOK and OnCancel.
    void CreateButtons(const wxString& okCaption);
    // A row with the OK button (caption `okCaption`) and then "Cancel", each
    // added with `buttonProportion`; the buttons run OnOK and OnCancel.
    wxBoxSizer* MakeButtonRow(const wxString& okCaption, int buttonProportion);

    // Gives the panel its sizer and sizes the dialog around it.
    void LayOut(wxSizer* panelSizer);

    // Ends the prompt with `code` (once).
    void Finish(int code);

    // Shows `text` in a text field whole and limits typing to `maxChars`
    // characters, or to the text's own length when it is longer (a stored
    // text may be longer than the editor takes: it shows as it is, and stays
    // as it is when left untouched; ShowLimitedText).
    static void SetLimitedText(wxTextCtrl* field, const wxString& text, unsigned long maxChars);

    // A spin control's text read as a number and brought into its range.
    static long ReadNumberField(const wxSpinCtrl* field);

    virtual void OnOK() = 0;
    // Cancel and the close box.
    virtual void OnCancel() { Finish(wxID_CANCEL); }

private:
    wxPanel* panel_ = nullptr;
    wxButton* okButton_ = nullptr;
    wxButton* cancelButton_ = nullptr;
    bool ended_ = false;
};
