/*
 * Edits one server entry in place for two dialog variants that share a base class and differ in
 * their Options: which rows appear, the text limits, and which setting owns the backup number.
 * LoadControls remembers what each control showed, and StoreControls writes just the values that
 * moved away from that, so stored values the controls cannot display survive an OK. Changes are
 * then reported separately for the backup number and for the rest of the record, because the two
 * can belong to different settings.
 */
#include "listdialogs/MessageServerDialog.h"

#include <cstring>

#include "device/Latin1.h"
#include "device/qdm_device.h"
#include "listdialogs/DefaultServers.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Firmware from which the device uses the security byte, and the one product
// that takes it below that firmware.
constexpr const char* kSecurityFirmware = "KR4B.01.045.0000";
constexpr const char* kSecurityProduct = "KXV94EU";

constexpr int kServers = 156;
constexpr int kBackupNumbers = 172;  // the newer family's backup numbers, one per server

// An address may take all 60 bytes and then has no closing NUL, while the backup number leaves its
// last byte for one.
constexpr std::size_t kUrlChars = sizeof(MessageServerRecord::server_url);              // 60
constexpr std::size_t kBackupChars = sizeof(MessageServerRecord::service_number) - 1;  // 24

// The longest address and backup number the fields take: what a write
// carries and the model's device gives back, or the dialog's own fewer.
std::size_t UrlChars(qdm_device& model) {
    return TextLimit(model, 156, offsetof(MessageServerRecord, server_url), kUrlChars);
}
std::size_t BackupChars(qdm_device& model) {
    return TextLimit(model, 156, offsetof(MessageServerRecord, service_number), kBackupChars);
}

// A value beyond the list is given as its number, so the label still tells what is stored.
wxString NameAt(const wxArrayString& names, unsigned value) {
    if (value < names.size()) return names[value];
    return wxString::Format(wxS("%u"), value);
}

// The counterpart for the choices: a value beyond the list selects nothing, rather than passing an
// index the control does not have.
int Selectable(unsigned value, const wxArrayString& names) {
    return value < names.size() ? static_cast<int>(value) : wxNOT_FOUND;
}

}  // namespace

// The slot becomes the base's index. Title and names are set here, not in BuildWindow, since
// labels are asked for before the window exists.
MessageServerDialogBase::MessageServerDialogBase(wxWindow* parent, qdm_device& owner, MessageServerRecord& server,
                                                 std::uint8_t slot, const Options& chosen)
    : ListEntryDialog(parent, owner, slot), record(server), options(chosen) {
    title = _("IP Servers") + wxS(" (") + MessageServerSlotName(slot) + wxS(")");
    protocolNames = ServerProtocolNames();
    securityNames = ServerSecurityNames();
}

wxString MessageServerDialogBase::ProtocolName(unsigned value) const { return NameAt(protocolNames, value); }
wxString MessageServerDialogBase::SecurityName(unsigned value) const { return NameAt(securityNames, value); }

void MessageServerDialogBase::BuildWindow() {
    // The height of 0 leaves it to FinishLayout to take the height from the rows actually built.
    const wxSize client(220, 0);
    CreateFrame(title, client);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* rows = new wxFlexGridSizer(2, 0, 0);
    rows->AddGrowableCol(1);
    auto label = [&](const wxString& text) {
        auto* item = new wxStaticText(this, wxID_ANY, text);
        rows->Add(item, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        return item;
    };
    label(_("Server URL:"));
    auto* urlCtrl = new wxTextCtrl(this, wxID_ANY);
    url.Attach(urlCtrl, options.urlChars);
    rows->Add(urlCtrl, 1, wxALL | wxEXPAND, 5);
    label(_("Protocol"));
    protocol = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, protocolNames);
    protocol->SetSelection(0);
    rows->Add(protocol, 1, wxALL | wxEXPAND, 5);
    label(_("Port"));
    // The control holds the port within 0 to maxPort, so it may show another number than the
    // record has; LoadControls allows for that.
    port = new wxSpinCtrl(this, wxID_ANY, wxS("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                          options.maxPort, 0);
    rows->Add(port, 1, wxALL | wxEXPAND, 5);
    // Without this row security stays null, which is why every later use tests it first. The same
    // goes for the backup row and backup.Control().
    if (options.securityRow) {
        wxStaticText* securityLabel = label(_("Security"));
        security = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, securityNames);
        security->SetSelection(0);
        rows->Add(security, 1, wxALL | wxEXPAND, 5);
        securityLabel->Enable(securityEnabled);
        security->Enable(securityEnabled);
        // Only a choice by the user raises this event. SetSelection in LoadControls does not, so
        // loading never moves the port.
        security->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SecurityChanged(); });
    }
    if (options.backupRow) {
        label(_("Backup number"));
        auto* backupCtrl = new wxTextCtrl(this, wxID_ANY);
        backup.Attach(backupCtrl, options.backupChars);
        rows->Add(backupCtrl, 1, wxALL | wxEXPAND, 5);
    }
    top->Add(rows, 1, wxEXPAND);
    // Made even without a backup row and hidden at once; LoadControls decides at each show whether
    // it appears.
    backupNote = MakeNote(_("This window has not got the backup number of this server from the device or a file: "
                            "it cannot be changed until \"Read from device\" or \"Read from file\" gives it."),
                          210);
    backupNote->Hide();
    top->Add(backupNote, 0, wxALL | wxEXPAND, 5);
    top->Add(MakeButtonRow(_("OK"), options.lineAboveButtons), 0, wxEXPAND);
    FinishLayout(top, client);
}

void MessageServerDialogBase::LoadControls() {
    url.Load(record.server_url, sizeof record.server_url);
    port->SetValue(record.Port());
    // Read back from the control, not from the record: if the control limited the stored port, an
    // untouched OK must not write the limited number.
    shownPort = port->GetValue();
    shownProtocol = Selectable(record.protocol, protocolNames);
    protocol->SetSelection(shownProtocol);
    if (security) {
        shownSecurity = Selectable(record.format, securityNames);
        security->SetSelection(shownSecurity);
    }
    if (backup.Control()) backup.Load(record.service_number, sizeof record.service_number);
    // When the number is part of setting 156 there is no second setting to ask about. Otherwise
    // the server can be present while its number is not.
    backupGot = options.backupSetting == kServers || Got(options.backupSetting, index);
    // Set at every load, as the number may have arrived since the last show. Prepare turns
    // controls off after this call, so a missing server entry still disables the field.
    if (backup.Control()) backup.Control()->Enable(backupGot);
    backupNote->Show(options.backupRow && !backupGot);
}

void MessageServerDialogBase::SecurityChanged() {
    // The Outpost server listens on one port without and another with SSL/TLS.
    if (!security || url.Control()->GetValue() != wxString::FromAscii(defaultservers::kOutpostHost)) return;
    // Swaps only between the two default ports; any other port stays as entered. The address is
    // read from the control, so one just typed counts before OK.
    const int selected = security->GetSelection();
    if (selected == 1 && port->GetValue() == defaultservers::kOutpostPlainPort)
        port->SetValue(defaultservers::kOutpostSecurePort);
    else if (selected == 0 && port->GetValue() == defaultservers::kOutpostSecurePort)
        port->SetValue(defaultservers::kOutpostPlainPort);
}

bool MessageServerDialogBase::StoreControls() {
    std::string address, number;
    if (!url.Take(address, this)) return false;
    // A number that was not got is neither checked nor written, so its placeholder content cannot
    // be reported as a change.
    const bool backupTaken = backup.Control() && backupGot;
    if (backupTaken && !backup.Take(number, this)) return false;
    // Taken after the last check that can fail and before the first write; the comparisons below
    // need the old bytes.
    const MessageServerRecord before = record;
    url.Store(record.server_url, sizeof record.server_url, sizeof record.server_url, address);
    // Compared with the number shown, so a stored port that the control could not display stays in
    // the record until the user picks another.
    if (port->GetValue() != shownPort) record.SetPort(static_cast<std::uint16_t>(port->GetValue()));
    const int selectedProtocol = protocol->GetSelection();
    if (selectedProtocol != wxNOT_FOUND && selectedProtocol != shownProtocol)
        record.protocol = static_cast<std::uint8_t>(selectedProtocol);
    if (security) {
        const int selectedSecurity = security->GetSelection();
        if (selectedSecurity != wxNOT_FOUND && selectedSecurity != shownSecurity)
            record.format = static_cast<std::uint8_t>(selectedSecurity);
    }
    if (backupTaken)
        backup.Store(record.service_number, sizeof record.service_number, sizeof record.service_number, number);
    // Compares the whole field. In the plain dialog backupSetting is 156 as well, and NoteChanged
    // drops the repeat when other values changed too.
    if (std::memcmp(before.service_number, record.service_number, sizeof before.service_number) != 0)
        NoteChanged(options.backupSetting);
    // The old number is put back into a copy, so that only the other values can differ. If just
    // the number was edited, MessageServerDialogEx notes 172 alone, and MessageServerDialog notes
    // 156 through the check above.
    MessageServerRecord withoutBackup = record;
    std::memcpy(withoutBackup.service_number, before.service_number, sizeof before.service_number);
    NoteChanged(kServers, before, withoutBackup);
    return true;
}

// No security row here, and the backup row appears only when the caller offers it. The number is
// reported under the server setting itself.
MessageServerDialog::MessageServerDialog(wxWindow* parent, MessageServerRecord& server, std::uint8_t slot,
                                         qdm_device& model, bool offerBackup, wxWindowID)
    : MessageServerDialogBase(
          parent, model, server, slot,
          Options{kMaxPort, false, offerBackup, true, UrlChars(model), BackupChars(model), kServers}) {}

// The index came from an 8-bit slot, so the cast loses nothing. The backup number is left out of
// the label even when the dialog offers its row.
wxString MessageServerDialog::BuildLabel(qdm_device& model) const {
    return FormatMessageServerLabel(*this, record, static_cast<std::uint8_t>(index), model, false);
}

// Shows both optional rows, and reports the backup number under its own setting, 172.
MessageServerDialogEx::MessageServerDialogEx(wxWindow* parent, MessageServerRecord& server, std::uint8_t slot,
                                             qdm_device& model, wxWindowID, const wxPoint&, const wxSize&)
    : MessageServerDialogBase(
          parent, model, server, slot,
          Options{kMaxPort, true, true, false, UrlChars(model), BackupChars(model), kBackupNumbers}) {
    // Decided once at construction and applied when the window is built; a later change in the
    // model does not reach this instance.
    securityEnabled = model.GetProductCode() == wxString::FromAscii(kSecurityProduct) ||
                      model.IsFirmwareAtLeast(kSecurityFirmware);
}

wxString MessageServerDialogEx::BuildLabel(qdm_device& model) const {
    return FormatMessageServerExLabel(*this, record, static_cast<std::uint8_t>(index), model);
}

// The dialog is not read, and the record comes by value, so the caller's stays untouched.
wxString FormatMessageServerLabel(const MessageServerDialog&, MessageServerRecord record, std::uint8_t index,
                                  qdm_device& model, bool showBackup) {
    return MessageServerLabel(record, index, model, showBackup);
}

wxString FormatMessageServerExLabel(const MessageServerDialogEx&, const MessageServerRecord& record,
                                    std::uint8_t index, qdm_device& model) {
    return MessageServerExLabel(record, index, model);
}
