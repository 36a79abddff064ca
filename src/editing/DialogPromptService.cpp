/*
 * Asks the user for values through modal dialogs and gives the answers back in one of two ways.
 * Choices, numbers and plain texts come back as return values, with -1 or an empty optional for a
 * cancelled prompt. The setting editors instead get pointers to the caller's storage and return
 * the dialog's modal result, which tells the caller how the editing ended. Prompts are built on
 * the heap and held by OwnedPrompt, so they are also released when a function returns early.
 */
#include "editing/DialogPromptService.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/textdlg.h>

#include "editing/EasyModeTextsDialog.h"
#include "editing/GetLimitedOnOffSetting.h"
#include "editing/GetTimeFromUserDialog.h"
#include "editing/HapticVibraFeedbackDialog.h"
#include "editing/IpDialog.h"
#include "editing/TextPrompts.h"
#include "editing/TimeZoneDialog.h"

namespace {

// A dialog that lives for one question: created, shown modally, destroyed.
struct PromptDialogDestroyer {
    // wxWidgets windows are released with Destroy, not delete: for a dialog it puts off the
    // deletion until pending events have been handled.
    void operator()(wxDialog* dialog) const { dialog->Destroy(); }
};
template <class Dialog>
using OwnedPrompt = std::unique_ptr<Dialog, PromptDialogDestroyer>;

// Forwards the arguments unchanged to the dialog's constructor, so their order must be the
// dialog's own, which often differs from that of the service method. The modal result is taken
// before the owner destroys the dialog.
template <class Dialog, class... Args>
int RunPrompt(Args&&... args) {
    OwnedPrompt<Dialog> dialog(new Dialog(std::forward<Args>(args)...));
    return dialog->ShowModal();
}

}  // namespace

namespace {

// The toolkit's single-choice prompt, tall enough to show its entries without
// scrolling (up to kShownRows of them), and able to open with no entry
// selected: a stored value that is none of the entries must not turn into
// the first entry when the user only presses OK.
class ChoicePrompt : public wxSingleChoiceDialog {
public:
    static constexpr int kShownRows = 8;

    ChoicePrompt(wxWindow* parent, const wxString& message, const wxString& caption, const wxArrayString& labels)
        : wxSingleChoiceDialog(parent, message, caption, labels) {
        // 3 labels give 3 rows, 20 give 8, and an empty list still gets the height of one.
        const int rows = std::clamp(static_cast<int>(labels.size()), 1, kShownRows);
        // Twice the character height stands in for the row height: at 16 pixels a character, 3
        // rows ask for 96 pixels plus the small margin.
        const int rowHeight = m_listbox->GetCharHeight() * 2;
        m_listbox->SetMinSize(wxSize(std::max(m_listbox->GetBestSize().x, FromDIP(220)), rows * rowHeight + FromDIP(6)));
        // The base constructor has already sized the dialog around the smaller list, so it is
        // fitted again, and centred only once its size is final.
        GetSizer()->SetSizeHints(this);
        Centre();
    }

    // The base dialog starts on its first entry and keeps the selection both in the list and in a
    // member of its own; both are cleared so that they agree.
    void SelectNothing() {
        m_listbox->SetSelection(wxNOT_FOUND);
        m_selection = wxNOT_FOUND;
    }
};

}  // namespace

int DialogPromptService::ChooseOne(wxWindow* parent, const wxString& caption, const wxString& message,
                                   const wxArrayString& labels, int initial) {
    OwnedPrompt<ChoicePrompt> dialog(new ChoicePrompt(parent, message, caption, labels));
    // With 5 labels an `initial` of 0 to 4 is selected, while -1 or 5 opens the list with nothing
    // selected. OK then returns wxNOT_FOUND, which is -1, the same as Cancel.
    if (initial >= 0 && static_cast<std::size_t>(initial) < labels.size())
        dialog->SetSelection(initial);
    else
        dialog->SelectNothing();
    // OK with nothing selected changes nothing, as Cancel does.
    return dialog->ShowModal() == wxID_OK ? dialog->GetSelection() : -1;
}

std::optional<long> DialogPromptService::AskNumber(wxWindow* parent, const wxString& caption,
                                                   const wxString& message, const wxString& prompt,
                                                   long value, long min, long max) {
    // The starting value is brought into the range first: 300 with limits 0 and 255 opens as 255,
    // and a plain OK returns 255, not 300. `min` must not be above `max`, as std::clamp requires.
    // The dialog takes the prompt before the caption.
    OwnedPrompt<wxNumberEntryDialog> dialog(
        new wxNumberEntryDialog(parent, message, prompt, caption, std::clamp(value, min, max), min, max));
    // Cancel has to be told apart by an empty optional, since any number, -1 included, may be a
    // valid answer.
    if (dialog->ShowModal() != wxID_OK) return std::nullopt;
    return dialog->GetValue();
}

std::optional<wxString> DialogPromptService::AskText(wxWindow* parent, const wxString& message,
                                                     const wxString& caption, const wxString& value, bool hidden) {
    const long style = wxTextEntryDialogStyle | (hidden ? wxTE_PASSWORD : 0);
    OwnedPrompt<wxTextEntryDialog> dialog(new wxTextEntryDialog(parent, message, caption, value, style));
    // An empty text confirmed with OK comes back as an empty string, not as an empty optional, so
    // a caller can tell clearing a text from cancelling.
    if (dialog->ShowModal() != wxID_OK) return std::nullopt;
    return dialog->GetValue();
}

int DialogPromptService::AskQuestion(wxWindow* parent, const wxString& message, const wxString& caption,
                                     long style) {
    // The result is a button id such as wxID_YES or wxID_NO, not the wxYES or wxNO that
    // wxMessageBox returns; comparing with the latter would never match.
    return RunPrompt<wxMessageDialog>(parent, message, caption, style);
}

void DialogPromptService::ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption,
                                      long style) {
    // wxOK is added so that a caller may pass an icon style alone.
    RunPrompt<wxMessageDialog>(parent, message, caption, style | wxOK);
}

int DialogPromptService::EditPhoneNumber(wxWindow* parent, const wxString& title, char* number, std::size_t width,
                                         NumberMode mode, std::size_t maxChars) {
    // The dialog takes `maxChars` before `width`, the reverse of this method. Both are std::size_t
    // here, so a swap would still compile.
    return RunPrompt<GetPhoneNumberDialog>(parent, title, number, static_cast<int>(mode), maxChars, width, wxID_ANY);
}

int DialogPromptService::EditText(wxWindow* parent, const wxString& title, char* field, std::size_t width,
                                  int maxLength, const wxString& excludedChars, bool hidden) {
    // The default position and size are passed only to reach the style argument behind them.
    return RunPrompt<GetTextFromUserEx>(parent, title, field, width, maxLength, excludedChars, wxID_ANY,
                                        wxDefaultPosition, wxDefaultSize, hidden ? wxTE_PASSWORD : 0L);
}

int DialogPromptService::EditLimitedOnOff(wxWindow* parent, const wxString& title, std::int32_t& value,
                                          std::int32_t min, std::int32_t max, const wxString& unit) {
    return RunPrompt<GetLimitedOnOffSetting>(parent, &value, min, max, unit, title, wxID_ANY);
}

int DialogPromptService::EditTimeSpan(wxWindow* parent, const wxString& title, std::int32_t& seconds,
                                      std::int32_t min, std::int32_t max) {
    return RunPrompt<GetTimeFromUserDialog>(parent, &seconds, min, max, title, wxID_ANY);
}

int DialogPromptService::EditIpAddress(wxWindow* parent, const wxString& title, std::uint8_t* address) {
    return RunPrompt<IpDialog>(parent, address, title, wxID_ANY);
}

int DialogPromptService::EditTimeZone(wxWindow* parent, std::int32_t& offset, std::uint8_t& daylightSaving,
                                      wxString& zoneText) {
    return RunPrompt<TimeZoneDialog>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, &offset,
                                     &daylightSaving, &zoneText);
}

int DialogPromptService::EditEasyModeTexts(wxWindow* parent, EasyModeTexts& texts,
                                           const EasyModeTextLimits& limits, bool textsGot) {
    // With `textsGot` false the dialog still opens, but its fields are empty and disabled, and OK
    // ends with wxID_IGNORE and leaves `texts` alone. The limits are copied, so the dialog's own
    // capping of them does not reach the caller.
    return RunPrompt<EasyModeTextsDialog>(parent, &texts, limits, textsGot);
}

int DialogPromptService::EditHapticFeedback(wxWindow* parent, qdm_device& model, std::uint8_t& pattern) {
    return RunPrompt<HapticVibraFeedbackDialog>(parent, &model, &pattern, wxID_ANY);
}

// The caller built this dialog and keeps it, so it is not destroyed here and its fields can still
// be read after it closes.
int DialogPromptService::ShowEntryDialog(wxDialog& dialog) { return dialog.ShowModal(); }
