// The message-server dialogs of qdm03 and of the newer family: rows, what OK
// stores and keeps, the Outpost port switch, and their labels.
#include "device_dialog_rig.h"

#include "listdialogs/DefaultServers.h"
#include "listdialogs/MessageServerDialog.h"

#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstring>

namespace {

using dialogrig::Bytes;

// Starts from an all-zero record, so each field not set here stays 0, and strncpy fills the rest
// of both text fields with zeros. Two records built from the same arguments can therefore be
// compared byte by byte. The security argument goes into the field called format.
MessageServerRecord Server(const char* url, unsigned port, std::uint8_t protocol, std::uint8_t security = 0,
                           const char* backup = "") {
    MessageServerRecord r{};
    std::strncpy(r.server_url, url, sizeof r.server_url);
    r.SetPort(static_cast<std::uint16_t>(port));
    r.protocol = protocol;
    r.format = security;
    std::strncpy(r.service_number, backup, sizeof r.service_number);
    return r;
}

// Compares the whole record rather than chosen fields, so a test also notices a changed byte that
// it never names, such as leftovers of a longer text behind a shorter one.
Bytes BytesOf(const MessageServerRecord& r) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    return Bytes(p, p + sizeof r);
}

class MessageServerDialogTest : public dialogrig::DeviceDialogTest {
protected:
    // Overwrites one entry of list 156 in the model's image and keeps its address in record, so a
    // test later reads there what OK stored. The model must exist first, because the entry lies in
    // its image.
    MessageServerRecord& Slot(int index, const MessageServerRecord& stored) {
        record = Model().Image().Entry<MessageServerRecord>(156, index);
        EXPECT_NE(record, nullptr);
        *record = stored;
        return *record;
    }
    MessageServerDialog& OpenPlain(int index, const MessageServerRecord& stored) {
        FileModel(ModelId::qdm03);
        // Slot runs while the constructor's arguments are evaluated, so the stored values are in
        // place before the dialog exists.
        auto* d = new MessageServerDialog(owner, Slot(index, stored), static_cast<std::uint8_t>(index), Model(), false);
        dialog.reset(d);
        d->Prepare();
        return *d;
    }
    MessageServerDialogEx& OpenEx(int index, const MessageServerRecord& stored, const char* firmware = "",
                                  const char* product = "") {
        FileModel(ModelId::qdm04_92);
        // Firmware and product code decide whether security is offered, so both are set before the
        // dialog is built and prepared.
        SetFirmware(firmware);
        SetProductCode(product);
        auto* d = new MessageServerDialogEx(owner, Slot(index, stored), static_cast<std::uint8_t>(index), Model());
        dialog.reset(d);
        d->Prepare();
        return *d;
    }
    // The dialog goes first: it has owner as its parent and works on a record inside the model's
    // image, so it must not outlive what the base class takes down.
    void TearDown() override {
        dialog.reset();
        dialogrig::DeviceDialogTest::TearDown();
    }

    // Borrowed from the model's image, not owned; it is valid only as long as that image.
    MessageServerRecord* record = nullptr;
    std::unique_ptr<MessageServerDialogBase> dialog;
};

TEST_F(MessageServerDialogTest, Qdm03HasNoBackupRowAndLeavesTheBackupBytesAlone) {
    MessageServerDialog& d = OpenPlain(1, Server("old.example", 80, 0, 0, "12345"));
    EXPECT_EQ(d.Title(), wxS("IP Servers (EMG)"));
    EXPECT_FALSE(d.HasBackupRow());
    EXPECT_FALSE(d.HasSecurityRow());
    d.UrlControl()->ChangeValue(wxS("srv.example"));
    d.PortControl()->SetValue(9000);
    d.ProtocolControl()->SetSelection(1);
    d.ClickOk();
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    // The expected record still carries 12345, the number stored before the dialog opened,
    // although this dialog has no row for it.
    EXPECT_EQ(BytesOf(*record), BytesOf(Server("srv.example", 9000, 1, 0, "12345")));
    EXPECT_EQ(d.BuildLabel(Model()), wxS("IP Servers EMG: URL: srv.example, Port: 9000, Protocol: Google"));
}

TEST_F(MessageServerDialogTest, AnUntouchedPortIsNotClampedIntoTheRecord) {
    MessageServerDialog& d = OpenPlain(0, Server("a.example", 65535, 0));
    // The control shows 65534 for a stored 65535. Only the protocol is changed afterwards, so OK
    // must leave the port alone instead of copying the control, which would store 65534.
    EXPECT_EQ(d.PortControl()->GetValue(), 65534);
    d.ProtocolControl()->SetSelection(1);
    d.ClickOk();
    EXPECT_EQ(record->Port(), 65535);
    EXPECT_EQ(record->protocol, 1);
}

TEST_F(MessageServerDialogTest, OkWithoutAChangeStillAccepts) {
    const MessageServerRecord stored = Server("a.example", 8484, 0, 1, "777");
    MessageServerDialogEx& d = OpenEx(0, stored);
    d.ClickOk();
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    // The empty firmware and product code leave security disabled, yet the stored security value 1
    // has to survive OK.
    EXPECT_EQ(BytesOf(*record), BytesOf(stored));
    // Both settings are marked even though no byte of the record changed.
    EXPECT_EQ(d.MarkedSettings(), std::vector<int>({156, 172}));
}

// The backup number takes as many characters as a write carries and the
// device gives back whole (24, its packet field), one more is refused.
TEST_F(MessageServerDialogTest, ExStoresEveryFieldAndTheFullWidthTexts) {
    MessageServerDialogEx& d = OpenEx(2, Server("", 0, 0), "KR4B.01.045.0000");
    EXPECT_TRUE(d.HasBackupRow());
    EXPECT_TRUE(d.IsSecurityEnabled());
    const std::string url(59, 'u');
    const std::string backup(24, '9');
    d.UrlControl()->ChangeValue(wxString::FromAscii(url.c_str()));
    // Offers 25 characters. The check accepts any result of at most 24, so the next step sets the
    // full 24 again to give OK a known text.
    d.BackupControl()->ChangeValue(wxString::FromAscii((backup + "9").c_str()));
    EXPECT_LE(d.BackupControl()->GetValue().length(), 24u);
    d.BackupControl()->ChangeValue(wxString::FromAscii(backup.c_str()));
    d.PortControl()->SetValue(65535);
    d.SecurityControl()->SetSelection(1);
    d.ClickOk();
    EXPECT_EQ(BytesOf(*record), BytesOf(Server(url.c_str(), 65535, 0, 1, backup.c_str())));
    EXPECT_EQ(d.BuildLabel(Model()), wxS("IP Servers INF: URL: ") + wxString::FromAscii(url.c_str()) +
                                         wxS(", Port: 65535, Protocol: RSLP, Security: SSL/TLS, Backup number: ") +
                                         wxString::FromAscii(backup.c_str()));
}

TEST_F(MessageServerDialogTest, SecurityIsOfferedByFirmwareOrProduct) {
    struct Case {
        const char* firmware;
        const char* product;
        bool enabled;
        // Kept apart from enabled because the second case differs: its product code enables the
        // choice, but the label still leaves security out.
        bool labelled;
    } cases[] = {
        {"KR4B.01.045.0000", "", true, true},
        {"KR4B.01.044.0000", "KXV94EU", true, false},
        {"KR4B.01.044.0000", "KXV92EU", false, false},
        {"", "", false, false},
    };
    for (const Case& c : cases) {
        MessageServerDialogEx& d = OpenEx(0, Server("a.example", 1, 1, 1), c.firmware, c.product);
        EXPECT_EQ(d.IsSecurityEnabled(), c.enabled) << c.firmware << " " << c.product;
        const wxString label = d.BuildLabel(Model());
        EXPECT_EQ(label.Contains(wxS("Security: SSL/TLS")), c.labelled) << label;
        EXPECT_TRUE(label.EndsWith(wxS(", Backup number: -"))) << label;
        // Ends this dialog before the next round sets up a model again.
        dialog.reset();
    }
}

TEST_F(MessageServerDialogTest, TheOutpostPortFollowsTheSecurityChoice) {
    const wxString outpost = wxString::FromAscii(defaultservers::kOutpostHost);
    MessageServerDialogEx& d = OpenEx(0, Server(defaultservers::kOutpostHost, 8484, 0), "KR4B.01.050.0000");
    d.SecurityControl()->SetSelection(1);
    // Setting a wxChoice selection from code sends no event, so the handler is called by hand.
    d.SecurityChanged();
    EXPECT_EQ(d.PortControl()->GetValue(), 8486);
    d.SecurityControl()->SetSelection(0);
    d.SecurityChanged();
    EXPECT_EQ(d.PortControl()->GetValue(), 8484);
    // Another port, or the host in other letters, switches nothing.
    d.PortControl()->SetValue(9000);
    d.SecurityControl()->SetSelection(1);
    d.SecurityChanged();
    EXPECT_EQ(d.PortControl()->GetValue(), 9000);
    d.UrlControl()->ChangeValue(outpost.Upper());
    d.PortControl()->SetValue(8484);
    d.SecurityChanged();
    // Security is still at choice 1 here, so an exact host match would have moved 8484 to 8486;
    // the upper-case host keeps it.
    EXPECT_EQ(d.PortControl()->GetValue(), 8484);
    EXPECT_EQ(record->Port(), 8484) << "the record changes on OK only";
}

TEST_F(MessageServerDialogTest, ValuesBeyondTheChoicesAreKeptAndShownAsNumbers) {
    MessageServerDialogEx& d = OpenEx(1, Server("b.example", 1, 7, 9), "KR4B.01.045.0000");
    EXPECT_EQ(d.ProtocolControl()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(d.SecurityControl()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(d.BuildLabel(Model()),
              wxS("IP Servers EMG: URL: b.example, Port: 1, Protocol: 7, Security: 9, Backup number: -"));
    // With nothing selected, both controls report wxNOT_FOUND, which is -1. OK must not store that
    // over the 7 and the 9.
    d.ClickOk();
    EXPECT_EQ(record->protocol, 7);
    EXPECT_EQ(record->format, 9);
}

TEST_F(MessageServerDialogTest, ASlotWithoutAddressIsNotUsedAndSlotNamesAreFixed) {
    MessageServerDialogEx& d = OpenEx(2, Server("", 8080, 1));
    // The empty address alone decides this: port 8080 and protocol 1 are set, and the slot still
    // reads as not used.
    EXPECT_EQ(d.BuildLabel(Model()), wxS("IP Servers INF: ") + Model().notUsedText);
    EXPECT_EQ(MessageServerSlotName(3), wxS("QUIB Outpost"));
    EXPECT_EQ(MessageServerSlotName(5), wxS("UnNamed"));
    EXPECT_EQ(MessageServerSlotName(6), wxS("6"));
}

TEST_F(MessageServerDialogTest, CancelAndTheCloseBoxChangeNothing) {
    const MessageServerRecord stored = Server("c.example", 5, 0, 0, "1");
    MessageServerDialogEx& d = OpenEx(0, stored);
    d.UrlControl()->ChangeValue(wxS("other"));
    // Closing the window ends the dialog with wxID_CANCEL, and the address typed before it never
    // reaches the record.
    d.Close();
    EXPECT_EQ(d.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(BytesOf(*record), BytesOf(stored));
}

}  // namespace
