#pragma once
// Every question the setting editors ask the user goes through this one
// interface: the program hands in the real prompts, tests a scripted fake, so
// the edit dispatch of every model can be tested without a window.
//
// Prompts that edit a field in place (phone number, text, IP address) write
// the field themselves and return their dialog result; the others hand their
// answer back by value or through the working copy they are given.
#include <cstddef>
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

class qdm_device;
class wxWindow;
struct EasyModeTexts;

class EditorPrompts {
public:
    virtual ~EditorPrompts() = default;

    // The toolkit's number prompt: empty message, `prompt` beside the field,
    // `caption` as caption, no parent. The number chosen, or -1 on cancel.
    virtual long AskNumber(const wxString& caption, const wxString& prompt, long value, long min,
                           long max) = 0;

    // The toolkit's single-choice prompt: empty message, `caption` as caption.
    // `selection` -1 opens with nothing selected. The chosen index, or -1.
    virtual int AskChoice(wxWindow* parent, const wxString& caption, const wxArrayString& labels,
                          int selection) = 0;

    // A question box with Yes and No; true for Yes.
    virtual bool AskYesNo(wxWindow* parent, const wxString& message, const wxString& caption,
                          bool questionIcon, bool centred) = 0;

    // The phone-number prompt over the first 24 bytes of a number field of
    // `width` bytes; mode 0 a call number, 1 an SMS number. wxID_OK only when
    // the number changed (the prompt has stored it).
    virtual int AskPhoneNumber(wxWindow* parent, const wxString& title, char* field,
                               std::size_t width, int mode) = 0;

    // The text prompt over a text field of `width` bytes taking at most
    // `maxLength` characters; `excluded` lists characters it refuses.
    // wxID_OK only when the text changed (the prompt has stored it).
    virtual int AskText(wxWindow* parent, const wxString& title, char* field, std::size_t width,
                        std::size_t maxLength, const wxString& excluded) = 0;

    // The limited on/off prompt: 0 (off) or min..max into `value` on wxID_OK.
    virtual int AskLimitedOnOff(wxWindow* parent, std::int32_t& value, std::int32_t min,
                                std::int32_t max, const wxString& unit, const wxString& title) = 0;

    // The time-span prompt: the accepted span into `seconds` on wxID_OK.
    virtual int AskTimeSpan(wxWindow* parent, std::int32_t& seconds, std::int32_t min,
                            std::int32_t max, const wxString& title) = 0;

    // The IP address prompt over a 4-byte field (first byte first).
    virtual int AskIpAddress(wxWindow* parent, std::uint8_t* field, const wxString& title) = 0;

    // The time-zone prompt: offset and daylight-saving byte as working
    // copies, and the chosen zone's label, on wxID_OK.
    virtual int AskTimeZone(wxWindow* parent, std::int32_t& offset, std::uint8_t& daylightSaving,
                            wxString& label) = 0;

    // The easy-mode texts dialog over the three texts of setting 190.
    virtual int AskEasyModeTexts(wxWindow* parent, EasyModeTexts& texts) = 0;

    // The haptic feedback dialog over the pattern byte of setting 191.
    virtual int AskHapticFeedback(wxWindow* parent, qdm_device& model, std::uint8_t& pattern) = 0;

    // The toolkit's text-entry prompt (empty message, centred, no parent):
    // the text typed on OK, an empty text otherwise.
    virtual wxString AskTextEntry(const wxString& caption, const wxString& value) = 0;
};

// The prompts the editors ask through: the program's own unless a test has
// put others in place (null while there are none).
EditorPrompts* ActiveEditorPrompts();
// Puts `prompts` in place (null: the program's own again); returns the one
// that was in place.
EditorPrompts* SetEditorPrompts(EditorPrompts* prompts);
