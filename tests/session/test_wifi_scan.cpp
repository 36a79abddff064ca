// The Wi-Fi scan window: its scan schedule, the list of access points it
// builds from the device's records, and the selection it hands out.
#include "test_transfer_rig.h"

#include "session/WifiScanDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textdlg.h>

#include <cstring>

namespace {

using sessionrig::Answer;
using sessionrig::Bytes;

// Distinct values, so that the timer's interval tells which restart came last.
const WifiScanDialog::Timing kTestTiming = {600001, 1, 600002, 600003, 600004};
// Differs from kTestTiming only in the second value, about ten minutes instead of 1 ms. No
// interval elapses during a test, so the window sees only the records and ticks the test gives it.
const WifiScanDialog::Timing kIdleTiming = {600001, 600005, 600002, 600003, 600004};

// The last address byte is what tells records apart, since the window recognises an access point
// by its address. A tail of 0 leaves the whole address zero, which the window takes as no access
// point.
WifiApRecord Record(const char* ssid, std::uint8_t macTail, std::uint8_t authentication = 1,
                    std::uint8_t moreFollows = 0) {
    WifiApRecord r;
    std::memset(&r, 0, sizeof r);
    // The length is bounded by the field, and the memset above leaves the rest of a shorter name
    // zero.
    std::memcpy(r.ssid, ssid, strnlen(ssid, sizeof r.ssid));
    if (macTail != 0) {
        const std::uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, macTail};
        std::memcpy(r.mac, mac, 6);
    }
    r.rssi = -61;
    r.channel = 11;
    r.authentication = authentication;
    r.moreFollows = moreFollows;
    return r;
}

// Packet 81 of a qdm04 carrying the record.
Bytes Packet81(const WifiApRecord& r) {
    // Built field by field, so the bytes follow the packet's order and not the struct's layout.
    // The signal strength goes as one two's complement byte: -61 becomes 195.
    Bytes p{81};
    p.insert(p.end(), r.ssid, r.ssid + sizeof r.ssid);
    p.insert(p.end(), r.mac, r.mac + sizeof r.mac);
    p.push_back(r.channel);
    p.push_back(static_cast<std::uint8_t>(r.rssi));
    p.push_back(r.authentication);
    p.push_back(r.moreFollows);
    return p;
}

// Calls the handler directly instead of posting, so the list is up to date as soon as this returns
// and no events need pumping.
void Deliver(WifiScanDialog& window, const WifiApRecord& record) {
    WifiApRecordEvent event(record);
    window.OnApRecord(event);
}

wxString Cell(WifiScanDialog& window, long row, int column) { return window.GetList()->GetItemText(row, column); }

class WifiScanTest : public sessionrig::DeviceRigTest {
protected:
    // Opens no device: only tests that need one call Open(), and the base TearDown copes with a
    // null model and owner. The timing is set here because it must be in place before a test
    // builds its window.
    void SetUp() override { WifiScanDialog::defaultTiming = kTestTiming; }
    void TearDown() override {
        WifiScanDialog::defaultTiming = WifiScanDialog::Timing();
        // The base part must still run, as it destroys the model and the owner frame and resets
        // the emulator.
        sessionrig::DeviceRigTest::TearDown();
    }
    std::vector<Bytes> ScanCommands() const {
        std::vector<Bytes> out;
        for (const Bytes& p : Sent())
            if (!p.empty() && p[0] == 0x31) out.push_back(p);
        return out;
    }
};

TEST_F(WifiScanTest, ScansOnTheChosenChannelAndListsWhatTheDeviceReports) {
    Open();
    // The first record announces another and the second does not. The name holds 0xE9, the
    // ISO-8859-1 byte for é, which the list must show as that character.
    emu::SetScanRecords(device, {Packet81(Record("Office", 1, 5, 1)), Packet81(Record("Caf\xe9", 2, 1, 0))});
    WifiScanDialog window(owner, model.get());
    EXPECT_EQ(model->scanResultWindow, static_cast<wxEvtHandler*>(&window));
    EXPECT_FALSE(window.GetSelectButton()->IsEnabled());

    window.StartScan();
    // The records take the full way round: the command reaches the emulated device, its packets
    // come back through the owner frame to the model's decoder, and the model passes each record
    // to this window.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return window.GetRowCount() == 2; }));
    ASSERT_EQ(ScanCommands().size(), 1u);
    EXPECT_EQ(ScanCommands()[0], (Bytes{0x31, 0x01, 0xFF})) << "all channels";
    EXPECT_TRUE(window.GetSelectButton()->IsEnabled());
    // The last record announced nothing more, yet the shorter interval set by the first one stays
    // in force.
    EXPECT_EQ(window.GetScanTimer().GetInterval(), kTestTiming.moreFollowsMs)
        << "a record announcing more brings the next scan forward";

    const wxString expected[2][6] = {
        {wxS("1"), wxS("Office"), wxS("00:1A:2B:3C:4D:01"), wxS("11"), wxS("-61"), wxS("WPA2")},
        {wxS("2"), wxString::FromUTF8("Caf\xc3\xa9"), wxS("00:1A:2B:3C:4D:02"), wxS("11"), wxS("-61"), wxS("Open")},
    };
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(Cell(window, row, column), expected[row][column]) << row << "/" << column;

    // The index of the choice is the channel number sent as the command's third byte: index 6
    // gives 0x06, while the initial choice gave 0xFF.
    window.GetChannelChoice()->SetSelection(6);
    wxTimerEvent tick(window.GetScanTimer());
    // Ticked by hand, because the timer now waits about ten minutes.
    window.OnScanTimer(tick);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ScanCommands().size() == 2; }));
    EXPECT_EQ(ScanCommands()[1], (Bytes{0x31, 0x01, 0x06}));
    EXPECT_EQ(window.GetScanTimer().GetInterval(), kTestTiming.rescanMs);
}

TEST_F(WifiScanTest, RecordsAreDeduplicatedByAddressAndBoundedByTheTable) {
    WifiScanDialog::defaultTiming = kIdleTiming;
    WifiScanDialog window(nullptr, nullptr);
    window.StartScan();

    Deliver(window, Record("nobody", 0));
    EXPECT_EQ(window.GetRowCount(), 0) << "an all-zero address names no access point";
    EXPECT_EQ(window.GetScanTimer().GetInterval(), kIdleTiming.emptyAnswerMs);
    EXPECT_FALSE(window.GetSelectButton()->IsEnabled());

    Deliver(window, Record("first", 1));
    Deliver(window, Record("second", 2));
    // Same address as the first record, so it overwrites row 0 with the new name and
    // authentication instead of adding a third row.
    Deliver(window, Record("first again", 1, 6));
    ASSERT_EQ(window.GetRowCount(), 2);
    EXPECT_EQ(window.GetList()->GetItemCount(), 2);
    EXPECT_EQ(Cell(window, 0, 0), wxS("1")) << "the row keeps its number";
    EXPECT_EQ(Cell(window, 0, 1), wxS("first again"));
    EXPECT_EQ(Cell(window, 0, 5), wxS("WPA/WPA2"));

    // Offers 57 more addresses to a table that already has two. Tail t lands in row t - 1 until
    // the table is full, and later addresses are dropped.
    for (std::uint8_t tail = 3; tail < 60; ++tail) Deliver(window, Record("more", tail, 9, 1));
    EXPECT_EQ(window.GetRowCount(), WifiScanDialog::kMaxRows);
    EXPECT_EQ(window.GetList()->GetItemCount(), WifiScanDialog::kMaxRows);
    EXPECT_EQ(Cell(window, 29, 0), wxS("30"));
    EXPECT_EQ(Cell(window, 29, 5), wxString()) << "no name for an authentication above 7";
    // This index is one past the last row, and must give null rather than a record.
    EXPECT_EQ(window.GetRecord(WifiScanDialog::kMaxRows), nullptr);
    // Tail 30 is already listed in row 29, so this is an update and needs no free row.
    Deliver(window, Record("updated", 30, 2));
    EXPECT_EQ(Cell(window, 29, 1), wxS("updated")) << "a full table still updates its rows";
}

TEST_F(WifiScanTest, SelectionCarriesTheChosenAccessPointAndItsPassPhrase) {
    WifiScanDialog::defaultTiming = kIdleTiming;
    const std::string longPhrase(70, 'p');
    const std::string longSsid(34, 's');
    struct Case {
        const char* what;
        int chooseRow;            // -1: no row chosen
        int promptCode;           // 0: no prompt expected
        std::string typed;
        int endCode;
        const char* ssid;
        // The expected value is one less than the record's: 1 gives 0 and 5 gives 4, while 0 wraps
        // round to 255 in the unsigned byte.
        std::uint8_t authentication;
        std::string passPhrase;
    } cases[] = {
        {"no choice takes row 0", -1, 0, "", wxID_OK, "open", 0, ""},
        {"wpa2 with pass phrase", 1, wxID_OK, "s3cret", wxID_OK, "home", 4, "s3cret"},
        {"pass phrase cancelled", 1, wxID_CANCEL, "s3cret", wxID_CANCEL, "home", 4, ""},
        {"pass phrase empty", 1, wxID_OK, "", wxID_CANCEL, "home", 4, ""},
        {"pass phrase cut", 1, wxID_OK, longPhrase, wxID_OK, "home", 4, longPhrase.substr(0, 63)},
        {"unknown kind needs none", 2, 0, "", wxID_OK, "unknown", 255, ""},
        {"long name fills the field", 3, 0, "", wxID_OK, longSsid.c_str(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WifiScanDialog window(nullptr, nullptr);
        window.StartScan();
        Deliver(window, Record("open", 1, 1));
        Deliver(window, Record("home", 2, 5));
        Deliver(window, Record("unknown", 3, 0));
        // The name fills its field without a terminator, so the window must stop at the field's
        // end and not search for a NUL.
        WifiApRecord wide = Record("", 4, 1);
        std::memset(wide.ssid, 's', sizeof wide.ssid);  // no NUL at all
        Deliver(window, wide);
        // With -1 no selection event is sent, and the window falls back to row 0.
        if (c.chooseRow >= 0) {
            wxListEvent chosen(wxEVT_LIST_ITEM_SELECTED, WifiScanDialog::ID_LISTCTRL1);
            chosen.m_itemIndex = c.chooseRow;
            window.GetList()->GetEventHandler()->ProcessEvent(chosen);
        }
        if (c.promptCode != 0) {
            // Scripted before the click, because the prompt opens and is answered inside the
            // button's handler.
            testsupport::ExpectModal(Answer(c.promptCode, [](wxDialog* prompt) {
                EXPECT_NE(dynamic_cast<wxPasswordEntryDialog*>(prompt), nullptr) << "entered masked";
            }, wxString::FromUTF8(c.typed.c_str())));
        }
        sessionrig::Click(window, WifiScanDialog::ID_BUTTON2);
        // A count of zero shows that the prompt really opened in the cases that expect one.
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(window.GetReturnCode(), c.endCode);
        EXPECT_TRUE(window.IsStopped());

        WifiApSelection selection;
        // Filled with a non-zero pattern, so that any byte GetApSelection leaves unwritten shows
        // up in the padding and terminator checks below.
        std::memset(&selection, 0xEE, sizeof selection);
        window.GetApSelection(selection);
        // A name of 32 characters fills the selection's field and has no NUL, hence the bounded
        // strnlen below.
        const std::string expectedSsid = std::string(c.ssid).substr(0, 32);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(selection.ssid),
                              strnlen(reinterpret_cast<const char*>(selection.ssid), 32)),
                  expectedSsid);
        for (std::size_t i = expectedSsid.size(); i < 32; ++i) EXPECT_EQ(selection.ssid[i], 0) << i;
        EXPECT_EQ(selection.authentication, c.authentication);
        EXPECT_EQ(std::string(selection.passPhrase), c.passPhrase);
        EXPECT_EQ(selection.passPhrase[63], 0);
    }
}

// A pass phrase the device cannot store is refused with "Error!" and asked
// for again: a character beyond ISO-8859-1, and U+00FF, which the device
// would read as the end of the text.
TEST_F(WifiScanTest, APassPhraseTheDeviceCannotStoreIsAskedForAgain) {
    WifiScanDialog::defaultTiming = kIdleTiming;
    // The first text ends in U+00FF and the second is the euro sign, which ISO-8859-1 lacks.
    for (const char* typed : {"caf\xc3\xbf", "\xe2\x82\xac"}) {
        SCOPED_TRACE(typed);
        WifiScanDialog window(nullptr, nullptr);
        window.StartScan();
        Deliver(window, Record("home", 1, 5));
        // The answers are used up in the order they are queued: the refused phrase, the error box,
        // then the second prompt.
        testsupport::ExpectModal(Answer(wxID_OK, nullptr, wxString::FromUTF8(typed)));
        testsupport::ExpectModal(
            sessionrig::ExpectBox(_("The pass phrase holds characters that the device cannot store."), _("Error!")));
        testsupport::ExpectModal(Answer(wxID_OK, nullptr, wxS("s3cret")));
        sessionrig::Click(window, WifiScanDialog::ID_BUTTON2);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(window.GetReturnCode(), wxID_OK);
        WifiApSelection selection;
        window.GetApSelection(selection);
        EXPECT_EQ(std::string(selection.passPhrase), "s3cret");
    }
}

TEST_F(WifiScanTest, AHeadingClickOnAnEmptyListChoosesAnUnknownRecord) {
    WifiScanDialog::defaultTiming = kIdleTiming;
    WifiScanDialog window(nullptr, nullptr);
    window.StartScan();
    wxListEvent heading(wxEVT_LIST_COL_CLICK, WifiScanDialog::ID_LISTCTRL1);
    heading.SetEventObject(window.GetList());
    // The click on the heading alone ends the window with OK, though no row exists. The selection
    // then has an empty name and authentication 255, the same value a record with authentication 0
    // gives.
    window.GetList()->GetEventHandler()->ProcessEvent(heading);
    EXPECT_EQ(window.GetReturnCode(), wxID_OK);
    WifiApSelection selection;
    window.GetApSelection(selection);
    EXPECT_EQ(selection.ssid[0], 0);
    EXPECT_EQ(selection.authentication, 255);
}

TEST_F(WifiScanTest, QuitStopsTheScanAndTheWindowDetachesFromTheModel) {
    Open();
    {
        // With the idle timing the first scan is not due for about ten minutes, so the check below
        // that no command was sent concerns only the tick made by hand.
        WifiScanDialog::defaultTiming = kIdleTiming;
        WifiScanDialog window(owner, model.get());
        window.StartScan();
        sessionrig::Click(window, WifiScanDialog::ID_BUTTON1);
        EXPECT_EQ(window.GetReturnCode(), wxID_CLOSE);
        EXPECT_FALSE(window.GetScanTimer().IsRunning());

        // Nothing is sent or listed once the scan has ended.
        wxTimerEvent tick(window.GetScanTimer());
        window.OnScanTimer(tick);
        // Posted rather than delivered, like a record still in the queue when the user quits; the
        // pumping below gives it time to arrive and be ignored.
        window.PostApRecord(Record("late", 7));
        testsupport::PumpFor(20);
        EXPECT_TRUE(ScanCommands().empty());
        EXPECT_EQ(window.GetRowCount(), 0);

        // A later ShowModal starts over.
        window.StartScan();
        // The same call that was ignored after Quit is accepted again, since StartScan has cleared
        // the stopped state.
        window.PostApRecord(Record("again", 8));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return window.GetRowCount() == 1; }));
    }
    EXPECT_EQ(model->scanResultWindow, nullptr) << "no dangling receiver once the window is gone";
    const Bytes late = Packet81(Record("after", 9));
    // Decoding goes on after the window has gone, so the model must find its receiver cleared, or
    // it would post to freed memory.
    model->DecodePacket(late.data(), static_cast<int>(late.size()));  // must not reach the destroyed window
    testsupport::PumpFor(5);
}

}  // namespace
