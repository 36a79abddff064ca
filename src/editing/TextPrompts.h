#pragma once
// The two one-line text prompts: GetPhoneNumberDialog for a phone number and
// GetTextFromUserEx for a text of fixed width. Both show the stored 8-bit
// text (ISO-8859-1) whole, write it back only when it changed, and refuse a
// typed text the device cannot store, one longer than they take (or, for a
// number, one that is no valid number) with an "Error!" box, staying open.
// OK on the text they showed, untouched, judges nothing: the stored value
// stands as it is (wxID_CANCEL), whatever it holds (a number a device gave,
// "0171-7600000", one that fills its whole field, or a text the device sent
// longer than a write carries back).
#include <cstddef>
#include <string>

#include "device/NumberValidators.h"
#include "editing/PromptDialog.h"

class wxTextCtrl;

// A text field above a line and the OK/Cancel row; Enter in the field is OK.
class TextPromptDialog : public PromptDialog {
public:
    wxTextCtrl* TextField() const { return textField_; }

protected:
    // `fieldStyle` adds to the text field's style (wxTE_PASSWORD hides what is typed).
    TextPromptDialog(wxWindow* parent, wxWindowID id, const wxString& title, int maxLength,
                     int buttonRowProportion, long fieldStyle = 0);

    // The field's text as ISO-8859-1 bytes; false after the "Error!" box
    // when it holds a character the device cannot store (TypedTextToLatin1).
    bool ReadLatin1(std::string& bytes);

    // Shows a stored text whole; typing is limited to the prompt's length, or
    // to the text's own when it is longer.
    void ShowText(const wxString& text);
    // Whether the field still shows what ShowText put there.
    bool Untouched() const;
    // False after the "Error!" box when `bytes`, typed, are more than
    // `maxChars`.
    bool WithinLimit(const std::string& bytes, std::size_t maxChars);

private:
    wxTextCtrl* textField_ = nullptr;
    unsigned long maxLength_ = 0;
    wxString shown_;
};

// Edits a phone number of at most `maxChars` characters (never more than
// kPhoneNumberMaxChars) in the caller's number field of `width` bytes (at
// least 24), which shows whole. wxID_OK: a valid number that differs from
// the stored one was written (NUL-filled to the field's end); wxID_CANCEL:
// cancelled, closed, unchanged, or OK on the stored number untouched (which
// is not checked).
// `mode` 0 checks with ValidateCallNumber, 1 with ValidateSmsNumber.
class GetPhoneNumberDialog : public TextPromptDialog {
public:
    GetPhoneNumberDialog(wxWindow* parent, const wxString& title, char* number, int mode,
                         std::size_t maxChars = kPhoneNumberMaxChars, std::size_t width = kPhoneNumberBytes,
                         wxWindowID id = wxID_ANY);

private:
    void OnOK() override;

    char* number_;  // not owned; `width_` bytes
    std::size_t width_;
    NumberMode mode_;
    std::size_t maxChars_;
};

// Edits a text of at most `maxlen` bytes in the caller's field of `width`
// bytes (only they are read or written; CommitTextField). wxID_OK: a
// different text was written; wxID_CANCEL: cancelled, closed, or unchanged.
// The characters of `excludedChars` cannot be typed (pasted text is taken as
// it is).
class GetTextFromUserEx : public TextPromptDialog {
public:
    GetTextFromUserEx(wxWindow* parent, const wxString& title, char* data, std::size_t width, int maxlen,
                      const wxString& excludedChars, wxWindowID id = wxID_ANY,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long fieldStyle = 0);

private:
    void OnOK() override;

    char* data_;  // not owned
    std::size_t width_;
    int maxlen_;
};
