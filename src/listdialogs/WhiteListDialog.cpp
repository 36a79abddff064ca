#include "listdialogs/WhiteListDialog.h"

#include "device/Latin1.h"
#include "device/qdm_device.h"
#include "device/NumberValidators.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr std::size_t kNumberChars = 23;
constexpr std::uint8_t kTrgBit = WhiteListRecord::kTrgBit;
constexpr std::uint8_t kLocBit = WhiteListRecord::kLocBit;
}  // namespace

WhiteListDialog::WhiteListDialog(wxWindow* parent, qdm_device& owner, WhiteListRecord* entry, std::uint8_t entryIndex,
                                 wxWindowID, const wxPoint&, const wxSize&)
    : ListEntryDialog(parent, owner, entryIndex), record(entry) {
    title = _("White List") + wxString::Format(" (%d)", entryIndex + 1);
    callModes.Add(_("Blocked"));
    callModes.Add(_("Allowed"));
    callModes.Add(_("Automatic answer"));
    callModes.Add(_("HF automatic answer"));
    if (record->capability == 1) callModes.Add(_("Silent HF answer"));
}

void WhiteListDialog::BuildWindow() {
    const wxSize client(441, 82);
    CreateFrame(title, client);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, _("White list item"));
    auto* numberCtrl = new wxTextCtrl(this, wxID_ANY);
    numberCtrl->SetToolTip(wxS("0..9,*,#,+,?,P,S,A,B,C,D"));
    number.Attach(numberCtrl, TextLimit(model, 59, offsetof(WhiteListRecord, number), kNumberChars));
    loc = new wxCheckBox(this, wxID_ANY, _("LOC"));
    trg = new wxCheckBox(this, wxID_ANY, _("TRG"));
    callMode = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, callModes);
    callMode->SetSelection(0);
    box->Add(new wxStaticText(this, wxID_ANY, _("Phone No.:"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 5);
    box->Add(numberCtrl, 1, wxALL | wxEXPAND, 5);
    box->Add(loc, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    box->Add(trg, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    box->Add(new wxStaticText(this, wxID_ANY, _("Call:"), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 5);
    box->Add(callMode, 1, wxALL | wxEXPAND, 5);
    top->Add(box, 0, wxALL | wxEXPAND, 5);
    top->Add(MakeButtonRow(_("OK"), true), 0, wxEXPAND);
    FinishLayout(top, client);
}

void WhiteListDialog::LoadControls() {
    number.Load(record->number, sizeof record->number);
    // A call mode the choice does not offer shows no selection.
    callMode->SetSelection(record->callMode < callMode->GetCount() ? record->callMode : wxNOT_FOUND);
    loc->SetValue((record->actions & kLocBit) != 0);
    trg->SetValue((record->actions & kTrgBit) != 0);
}

bool WhiteListDialog::StoreControls() {
    std::string bytes;
    // Only a typed number is judged: one the device gave stands as it is.
    if (!number.Take(bytes, this) || (!number.Unchanged() && !ValidateSmsNumber(bytes.c_str()))) return false;
    const WhiteListRecord before = *record;
    number.Store(record->number, sizeof record->number, bytes.size() + 1, bytes);
    // Without a selection (a stored mode the choice does not offer) the
    // stored mode stays as it is.
    const int selection = callMode->GetSelection();
    if (selection != wxNOT_FOUND) record->callMode = static_cast<std::uint8_t>(selection);
    std::uint8_t actions = record->actions & static_cast<std::uint8_t>(~(kLocBit | kTrgBit));
    if (loc->GetValue()) actions |= kLocBit;
    if (trg->GetValue()) actions |= kTrgBit;
    record->actions = actions;
    NoteChanged(59, before, *record);
    return true;
}

wxString WhiteListDialog::BuildLabel(qdm_device& labelModel) const {
    return FormatWhiteListLabel(*this, *record, index, labelModel);
}

wxString FormatWhiteListLabel(const WhiteListDialog&, const WhiteListRecord& record, int index, qdm_device& model) {
    return WhiteListLabel(record, index, model);
}
