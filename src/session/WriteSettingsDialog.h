#pragma once
// The progress window that writes every changed setting back to the device:
// it walks the setting ids and their list entries and writes one pending pair
// per timer tick; a write the device acknowledged clears its mark. A device
// lost during the write, even one back already, ends it (wxID_ABORT), unless
// nothing was left to write: that write ends as it would have.
//
// A pair whose text the window holds longer than a write carries whole
// (qdm_device::WritesWhole: a device may send more of a text than it is
// written) is not sent: it stays pending, the device keeps its own text, and
// at the end one box names those settings instead of "Writing successful!",
// a line for each text, with what the window holds of it and what a write
// carries (qdm_device::TextsHeldBack). The window holds every text whole as
// the device sent it, so a text a write carries whole is sent as it is.
// The window then ends with the number of pairs it left pending (failures
// and texts not sent), as a write with failures does: the settings window
// shows what is still to be written.
//
// A write that sends a message server first decides the count of servers
// in use that every record ends with (qdm_device::PlanServerWrite, see
// device/ServerCount.h): it never puts into use a record the window did not
// get, and never leaves the device's records with different counts. Where
// the window does not know what every record holds on the device, it asks
// the device for its servers before it sends anything. It then also sends
// every record whose byte on the device the count changes (a record the
// window has not got with the device's own contents), and the final box says
// what became of the count: a count the device held in a form not its own
// was repaired; servers a file counts and does not give stayed out of use;
// the device's other servers went out of use. Where no count keeps both
// rules, or the device did not give its servers, no server is sent: they stay
// pending and the box names them and says why.
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "device/ServerCount.h"
#include "device/TextHeldBack.h"
#include "session/AnswerWait.h"

class qdm_device;

class wxGauge;
class wxPanel;

class WriteSettingsDialog : public wxDialog {
public:
    // The walk covers these setting ids (the device name, 3, is written by the
    // device-control window).
    static constexpr std::uint32_t kFirstId = 4;
    static constexpr std::uint32_t kLastId = 198;
    // A list setting has at most this many entries (one mark bit each).
    static constexpr int kMaxEntries = 32;
    // Largest count of pairs left pending used as an end code (below the
    // toolkit's ids).
    static constexpr int kMaxFailureCode = 4999;

    struct Timing {
        int firstTickMs = 100;  // first tick after construction
        int tickMs = 10;        // pause after each write returned
        int answerQuietMs = kAnswerQuietMs;  // silence that ends the wait for the servers asked for
        int answerWaitMs = kAnswerWaitMs;    // the longest wait while the device keeps talking
    };
    // Requests for the device's servers before a write of servers gives up.
    static constexpr int kServerRequests = 2;
    static constexpr int kServersId = 156;
    // Timing of windows built from now on (tests shorten it).
    static Timing defaultTiming;

    static const long ID_GAUGE1;
    static const long ID_STATICLINE1;
    static const long ID_PANEL1;
    static const long ID_TIMER1;

    WriteSettingsDialog(wxWindow* parent, qdm_device* model, wxWindowID id = wxID_ANY,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~WriteSettingsDialog() override;

    // One tick: the link test, then the walk up to the next pending pair.
    void OnTimer(wxTimerEvent& event);

    wxGauge* GetGauge() const { return Gauge1; }
    wxTimer& GetTimer() { return timer; }
    bool IsFinished() const { return finished; }

private:
    void BuildLayout();
    void UpdateProgress();
    // The entries of setting `id` the walk visits (0: a single value).
    int EntriesOf(int id) const;
    // Whether a pending pair that a write carries lies where the walk has not
    // been yet.
    bool WritesAhead() const;
    // A pending pair a write carries whole (see qdm_device::WritesWhole).
    bool ToBeWritten(int id, int at) const;
    // Notes a text that kept setting `id` from being written.
    void AddHeldBack(int id, const TextHeldBack& text);
    // With a message server pending: false while the device is asked for
    // its servers; then the count is decided (see above). A device that does
    // not answer holds the servers back.
    bool ServersPlanned();
    void PlanServers();
    // The lines of the final box on the servers' count.
    wxArrayString ServerCountLines() const;
    // The box that names the settings whose texts were not sent, a line for
    // each text (HeldBackLine, session/LoadNotes.h).
    void SayWhatWasNotSent();
    void Finish(int code);
    void OnCancelButton(wxCommandEvent& event);  // "Cancel": ends with wxID_CANCEL
    void OnCloseWindow(wxCloseEvent& event);

    qdm_device* model;
    wxPanel* Panel1 = nullptr;
    wxGauge* Gauge1 = nullptr;
    wxTimer timer;
    Timing timing;
    std::uint32_t settingId = kFirstId;
    std::uint32_t entry = 0;
    std::int32_t failures = 0;
    std::int32_t notSent = 0;  // pending pairs whose text a write cannot carry
    struct HeldBack {
        int id;
        TextHeldBack text;
    };
    std::vector<HeldBack> heldBack;  // their texts, by setting in the walk's order, each once
    std::int32_t initialPendingCount = 0;
    std::uint32_t lossesAtStart = 0;  // the link's losses when the write began
    int firstFailedId = -1;
    enum class Servers { None, Asking, Planned, HeldBack };
    Servers servers = Servers::None;  // where the write of servers stands
    int serverRequests = 0;           // requests for the device's servers sent
    std::chrono::steady_clock::time_point serversAskedAt;
    ServerWritePlan serverPlan;
    int serversGiven = 0;         // the servers in use a file or an edit gave, as a count
    wxString serversHeldBecause;  // why the servers were held back
    bool finished = false;
};
