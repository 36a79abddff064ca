#pragma once
// The main window: the list of connected devices of the family, and the way
// into a settings window for a device or for a settings file.
#include "link/Discovery.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxPanel;
class UsbNoticeEvent;
struct UsbNotice;
struct UsbNotificationHandle;

class qdm_configureFrame : public wxFrame {
public:
    // Runs a settings window modally for a file (`path` not empty) or for a
    // device (`entry`; all zero for a file) and returns its end code.
    using SettingsWindowOpener =
        std::function<int(wxWindow* parent, const wxString& path, DeviceEntry entry, wxWindowID id)>;
    // The settings window every open goes through (replaceable, e.g. by tests).
    static SettingsWindowOpener openSettingsWindow;
    // The opener installed at start: the real settings window.
    static int OpenSettingsWindowDefault(wxWindow* parent, const wxString& path, DeviceEntry entry,
                                         wxWindowID id);

    // Delays of the one-shot list timer.
    static constexpr int kFirstListDelayMs = 20;     // after construction
    static constexpr int kRefreshDelayMs = 50;       // "Refresh list", USB notices
    static constexpr int kAfterSettingsDelayMs = 700;  // a settings window ended

    // Window ids, allocated once when the program is loaded.
    static const long ID_LISTCTRL1;
    static const long ID_BUTTON1;   // "Configure"
    static const long ID_BUTTON3;   // "Refresh list"
    static const long ID_BUTTON4;   // "Open File"
    static const long ID_BUTTON2;   // "Close"
    static const long ID_PANEL1;
    static const long idMenuQuit;
    static const long idMenuLanguage;
    static const long idMenuAbout;
    static const long ID_TIMER1;
    static const long settingsWindowId;

    qdm_configureFrame(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~qdm_configureFrame() override;

    // The list timer's work: opens the command-line file once, or refills the list.
    void RefreshDeviceList();
    // Appends the list row for deviceTable entry `row`.
    void AddDeviceRow(int row);
    // Opens a settings window for the device of `row` when it is listed and available.
    void OpenSelectedDevice(int row);
    // True (and a refresh 50 ms later) when the notice concerns a device of the family.
    bool OnDeviceChange(const UsbNotice* notice);

    int GetSelectedRow() const { return selectedRow; }
    bool IsRegisteredForUsbNotices() const { return usbNotification != nullptr; }
    wxListCtrl* GetDeviceList() const { return ListCtrl1; }
    wxTimer& GetListTimer() { return listTimer; }

private:
    void BuildControls();
    void BuildMenus();
    void AddColumns();
    void AutosizeColumns();
    void RegisterNotices();
    void UnregisterNotices();
    // Hides this window and runs a settings window; afterwards shows it again
    // and refreshes the list.
    void RunSettingsWindow(const wxString& path, const DeviceEntry& entry);

    void OnDeviceSelected(wxListEvent& event);
    void OnDeviceActivated(wxListEvent& event);
    void OnConfigure(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnOpenFile(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnListTimer(wxTimerEvent& event);
    void OnUsbNotice(UsbNoticeEvent& event);
    void SaveWindowGeometry(wxCloseEvent& event);

    wxPanel* Panel1 = nullptr;
    wxListCtrl* ListCtrl1 = nullptr;
    wxButton* Button1 = nullptr;   // "Configure"
    wxButton* Button2 = nullptr;   // "Close"
    wxButton* Button3 = nullptr;   // "Refresh list"
    wxButton* Button4 = nullptr;   // "Open File"
    wxTimer listTimer;

    DeviceTable deviceTable{};
    int selectedRow = -1;
    UsbNotificationHandle* usbNotification = nullptr;
};
