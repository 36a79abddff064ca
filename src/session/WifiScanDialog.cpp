#include "session/WifiScanDialog.h"
#include "common/EndDialog.h"

#include "device/Latin1.h"
#include "device/qdm_device.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cstring>

const long WifiScanDialog::ID_LISTCTRL1 = wxNewId();
const long WifiScanDialog::ID_STATICTEXT1 = wxNewId();
const long WifiScanDialog::ID_CHOICE1 = wxNewId();
const long WifiScanDialog::ID_BUTTON1 = wxNewId();
const long WifiScanDialog::ID_BUTTON2 = wxNewId();
const long WifiScanDialog::ID_TIMER1 = wxNewId();

WifiScanDialog::Timing WifiScanDialog::defaultTiming;

namespace {

enum Column { kNbr, kSsid, kMac, kChannel, kRssi, kAuthentication, kColumnCount };

// Scan command payload: [0x31, 0x01, channel].
std::uint8_t ChannelForChoice(int selection) {
    if (selection >= 1 && selection <= WifiScanDialog::kChannelCount)
        return static_cast<std::uint8_t>(selection);
    return WifiScanDialog::kAllChannels;
}

bool NamesNoAccessPoint(const WifiApRecord& record) {
    return std::all_of(std::begin(record.mac), std::end(record.mac), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

WifiScanDialog::WifiScanDialog(wxWindow* parent, qdm_device* deviceModel, wxWindowID id,
                               const wxPoint&, const wxSize&)
    : model(deviceModel), timing(defaultTiming) {
    std::memset(records, 0, sizeof records);
    Create(parent, id, _("Searching.."), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxFULL_REPAINT_ON_RESIZE, wxS("id"));
    SetClientSize(wxSize(700, 200));
    BuildLayout();

    scanTimer.SetOwner(this, ID_TIMER1);
    Bind(wxEVT_TIMER, &WifiScanDialog::OnScanTimer, this, ID_TIMER1);
    Bind(EVT_WIFI_AP_RECORD, &WifiScanDialog::OnApRecord, this);
    Bind(wxEVT_BUTTON, &WifiScanDialog::OnQuit, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &WifiScanDialog::OnSelect, this, ID_BUTTON2);
    ListCtrl1->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { OnSelect(event); });
    ListCtrl1->Bind(wxEVT_LIST_ITEM_SELECTED, &WifiScanDialog::OnRowSelected, this);
    ListCtrl1->Bind(wxEVT_LIST_ITEM_ACTIVATED, &WifiScanDialog::OnRowSelected, this);
    Bind(wxEVT_CLOSE_WINDOW, &WifiScanDialog::OnClose, this);

    // The model hands its access-point records to this window while it lives.
    if (model) model->scanResultWindow = this;
    scanTimer.StartOnce(timing.constructionScanMs);
}

WifiScanDialog::~WifiScanDialog() {
    if (model && model->scanResultWindow == static_cast<wxEvtHandler*>(this))
        model->scanResultWindow = nullptr;
    scanTimer.Stop();
}

void WifiScanDialog::BuildLayout() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    ListCtrl1 = new wxListCtrl(this, ID_LISTCTRL1, wxDefaultPosition, wxDefaultSize, wxLC_REPORT,
                               wxDefaultValidator, wxS("ID_LISTCTRL1"));
    const wxString headings[kColumnCount] = {_("Nbr"),     _("SSID"), _("MAC"),
                                             _("Channel"), _("RSSI"), _("Authentication")};
    for (int c = 0; c < kColumnCount; ++c)
        ListCtrl1->InsertColumn(c, headings[c], wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    column->Add(ListCtrl1, 3, wxALL | wxEXPAND, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
    row->Add(new wxStaticText(this, ID_STATICTEXT1, _("Channel"), wxDefaultPosition, wxDefaultSize,
                              0, wxS("ID_STATICTEXT1")),
             1, cell, 5);
    Choice1 = new wxChoice(this, ID_CHOICE1, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                           wxDefaultValidator, wxS("ID_CHOICE1"));
    Choice1->Append(_("CH_ALL"));
    for (int channel = 1; channel <= kChannelCount; ++channel)
        Choice1->Append(wxString::Format(wxS("CH_%d"), channel));
    Choice1->SetSelection(0);
    row->Add(Choice1, 1, cell, 5);
    row->Add(-1, -1, 1, cell, 5);
    row->Add(-1, -1, 1, cell, 5);
    Button1 = new wxButton(this, ID_BUTTON1, _("Quit"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, wxS("ID_BUTTON1"));
    row->Add(Button1, 1, cell, 5);
    Button2 = new wxButton(this, ID_BUTTON2, _("Select"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, wxS("ID_BUTTON2"));
    Button2->Disable();
    row->Add(Button2, 1, cell, 5);
    column->Add(row, 0, wxALL | wxSHAPED | wxALIGN_RIGHT, 5);
    SetSizer(column);
    Layout();
}

int WifiScanDialog::ShowModal() {
    StartScan();
    return wxDialog::ShowModal();
}

void WifiScanDialog::StartScan() {
    stopped = false;
    RestartScanTimer(timing.firstScanMs);
    ListCtrl1->DeleteAllItems();
    std::memset(records, 0, sizeof records);
    rowCount = 0;
    chosenRow = 0;
    passPhrase.clear();
    Button2->Disable();
}

void WifiScanDialog::RestartScanTimer(int ms) {
    scanTimer.Stop();
    scanTimer.StartOnce(ms);
}

void WifiScanDialog::PostApRecord(const WifiApRecord& record) {
    if (stopped) return;
    QueueWifiApRecord(this, record);
}

void WifiScanDialog::OnScanTimer(wxTimerEvent&) {
    if (stopped) return;
    if (model) model->PostWifiScanCommand(ChannelForChoice(Choice1->GetSelection()));
    RestartScanTimer(timing.rescanMs);
}

void WifiScanDialog::OnApRecord(WifiApRecordEvent& event) {
    // Records queued before the scan ended are dropped like later ones.
    if (stopped) return;
    const WifiApRecord& record = event.GetRecord();
    if (NamesNoAccessPoint(record)) {
        RestartScanTimer(timing.emptyAnswerMs);
        return;
    }
    for (int row = 0; row < rowCount; ++row) {
        if (std::memcmp(records[row].mac, record.mac, sizeof record.mac) == 0) {
            SetRow(record, row);
            return;
        }
    }
    if (!AddRow(record) && record.moreFollows != 0) {
        // The table is full: the access point is not listed, but the device
        // still goes on with its answer.
        RestartScanTimer(timing.moreFollowsMs);
    }
}

bool WifiScanDialog::AddRow(const WifiApRecord& record) {
    if (rowCount >= kMaxRows) return false;
    if (!Button2->IsEnabled()) Button2->Enable();
    const int row = rowCount++;
    const long item = ListCtrl1->InsertItem(row, wxString::Format(wxS("%u"), static_cast<unsigned>(row + 1)));
    ListCtrl1->SetItemData(item, row);
    SetRow(record, row);
    FitColumns();
    return true;
}

void WifiScanDialog::SetRow(const WifiApRecord& record, int row) {
    if (row < 0 || row >= rowCount || row >= ListCtrl1->GetItemCount()) return;
    records[row] = record;
    const WifiApRecord& r = records[row];
    const std::size_t ssidLength = strnlen(reinterpret_cast<const char*>(r.ssid), sizeof r.ssid);
    ListCtrl1->SetItem(row, kNbr, wxString::Format(wxS("%u"), static_cast<unsigned>(row + 1)));
    ListCtrl1->SetItem(row, kSsid, Latin1ToString(r.ssid, ssidLength));
    ListCtrl1->SetItem(row, kMac, wxString::Format(wxS("%02X:%02X:%02X:%02X:%02X:%02X"), r.mac[0], r.mac[1],
                                                   r.mac[2], r.mac[3], r.mac[4], r.mac[5]));
    ListCtrl1->SetItem(row, kChannel, wxString::Format(wxS("%d"), static_cast<int>(r.channel)));
    ListCtrl1->SetItem(row, kRssi, wxString::Format(wxS("%i"), static_cast<int>(r.rssi)));
    ListCtrl1->SetItem(row, kAuthentication, AuthenticationName(r.authentication));
    if (r.moreFollows != 0) RestartScanTimer(timing.moreFollowsMs);
}

void WifiScanDialog::FitColumns() {
    for (int c = 0; c < kColumnCount; ++c) {
        ListCtrl1->SetColumnWidth(c, wxLIST_AUTOSIZE);
        const int contents = ListCtrl1->GetColumnWidth(c);
        ListCtrl1->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
        const int heading = ListCtrl1->GetColumnWidth(c);
        ListCtrl1->SetColumnWidth(c, std::max(contents, heading));
    }
}

wxString WifiScanDialog::AuthenticationName(std::uint8_t value) {
    static const char* const names[] = {wxTRANSLATE("Unknown"), wxTRANSLATE("Open"),
                                        wxTRANSLATE("WPA PSK"), wxTRANSLATE("WEP"),
                                        wxTRANSLATE("802 1X"),  wxTRANSLATE("WPA2"),
                                        wxTRANSLATE("WPA/WPA2"), wxTRANSLATE("WPA2/Enterprise")};
    if (value >= sizeof names / sizeof names[0]) return wxString();
    return wxGetTranslation(names[value]);
}

const WifiApRecord* WifiScanDialog::GetRecord(int row) const {
    return row >= 0 && row < rowCount ? &records[row] : nullptr;
}

void WifiScanDialog::OnRowSelected(wxListEvent& event) {
    const long index = event.GetIndex();
    if (index >= 0 && index < rowCount) chosenRow = static_cast<int>(index);
}

void WifiScanDialog::StopScan() {
    stopped = true;
    scanTimer.Stop();
}

void WifiScanDialog::OnQuit(wxCommandEvent&) {
    StopScan();
    Finish(wxID_CLOSE);
}

void WifiScanDialog::OnClose(wxCloseEvent&) {
    // The toolkit's own close handling is not wanted: the scan stops and the
    // window ends as a choice not made.
    StopScan();
    Finish(wxID_CANCEL);
}

void WifiScanDialog::OnSelect(wxCommandEvent&) {
    StopScan();
    Finish(AskPassPhrase() ? wxID_OK : wxID_CANCEL);
}

bool WifiScanDialog::AskPassPhrase() {
    const std::uint8_t authentication =
        chosenRow >= 0 && chosenRow < kMaxRows ? records[chosenRow].authentication : 0;
    if (authentication < 2 || authentication > 7) return true;
    for (;;) {
        // Entered masked, like every other secret of the program.
        wxPasswordEntryDialog prompt(nullptr, _("Give a pass phrase"), _("Authentication key"),
                                     wxEmptyString, wxOK | wxCANCEL | wxCENTRE);
        if (prompt.ShowModal() != wxID_OK) return false;
        const wxString answer = prompt.GetValue();
        if (answer.empty()) return false;
        // Refused like every typed text the device cannot store: a character
        // beyond ISO-8859-1, or U+00FF, which the device reads as its text's end.
        std::string bytes;
        if (TypedTextToLatin1(answer, bytes)) {
            passPhrase = answer;
            return true;
        }
        wxMessageBox(_("The pass phrase holds characters that the device cannot store."), _("Error!"),
                     wxOK | wxICON_ERROR, nullptr);
    }
}

void WifiScanDialog::GetApSelection(WifiApSelection& selection) const {
    std::memset(&selection, 0, sizeof selection);
    WifiApRecord none;
    std::memset(&none, 0, sizeof none);
    const WifiApRecord& record = chosenRow >= 0 && chosenRow < kMaxRows ? records[chosenRow] : none;
    const std::size_t ssidLength =
        strnlen(reinterpret_cast<const char*>(record.ssid), sizeof selection.ssid);
    std::memcpy(selection.ssid, record.ssid, ssidLength);
    selection.authentication = static_cast<std::uint8_t>(record.authentication - 1);
    bool representable = true;
    const std::string bytes = StringToLatin1(passPhrase, &representable);
    if (representable) {
        const std::size_t n = std::min(bytes.size(), kMaxPassPhraseBytes);
        std::memcpy(selection.passPhrase, bytes.data(), n);
    }
}

void WifiScanDialog::Finish(int code) {
    FinishDialog(*this, code);
}
