#pragma once
// A scripted prompt service for tests of the setting editors: each prompt or
// question the editors ask takes the next scripted answer, and every request
// is recorded, so a test says what the user does and then checks what was
// asked and what was stored. The dialog prompts keep their dialogs' contract
// (the same store rules as the real dialogs, through PromptValues.h).
//
//   FakePromptService prompts;
//   ScopedPromptService use(prompts);
//   prompts.Script({prompt::Yes(), prompt::TypePhoneNumber("GPRS")});
//   model.EditItem(item);
//   EXPECT_EQ(prompts.Calls()[0].kind, PromptKind::Question);
//
// A prompt with no scripted answer, or of another kind than the answer,
// fails the test and is cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "device/Latin1.h"
#include "device/NumberValidators.h"
#include "editing/PromptService.h"
#include "editing/PromptValues.h"
#include "tree/TimeZones.h"
#include "codec/Records.h"

enum class PromptKind {
    Choice,
    Number,
    TextEntry,
    Question,
    Message,
    PhoneNumber,
    TextField,
    LimitedOnOff,
    TimeSpan,
    IpAddress,
    TimeZone,
    EasyModeTexts,
    Haptic,
    EntryDialog,
};

inline const char* PromptKindName(PromptKind kind) {
    static const char* const names[] = {
        "Choice",    "Number",       "TextEntry", "Question", "Message",       "PhoneNumber", "TextField",
        "LimitedOnOff", "TimeSpan", "IpAddress", "TimeZone", "EasyModeTexts", "Haptic",      "EntryDialog"};
    return names[static_cast<int>(kind)];
}

// What the user does at one prompt.
struct PromptAnswer {
    PromptKind kind = PromptKind::Choice;
    bool accept = true;        // OK / Yes; false: Cancel / No / close box
    long number = 0;           // choice index, number, limited on/off value, seconds, zone
                               // index, haptic pattern
    wxString text;             // typed text, phone number
    std::array<wxString, 3> texts;             // easy-mode texts
    std::array<std::uint8_t, 4> address{};     // IP address
    bool daylightSaving = false;               // time zone
    std::function<int(wxDialog&)> onDialog;    // list-entry dialog: edit and return a code
};

// What the editors asked.
struct PromptCall {
    PromptKind kind = PromptKind::Choice;
    wxWindow* parent = nullptr;
    wxString caption;  // caption or title
    wxString message;  // message, or the number prompt's line
    wxString prompt;   // the number prompt's line beside the field
    wxArrayString labels;
    long initial = 0;  // initial selection, start value, seconds, offset, stored pattern,
                       // address (first byte highest)
    long min = 0, max = 0;
    long style = 0;
    wxString unit;
    wxString excluded;
    int maxLength = 0;    // a text's or phone number's longest
    EasyModeTextLimits textLimits{};  // the easy-mode texts' longest
    bool textsGot = true;             // the easy-mode texts were on
    bool hidden = false;  // a text field that shows no characters
    NumberMode mode = NumberMode::Call;
    wxDialog* dialog = nullptr;
    qdm_device* model = nullptr;
    int result = 0;     // what the prompt returned (index, number, code)
    bool refused = false;  // the typed value got "Error!" (the user then cancelled)
    wxString errorMessage;
};

namespace prompt {

inline PromptAnswer Make(PromptKind kind, bool accept = true, long number = 0) {
    PromptAnswer a;
    a.kind = kind;
    a.accept = accept;
    a.number = number;
    return a;
}
inline PromptAnswer Cancel(PromptKind kind) { return Make(kind, false); }
inline PromptAnswer Choose(long index) { return Make(PromptKind::Choice, true, index); }
inline PromptAnswer EnterNumber(long value) { return Make(PromptKind::Number, true, value); }
inline PromptAnswer EnterText(const wxString& text) {
    PromptAnswer a = Make(PromptKind::TextEntry);
    a.text = text;
    return a;
}
inline PromptAnswer Yes() { return Make(PromptKind::Question, true); }
inline PromptAnswer No() { return Make(PromptKind::Question, false); }
inline PromptAnswer CloseMessage() { return Make(PromptKind::Message); }
inline PromptAnswer TypePhoneNumber(const wxString& number) {
    PromptAnswer a = Make(PromptKind::PhoneNumber);
    a.text = number;
    return a;
}
inline PromptAnswer TypeText(const wxString& text) {
    PromptAnswer a = Make(PromptKind::TextField);
    a.text = text;
    return a;
}
// 0 switches the setting off; any other value is brought into min..max.
inline PromptAnswer SetLimitedOnOff(long value) { return Make(PromptKind::LimitedOnOff, true, value); }
// Seconds; a span outside the bounds ends at the nearer bound, as the prompt
// puts it into its fields and the user presses OK again.
inline PromptAnswer EnterTimeSpan(long seconds) { return Make(PromptKind::TimeSpan, true, seconds); }
inline PromptAnswer EnterIpAddress(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3) {
    PromptAnswer a = Make(PromptKind::IpAddress);
    a.address = {a0, a1, a2, a3};
    return a;
}
inline PromptAnswer ChooseTimeZone(int index, bool daylightSaving) {
    PromptAnswer a = Make(PromptKind::TimeZone, true, index);
    a.daylightSaving = daylightSaving;
    return a;
}
inline PromptAnswer TypeEasyModeTexts(const wxString& gsm, const wxString& gnss, const wxString& battery) {
    PromptAnswer a = Make(PromptKind::EasyModeTexts);
    a.texts = {gsm, gnss, battery};
    return a;
}
inline PromptAnswer ChooseHapticPattern(int pattern) { return Make(PromptKind::Haptic, true, pattern); }
// A list-entry dialog: `edit` may change the dialog's record and returns the
// dialog's result code.
inline PromptAnswer RunEntryDialog(std::function<int(wxDialog&)> edit) {
    PromptAnswer a = Make(PromptKind::EntryDialog);
    a.onDialog = std::move(edit);
    return a;
}
inline PromptAnswer EntryDialogResult(int code) {
    return RunEntryDialog([code](wxDialog&) { return code; });
}

}  // namespace prompt

class FakePromptService : public PromptService {
public:
    void Script(std::initializer_list<PromptAnswer> answers) {
        for (const PromptAnswer& a : answers) answers_.push_back(a);
    }
    void Add(const PromptAnswer& answer) { answers_.push_back(answer); }
    // Answers a prompt for which no answer is scripted, from what it asks
    // (nothing: the prompt fails the test as unscripted).
    std::function<std::optional<PromptAnswer>(const PromptCall&)> answerUnscripted;
    std::size_t Pending() const { return answers_.size(); }
    const std::deque<PromptCall>& Calls() const { return calls_; }
    const PromptCall& Last() const { return calls_.back(); }
    void Clear() {
        answers_.clear();
        calls_.clear();
    }
    // Kinds asked, in order (for a compact check).
    std::vector<PromptKind> Kinds() const {
        std::vector<PromptKind> kinds;
        for (const PromptCall& c : calls_) kinds.push_back(c.kind);
        return kinds;
    }

    int ChooseOne(wxWindow* parent, const wxString& caption, const wxString& message,
                  const wxArrayString& labels, int initial) override {
        PromptCall& call = Begin(PromptKind::Choice, parent, caption);
        call.message = message;
        call.labels = labels;
        call.initial = initial;
        std::optional<PromptAnswer> a = Next(call);
        if (a && a->accept && (a->number < 0 || a->number >= static_cast<long>(labels.size()))) {
            ADD_FAILURE() << "scripted choice " << a->number << " outside " << labels.size() << " labels";
            a.reset();
        }
        return call.result = (a && a->accept) ? static_cast<int>(a->number) : -1;
    }

    std::optional<long> AskNumber(wxWindow* parent, const wxString& caption, const wxString& message,
                                  const wxString& promptLine, long value, long min, long max) override {
        PromptCall& call = Begin(PromptKind::Number, parent, caption);
        call.message = message;
        call.prompt = promptLine;
        call.initial = value;
        call.min = min;
        call.max = max;
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return std::nullopt;
        call.result = static_cast<int>(std::clamp(a->number, min, max));
        return call.result;
    }

    std::optional<wxString> AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                                    const wxString& value, bool hidden = false) override {
        PromptCall& call = Begin(PromptKind::TextEntry, parent, caption);
        call.hidden = hidden;
        call.message = message;
        call.prompt = value;
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return std::nullopt;
        return a->text;
    }

    int AskQuestion(wxWindow* parent, const wxString& message, const wxString& caption,
                    long style) override {
        PromptCall& call = Begin(PromptKind::Question, parent, caption);
        call.message = message;
        call.style = style;
        std::optional<PromptAnswer> a = Next(call);
        return call.result = (a && a->accept) ? wxID_YES : wxID_NO;
    }

    void ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption,
                     long style) override {
        PromptCall& call = Begin(PromptKind::Message, parent, caption);
        call.message = message;
        call.style = style;
        Next(call);
        call.result = wxID_OK;
    }

    int EditPhoneNumber(wxWindow* parent, const wxString& title, char* number, std::size_t width, NumberMode mode,
                        std::size_t maxChars) override {
        PromptCall& call = Begin(PromptKind::PhoneNumber, parent, title);
        call.mode = mode;
        maxChars = std::min(maxChars, kPhoneNumberMaxChars);
        call.maxLength = static_cast<int>(maxChars);
        width = std::max(width, kPhoneNumberBytes);
        call.prompt = Latin1FieldText(number, width);
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return call.result = wxID_CANCEL;
        // The stored number, shown whole and untouched, is taken as it
        // stands, unchecked; a typed one is no longer than the prompt takes.
        if (a->text == call.prompt) return call.result = wxID_CANCEL;
        std::string bytes;
        if (!TypedTextToLatin1(a->text, bytes)) return Refuse(call, NotLatin1Message(a->text));
        if (bytes.size() > maxChars) return Refuse(call, TooLongMessage(a->text, maxChars));
        if (!IsValidNumber(bytes, mode)) return Refuse(call, InvalidNumberMessage(bytes, mode));
        return call.result = CommitPhoneNumber(number, bytes, maxChars, width);
    }

    int EditText(wxWindow* parent, const wxString& title, char* field, std::size_t width, int maxLength,
                 const wxString& excludedChars, bool hidden = false) override {
        PromptCall& call = Begin(PromptKind::TextField, parent, title);
        call.hidden = hidden;
        call.maxLength = maxLength;
        call.excluded = excludedChars;
        // The stored text shows whole; untouched, it is no change.
        call.prompt = Latin1FieldText(field, width);
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept || a->text == call.prompt) return call.result = wxID_CANCEL;
        std::string bytes;
        if (!TypedTextToLatin1(a->text, bytes)) return Refuse(call, NotLatin1Message(a->text));
        const auto most = static_cast<std::size_t>(std::max(maxLength, 0));
        if (bytes.size() > most) return Refuse(call, TooLongMessage(a->text, most));
        return call.result = CommitTextField(field, width, maxLength, bytes);
    }

    int EditLimitedOnOff(wxWindow* parent, const wxString& title, std::int32_t& value,
                         std::int32_t min, std::int32_t max, const wxString& unit) override {
        PromptCall& call = Begin(PromptKind::LimitedOnOff, parent, title);
        call.initial = value;
        call.min = min;
        call.max = max;
        call.unit = unit;
        value = LimitedOnOffOpeningValue(value, min, max);
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return call.result = wxID_CANCEL;
        value = a->number == 0 ? 0 : static_cast<std::int32_t>(std::clamp<long>(a->number, min, max));
        return call.result = wxID_OK;
    }

    int EditTimeSpan(wxWindow* parent, const wxString& title, std::int32_t& seconds,
                     std::int32_t min, std::int32_t max) override {
        PromptCall& call = Begin(PromptKind::TimeSpan, parent, title);
        call.initial = seconds;
        call.min = min;
        call.max = max;
        call.message = TimeSpanPromptLine(min, max);
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return call.result = wxID_CANCEL;
        std::int32_t accepted = 0;
        const std::int64_t typed = std::clamp<std::int64_t>(a->number, 0, kMaxTimeSpanSeconds);
        if (!SnapTimeSpan(typed, min, max, accepted)) call.refused = true;
        seconds = accepted;
        return call.result = wxID_OK;
    }

    int EditIpAddress(wxWindow* parent, const wxString& title, std::uint8_t* address) override {
        PromptCall& call = Begin(PromptKind::IpAddress, parent, title);
        for (int i = 0; i < 4; ++i) call.initial = (call.initial << 8) | address[i];
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return call.result = wxID_CANCEL;
        std::memcpy(address, a->address.data(), 4);
        return call.result = wxID_OK;
    }

    int EditTimeZone(wxWindow* parent, std::int32_t& offset, std::uint8_t& daylightSaving,
                     wxString& zoneText) override {
        PromptCall& call = Begin(PromptKind::TimeZone, parent, wxString());
        call.initial = offset;
        call.min = daylightSaving;
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return call.result = wxID_CANCEL;
        const int index = static_cast<int>(a->number);
        if (index < 0 || index >= kTimeZoneCount) return call.result = wxID_IGNORE;
        offset = TimeZoneOffset(index);
        zoneText = TimeZoneText(index);
        daylightSaving = a->daylightSaving ? 1 : 0;
        return call.result = wxID_OK;
    }

    int EditEasyModeTexts(wxWindow* parent, EasyModeTexts& texts, const EasyModeTextLimits& limits,
                          bool textsGot) override {
        PromptCall& call = Begin(PromptKind::EasyModeTexts, parent, wxString());
        call.textLimits = limits;
        call.textsGot = textsGot;
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return call.result = wxID_CANCEL;
        // Texts off: OK writes nothing.
        if (!textsGot) return call.result = wxID_IGNORE;
        std::string typed[3];
        for (int i = 0; i < 3; ++i)
            if (!TypedTextToLatin1(a->texts[i], typed[i])) return Refuse(call, NotLatin1Message(a->texts[i]));
        if (const int i = EasyModeTextTooLong(texts, typed, limits); i >= 0)
            return Refuse(call, TooLongMessage(a->texts[i], std::min(limits[i], kEasyModeTextChars)));
        return call.result = CommitEasyModeTexts(texts, typed, limits);
    }

    int EditHapticFeedback(wxWindow* parent, qdm_device& model, std::uint8_t& pattern) override {
        PromptCall& call = Begin(PromptKind::Haptic, parent, wxString());
        call.model = &model;
        call.initial = pattern;
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return call.result = wxID_CANCEL;
        return call.result = CommitHapticPattern(pattern, static_cast<int>(a->number));
    }

    int ShowEntryDialog(wxDialog& dialog) override {
        PromptCall& call = Begin(PromptKind::EntryDialog, nullptr, dialog.GetTitle());
        call.dialog = &dialog;
        std::optional<PromptAnswer> a = Next(call);
        if (!a || !a->accept) return call.result = wxID_CANCEL;
        return call.result = a->onDialog ? a->onDialog(dialog) : wxID_OK;
    }

private:
    static wxString Latin1FieldText(const char* field, std::size_t width) {
        const void* end = std::memchr(field, 0, width);
        const std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : width;
        return wxString(field, wxConvISO8859_1, n);
    }

    PromptCall& Begin(PromptKind kind, wxWindow* parent, const wxString& caption) {
        PromptCall call;
        call.kind = kind;
        call.parent = parent;
        call.caption = caption;
        calls_.push_back(call);
        return calls_.back();
    }

    std::optional<PromptAnswer> Next(const PromptCall& call) {
        if (answers_.empty() && answerUnscripted) {
            if (std::optional<PromptAnswer> made = answerUnscripted(call)) answers_.push_back(*made);
        }
        if (answers_.empty()) {
            ADD_FAILURE() << "unscripted prompt " << PromptKindName(call.kind) << " \""
                          << call.caption.utf8_string() << "\"";
            return std::nullopt;
        }
        PromptAnswer a = answers_.front();
        answers_.pop_front();
        if (a.kind != call.kind) {
            ADD_FAILURE() << "prompt " << PromptKindName(call.kind) << " \"" << call.caption.utf8_string()
                          << "\" was asked where the script expected " << PromptKindName(a.kind);
            return std::nullopt;
        }
        return a;
    }

    // The typed value got "Error!" in the real prompt; the user then cancels.
    int Refuse(PromptCall& call, const wxString& message) {
        call.refused = true;
        call.errorMessage = message;
        return call.result = wxID_CANCEL;
    }

    std::deque<PromptAnswer> answers_;
    std::deque<PromptCall> calls_;  // stable references while a prompt runs
};
