#pragma once
// The settings window: the modal window in which the user works on one device
// (a "device window", opened with the device's DeviceEntry) or on one settings
// file (a "file window", opened with the file's path and an all-zero entry).
//
// It owns the device model for its whole life and gives it its tree to fill.
// It receives the worker thread's link events and hands every received packet
// to the model's decoder; it shows the device information the decoder reports
// (it is the model's InfoSink); and it runs the device session that reads or
// writes the device (DeviceSession.cpp), the device-information sequence and
// its copy menu (DeviceInfoPanel.cpp), and the file actions
// (SettingsFileActions.cpp).
//
// Files: SettingsDialog.cpp (layout, link events, tree, closing).
#include "device/InfoSink.h"
#include "device/SettingsFileNotes.h"
#include "link/DeviceEntry.h"
#include "session/AnswerWait.h"

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LinkEvent;
class UsbNoticeEvent;
class qdm_device;
class wxBoxSizer;
namespace compare {
struct LoadedFile;
struct Row;
}  // namespace compare
class wxButton;
class wxContextMenuEvent;
class wxMenu;
class wxPanel;
class wxStaticBoxSizer;
class wxStaticText;
class wxTreeCtrl;
class wxTreeEvent;
struct UsbNotice;
struct UsbNotificationHandle;

class SettingsDialog : public wxDialog, public InfoSink {
public:
    // What the window is busy with.
    enum Operation : int {
        kIdle = 0,
        kReading = 1,
        kWriting = 2,
        kAwaitingDeviceInfo = 3,  // until the first device-information sequence completes
    };

    // Steps of the device session, one per tick of the transfer timer.
    enum SessionStep : int {
        kStepStart = 1,         // session state "requested"
        kStepRequestAccess = 2, // the access request goes out
        kStepPoll = 3,          // look at the device's answer
        kStepRead = 4,          // the reading window
        kStepWrite = 5,         // the writing window
        kStepEnd = 6,           // buttons back, idle again
    };

    // Timer intervals; tests shorten them.
    struct Timing {
        int transferTickMs = 100;  // between two steps of a device session
        int infoFirstMs = 100;     // from a link-up to the first information query
        int infoTickMs = 50;       // from one information query's return to the next
        // The wait for the answers to a pass of information queries, as the
        // reading window waits for the answers to its requests: until the
        // device has been silent that long, at most the longest wait.
        int infoAnswerQuietMs = kAnswerQuietMs;
        int infoAnswerWaitMs = kAnswerWaitMs;
    };
    static Timing timing;

    // Polls without an answer before a session gives up, and how often the
    // access request is sent again meanwhile.
    static constexpr int kSessionPollLimit = 100;
    static constexpr int kSessionResendEvery = 20;
    // Passes of the device-information queries: all six, then at most two
    // more for the answers that did not arrive. A query whose frame the link
    // gives up is sent this many times before the sequence fails.
    static constexpr int kInfoPasses = 3;
    static constexpr int kInfoSendAttempts = 3;
    // Menu ids of the device-information copy menu.
    static constexpr int kMenuCopyOne = 5030;
    static constexpr int kMenuCopyAll = 5032;
    // Menu id of "Import" in the tree root's menu.
    static constexpr int kMenuImport = 5050;

    // Makes the model of a device window (tests may substitute their own).
    using ModelFactory =
        std::function<std::unique_ptr<qdm_device>(wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry)>;
    static ModelFactory createDeviceModel;
    // Makes the model of a file window: the first model that accepts the file
    // (tests may substitute their own).
    using FileModelFactory =
        std::function<std::unique_ptr<qdm_device>(wxWindow* owner, wxTreeCtrl* tree, const wxString& path)>;
    static FileModelFactory createFileModel;
    // What a file dialog of the window shows (its default folder is empty).
    struct FileDialogRequest {
        wxWindow* parent;
        wxString message;
        wxString defaultFile;
        wxString wildcard;
        long style;
    };
    // Shows the toolkit's file dialog and gives the chosen path, or an empty
    // text when the user cancelled (tests may answer it themselves).
    using FileDialogRunner = std::function<wxString(const FileDialogRequest& request)>;
    static FileDialogRunner showFileDialog;

    // A device-supplied name as a default file name: a plain name with no
    // directory part (path separators become '_'), no control characters and
    // no surrounding blanks; empty when nothing usable remains.
    static wxString PlainFileName(const wxString& name);
    // The path a settings file is saved under: `path`, with ".quib" added
    // unless it already ends so (in any case).
    static wxString WithSettingsExtension(const wxString& path);

    // Window ids, allocated once when the program is loaded.
    static const long ID_TREECTRL1;
    static const long ID_STATICTEXT1;  // "Device FW" label
    static const long ID_STATICTEXT6;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXT4;
    static const long ID_STATICTEXT5;
    static const long ID_STATICTEXT7;
    static const long ID_BUTTON2;  // "Write to device"
    static const long ID_BUTTON5;  // "Read from device"
    static const long ID_BUTTON4;  // "Save to file"
    static const long ID_BUTTON6;  // "Read from file"
    static const long ID_BUTTON1;  // "Edit item"
    static const long ID_BUTTON7;  // "Device control"
    static const long ID_BUTTON3;  // "Exit"
    static const long ID_PANEL2;
    static const long ID_TIMER1;   // infoTimer
    static const long ID_TIMER2;   // transferTimer

    // `path` empty: a device window for `entry`; otherwise a file window.
    // The id, position and size are not used.
    SettingsDialog(wxWindow* parent, const wxString& path, DeviceEntry entry, wxWindowID id = wxID_ANY,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    // Ends the device's session, deletes the model (and with it the worker)
    // and gives up the USB notices. Runs no pending events.
    ~SettingsDialog() override;

    // Deletes the window once the windows it runs (wait, reading, writing,
    // device control, questions) have returned; they are ended first. From
    // the call on, the window's handlers do nothing.
    bool Destroy() override;

    // InfoSink: the decoder's device-information texts.
    void SetInfoText(InfoLabel label, const wxString& text) override;

    // --- state, for the file actions and for tests ---
    qdm_device* GetModel() const { return model.get(); }
    wxTreeCtrl* GetTree() const { return tree; }
    const DeviceEntry& GetDeviceEntry() const { return deviceEntry; }
    bool IsDeviceWindow() const { return deviceEntry.productId != 0; }
    int GetCurrentOperation() const { return currentOperation; }
    int GetTransferStep() const { return transferStep; }
    int GetPollCount() const { return pollCount; }
    int GetInfoStep() const { return infoStep; }
    // 1 while the six information queries go out, 2 and 3 while the ones
    // whose answers did not arrive are sent again.
    int GetInfoPass() const { return infoPass; }
    // True once a query of the last information sequence could not be sent,
    // until a sequence completes.
    bool HasInfoSequenceFailed() const { return infoFailed; }
    // The read or write a click asked for while the device information was
    // still being read (kIdle: none); it starts once the sequence completes.
    int GetPendingOperation() const { return pendingOperation; }
    bool IsWriteEnabled() const { return writeEnabled != 0; }
    bool IsImportEnabled() const { return importEnabled != 0; }
    bool IsVariantLocked() const { return variantLocked; }
    bool IsClosing() const { return closing; }
    bool IsRegisteredForUsbNotices() const { return notificationHandle != nullptr; }
    const wxString& GetDefaultFileName() const { return defaultFileName; }
    wxStaticText* GetInfoLabel(InfoLabel label) const;
    wxTimer& GetInfoTimer() { return infoTimer; }
    wxTimer& GetTransferTimer() { return transferTimer; }

    // The copy menu for a right click at `screenPos` (null when the point is
    // not inside the "Device Info" box); sets the text it offers to copy.
    std::unique_ptr<wxMenu> MakeInfoMenu(const wxPoint& screenPos);
    const wxString& GetCopyText() const { return copyText; }
    // Puts the text of copy-menu item `menuId` on the clipboard.
    void CopyInfo(int menuId);

    // The tree root's menu for a right click on `item` ("Import"); null when
    // the window offers none there.
    std::unique_ptr<wxMenu> MakeImportMenu(const wxTreeItemId& item);
    // "Take from file" of a "Differences" window over this window: loads rows
    // `checked` of `rows` from `file` as "Read from file" loads a file (marked
    // pending, for "Write to device"), saying first what travels with them;
    // `asking` parents the boxes. Gives the rows compared afresh, or nothing
    // when nothing was taken.
    std::optional<std::vector<compare::Row>> TakeFromFile(wxWindow* asking, const compare::LoadedFile& file,
                                                          const std::vector<compare::Row>& rows,
                                                          const std::vector<std::size_t>& checked);

    // A USB notice; true when it concerns this window's device (an arrival
    // then makes the worker search for the device again).
    bool OnDeviceChange(const UsbNotice* notice);

private:
    void BuildLayout(wxWindow* parent);
    void StartDeviceWindow();
    void StartFileWindow(const wxString& path);
    void RequestOwnClose();
    // The wait window's result: wxID_OK once the device is back.
    int ShowWaitWindow();
    // While the device is away: the device buttons off and the wait window
    // for this absence, unless one runs already or the user gave up the one
    // this absence had. True when the device is there (at once, or once the
    // wait window saw it come back); then what its loss cut short may be said.
    // `evenIfBack`: the wait window shows also when the device is back
    // already (it then ends at its first look), as for a lost link's event.
    bool WaitForTheDevice(bool evenIfBack = false);
    // "Read from device", "Write to device" and "Device control" as the link
    // and the session leave them: on unless a session runs or the device is
    // away (writing only once something was read), off for a locked device.
    // "Device control" is off whenever "Read from device" is, so that a
    // device lost before the window hears of it never finds it on alone.
    void GiveBackSessionButtons();
    // "Read from device", "Write to device" and "Device control" off, as
    // while the device is away.
    void DisableDeviceButtons();
    // The window stops its timers and its handlers do nothing any more.
    void BeginClosing();
    // True once the window began to close or is being destroyed.
    bool IsGone() const;
    // Runs a window of this one (through OwnedModal); when this window was
    // asked to go meanwhile, it goes now, and the result is wxID_CANCEL.
    int RunChildWindow(const std::function<int()>& run);
    // A message box of this window, run as RunChildWindow runs a window.
    int RunMessageBox(const wxString& message, const wxString& caption, long style);
    void LockWorkButtons();

    // Link events.
    void OnPacketReceived(LinkEvent& event);
    void OnLinkLost(LinkEvent& event);
    void OnLinkUp(LinkEvent& event);
    void OnUsbNotice(UsbNoticeEvent& event);

    // Tree and buttons.
    void OnItemActivated(wxTreeEvent& event);
    void EditIfEditable(const wxTreeItemId& item);
    void OnEditItem(wxCommandEvent& event);
    void OnDeviceControl(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // Device session (DeviceSession.cpp).
    void OnReadFromDevice(wxCommandEvent& event);
    void OnWriteToDevice(wxCommandEvent& event);
    // A click on "Read from device" or "Write to device": the session, or,
    // when the click finds the device already gone, the wait window and
    // then the notice that the read or write did not start.
    void StartFromClick(Operation operation);
    // `informationDone`: the information sequence the session waited for has
    // just completed; it is not asked for again, whatever it lacks.
    bool BeginSession(Operation operation, bool informationDone = false);
    void OnTransferTimer(wxTimerEvent& event);
    int PollSessionState();
    int AskForPassword();
    // What the prompt says: the plain question, or, after a password of this
    // session, that the device refused it or did not confirm it.
    wxString PasswordPromptMessage() const;
    int RunReadingWindow();
    // What is said once the device is back when it was lost between the
    // click on "Read from device" or "Write to device" and its window.
    static wxString NotStartedNotice(int operation);
    // True when a session has not reached its reading or writing window and
    // the device was lost since the click (it may be back already).
    bool LostBeforeTheSessionsWindow();
    // Ends such a session: the wait window, then its notice.
    void EndSessionTheLossStopped();
    // A session the device's loss cut short: the wait window runs while the
    // device is away, and `notice` is said once it is back.
    void CutShortByLoss(const wxString& notice);
    // Says the notice of what the device's loss cut short, once: only while
    // the device is there, no wait window runs and, but `fromSession`, no
    // read or write runs. Otherwise it is kept for a later call (a link-up,
    // a wait window's return).
    void SayWhatTheLossCutShort(bool fromSession = false);
    int RunWritingWindow();
    void EndDeviceSession();
    // Whether a rebuild of the tree paints its pending items red (the 04
    // family's rows do; the first family's rebuild leaves every item plain).
    bool RebuildShowsPending() const;
    // Paints the tree's pending items, with their ancestors, red from the
    // marks where a rebuild does not (the first family); nothing elsewhere.
    void PaintPendingItems();

    // Device information (DeviceInfoPanel.cpp).
    // Asks for all six answers (after a link-up).
    void StartInfoSequence();
    // Asks again for every piece of the device information that has not
    // arrived (before a read).
    void AskForMissingInformation();
    void RunInfoSequence(const std::vector<int>& queries);
    // The information queries whose answers have not arrived, in their order.
    std::vector<int> InformationMissing() const;
    void OnInfoTimer(wxTimerEvent& event);
    void SendInfoQuery();
    // After a pass: asks again for what did not arrive, or completes.
    void JudgeInfoPass();
    bool InfoPassMayBeJudged() const;
    // `missing`: the queries whose answers never came (said in a box).
    void CompleteInfoSequence(const std::vector<int>& missing);
    void ReportMissingInformation(const std::vector<int>& missing);
    // A query could not be sent even when sent again: the sequence ends and
    // says so.
    void FailInfoSequence();
    // A session asked for before the device information is complete: it
    // waits for the information sequence (run again when it had failed, or
    // only for what it lacked after it completed).
    bool AwaitDeviceInformation(Operation operation, bool missingOnly = false);
    void OnInfoContextMenu(wxContextMenuEvent& event);
    void OnCopyToClipboard(wxCommandEvent& event);

    // Files and import (SettingsFileActions.cpp).
    void OnSaveToFile(wxCommandEvent& event);
    void OnReadFromFile(wxCommandEvent& event);
    void OnTreeItemMenu(wxTreeEvent& event);
    void OnImport(wxCommandEvent& event);
    // The file the user chooses in a file dialog of `style`; empty when cancelled.
    wxString ChooseFile(const wxString& message, long style);
    // Shows freshly loaded or imported settings and lets them be saved or written.
    void ShowLoadedSettings();
    // Tells the user why a settings file did not load (result 1 or 2 of
    // LoadSettingsFile, with the notes of that load); false for any other
    // result.
    static bool ReportLoadFailure(int result, const SettingsFileNotes& notes, wxWindow* parent);
    // The plain reason why a file could not be read at all (too big, no
    // regular file, the system's reason); empty for FileReadProblem::None.
    static wxString FileReadProblemText(FileReadProblem problem, int error);
    // Names the elements that the last load left unread, each under its
    // reason (SkippedElement::reason), then the counts it took as their
    // list's length; nothing when there were none.
    void ReportSkippedElements();
    void ReportLeftElements(const std::vector<SkippedElement>& skipped);

    DeviceEntry deviceEntry;
    std::unique_ptr<qdm_device> model;

    wxPanel* panel = nullptr;
    wxTreeCtrl* tree = nullptr;
    wxButton* writeButton = nullptr;
    wxButton* readButton = nullptr;
    wxButton* saveButton = nullptr;
    wxButton* loadButton = nullptr;
    wxButton* editButton = nullptr;
    wxButton* controlButton = nullptr;
    wxButton* exitButton = nullptr;
    wxBoxSizer* rightColumn = nullptr;
    wxStaticBoxSizer* deviceInfoBox = nullptr;
    wxStaticText* deviceFwText = nullptr;
    wxStaticText* serialNumberText = nullptr;
    wxStaticText* imeiText = nullptr;
    wxStaticText* gsmFwText = nullptr;
    wxStaticText* gpsFwText = nullptr;
    wxStaticText* srdFwText = nullptr;

    wxTimer infoTimer;
    wxTimer transferTimer;

    int currentOperation = kAwaitingDeviceInfo;
    int infoStep = 0;  // 1 to 7 while the sequence runs, 0 otherwise
    // The information sequence: its pass, the queries of the pass (indexes
    // in the order of the six) and how far it got, the failed sends of the
    // current query, the answers decoded since the sequence began and since
    // the pass began (one bit per InfoLabel), and when the pass's last query
    // returned.
    int infoPass = 0;
    std::vector<int> infoPassQueries;
    std::size_t infoPassAt = 0;
    int infoSendFailures = 0;
    unsigned infoArrived = 0;
    unsigned infoArrivedInPass = 0;
    std::chrono::steady_clock::time_point infoPassSent;
    bool infoFailed = false;
    int pendingOperation = kIdle;
    int transferStep = 0;
    int pollCount = 0;
    // The password this session sent last: none yet, confirmed by the
    // device's acknowledgement, or not confirmed.
    enum class PasswordSent { None, Confirmed, Unconfirmed };
    PasswordSent passwordSent = PasswordSent::None;
    // The password prompt while it is open: a lost device ends it.
    wxWeakRef<wxDialog> passwordPrompt;
    // How deep the session's own code is on the stack (a step, the end of a
    // session): a lost link's event then leaves the loss to it.
    int sessionDepth = 0;
    // The link's loss count of the latest absence whose wait window was
    // shown: a wait window the user gave up is not shown again for it.
    std::optional<std::uint32_t> waitedAbsence;
    // The link's losses when "Read from device" or "Write to device" was
    // clicked: a later count stops the session before its window.
    std::uint32_t sessionLosses = 0;
    std::uint8_t writeEnabled = 0;
    // A read of the device ended in this window: what a save leaves out is
    // what that read named as not arrived (or a later load did not give).
    bool deviceWasRead = false;
    std::uint8_t importEnabled = 0;
    // Set when the device turned out to be of firmware variant "N": every
    // work button stays disabled for the rest of the window's life.
    bool variantLocked = false;
    // Set once the window has accepted its close: link events then open no
    // more windows and the timers do nothing.
    bool closing = false;
    // Set when Destroy() came while windows of this one were running.
    bool destroyRequested = false;
    // What the device's loss cut short (a read, a write, a command of the
    // device-control window), until the window has said so once the device
    // is back; empty when nothing was.
    wxString cutShortNotice;
    wxString defaultFileName;
    wxString copyText;
    UsbNotificationHandle* notificationHandle = nullptr;
};

// Runs a settings window modally for a file (`path` not empty) or a device and
// destroys it; returns its end code (wxID_OK).
int RunSettingsDialog(wxWindow* parent, const wxString& path, const DeviceEntry& entry);
