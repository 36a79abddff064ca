#pragma once
// The progress window that reads every setting of the device into the model.
// One request per timer tick; the device's answers reach the model's decoder
// through the settings window while the window waits between ticks.
#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>

class qdm_device;
class wxGauge;
class wxButton;
class wxPanel;

class ReadSettingsDialog : public wxDialog {
public:
    // Setting ids requested: the first range, then the second.
    static constexpr std::uint32_t kFirstRangeStart = 3;
    static constexpr std::uint32_t kFirstRangeLast = 60;
    static constexpr std::uint32_t kSecondRangeStart = 120;
    static constexpr std::uint32_t kSecondRangeLast = 199;
    // Progress count that fills the bar.
    static constexpr std::uint32_t kProgressScale = 136;

    struct Timing {
        int firstTickMs = 100;  // first request after construction
        int tickMs = 20;        // pause after each request returned
    };
    // Timing of windows built from now on (tests shorten it).
    static Timing defaultTiming;

    static const long ID_GAUGE1;
    static const long ID_STATICLINE1;
    static const long ID_BUTTON1;
    static const long ID_PANEL1;
    static const long ID_TIMER1;

    ReadSettingsDialog(wxWindow* parent, qdm_device* model, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~ReadSettingsDialog() override;

    // One tick: one request, progress, then the link test.
    void OnTimer(wxTimerEvent& event);
    // "Cancel": ends the window with wxID_ABORT.
    void OnCancel(wxCommandEvent& event);

    wxGauge* GetGauge() const { return Gauge1; }
    wxButton* GetCancelButton() const { return Button1; }
    wxTimer& GetTimer() { return timer; }
    bool IsFinished() const { return finished; }
    std::uint32_t GetNextId() const { return nextId; }

private:
    void BuildLayout();
    void Finish(int code);
    void OnCloseWindow(wxCloseEvent& event);

    qdm_device* model;
    wxPanel* Panel1 = nullptr;
    wxGauge* Gauge1 = nullptr;
    wxButton* Button1 = nullptr;
    wxTimer timer;
    Timing timing;
    std::uint32_t phase = 0;
    std::uint32_t nextId = kFirstRangeStart;
    std::uint32_t progress = 0;
    const std::uint32_t scale = kProgressScale;
    bool finished = false;
};
