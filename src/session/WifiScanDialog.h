#pragma once
// The window that asks the device to scan for Wi-Fi access points, lists the
// access points it reports and lets the user pick one, with a pass phrase
// when the access point needs one. While it exists it is the model's receiver
// of access-point records.
#include "device/WifiApRecord.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>

class qdm_device;
class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;

// The chosen access point, as the window hands it out.
struct WifiApSelection {
    std::uint8_t ssid[32];        // first 32 bytes of the SSID, NUL-filled after a shorter one
    std::uint8_t authentication;  // the record's authentication value minus one, modulo 256
    char passPhrase[64];          // ISO-8859-1, at most 63 bytes, NUL-filled
};
static_assert(sizeof(WifiApSelection) == 97, "a selection is 97 bytes");

class WifiScanDialog : public wxDialog, public WifiApReceiver {
public:
    static constexpr int kMaxRows = 30;           // access points the window can list
    static constexpr int kChannelCount = 14;      // "CH_1" .. "CH_14"
    static constexpr std::uint8_t kAllChannels = 255;
    static constexpr std::size_t kMaxPassPhraseBytes = 63;

    struct Timing {
        int constructionScanMs = 15;  // first scan when the window is built
        int firstScanMs = 500;        // first scan after ShowModal
        int rescanMs = 10000;         // after each scan command
        int emptyAnswerMs = 2000;     // after an answer that names no access point
        int moreFollowsMs = 1000;     // after a record that announces more
    };
    // Timing of windows built from now on (tests shorten it).
    static Timing defaultTiming;

    static const long ID_LISTCTRL1;
    static const long ID_STATICTEXT1;
    static const long ID_CHOICE1;
    static const long ID_BUTTON1;  // "Quit"
    static const long ID_BUTTON2;  // "Select"
    static const long ID_TIMER1;

    WifiScanDialog(wxWindow* parent, qdm_device* model, wxWindowID id = wxID_ANY,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~WifiScanDialog() override;

    // Starts again from an empty list, then runs the modal loop. End codes:
    // wxID_CLOSE ("Quit"), wxID_OK (a choice), wxID_CANCEL (a choice whose
    // pass phrase was not given, or the window was closed).
    int ShowModal() override;
    // What ShowModal does before its loop: clears everything and schedules
    // the first scan.
    void StartScan();

    // The chosen row's access point and the pass phrase (zeroed first).
    void GetApSelection(WifiApSelection& selection) const;

    // Called by the model for every record the device reports; queues it to
    // this window unless the scan has ended.
    void PostApRecord(const WifiApRecord& record) override;

    void OnScanTimer(wxTimerEvent& event);
    void OnApRecord(WifiApRecordEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnRowSelected(wxListEvent& event);
    void OnClose(wxCloseEvent& event);

    // Lists a record with a new address; false when the table is full.
    bool AddRow(const WifiApRecord& record);
    // Shows the record in `row` (which must be listed already).
    void SetRow(const WifiApRecord& record, int row);
    void StopScan();
    // Asks for the pass phrase when the chosen access point needs one; false
    // when it was needed and not given.
    bool AskPassPhrase();

    wxListCtrl* GetList() const { return ListCtrl1; }
    wxChoice* GetChannelChoice() const { return Choice1; }
    wxButton* GetSelectButton() const { return Button2; }
    wxTimer& GetScanTimer() { return scanTimer; }
    int GetRowCount() const { return rowCount; }
    bool IsStopped() const { return stopped; }
    // The record of a listed row; null outside the listed rows.
    const WifiApRecord* GetRecord(int row) const;
    // The translated name of an authentication value; empty above 7.
    static wxString AuthenticationName(std::uint8_t value);

private:
    void BuildLayout();
    void FitColumns();
    void Finish(int code);
    void RestartScanTimer(int ms);

    qdm_device* model;
    wxListCtrl* ListCtrl1 = nullptr;
    wxChoice* Choice1 = nullptr;
    wxButton* Button1 = nullptr;
    wxButton* Button2 = nullptr;
    wxTimer scanTimer;
    Timing timing;
    WifiApRecord records[kMaxRows];
    int rowCount = 0;
    int chosenRow = 0;
    bool stopped = false;
    wxString passPhrase;
};
