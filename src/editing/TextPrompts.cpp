/*
 * Builds the one-line text prompts and decides on OK whether the typed text may replace the stored
 * one. The base class owns the field and remembers what it first showed. The OnOK of both prompts
 * ends as a cancel if that is untouched; otherwise it converts the text to bytes, checks the
 * length and commits to the caller's buffer. A refused text returns without calling Finish, which
 * keeps the dialog open for correction.
 */
#include "editing/TextPrompts.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "device/Latin1.h"
#include "editing/PromptValues.h"

TextPromptDialog::TextPromptDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                   int maxLength, int buttonRowProportion, long fieldStyle)
    : PromptDialog(parent, id, title) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Without wxTE_PROCESS_ENTER the field would not send the wxEVT_TEXT_ENTER event bound below.
    textField_ = new wxTextCtrl(Panel(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER | fieldStyle, wxDefaultValidator, "ID_TEXTCTRL1");
    sizer->Add(textField_, 0, wxALL | wxEXPAND, 5);
    auto* line = new wxStaticLine(Panel(), wxID_ANY, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                  "ID_STATICLINE1");
    sizer->Add(line, 0, wxALL | wxEXPAND, 1);
    sizer->Add(MakeButtonRow(_("OK"), 1), buttonRowProportion, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    LayOut(sizer);
    // A negative length becomes 0 instead of wrapping to a huge unsigned limit.
    maxLength_ = maxLength > 0 ? static_cast<unsigned long>(maxLength) : 0;
    // The HasEnded test keeps Enter from running OnOK, and so a commit, again once the dialog has
    // ended.
    textField_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        if (!HasEnded()) OnOK();
    });
}

void TextPromptDialog::ShowText(const wxString& text) {
    SetLimitedText(textField_, text, maxLength_);
    // Read back from the control rather than copied from text, so that Untouched compares with
    // what the field really holds.
    shown_ = textField_->GetValue();
}

// Compares contents, not keystrokes: typing a character and deleting it again still counts as
// untouched.
bool TextPromptDialog::Untouched() const { return textField_->GetValue() == shown_; }

// ISO-8859-1 has one byte per character, so the byte count is the character count.
bool TextPromptDialog::WithinLimit(const std::string& bytes, std::size_t maxChars) {
    if (bytes.size() <= maxChars) return true;
    wxMessageBox(TooLongMessage(textField_->GetValue(), maxChars), _("Error!"), wxOK | wxCENTRE, this);
    return false;
}

bool TextPromptDialog::ReadLatin1(std::string& bytes) {
    const wxString typed = textField_->GetValue();
    if (TypedTextToLatin1(typed, bytes)) return true;
    wxMessageBox(NotLatin1Message(typed), _("Error!"), wxOK | wxCENTRE, this);
    return false;
}

// The width is raised to at least kPhoneNumberBytes, so the caller's buffer must really be that
// large. The same capped length limits both typing and the check on OK.
GetPhoneNumberDialog::GetPhoneNumberDialog(wxWindow* parent, const wxString& title, char* number,
                                           int mode, std::size_t maxChars, std::size_t width, wxWindowID id)
    : TextPromptDialog(parent, id, title, static_cast<int>(std::min(maxChars, kPhoneNumberMaxChars)), 0),
      number_(number),
      width_(std::max(width, kPhoneNumberBytes)),
      mode_(mode == 1 ? NumberMode::Sms : NumberMode::Call),
      maxChars_(std::min(maxChars, kPhoneNumberMaxChars)) {
    ShowText(Latin1FieldToString(number_, width_));
    TextField()->SetToolTip("0..9,*,#,+,?,P,S,A,B,C,D");
}

void GetPhoneNumberDialog::OnOK() {
    // Only what the user typed is judged.
    if (Untouched()) {
        Finish(wxID_CANCEL);
        return;
    }
    std::string bytes;
    // ReadLatin1 must run first, since it fills the bytes that the length check and the validation
    // judge.
    if (!ReadLatin1(bytes) || !WithinLimit(bytes, maxChars_)) return;
    if (!ValidateNumber(bytes, mode_)) return;
    Finish(CommitPhoneNumber(number_, bytes, maxChars_, width_));
}

GetTextFromUserEx::GetTextFromUserEx(wxWindow* parent, const wxString& title, char* data, std::size_t width,
                                     int maxlen, const wxString& excludedChars, wxWindowID id, const wxPoint&,
                                     const wxSize&, long fieldStyle)
    : TextPromptDialog(parent, id, title, maxlen, 1, fieldStyle), data_(data), width_(width), maxlen_(maxlen) {
    if (!excludedChars.empty()) {
        wxTextValidator filter(wxFILTER_EXCLUDE_CHAR_LIST);
        filter.SetCharExcludes(excludedChars);
        wxValidator::SuppressBellOnError(false);
        // SetValidator keeps its own clone, so the local filter may go out of scope.
        TextField()->SetValidator(filter);
    }
    // With no usable length or width the buffer is not read; the field stays empty, and OK on it
    // is a cancel.
    if (maxlen_ > 0 && width_ > 0) ShowText(Latin1FieldToString(data_, width_));
}

void GetTextFromUserEx::OnOK() {
    if (Untouched()) {
        Finish(wxID_CANCEL);
        return;
    }
    std::string bytes;
    // A negative maxlen_ counts as 0; cast directly it would become an enormous limit.
    if (!ReadLatin1(bytes) || !WithinLimit(bytes, static_cast<std::size_t>(std::max(maxlen_, 0)))) return;
    Finish(CommitTextField(data_, width_, maxlen_, bytes));
}
