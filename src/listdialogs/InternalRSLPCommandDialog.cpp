/*
 * Edits one InternalCommandRecord in place through a mode choice and two text fields. The
 * constructor fixes the title and the mode names, so both can be read before a window exists; the
 * base class then calls BuildWindow once, LoadControls at each show and StoreControls on OK.
 * StoreControls first collects both texts, then compares them with the record, then checks them if
 * the mode is not 0, and writes last, so a refused OK leaves the record as it was.
 */
#include "listdialogs/InternalRSLPCommandDialog.h"

#include "device/Latin1.h"
#include "device/qdm_device.h"
#include "device/NumberValidators.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iterator>

namespace {

// The RSLP command codes an internal command may carry.
constexpr std::string_view kRslpCommandCodes[] = {
    "EMG", "LOC", "TRC", "TRS", "TRG", "CNF", "EGN", "STO", "ASR", "INF", "TRR", "SIR", "PSR",
    "ASS", "RST", "GPM", "AGP", "POS", "OSM", "CIN", "ACK", "CND", "STR", "LOB", "TRB", "NMR"};

// Typed numbers stop at 23 bytes, one fewer than the 24 that fit ahead of a closing NUL.
constexpr std::size_t kPhoneTypedChars = 23;
constexpr std::size_t kPhoneChars = sizeof(InternalCommandRecord::phoneNumber) - 1;  // 24
constexpr std::size_t kCommandChars = sizeof(InternalCommandRecord::command);        // 60, the whole field

}  // namespace

// The length test comes first, so command[0] exists and substr(1, 3) has its three characters.
// "?LOC" and "!LOC1" both pass with "LOC"; "?LO" fails on length and "?loc" on case.
bool IsKnownCommandCode(std::string_view command) {
    if (command.size() < 4 || (command[0] != '?' && command[0] != '!')) return false;
    return std::find(std::begin(kRslpCommandCodes), std::end(kRslpCommandCodes), command.substr(1, 3)) !=
           std::end(kRslpCommandCodes);
}

InternalRSLPCommandDialog::InternalRSLPCommandDialog(wxWindow* parent, qdm_device& owner, InternalCommandRecord& entry,
                                                     int entryIndex, wxWindowID, const wxPoint&, const wxSize&)
    : ListEntryDialog(parent, owner, entryIndex), record(entry) {
    // The index counts from 0 and the title from 1: entry 0 is shown as "(1)".
    title = wxString::Format(wxS("%s (%d)"), _("Internal RSLP command number"), entryIndex + 1);
    modeNames = InternalCommandModeNames();
}

wxString InternalRSLPCommandDialog::ModeName(unsigned value) const {
    if (value < modeNames.size()) return modeNames[value];
    return wxString::Format(wxS("%u"), value);
}

void InternalRSLPCommandDialog::BuildWindow() {
    const wxSize client(300, 60);
    CreateFrame(title, client);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(new wxStaticText(this, wxID_ANY, _("Mode:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    mode = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, modeNames);
    first->Add(mode, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    first->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
               wxALL | wxEXPAND, 5);
    first->Add(new wxStaticText(this, wxID_ANY, _("Phone No.:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    auto* phoneCtrl = new wxTextCtrl(this, wxID_ANY);
    // The tooltip filters nothing. A typed number is checked only on OK, and only when the mode is
    // not 0.
    phoneCtrl->SetToolTip(wxS("0..9,*,#,+,?,P,S,A,B,C,D"));
    phone.Attach(phoneCtrl, TextLimit(model, 144, offsetof(InternalCommandRecord, phoneNumber), kPhoneTypedChars));
    first->Add(phoneCtrl, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(first, 0, wxEXPAND);

    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(new wxStaticText(this, wxID_ANY, _("Command:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    auto* commandCtrl = new wxTextCtrl(this, wxID_ANY);
    // The limit may be the whole field, so a command of 60 bytes leaves no room for a NUL. Whoever
    // reads the field must stop at its width, as the Latin1FieldLength calls here do.
    command.Attach(commandCtrl, TextLimit(model, 144, offsetof(InternalCommandRecord, command), kCommandChars));
    second->Add(commandCtrl, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(second, 0, wxEXPAND);
    top->Add(MakeButtonRow(_("OK"), true), 0, wxEXPAND);
    FinishLayout(top, client);
}

void InternalRSLPCommandDialog::LoadControls() {
    phone.Load(record.phoneNumber, sizeof record.phoneNumber);
    command.Load(record.command, sizeof record.command);
    // A mode the choice does not offer shows no selection and stays stored.
    shownMode = record.mode < modeNames.size() ? record.mode : wxNOT_FOUND;
    mode->SetSelection(shownMode);
}

bool InternalRSLPCommandDialog::StoreControls() {
    std::string phoneBytes, commandBytes;
    // Both texts are taken before anything is written. The phone number goes first, and when it is
    // refused the command is not looked at, so the user gets one message at a time.
    if (!phone.Take(phoneBytes, this) || !command.Take(commandBytes, this)) return false;
    const std::size_t phoneKept = TextLimit(model, 144, offsetof(InternalCommandRecord, phoneNumber), kPhoneChars);
    if (phoneBytes.size() > phoneKept) phoneBytes.resize(phoneKept);
    const int selected = mode->GetSelection();
    // Compared with what was shown, not with the record: a stored mode 7 shows no selection, and
    // an OK that leaves it so keeps 7 instead of storing a cast wxNOT_FOUND.
    const std::uint8_t newMode =
        selected == wxNOT_FOUND || selected == shownMode ? record.mode : static_cast<std::uint8_t>(selected);
    // Only the text up to its end is compared, so leftover bytes behind the terminator do not
    // count as a change.
    const bool samePhone = phoneBytes == std::string(record.phoneNumber,
                                                     Latin1FieldLength(record.phoneNumber, sizeof record.phoneNumber));
    const bool sameCommand =
        commandBytes == std::string(record.command, Latin1FieldLength(record.command, sizeof record.command));
    // An entry left as the device gave it is judged by nothing (an internal
    // command in use without a number, a number no editor would take).
    if (newMode == record.mode && samePhone && sameCommand) {
        // Replaces the wxID_OK that ClickOk set just before this call. Returning true still closes
        // the dialog, and without NoteChanged the list of changed settings stays empty.
        SetAcceptedCode(wxID_DUPLICATE);
        return true;
    }
    // Mode 0 skips both checks, so an incomplete command can be kept as long as it is off.
    if (newMode != 0) {
        // Only what the user typed is judged by its form: a number or a
        // command the device gave stands as it is. An active command needs a
        // number and a command all the same.
        if (!phone.Unchanged() && !ValidateSmsNumber(phoneBytes.c_str())) return false;
        // Needed beside the validator, which an untouched number skips: switching an entry with an
        // empty number from mode 0 to 1 is stopped here.
        if (phoneBytes.empty()) {
            wxMessageBox(_("Phone number field is empty."), _("Error!"), wxOK | wxCENTRE, this);
            return false;
        }
        // An empty command runs nothing, typed or not.
        if ((!command.Unchanged() || commandBytes.empty()) && !IsKnownCommandCode(commandBytes)) {
            wxMessageBox(_("You need to specify a valid RSLP command."), _("Error!"), wxOK | wxCENTRE, this);
            return false;
        }
    }
    // No check follows from here on, so the record cannot end up half written. Store fills the
    // rest of a changed field with NULs: "?LOC" in the 60-byte command is followed by 56 of them.
    record.mode = newMode;
    if (!samePhone) phone.Store(record.phoneNumber, sizeof record.phoneNumber, sizeof record.phoneNumber, phoneBytes);
    if (!sameCommand) command.Store(record.command, sizeof record.command, sizeof record.command, commandBytes);
    // The three values belong to one setting, so a change to one of them marks the whole entry.
    NoteChanged(144);
    return true;
}

// Uses the model passed in, not the dialog's own, and needs no window.
wxString InternalRSLPCommandDialog::BuildLabel(qdm_device& labelModel) const {
    return FormatInternalCommandLabel(*this, record, index, labelModel);
}

// The dialog argument is not read; the text is made from the record, the index and the model.
wxString FormatInternalCommandLabel(const InternalRSLPCommandDialog&, const InternalCommandRecord& record,
                                    int index, qdm_device& model) {
    return InternalCommandLabel(record, index, model);
}
