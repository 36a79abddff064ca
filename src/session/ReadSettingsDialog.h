#pragma once
// The progress window that reads every setting of the device into the model.
// One request per timer tick; the device's answers reach the model's decoder
// through the settings window while the window waits between ticks. After the
// two id ranges it asks once more for every setting that did not arrive (an
// answer lost on the way), and a last time for what is still missing; what
// never arrives is named in a message before the window ends, and stays
// marked as not arrived (SettingMarks) until something gives it, so that a
// save leaves it out of the file.
//
// The device answers a request after it has acknowledged it, so the answer
// to a pass's last request may still be on its way, or waiting in the event
// queue, when that request returns. A pass is therefore judged only once
// nothing it asked for is missing, the answer to its last request that the
// model decodes has arrived (the device answers in order), or the link is
// down; otherwise once the answers have settled (AnswerWait.h).
//
// A device may leave out entries of some lists (assistance numbers, their
// texts, service numbers). A list with a missing entry is asked for again
// like any setting; after the last pass it is named only when none of its
// entries arrived, or when the link threw away a damaged frame during that
// pass, so that an entry lost on the way may be among the missing.
//
// The message servers of the second family count the servers in use in
// their index bytes. A count above the list, or not in both nibbles, is
// none the device's own form gives: the servers it names arrive all the same,
// and the window says in a box what is odd about the count.
#include "session/AnswerWait.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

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
    // Passes over the settings: the two ranges, then at most two passes over
    // what did not arrive. A setting the device never sends costs two requests.
    static constexpr int kPasses = 3;

    struct Timing {
        int firstTickMs = 100;  // first request after construction
        int tickMs = 20;        // pause after each request returned
        int answerQuietMs = kAnswerQuietMs;  // silence that ends the wait for a pass's last answers
        int answerWaitMs = kAnswerWaitMs;    // the longest wait while the device keeps talking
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
    // 1 while the ranges are asked for, 2 and 3 while the missing settings are.
    int GetPass() const { return pass; }
    // True while the pass's requests are all sent and it waits for their answers.
    bool IsWaitingForAnswers() const { return passDone; }

private:
    void BuildLayout();
    void Finish(int code);
    void AdvanceInRanges();
    void AdvanceInPass();
    // The pass's last request has returned.
    void EndPass();
    // True once the pass that ended may be judged (see above).
    bool PassMayBeJudged() const;
    // After a loss: true once the packets the worker delivered before it
    // have been decoded (or the longest wait has passed).
    bool LostDevicesAnswersDecoded();
    // What the box says when the device did not answer request `id`.
    wxString RequestFailedMessage(std::uint8_t id) const;
    // Looks at what arrived; false when the window ended.
    bool BeginNextPass();
    // Names in a box the settings that never arrived, if any, and marks
    // them not arrived; returns those it named.
    std::vector<std::uint8_t> ReportNotArrived();
    // A device whose servers count more than the model's list holds, or
    // give their count in another form (an old one, or the high nibble
    // alone), has given the servers the count names: a box says what is odd
    // about the count and that the next write of a server repairs it.
    // Nothing when the servers are among `named` (not arrived).
    void SayWhatIsOddAboutTheServerCount(const std::vector<std::uint8_t>& named);
    void SetBar(std::uint32_t percent);
    void OnCloseWindow(wxCloseEvent& event);

    qdm_device* model;
    wxPanel* Panel1 = nullptr;
    wxGauge* Gauge1 = nullptr;
    wxButton* Button1 = nullptr;
    wxTimer timer;
    Timing timing;
    std::uint32_t phase = 0;   // 0 and 1: the ranges; kAskingAgain: a later pass
    std::uint32_t nextId = kFirstRangeStart;
    std::uint32_t progress = 0;
    const std::uint32_t scale = kProgressScale;
    bool finished = false;
    bool notArrivedNamed = false;  // the last pass marked what did not arrive
    int pass = 1;
    bool passDone = false;                 // the pass's requests are sent; it waits to be judged
    std::chrono::steady_clock::time_point passSent;  // when its last request returned
    std::uint32_t damagedBeforePass = 0;   // the link's damaged frames when the pass began
    std::uint8_t lastAnswered = 0;         // its last request the model decodes (0: none)
    std::vector<std::uint8_t> askAgain;    // this pass's settings
    std::size_t askedAgain = 0;            // of them, requests sent
    std::uint8_t lastOfRanges = 0;         // the ranges' last request the model decodes (0: none)
    std::uint32_t lossesAtStart = 0;       // the link's losses when the read began
    bool lossSeen = false;                 // a loss was seen while a pass waited ...
    std::chrono::steady_clock::time_point lossSeenAt;  // ... first at this time
    static constexpr std::uint32_t kAskingAgain = 2;
};
