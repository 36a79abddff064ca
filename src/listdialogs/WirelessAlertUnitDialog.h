#pragma once
// The radio id of one wireless alarm button (an entry of setting 28). The id
// is typed in hexadecimal or learnt from the device: "Get id" puts the device
// into learning mode and the dialog polls the model for the id the device
// reports once the button is pressed. The stored id changes on OK only, and
// only when the value differs (an unchanged value ends with wxID_IGNORE).
// OK, Cancel and the close box end learning with the stop command.
//
// Learning follows the device's link: a device lost since learning began (the
// link's loss count differs from the one taken then, or the link is down) ends
// it, even when the device is back before the poll looks. The window then says
// so in a box, once the settings window has heard of the loss and no other
// window (its wait window) stands in front of it,
// and offers "Get id .." again; nothing is started again on its own. A device
// that is back is sent the stop command at once, one still away when the
// dialog ends (it may still be learning when it returns). "Get id .." is off
// while the device is away and on again once it is back.
#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"

#include <wx/timer.h>

#include <cstdint>

class wxButton;

class WirelessAlertUnitDialog : public ListEntryDialog {
public:
    // Poll period while learning, and the pause after learning stops before
    // the stop command is sent.
    static constexpr int kPollMs = 100;
    static constexpr int kStopPauseMs = 1000;

    WirelessAlertUnitDialog(wxWindow* parent, WirelessAlertUnitId* unit, std::uint16_t index, qdm_device& model,
                            wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize);
    ~WirelessAlertUnitDialog() override;

    wxString BuildLabel(qdm_device& model) const override;
    std::vector<int> MarkedSettings() const override { return {28}; }
    const char* KindName() const override { return "WirelessAlertUnitDialog"; }

    const wxString& Title() const { return title; }
    bool IsLearning() const { return learning; }
    wxTextCtrl* IdControl() const { return idField; }
    wxButton* LearnButton() const { return learnButton; }

    // Parses the id field: empty is 0; otherwise one hexadecimal number
    // (leading blanks, a sign and "0x" allowed) within 0..0xFFFF.
    static bool ParseRadioId(const wxString& text, std::uint16_t& value);

    // The learn button, and one tick of the poll timer (tests call them).
    void ClickLearn();
    void PollLearnt();

    // The box that says the device was lost while it learned waits for a
    // window in front of the dialog to go (tests look).
    bool HasLossToSay() const { return lossToSay; }

    // Tests: no pause after learning stops.
    int stopPauseMs = kStopPauseMs;

protected:
    void BuildWindow() override;
    void LoadControls() override;
    bool StoreControls() override;
    void Ending() override;

private:
    // Ends learning with the pause and the stop command; the command's result.
    int StopLearning();
    void EndLearningAtOnce();
    // Whether the device was lost since learning began.
    bool LostWhileLearning();
    // Ends learning after a loss and says so.
    void EndLearningByLoss();
    // Shows the loss box unless something holds it back (then the dialog's
    // next idle time tries again): the settings window has not yet heard of
    // the loss, or a window stands in front of the dialog.
    void SayLossWhenInFront();
    bool MaySayTheLoss();
    void OnIdle(wxIdleEvent& event);
    // Whether "Get id .." may be clicked: not while the device is away, nor
    // on a unit the window has not got.
    bool CanLearn();

    WirelessAlertUnitId* unit;
    wxString title;
    bool learning = false;
    // The link's loss count when learning began.
    std::uint32_t lossesAtStart = 0;
    // The device may still be learning: it was lost before a stop command
    // reached it. The dialog's end sends the stop once the device is back.
    bool stopOwed = false;
    // A loss ended learning, and the box that says so has not shown yet.
    bool lossToSay = false;
    bool sayingScheduled = false;
    wxTimer pollTimer;
    wxTextCtrl* idField = nullptr;
    wxButton* learnButton = nullptr;
};

// "Unit 2 :1A2B"; a unit that is not used: "Unit 1 : " and the not-used text.
wxString FormatWirelessAlertUnitLabel(const WirelessAlertUnitDialog& dialog, std::uint16_t id, int index,
                                      qdm_device& model);
