#pragma once
// One message-server slot (an entry of setting 156): server address, protocol
// and port, and where offered the transport security and the backup number
// (setting 172 in the newer family). Two classes share one body:
// MessageServerDialog (qdm03: port up to 65534, the backup row only when the
// constructor asks for it) and MessageServerDialogEx (newer family: port up to
// 65535, the security row, always the backup number). OK has no check and
// ends with wxID_OK; a control the user left alone keeps the stored bytes (a
// port the field cannot show is not clamped into the record), and OK marks
// only what it changed. The newer family's backup number is an entry of
// setting 172 of its own: off, and a line says why, while the window has not
// got it.
#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"

#include <wx/arrstr.h>

#include <cstddef>
#include <cstdint>

class wxChoice;
class wxSpinCtrl;
class wxStaticText;


class MessageServerDialogBase : public ListEntryDialog {
public:
    const wxString& Title() const { return title; }
    bool HasSecurityRow() const { return options.securityRow; }
    bool HasBackupRow() const { return options.backupRow; }
    bool IsSecurityEnabled() const { return securityEnabled; }
    // Whether the backup number can be changed (judged at every showing).
    bool CanChangeBackup() const { return options.backupRow && backupGot; }
    wxStaticText* BackupNote() const { return backupNote; }
    // Names as the dialog's choices list them; a value beyond gives its number.
    wxString ProtocolName(unsigned value) const;
    wxString SecurityName(unsigned value) const;

    wxTextCtrl* UrlControl() const { return url.Control(); }
    wxChoice* ProtocolControl() const { return protocol; }
    wxSpinCtrl* PortControl() const { return port; }
    wxChoice* SecurityControl() const { return security; }
    wxTextCtrl* BackupControl() const { return backup.Control(); }

    // A new choice of security: the Outpost server's port follows it.
    void SecurityChanged();

protected:
    struct Options {
        int maxPort;
        bool securityRow;
        bool backupRow;
        bool lineAboveButtons;
        std::size_t urlChars;     // the longest texts the fields take
        std::size_t backupChars;
        int backupSetting;        // the setting an OK that changed the backup number marks
    };
    MessageServerDialogBase(wxWindow* parent, qdm_device& model, MessageServerRecord& record, std::uint8_t index,
                            const Options& options);

    void BuildWindow() override;
    void LoadControls() override;
    bool StoreControls() override;

    MessageServerRecord& record;
    Options options;
    bool securityEnabled = true;
    bool backupGot = true;

private:
    wxString title;
    wxArrayString protocolNames, securityNames;
    int shownPort = 0, shownProtocol = -1, shownSecurity = -1;
    ByteTextField url;
    ByteTextField backup;
    wxChoice* protocol = nullptr;
    wxSpinCtrl* port = nullptr;
    wxChoice* security = nullptr;
    wxStaticText* backupNote = nullptr;
};

class MessageServerDialog : public MessageServerDialogBase {
public:
    static constexpr int kMaxPort = 65534;
    MessageServerDialog(wxWindow* parent, MessageServerRecord& record, std::uint8_t index, qdm_device& model,
                        bool offerBackup, wxWindowID id = wxID_ANY);

    wxString BuildLabel(qdm_device& model) const override;
    std::vector<int> MarkedSettings() const override { return {156}; }
    const char* KindName() const override { return "MessageServerDialog"; }
};

class MessageServerDialogEx : public MessageServerDialogBase {
public:
    static constexpr int kMaxPort = 65535;
    MessageServerDialogEx(wxWindow* parent, MessageServerRecord& record, std::uint8_t index, qdm_device& model,
                          wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize);

    wxString BuildLabel(qdm_device& model) const override;
    // OK marks 156 when it changed the server, 172 when it changed the backup
    // number.
    std::vector<int> MarkedSettings() const override { return {156, 172}; }
    const char* KindName() const override { return "MessageServerDialogEx"; }
};

// "IP Servers EMG: URL: ADDR, Port: 9000, Protocol: Google" (qdm03); with
// `showBackup` also ", Backup number: ..."; a slot without address: the slot
// and the not-used text.
wxString FormatMessageServerLabel(const MessageServerDialog& dialog, MessageServerRecord record, std::uint8_t index,
                                  qdm_device& model, bool showBackup);
// The newer family's text: as above, with ", Security: ..." from firmware
// KR4B.01.045.0000 on, and always the backup number ("-" when it is empty).
wxString FormatMessageServerExLabel(const MessageServerDialogEx& dialog, const MessageServerRecord& record,
                                    std::uint8_t index, qdm_device& model);
