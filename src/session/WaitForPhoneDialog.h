#pragma once
// The small modal window shown while the settings window's device is away. It
// moves an activity bar, looks at the model's link state on every tick and
// ends by itself (wxID_OK) as soon as the device is back; "Cancel" or the
// close box give up waiting (wxID_CANCEL). It never talks to the device:
// finding and reopening it is the worker thread's business.
//
// Only one wait window is shown at a time: a window built while another one
// exists is discarded at once (its ShowModal returns wxID_CANCEL without
// showing anything).
#include <wx/dialog.h>
#include <wx/timer.h>

class qdm_device;
class wxButton;
class wxGauge;
class wxPanel;

class WaitForPhoneDialog : public wxDialog {
public:
    // Interval at which the link state is looked at (tests shorten it).
    static int tickMs;
    static constexpr int kDefaultTickMs = 100;
    // The bar rises over the ticks 0..10, stays full up to tick 15, then restarts.
    static constexpr unsigned kGaugeRange = 10;
    static constexpr unsigned kLastTick = 15;

    static const long ID_GAUGE1;
    static const long ID_STATICLINE1;
    static const long ID_BUTTON1;
    static const long ID_PANEL1;
    static const long ID_TIMER1;

    WaitForPhoneDialog(wxWindow* parent, qdm_device* model, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~WaitForPhoneDialog() override;

    // The toolkit's modal loop; a discarded window returns wxID_CANCEL at once.
    int ShowModal() override;

    // True when another wait window existed when this one was built.
    bool IsDiscarded() const { return !holdsSlot; }
    // Number of wait windows that currently hold the one slot (0 or 1).
    static int OpenCount() { return openCount; }

    unsigned GetTickCounter() const { return tickCounter; }
    wxGauge* GetGauge() const { return gauge; }

    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void Finish(int code);

    static int openCount;

    qdm_device* model;  // not owned
    bool holdsSlot = false;
    unsigned tickCounter = 0;
    wxPanel* panel = nullptr;
    wxGauge* gauge = nullptr;
    wxButton* cancelButton = nullptr;
    wxTimer timer;
};
