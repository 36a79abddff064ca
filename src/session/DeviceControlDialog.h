#pragma once
// The window that shows the device's name and display contrast, renames the
// device, sets its contrast with a live preview on the device's display,
// reboots it, resets it to factory settings and changes its password.
// A command that the device did not confirm, lost or not (the name or
// contrast written by "OK", a password change without a verdict, a reboot or
// reset), is told to `onCutShort` as a notice for the user; a contrast
// preview and the values fetched on opening change nothing, so their loss
// says nothing.
#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>

class qdm_device;
class wxButton;
class wxPanel;
class wxScrollEvent;
class wxSlider;
class wxTextCtrl;

class DeviceControlDialog : public wxDialog {
public:
    // Setting ids the window shows.
    static constexpr int kDeviceNameId = 3;
    static constexpr int kContrastId = 127;
    static constexpr int kMaxNameChars = 16;  // the name's field; fewer where the device keeps fewer (NameChars)
    static constexpr int kMaxContrast = 100;

    struct Timing {
        int previewDelayMs = 100;        // a preview goes out once the slider rested this long
        int fetchPauseMs = 200;          // events run this long for the device's answers before showing
        int linkDropPolls = 3001;        // looks at the link after a reboot or reset ...
        int linkDropPollMs = 10;         // ... this far apart (about 30 s in all)
        // How the wait for the device to leave passes the time between two
        // looks, given linkDropPollMs (empty: it sleeps; tests count the looks).
        std::function<void(int ms)> linkDropPause;
        int passwordAnswerWaitMs = 3000; // how long a password change waits for the device's verdict
        int passwordAnswerSliceMs = 10;  // events run in slices of this length meanwhile
    };
    // Timing of windows built from now on (tests shorten it).
    static Timing defaultTiming;

    // What became of a password change.
    // Lost: the device was lost before it gave its verdict. NoAnswer: no
    // verdict while it stayed (none came, or only a refusal that may be that
    // of a copy the link sent again). NotSent: the device was away already,
    // and the change never went out.
    enum class PasswordOutcome { Changed, Refused, NoAnswer, NotSendable, Lost, NotSent };

    static const long ID_TEXTCTRL1;
    static const long ID_SLIDER1;
    static const long ID_BUTTON1;  // "Reboot device"
    static const long ID_BUTTON2;  // "Factory reset"
    static const long ID_BUTTON5;  // "Set password"
    static const long ID_STATICLINE1;
    static const long ID_BUTTON3;  // "OK"
    static const long ID_BUTTON4;  // "Cancel"
    static const long ID_PANEL1;
    static const long ID_TIMER1;

    DeviceControlDialog(wxWindow* parent, qdm_device* model, wxWindowID id = wxID_ANY,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~DeviceControlDialog() override;

    // Asks the device for its contrast and name, shows them, then runs the
    // modal loop; wxID_CANCEL at once, without showing, when the device was
    // away or lost before the values were shown.
    int ShowModal() override;
    // The first part of ShowModal: the two requests, the pause for their
    // answers and the controls filled from the model. False, with nothing
    // more sent, once the device is found away or lost since the start.
    bool FetchAndShowValues();
    // The longest name the field takes: what a write carries and the model's
    // device gives back of it (16, 15 where the device stores a terminator).
    unsigned long NameChars() const;
    // Fills the controls from the model and remembers what they show.
    void ShowValues();

    void OnContrastScroll(wxScrollEvent& event);
    void OnContrastTimer(wxTimerEvent& event);
    void OnReboot(wxCommandEvent& event);
    void OnFactoryReset(wxCommandEvent& event);
    void OnSetPassword(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    // Sends a password change and waits (events running, bounded) for the
    // device's verdict. Passwords the device cannot hold are not sent.
    PasswordOutcome ChangeDevicePassword(const wxString& oldPassword, const wxString& newPassword);

    // Hears what the device's loss cut short; without it the window says it at once.
    std::function<void(const wxString& notice)> onCutShort;

    wxPanel* GetPanel() const { return Panel1; }
    wxTextCtrl* GetNameField() const { return TextCtrl1; }
    wxSlider* GetSlider() const { return Slider1; }
    Timing& GetTiming() { return timing; }

private:
    void BuildLayout();
    // Asks `question`; on OK runs `command` (the panel disabled before or after
    // it, as given), waits for the device to leave the link and ends the window.
    // A command the device did not confirm is said instead of waited for:
    // `cutShort` when the device was lost, `notConfirmed` when it stayed.
    void RestartDevice(const wxString& question, bool disableFirst, int (qdm_device::*command)(),
                       const wxString& cutShort, const wxString& notConfirmed);
    // What "OK" says of the name and contrast it wrote that the device did
    // not confirm (`lost`: the device was lost meanwhile).
    static wxString NotConfirmedNotice(bool name, bool contrast, bool lost);
    void SayCutShort(const wxString& notice);
    void Finish(int code);

    qdm_device* model;
    wxPanel* Panel1 = nullptr;
    wxTextCtrl* TextCtrl1 = nullptr;
    wxSlider* Slider1 = nullptr;
    wxTimer previewTimer;
    Timing timing;
    // What the controls showed when the window opened: "OK" writes only what
    // the user changed from these.
    wxString shownName;
    int shownContrast = 0;
};
