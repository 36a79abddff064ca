#include "listdialogs/QuibSosEventDialog.h"

#include "device/Latin1.h"
#include "device/qdm_device.h"
#include "device/NumberValidators.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr std::uint8_t kCallType = 2;
constexpr std::uint8_t kSmsRslpType = 1;
constexpr int kCallPosition = 0;
constexpr int kSmsRslpPosition = 1;
constexpr std::size_t kNumberChars = sizeof(SosEventRecord::phoneNumber) - 1;  // 23
constexpr std::size_t kNameChars = sizeof(SosEventRecord::name);               // 13, the whole field
constexpr int kMaxRetries = 5;
constexpr int kMaxGroup = 9;

// Position -> type code of the choice entries.
constexpr std::uint8_t kTypeOfPosition[] = {2, 1, 3, 4, 0x83, 5, 6};

}  // namespace

std::uint8_t SosEventChoiceToType(int position) {
    if (position >= 0 && position < static_cast<int>(sizeof kTypeOfPosition)) return kTypeOfPosition[position];
    return kSmsRslpType;
}

QuibSosEventDialog::QuibSosEventDialog(wxWindow* parent, qdm_device& owner, SosEventRecord* entry, int entryIndex,
                                       wxWindowID, const wxPoint&, const wxSize&)
    : ListEntryDialog(parent, owner, entryIndex), record(entry) {
    title = _("SOS event") + wxString::Format(" (%d)", entryIndex + 1);
    typeChoices = SosEventTypeChoices(model);
}

void QuibSosEventDialog::BuildWindow() {
    const wxSize client(444, 85);
    CreateFrame(title, client);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto label = [this](const wxString& text) {
        return new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    };
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    auto* numberCtrl = new wxTextCtrl(this, wxID_ANY);
    numberCtrl->SetToolTip(wxS("0..9,*,#,+,?,P,S,A,B,C,D"));
    auto* nameCtrl = new wxTextCtrl(this, wxID_ANY);
    number.Attach(numberCtrl, TextLimit(model, 24, offsetof(SosEventRecord, phoneNumber), kNumberChars));
    name.Attach(nameCtrl, TextLimit(model, 24, offsetof(SosEventRecord, name), kNameChars));
    row1->Add(label(_("Phone number")), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row1->Add(numberCtrl, 3, wxALL | wxEXPAND, 5);
    row1->Add(label(_("Name:")), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row1->Add(nameCtrl, 3, wxALL | wxEXPAND, 5);
    top->Add(row1, 0, wxEXPAND);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    typeChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, typeChoices);
    typeChoice->SetSelection(0);
    retries = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                             kMaxRetries, 0);
    group = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                           kMaxGroup, 0);
    row2->Add(label(_("Event type:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row2->Add(typeChoice, 1, wxALL | wxEXPAND, 5);
    row2->Add(label(_("Event retries:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row2->Add(retries, 0, wxALL, 5);
    row2->Add(label(_("Event group:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row2->Add(group, 0, wxALL, 5);
    top->Add(row2, 0, wxEXPAND);

    top->Add(MakeButtonRow(_("OK"), true), 0, wxEXPAND);
    FinishLayout(top, client);
    typeChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTypeChanged(); });
}

void QuibSosEventDialog::LoadControls() {
    number.Load(record->phoneNumber, sizeof record->phoneNumber);
    name.Load(record->name, sizeof record->name);
    const int position = SosEventTypeToChoice(record->eventType);
    // A type this device does not offer shows no selection.
    shownType = position < static_cast<int>(typeChoice->GetCount()) ? position : wxNOT_FOUND;
    typeChoice->SetSelection(shownType);
    retries->SetValue(std::min<int>(record->retries, kMaxRetries));
    group->SetValue(std::min<int>(record->group, kMaxGroup));
    shownRetries = retries->GetValue();
    shownGroup = group->GetValue();
}

void QuibSosEventDialog::OnTypeChanged() {
    if (!typeChoice || typeChoice->GetSelection() != kCallPosition) return;
    if (model.HasCallNumberLimit() && !model.CheckSosEventLimit() && record->eventType != kCallType) {
        wxMessageBox(_("A maximum amount of voice call numbers is exceed!"), _("Error!"), wxOK | wxCENTRE, nullptr);
        typeChoice->SetSelection(kSmsRslpPosition);
    }
}

bool QuibSosEventDialog::StoreControls() {
    std::string numberBytes, nameBytes;
    if (!number.Take(numberBytes, this)) return false;
    const bool call = typeChoice->GetSelection() == kCallPosition;
    // Only a typed number is judged: one the device gave stands as it is.
    if (!number.Unchanged() &&
        (call ? !ValidateCallNumber(numberBytes.c_str()) : !ValidateSmsNumber(numberBytes.c_str())))
        return false;
    if (!name.Take(nameBytes, this)) return false;

    const SosEventRecord before = *record;
    number.Store(record->phoneNumber, sizeof record->phoneNumber, numberBytes.size() + 1, numberBytes);
    name.Store(record->name, sizeof record->name, sizeof record->name, nameBytes);
    const bool typeChosen = typeChoice->GetSelection() != shownType;
    if (typeChosen) record->eventType = SosEventChoiceToType(typeChoice->GetSelection());
    if (retries->GetValue() != shownRetries) record->retries = static_cast<std::uint8_t>(retries->GetValue() & 0xFF);
    if (group->GetValue() != shownGroup) record->group = static_cast<std::uint8_t>(group->GetValue() & 0xFF);
    // An event whose number the user emptied, or whose type the user chose
    // without a number, is an SMS event.
    if (numberBytes.empty() && (typeChosen || !number.Unchanged())) record->eventType = kSmsRslpType;
    NoteChanged(24, before, *record);
    return true;
}

wxString QuibSosEventDialog::BuildLabel(qdm_device& labelModel) const {
    return FormatSosEventLabel(*this, *record, index, labelModel);
}

wxString FormatSosEventLabel(const QuibSosEventDialog&, const SosEventRecord& record, int index,
                             qdm_device& model) {
    return SosEventLabel(record, index, model);
}
