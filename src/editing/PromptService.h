#pragma once
// The one way the setting editors ask the user anything: every value prompt
// (the toolkit's choice, number and text prompts and this program's own prompt
// dialogs), every question and every message. The editors reach it through
// Prompts(); the program uses the real dialogs (DialogPromptService), and a
// test installs a scripted service (ScopedPromptService) so that the edit
// dispatch of every model can be driven without a single window.
//
// Each dialog prompt keeps its dialog's contract: it returns the dialog's
// result code and writes the caller's value exactly as the dialog would.
#include <cstddef>
#include <cstdint>
#include <optional>

#include <wx/arrstr.h>
#include <wx/defs.h>
#include <wx/string.h>

#include "device/NumberValidators.h"
#include "editing/PromptValues.h"

class wxDialog;
class wxWindow;
class qdm_device;
struct EasyModeTexts;

class PromptService {
public:
    virtual ~PromptService() = default;

    // --- the toolkit's prompts ---

    // Single choice (wxSingleChoiceDialog): the chosen index, or -1 when the
    // prompt was cancelled. An `initial` outside the labels selects nothing
    // in particular (the first entry).
    virtual int ChooseOne(wxWindow* parent, const wxString& caption, const wxString& message,
                          const wxArrayString& labels, int initial) = 0;

    // Number in min..max (wxNumberEntryDialog): the number, or nothing when
    // the prompt was cancelled. `prompt` is the line beside the number field.
    virtual std::optional<long> AskNumber(wxWindow* parent, const wxString& caption,
                                          const wxString& message, const wxString& prompt,
                                          long value, long min, long max) = 0;

    // Free text (wxTextEntryDialog): the text, or nothing when cancelled; a
    // `hidden` text is typed into a field that shows no characters.
    virtual std::optional<wxString> AskText(wxWindow* parent, const wxString& message,
                                            const wxString& caption, const wxString& value,
                                            bool hidden = false) = 0;

    // --- questions and messages ---

    // A question box (wxMessageDialog with `style`, e.g. wxYES_NO |
    // wxICON_QUESTION | wxCENTRE): wxID_YES, wxID_NO or wxID_CANCEL.
    virtual int AskQuestion(wxWindow* parent, const wxString& message, const wxString& caption,
                            long style) = 0;
    // A message box with one OK button (`style` adds icon and centring).
    virtual void ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption,
                             long style) = 0;

    // True only when the user answered Yes.
    bool AskYes(wxWindow* parent, const wxString& message, const wxString& caption, long style) {
        return AskQuestion(parent, message, caption, style) == wxID_YES;
    }

    // --- this program's prompt dialogs (codes: wxID_OK, wxID_CANCEL, wxID_IGNORE) ---

    // Phone number of at most `maxChars` characters (never more than
    // kPhoneNumberMaxChars) in `number`, a field of `width` bytes (at least
    // 24; GetPhoneNumberDialog): wxID_OK when a valid, different number was
    // written; else wxID_CANCEL. The stored number shows whole; untouched,
    // it is no change and is not checked, also one longer than `maxChars`.
    virtual int EditPhoneNumber(wxWindow* parent, const wxString& title, char* number, std::size_t width,
                                NumberMode mode, std::size_t maxChars) = 0;

    // Text of at most `maxLength` bytes in `field` of `width` bytes
    // (GetTextFromUserEx): wxID_OK when a different text was written into
    // the field; else wxID_CANCEL (the stored text, shown whole and left
    // untouched, is no change, also one longer than `maxLength`; a typed
    // text longer than that is refused). `excludedChars` cannot be typed.
    // A `hidden` text (a PIN or a password) is typed into a field that
    // shows no characters.
    virtual int EditText(wxWindow* parent, const wxString& title, char* field, std::size_t width, int maxLength,
                         const wxString& excludedChars, bool hidden = false) = 0;

    // 0 (off) or a number in min..max (GetLimitedOnOffSetting): wxID_OK with
    // the value written, changed or not; wxID_CANCEL. A value outside the
    // bounds is set to 0 when the prompt opens, also when it is cancelled.
    virtual int EditLimitedOnOff(wxWindow* parent, const wxString& title, std::int32_t& value,
                                 std::int32_t min, std::int32_t max, const wxString& unit) = 0;

    // Seconds in min..max, at most 99 days 23:59:59 (GetTimeFromUserDialog):
    // wxID_OK with the span written, changed or not; wxID_CANCEL.
    virtual int EditTimeSpan(wxWindow* parent, const wxString& title, std::int32_t& seconds,
                             std::int32_t min, std::int32_t max) = 0;

    // Four address bytes, first byte first (IpDialog): wxID_OK with all four
    // written, changed or not; wxID_CANCEL.
    virtual int EditIpAddress(wxWindow* parent, const wxString& title, std::uint8_t* address) = 0;

    // Time zone (TimeZoneDialog): wxID_OK with the zone's offset, the
    // daylight-saving flag (0 or 1) and the zone's text written; wxID_CANCEL.
    virtual int EditTimeZone(wxWindow* parent, std::int32_t& offset, std::uint8_t& daylightSaving,
                             wxString& zoneText) = 0;

    // The three easy-mode status texts (EasyModeTextsDialog), each of at
    // most its limit: wxID_OK when a text changed, wxID_IGNORE when none
    // did, wxID_CANCEL. Texts the window has not got (`textsGot` false) are
    // off, with a line saying why: nothing is written, and OK gives
    // wxID_IGNORE.
    virtual int EditEasyModeTexts(wxWindow* parent, EasyModeTexts& texts, const EasyModeTextLimits& limits,
                                  bool textsGot) = 0;

    // The haptic pattern 0..10 (HapticVibraFeedbackDialog), whose "Test"
    // plays a pattern on `model`'s device: wxID_OK when a different pattern
    // was written, wxID_IGNORE when not, wxID_CANCEL.
    virtual int EditHapticFeedback(wxWindow* parent, qdm_device& model, std::uint8_t& pattern) = 0;

    // A list-entry dialog (a tree item's data), shown modally on its record:
    // its own ShowModal result.
    virtual int ShowEntryDialog(wxDialog& dialog) = 0;
};

// The service the editors ask through.
PromptService& Prompts();

// Puts `service` (not owned; null restores the real dialogs) in place of the
// current one and returns the one it replaced.
PromptService* SetPromptService(PromptService* service);

// Installs a service for the lifetime of this object (tests).
class ScopedPromptService {
public:
    explicit ScopedPromptService(PromptService& service) : previous_(SetPromptService(&service)) {}
    ~ScopedPromptService() { SetPromptService(previous_); }
    ScopedPromptService(const ScopedPromptService&) = delete;
    ScopedPromptService& operator=(const ScopedPromptService&) = delete;

private:
    PromptService* previous_;
};
