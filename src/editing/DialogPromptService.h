/*
 * Answers the editing code's questions by showing them to the user. The class adds no data of its
 * own, so no prompt depends on an earlier one. Edited values live in the caller's storage, which
 * must stay valid until the call returns.
 */
#pragma once
// The prompt service of the program: every prompt is the real dialog, built
// for one question, shown modally and destroyed when it ends.
#include "editing/PromptService.h"

class DialogPromptService : public PromptService {
public:
    // Returns the position in `labels`, or -1 when nothing was chosen; `initial` may lie outside
    // the list to open without a selection.
    int ChooseOne(wxWindow* parent, const wxString& caption, const wxString& message,
                  const wxArrayString& labels, int initial) override;
    // Empty when cancelled; otherwise within `min` and `max`.
    std::optional<long> AskNumber(wxWindow* parent, const wxString& caption, const wxString& message,
                                  const wxString& prompt, long value, long min, long max) override;
    std::optional<wxString> AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                                    const wxString& value, bool hidden = false) override;
    int AskQuestion(wxWindow* parent, const wxString& message, const wxString& caption,
                    long style) override;
    // Gives no result, so a question that needs an answer belongs in AskQuestion.
    void ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption,
                     long style) override;
    int EditPhoneNumber(wxWindow* parent, const wxString& title, char* number, std::size_t width, NumberMode mode,
                        std::size_t maxChars) override;
    int EditText(wxWindow* parent, const wxString& title, char* field, std::size_t width, int maxLength,
                 const wxString& excludedChars, bool hidden = false) override;
    int EditLimitedOnOff(wxWindow* parent, const wxString& title, std::int32_t& value, std::int32_t min,
                         std::int32_t max, const wxString& unit) override;
    int EditTimeSpan(wxWindow* parent, const wxString& title, std::int32_t& seconds, std::int32_t min,
                     std::int32_t max) override;
    int EditIpAddress(wxWindow* parent, const wxString& title, std::uint8_t* address) override;
    int EditTimeZone(wxWindow* parent, std::int32_t& offset, std::uint8_t& daylightSaving,
                     wxString& zoneText) override;
    // `textsGot` false shows the texts as unavailable and keeps them from being changed.
    int EditEasyModeTexts(wxWindow* parent, EasyModeTexts& texts, const EasyModeTextLimits& limits,
                          bool textsGot) override;
    int EditHapticFeedback(wxWindow* parent, qdm_device& model, std::uint8_t& pattern) override;
    // The exception to the rule above: the dialog comes from the caller and outlives the call.
    int ShowEntryDialog(wxDialog& dialog) override;
};
