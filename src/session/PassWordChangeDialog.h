#pragma once
// The small window in which the user types the device's current password and
// the new one twice. It checks only that the two new passwords match; the
// device-control window sends the change.
#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

class PassWordChangeDialog : public wxDialog {
public:
    // Characters each field takes.
    static constexpr int kMaxPasswordChars = 15;

    static const long ID_STATICTEXT1;
    static const long ID_TEXTCTRL1;
    static const long ID_STATICTEXT2;
    static const long ID_TEXTCTRL2;
    static const long ID_STATICTEXT3;
    static const long ID_TEXTCTRL3;
    static const long ID_BUTTON2;
    static const long ID_BUTTON1;

    PassWordChangeDialog(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~PassWordChangeDialog() override;

    // wxOK once "Ok" accepted matching new passwords, wxCANCEL otherwise
    // (the message-box answer flags, not window ids).
    int GetResult() const { return result; }
    // The old and the new password as typed (the re-typed one is not returned).
    void GetPasswords(wxString& oldPassword, wxString& newPassword) const;

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxTextCtrl* GetOldField() const { return TextCtrl1; }
    wxTextCtrl* GetNewField() const { return TextCtrl2; }
    wxTextCtrl* GetRetypeField() const { return TextCtrl3; }
    wxButton* GetCancelButton() const { return Button1; }

private:
    void Finish(int code);

    wxTextCtrl* TextCtrl1 = nullptr;
    wxTextCtrl* TextCtrl2 = nullptr;
    wxTextCtrl* TextCtrl3 = nullptr;
    wxButton* Button2 = nullptr;
    wxButton* Button1 = nullptr;
    int result = wxCANCEL;
};
