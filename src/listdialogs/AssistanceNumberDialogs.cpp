/*
 * Edits one assistance number record in two dialogs that share their number fields and checks.
 * Controls are filled from the record by LoadControls, and StoreControls writes them back once the
 * input has been accepted, then notes which list settings changed. The simple dialog deals with
 * setting 58 alone and may lock the call number; the extended one adds the SMS text and type,
 * carried by setting 173. The record belongs to the caller and is edited in place, so it must
 * outlive the dialog.
 */
#include "listdialogs/AssistanceNumberDialogs.h"

#include "device/Latin1.h"
#include "device/qdm_device.h"
#include "device/NumberValidators.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

namespace {

// One less than kNumberBytes, so a typed number of full length still leaves a closing NUL in its
// field.
constexpr std::size_t kNumberChars = 23;  // the dialogs write at most 23 characters
constexpr std::size_t kNumberBytes = 24;  // of which the first 24 bytes, NUL-padded
constexpr std::size_t kTextChars = sizeof(AssistanceNumberRecord::text);  // 60: a write carries the whole field
constexpr int kTypeCount = 3;
constexpr int kTextSetting = 173;  // the text and type of an assistance number

}  // namespace

AssistanceDialogBase::AssistanceDialogBase(wxWindow* parent, qdm_device& owner, AssistanceNumberRecord* entry,
                                           int entryIndex)
    : ListEntryDialog(parent, owner, entryIndex), record(entry) {
    // The index counts from 0 and the title from 1: entry 0 shows "(1)".
    title = _("Assistance Number ") + wxString::Format(" (%d)", entryIndex + 1);
}

wxTextCtrl* AssistanceDialogBase::MakeNumberControl(ByteTextField& field) {
    // Without wxTE_PROCESS_ENTER the control would not send the wxEVT_TEXT_ENTER that
    // AssistanceNumberDialog binds to OK.
    auto* control = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_PROCESS_ENTER);
    control->SetToolTip(wxS("0..9,*,#,+,?,P,S,A,B,C,D"));
    // The field is recognised by its address, so the caller must pass the member itself. Any field
    // other than smsNumber gets the call number's offset.
    const std::size_t offset = &field == &smsNumber ? offsetof(AssistanceNumberRecord, smsNumber)
                                                    : offsetof(AssistanceNumberRecord, callNumber);
    field.Attach(control, TextLimit(model, 58, offset, kNumberChars));
    return control;
}

// Writes nothing to the record: a false result leaves it as it was, and the SMS number is not
// looked at when the call number fails.
bool AssistanceDialogBase::TakeNumbers(std::string& call, std::string& sms) {
    // Only a typed number is judged: one the device gave stands as it is.
    if (!callNumber.Take(call, this) || (!callNumber.Unchanged() && !ValidateCallNumber(call.c_str()))) return false;
    if (!smsNumber.Take(sms, this) || (!smsNumber.Unchanged() && !ValidateSmsNumber(sms.c_str()))) return false;
    return true;
}

// Expects the bytes that a successful TakeNumbers gave.
void AssistanceDialogBase::StoreNumbers(const std::string& call, const std::string& sms) {
    callNumber.Store(record->callNumber, kNumberBytes, kNumberBytes, call);
    smsNumber.Store(record->smsNumber, kNumberBytes, kNumberBytes, sms);
}

// --- AssistanceNumberDialog ---

AssistanceNumberDialog::AssistanceNumberDialog(wxWindow* parent, qdm_device& owner, AssistanceNumberRecord* entry,
                                               int entryIndex, wxWindowID, const wxPoint&, const wxSize&)
    : AssistanceDialogBase(parent, owner, entry, entryIndex) {}

// The index counts from 0, so the locked entries are 2 and 3.
bool AssistanceNumberDialog::CallNumberLocked() const { return model.HasCallNumberLimit() && index > 1; }

void AssistanceNumberDialog::BuildWindow() {
    const wxSize client(332, 58);
    CreateFrame(title, client);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto label = [this](const wxString& text) {
        return new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    };
    row->Add(label(_("Call number:")), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(MakeNumberControl(callNumber), 2, wxALL | wxEXPAND, 5);
    row->Add(label(_("SMS number:")), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(MakeNumberControl(smsNumber), 2, wxALL | wxEXPAND, 5);
    top->Add(row, 0, wxEXPAND);
    top->Add(MakeButtonRow(_("OK"), true), 0, wxEXPAND);
    FinishLayout(top, client);
    // Enter in either number field is OK.
    for (wxTextCtrl* field : {callNumber.Control(), smsNumber.Control()})
        field->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ClickOk(); });
}

void AssistanceNumberDialog::LoadControls() {
    if (CallNumberLocked()) {
        // The field is shown empty even when the record still holds a call number; the stored one
        // changes only in StoreControls.
        callNumber.LoadText(wxString());
        callNumber.Control()->Disable();
    } else {
        // Undoes the disabling of an earlier load, should the limit have gone since.
        callNumber.Control()->Enable();
        callNumber.Load(record->callNumber, sizeof record->callNumber);
    }
    smsNumber.Load(record->smsNumber, sizeof record->smsNumber);
}

bool AssistanceNumberDialog::StoreControls() {
    std::string call, sms;
    if (!TakeNumbers(call, sms)) return false;
    // Copied before any store, as NoteChanged is given the record's old and new state.
    const AssistanceNumberRecord before = *record;
    if (!CallNumberLocked()) {
        StoreNumbers(call, sms);
    } else if (!smsNumber.Unchanged()) {
        // A locked call number is stored empty with a changed SMS number.
        StoreFieldText(record->callNumber, kNumberBytes, std::string(), kNumberBytes);
        smsNumber.Store(record->smsNumber, kNumberBytes, kNumberBytes, sms);
    }
    NoteChanged(58, before, *record);
    return true;
}

wxString AssistanceNumberDialog::BuildLabel(qdm_device& labelModel) const {
    // The label is made from the record, so text typed but not yet stored does not show in it.
    return FormatAssistanceNumberLabel(*this, *record, index, labelModel);
}

// --- AssNumberExtDialog ---

AssNumberExtDialog::AssNumberExtDialog(wxWindow* parent, qdm_device& owner, AssistanceNumberRecord* entry,
                                       int entryIndex, wxWindowID, const wxPoint&, const wxSize&)
    : AssistanceDialogBase(parent, owner, entry, entryIndex) {
    typeChoices = AssistanceTypeChoices();
}

std::vector<int> AssNumberExtDialog::MarkedSettings() const {
    // The count must reach past this entry: with index 3, a count of 4 adds setting 173, while a
    // count of 0 leaves only 58.
    if (model.ListEntryCount(kTextSetting) > index) return {58, kTextSetting};
    return {58};
}

void AssNumberExtDialog::BuildWindow() {
    const wxSize client(130, 250);
    CreateFrame(title, client);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* callBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Call number"));
    callBox->Add(MakeNumberControl(callNumber), 0, wxALL | wxEXPAND, 5);
    top->Add(callBox, 0, wxALL | wxEXPAND, 5);

    auto* smsBox = new wxStaticBoxSizer(wxVERTICAL, this, _("SMS"));
    auto* numberBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Number"));
    numberBox->Add(MakeNumberControl(smsNumber), 0, wxALL | wxEXPAND, 5);
    smsBox->Add(numberBox, 0, wxALL | wxEXPAND, 5);
    auto* textBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Text"));
    auto* textCtrl = new wxTextCtrl(this, wxID_ANY);
    // The limit is looked up under setting 58, whose record holds the text field, although a
    // changed text is noted under 173.
    smsText.Attach(textCtrl, TextLimit(model, 58, offsetof(AssistanceNumberRecord, text), kTextChars));
    textBox->Add(textCtrl, 0, wxALL | wxEXPAND, 5);
    smsBox->Add(textBox, 0, wxALL | wxEXPAND, 5);
    auto* typeBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Type"));
    typeChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, typeChoices);
    // Only a starting value; LoadControls selects the record's own type.
    typeChoice->SetSelection(0);
    typeBox->Add(typeChoice, 0, wxALL | wxEXPAND, 5);
    smsBox->Add(typeBox, 0, wxALL | wxEXPAND, 5);
    // Created in any case, and shown or hidden by LoadControls.
    textNote = MakeNote(_("The text and the type travel to the device together, and this window has not got "
                          "them from the device or a file: they cannot be changed until \"Read from device\" or "
                          "\"Read from file\" gives them."),
                        120);
    smsBox->Add(textNote, 0, wxALL | wxEXPAND, 5);
    top->Add(smsBox, 0, wxALL | wxEXPAND, 5);

    top->Add(MakeButtonRow(_("Ok"), true), 0, wxEXPAND);
    FinishLayout(top, client);
}

void AssNumberExtDialog::LoadControls() {
    callNumber.Load(record->callNumber, sizeof record->callNumber);
    smsNumber.Load(record->smsNumber, sizeof record->smsNumber);
    smsText.Load(record->text, sizeof record->text);
    // The choice offers types 0 to 2. A stored 5 shows no selection, and shownType becomes
    // wxNOT_FOUND.
    shownType = record->smsType < kTypeCount ? record->smsType : wxNOT_FOUND;
    typeChoice->SetSelection(shownType);
    // Where the model has no setting 173 for this entry, there is nothing to wait for, so the text
    // counts as got. With a count of 4 and index 2, it depends on Got.
    textGot = model.ListEntryCount(kTextSetting) <= index || Got(kTextSetting, index);
    smsText.Control()->Enable(textGot);
    typeChoice->Enable(textGot);
    textNote->Show(!textGot);
    // Showing or hiding the note changes the room the window needs.
    RefitLayout();
}

bool AssNumberExtDialog::StoreControls() {
    std::string call, sms, text;
    if (!TakeNumbers(call, sms)) return false;
    // All input is taken before the first write, so a rejected text does not leave new numbers in
    // the record. A text that is switched off is not checked.
    if (textGot && !smsText.Take(text, this)) return false;
    const AssistanceNumberRecord before = *record;
    StoreNumbers(call, sms);
    // Text and type the window has not got are left as they are in the record.
    if (textGot) {
        smsText.Store(record->text, sizeof record->text, sizeof record->text, text);
        const int selection = typeChoice->GetSelection();
        // The position in the choice is the stored type, so the order of the choices matters. A
        // stored 5 stays 5 while nothing is selected; picking the second choice stores 1.
        if (selection != wxNOT_FOUND && selection != shownType) record->smsType = static_cast<std::uint8_t>(selection);
    }
    // Whole fields are compared, padding included, so a difference after the closing NUL also
    // counts as a change.
    if (std::memcmp(before.callNumber, record->callNumber, sizeof before.callNumber) != 0 ||
        std::memcmp(before.smsNumber, record->smsNumber, sizeof before.smsNumber) != 0)
        NoteChanged(58);
    // The same test of the count as in MarkedSettings: 173 is noted only where the model has it
    // for this entry. Numbers and text are judged apart, so a new text alone does not mark 58.
    if (model.ListEntryCount(kTextSetting) > index &&
        (std::memcmp(before.text, record->text, sizeof before.text) != 0 || before.smsType != record->smsType))
        NoteChanged(kTextSetting);
    return true;
}

wxString AssNumberExtDialog::BuildLabel(qdm_device& labelModel) const {
    return FormatAssNumberExtLabel(*this, *record, index, labelModel);
}

// --- labels ---

wxString FormatAssistanceNumberLabel(const AssistanceNumberDialog&, const AssistanceNumberRecord& record, int index,
                                     qdm_device& model) {
    return AssistanceNumberLabel(record, index, model);
}

wxString FormatAssNumberExtLabel(const AssNumberExtDialog&, const AssistanceNumberRecord& record, int index,
                                 qdm_device& model) {
    return AssistanceNumberExtLabel(record, index, model);
}
