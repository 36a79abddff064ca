#include "session/SettingsDialog.h"

#include "common/ProgramVersion.h"
#include "common/WindowPlacement.h"
#include "device/qdm_device.h"
#include "files/SettingsFileFormat.h"
#include "link/CommunicationThread.h"
#include "link/UsbNotices.h"
#include "models/Models.h"
#include "models/QuibModel.h"
#include "common/EndDialog.h"
#include "session/ListMessageBox.h"
#include "session/OwnedModal.h"
#include "session/SessionWindows.h"
#include "session/WaitForPhoneDialog.h"
#include "tree/TreeToolTip.h"
#include "session/TreeView.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <climits>
#include <string>
#include <utility>

const long SettingsDialog::ID_TREECTRL1 = wxNewId();
const long SettingsDialog::ID_STATICTEXT1 = wxNewId();
const long SettingsDialog::ID_STATICTEXT6 = wxNewId();
const long SettingsDialog::ID_STATICTEXT3 = wxNewId();
const long SettingsDialog::ID_STATICTEXT4 = wxNewId();
const long SettingsDialog::ID_STATICTEXT5 = wxNewId();
const long SettingsDialog::ID_STATICTEXT7 = wxNewId();
const long SettingsDialog::ID_BUTTON2 = wxNewId();
const long SettingsDialog::ID_BUTTON5 = wxNewId();
const long SettingsDialog::ID_BUTTON4 = wxNewId();
const long SettingsDialog::ID_BUTTON6 = wxNewId();
const long SettingsDialog::ID_BUTTON1 = wxNewId();
const long SettingsDialog::ID_BUTTON7 = wxNewId();
const long SettingsDialog::ID_BUTTON3 = wxNewId();
const long SettingsDialog::ID_PANEL2 = wxNewId();
const long SettingsDialog::ID_TIMER1 = wxNewId();
const long SettingsDialog::ID_TIMER2 = wxNewId();

SettingsDialog::Timing SettingsDialog::timing;

SettingsDialog::ModelFactory SettingsDialog::createDeviceModel = &CreateModelForDevice;
SettingsDialog::FileModelFactory SettingsDialog::createFileModel = &CreateModelForFile;

namespace {

// The product name and serial of an entry as window text.
wxString EntryText(const std::u16string& text) {
    wxString out;
    for (char16_t c : text) out += wxUniChar(static_cast<unsigned>(c));
    return out;
}

}  // namespace

SettingsDialog::SettingsDialog(wxWindow* parent, const wxString& path, DeviceEntry entry, wxWindowID,
                               const wxPoint&, const wxSize&)
    : deviceEntry(entry) {
    BuildLayout(parent);
    RestoreWindowGeometry(*this, WindowPlace::SettingsDialog);

    wxString title;
    if (path.empty()) {
        title = EntryText(EntryProductName(deviceEntry)) + wxS("@") + EntryText(EntrySerialText(deviceEntry));
        StartDeviceWindow();
    } else {
        title = _("FILE") + wxS(": ") + path;
        StartFileWindow(path);
    }

    SetTitle(title + wxS(", ") + _("QUIB Configurator, version") + wxS(" ") +
             ProgramVersionText());
    currentOperation = kAwaitingDeviceInfo;
    if (!model) RequestOwnClose();
}

void SettingsDialog::BuildLayout(wxWindow* parent) {
    Create(parent, wxID_ANY, _("Settings"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER,
           wxS("wxID_ANY"));
    wxWindow* unitsOf = parent ? parent : static_cast<wxWindow*>(this);
    SetClientSize(unitsOf->ConvertDialogToPixels(wxSize(380, 379)));

    panel = new wxPanel(this, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("ID_PANEL2"));
    auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);

    tree = new wxTreeCtrl(panel, ID_TREECTRL1, wxDefaultPosition, wxDefaultSize,
                          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_ROW_LINES |
                              wxTR_HAS_VARIABLE_ROW_HEIGHT | wxTR_SINGLE,
                          wxDefaultValidator, wxS("ID_TREECTRL1"));
    tree->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxS("Arial")));
    panelSizer->Add(tree, 1, wxALL | wxEXPAND, 5);

    rightColumn = new wxBoxSizer(wxVERTICAL);

    // The "Device Info" box: six labels, each in a box of its own.
    deviceInfoBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Device Info"));
    struct InfoLabelRow {
        wxString caption;
        long id;
        const char* name;
        wxStaticText** label;
    };
    const InfoLabelRow labels[] = {
        {_("Device FW"), ID_STATICTEXT1, "wxID_ANY", &deviceFwText},
        {_("Device serial number"), ID_STATICTEXT6, "ID_STATICTEXT6", &serialNumberText},
        {_("IMEI"), ID_STATICTEXT3, "ID_STATICTEXT3", &imeiText},
        {_("GSM FW"), ID_STATICTEXT4, "ID_STATICTEXT4", &gsmFwText},
        {_("GPS FW"), ID_STATICTEXT5, "ID_STATICTEXT5", &gpsFwText},
        {_("SRD FW"), ID_STATICTEXT7, "ID_STATICTEXT7", &srdFwText},
    };
    for (const InfoLabelRow& row : labels) {
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, deviceInfoBox->GetStaticBox(), row.caption);
        const bool firmware = row.label == &deviceFwText;
        auto* label = new wxStaticText(box->GetStaticBox(), row.id, _("N/A"), wxDefaultPosition,
                                       wxSize(180, 20), firmware ? wxALIGN_CENTRE_HORIZONTAL : 0,
                                       wxString::FromAscii(row.name));
        label->SetMinSize(wxSize(180, 20));
        const int placement = firmware ? int(wxALIGN_CENTER_VERTICAL) : int(wxEXPAND);
        box->Add(label, 1, wxALL | placement, 5);
        deviceInfoBox->Add(box, 1, wxALL | wxEXPAND, 5);
        *row.label = label;
    }
    rightColumn->Add(deviceInfoBox, 1, wxALL | wxEXPAND, 5);

    auto makeButton = [this](long id, const wxString& caption, const char* name) {
        return new wxButton(panel, id, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxString::FromAscii(name));
    };
    auto* grid = new wxGridSizer(2, 2, 0, 0);
    writeButton = makeButton(ID_BUTTON2, _("Write to device"), "ID_BUTTON2");
    readButton = makeButton(ID_BUTTON5, _("Read from device"), "ID_BUTTON5");
    saveButton = makeButton(ID_BUTTON4, _("Save to file"), "ID_BUTTON4");
    loadButton = makeButton(ID_BUTTON6, _("Read from file"), "ID_BUTTON6");
    for (wxButton* button : {writeButton, readButton, saveButton, loadButton})
        grid->Add(button, 1, wxALL | wxEXPAND, 5);
    rightColumn->Add(grid, 0, wxALL | wxALIGN_RIGHT, 5);

    auto* buttonBox = new wxBoxSizer(wxVERTICAL);
    editButton = makeButton(ID_BUTTON1, _("Edit item"), "ID_BUTTON1");
    controlButton = makeButton(ID_BUTTON7, _("Device control"), "ID_BUTTON7");
    exitButton = makeButton(ID_BUTTON3, _("Exit"), "ID_BUTTON3");
    for (wxButton* button : {editButton, controlButton, exitButton}) buttonBox->Add(button, 0, wxALL | wxEXPAND, 5);
    rightColumn->Add(buttonBox, 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxSHAPED, 5);

    panelSizer->Add(rightColumn, 0, wxALL | wxALIGN_BOTTOM, 5);
    panel->SetSizer(panelSizer);
    panelSizer->Fit(panel);
    panelSizer->SetSizeHints(panel);
    Centre(wxBOTH);

    writeButton->Disable();
    readButton->Disable();
    controlButton->Disable();

    infoTimer.SetOwner(this, ID_TIMER1);
    transferTimer.SetOwner(this, ID_TIMER2);

    Bind(EVT_COMM_DATA, &SettingsDialog::OnPacketReceived, this);
    Bind(EVT_COMM_DISCONNECTED, &SettingsDialog::OnLinkLost, this);
    Bind(EVT_COMM_CONNECTED, &SettingsDialog::OnLinkUp, this);
    Bind(EVT_USB_NOTICE, &SettingsDialog::OnUsbNotice, this);
    // The model's help for the item under the mouse, as the tree's tooltip.
    tree::ShowHelpAsToolTip(*tree, [this](const wxTreeItemId& item) {
        return model && !closing ? model->GetHelpText(item) : wxString();
    });
    tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &SettingsDialog::OnItemActivated, this);
    tree->Bind(wxEVT_TREE_ITEM_MENU, &SettingsDialog::OnTreeItemMenu, this);
    Bind(wxEVT_BUTTON, &SettingsDialog::OnWriteToDevice, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &SettingsDialog::OnReadFromDevice, this, ID_BUTTON5);
    Bind(wxEVT_BUTTON, &SettingsDialog::OnSaveToFile, this, ID_BUTTON4);
    Bind(wxEVT_BUTTON, &SettingsDialog::OnReadFromFile, this, ID_BUTTON6);
    Bind(wxEVT_BUTTON, &SettingsDialog::OnEditItem, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &SettingsDialog::OnDeviceControl, this, ID_BUTTON7);
    Bind(wxEVT_BUTTON, &SettingsDialog::OnExit, this, ID_BUTTON3);
    Bind(wxEVT_TIMER, &SettingsDialog::OnInfoTimer, this, ID_TIMER1);
    Bind(wxEVT_TIMER, &SettingsDialog::OnTransferTimer, this, ID_TIMER2);
    Bind(wxEVT_CLOSE_WINDOW, &SettingsDialog::OnClose, this);
}

void SettingsDialog::StartDeviceWindow() {
    if (createDeviceModel) model = createDeviceModel(this, tree, deviceEntry);
    tree::AttachTreeView(model.get());
    if (model) model->infoSink = this;
    // The window gives no value that no read, file or edit gave it.
    if (model) model->MarkNothingGot();

    const std::uint16_t productId = deviceEntry.productId;
    const ModelInfo* info = model ? InfoForProductId(productId) : nullptr;
    importEnabled = info && info->offersImport ? 1 : 0;
    // The product name comes from the device: only a plain name is proposed.
    defaultFileName =
        info && !info->asksDeviceName ? PlainFileName(EntryText(EntryProductName(deviceEntry))) : wxString();

    if (info && info->asksDeviceName) {
        // The oldest model names itself only when asked. The request is queued
        // for the worker, which sends it once the device is open; its answer is
        // decoded like any other packet. Not waiting for it keeps the window
        // from freezing while the device is still being opened (or is away).
        const std::uint8_t request[] = {0x03, 0x03};
        model->PostPayload(request, sizeof request);
    }

    if (productId != 0) {
        Bind(wxEVT_CONTEXT_MENU, &SettingsDialog::OnInfoContextMenu, this);
        saveButton->Disable();
        writeButton->Disable();
        writeEnabled = 0;
        notificationHandle = RegisterUsbNotification(this);
    }
}

void SettingsDialog::StartFileWindow(const wxString& path) {
    defaultFileName = path;
    if (createFileModel) model = createFileModel(this, tree, path);
    if (!model) {
        // A file that cannot be read at all says why; one that was read is
        // of no model.
        std::string bytes;
        settingsfile::ReadFailure failure;
        wxString message;
        if (!settingsfile::ReadWholeFile(path, bytes, &failure))
            message = FileReadProblemText(failure.problem, failure.error);
        if (message.empty()) message = _("Unknown file type or device!");
        ShowNotice(nullptr, message, _("Error with file!"), wxICON_ERROR);
        return;
    }
    tree::AttachTreeView(model.get());
    model->infoSink = this;
    model->SetDeviceName(_("FILE"));
    // The window has what its file gives, and nothing else. Its tree's root
    // names the file, as its title does, and the file's model.
    model->MarkNothingGot();
    if (const auto* quib = dynamic_cast<const QuibModel*>(model.get()))
        model->rootInsteadOfName = wxString::Format(_("FILE: %s, model %s"), wxFileName(path).GetFullName(),
                                                    wxString::FromAscii(ModelName(quib->Model())));
    const int loaded = model->LoadSettingsFile(path);
    if (loaded != kLoadOk) {
        // The window is not shown yet: the message has no parent.
        ReportLoadFailure(loaded, model->fileNotes, nullptr);
        RequestOwnClose();
        return;
    }
    rightColumn->Hide(deviceInfoBox, true);
    panel->Layout();
    model->ClearPendingMarks();
    model->BuildSettingsTree();
    editButton->Enable();
    // Said once the window is up.
    CallAfter(&SettingsDialog::ReportSkippedElements);
}

void SettingsDialog::RequestOwnClose() {
    // Handled once the modal loop runs. A window that closes itself asks no
    // question: nothing it holds was ever shown to the user.
    auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, GetId());
    close->SetEventObject(this);
    close->SetCanVeto(false);
    GetEventHandler()->QueueEvent(close);
}

SettingsDialog::~SettingsDialog() {
    BeginClosing();
    // The tree's list-entry dialogs point into the model's settings image
    // and are children of this window: they go with their items, first.
    if (tree) tree->DeleteAllItems();
    if (model) {
        // The device's end of the session is acknowledged before the worker
        // goes; nothing the device sends after that concerns a closed window.
        if (model->IsConnected()) model->EndSession();
        model->infoSink = nullptr;
        model.reset();
    }
    if (notificationHandle) {
        UnregisterUsbNotification(notificationHandle);
        notificationHandle = nullptr;
    }
}

// --- link events ---

bool SettingsDialog::Destroy() {
    BeginClosing();
    // A window of ours still runs its loop: it ends first, and this window
    // goes once the last of them has returned (see RunChildWindow). Deleting
    // it now would delete them under their own loops.
    if (EndOwnedModalsWithin(this)) {
        destroyRequested = true;
        return true;
    }
    return wxDialog::Destroy();
}

void SettingsDialog::BeginClosing() {
    closing = true;
    infoTimer.Stop();
    transferTimer.Stop();
}

bool SettingsDialog::IsGone() const { return closing || destroyRequested || IsBeingDeleted(); }

int SettingsDialog::RunChildWindow(const std::function<int()>& run) {
    const int code = run();
    if (destroyRequested && !OwnedModalRunningWithin(this)) {
        destroyRequested = false;
        wxDialog::Destroy();
        destroyRequested = true;  // every handler still on the stack stays quiet
    }
    return IsGone() ? wxID_CANCEL : code;
}

int SettingsDialog::RunMessageBox(const wxString& message, const wxString& caption, long style) {
    return RunChildWindow(
        [this, message, caption, style] { return RunOwnedModal<wxMessageDialog>(this, message, caption, style); });
}

void SettingsDialog::OnPacketReceived(LinkEvent& event) {
    if (IsGone() || !model || event.payload.empty() || event.payload.size() > static_cast<std::size_t>(INT_MAX)) return;
    model->HandleDeliveredPacket(event.payload.data(), static_cast<int>(event.payload.size()));
}

void SettingsDialog::OnLinkUp(LinkEvent&) {
    if (IsGone()) return;
    // Gone again already: its lost link's event follows.
    GiveBackSessionButtons();
    StartInfoSequence();
    // What the device's loss cut short, while nobody waited for the device
    // any more: now that it is back, the window says so. (A wait window
    // still running says it once it has returned.)
    if (!cutShortNotice.empty()) CallAfter([this] { SayWhatTheLossCutShort(); });
}

void SettingsDialog::DisableDeviceButtons() {
    for (wxButton* button : {readButton, writeButton, controlButton}) button->Disable();
}

void SettingsDialog::GiveBackSessionButtons() {
    // A running session keeps the buttons until it ends; it enables them
    // then. A device that is away gets them back with its link-up.
    const bool sessionRunning = currentOperation == kReading || currentOperation == kWriting;
    if (!sessionRunning && model && model->IsConnected()) {
        readButton->Enable();
        writeButton->Enable(writeEnabled != 0);
        controlButton->Enable();
    }
    if (variantLocked) LockWorkButtons();
}

void SettingsDialog::OnLinkLost(LinkEvent&) {
    // A window on its way out opens nothing more.
    if (IsGone()) return;
    if (model) {
        model->OnLinkLost();
        model->NoteLossHeard();
    }
    DisableDeviceButtons();
    infoTimer.Stop();
    infoStep = 0;
    // A read or write that waited for the device information does not start:
    // once the device is back the window says so, and the user asks again.
    const int dropped = std::exchange(pendingOperation, static_cast<int>(kIdle));
    if (dropped == kReading || dropped == kWriting) cutShortNotice = NotStartedNotice(dropped);
    if (currentOperation == kReading || currentOperation == kWriting) {
        // The password prompt gives way at once: no password goes to a
        // device that went, and the prompt's step ends the session.
        if (passwordPrompt) FinishDialog(*passwordPrompt, wxID_CANCEL);
        // A step of the session runs (its reading or writing window, its
        // prompt, its box): it deals with the loss, and the session's end
        // waits for the device.
        if (sessionDepth > 0) return;
        // Between two steps the session ends now, without waiting for the
        // time-out of a request to a device that went.
        if (transferStep >= kStepStart && transferStep <= kStepWrite)
            EndSessionTheLossStopped();
        else
            EndDeviceSession();
        return;
    }
    // At rest the wait window shows for every lost link, also when the
    // device is back already (it then ends at its first look).
    if (WaitForTheDevice(true)) SayWhatTheLossCutShort();
}

bool SettingsDialog::WaitForTheDevice(bool evenIfBack) {
    if (IsGone() || !model) return false;
    if (model->IsConnected() && !evenIfBack) return true;
    DisableDeviceButtons();
    // One wait window at a time: the one running says what there is to say
    // once it has returned.
    if (WaitForPhoneDialog::OpenCount() > 0) return false;
    // The link's loss count names the absence: a wait the user gave up is
    // not offered again until the device has come back and gone again.
    const std::uint32_t absence = model->LinkLosses();
    if (waitedAbsence && *waitedAbsence == absence) return false;
    waitedAbsence = absence;
    const int result = ShowWaitWindow();
    return result == wxID_OK && !IsGone() && model->IsConnected();
}

int SettingsDialog::ShowWaitWindow() {
    if (IsGone() || !model) return wxID_CANCEL;
    qdm_device* deviceModel = model.get();
    return RunChildWindow([this, deviceModel] { return RunOwnedModal<WaitForPhoneDialog>(this, deviceModel); });
}

void SettingsDialog::OnUsbNotice(UsbNoticeEvent& event) {
    if (!OnDeviceChange(&event.Notice())) event.Skip();
}

bool SettingsDialog::OnDeviceChange(const UsbNotice* notice) {
    if (deviceEntry.productId == 0 || notice == nullptr) return false;
    if (MatchUsbArrival(notice, deviceEntry.productId) == nullptr) return false;
    if (notice->arrival && model && !IsGone()) model->RequestDeviceSearch();
    return true;
}

void SettingsDialog::LockWorkButtons() {
    for (wxButton* button : {readButton, controlButton, saveButton, editButton, loadButton, writeButton})
        button->Disable();
}

// --- tree ---

void SettingsDialog::EditIfEditable(const wxTreeItemId& item) {
    // Bold items are the editable ones; a locked device is not edited.
    if (!model || !item.IsOk() || variantLocked || !tree->IsBold(item)) return;
    model->EditItem(item);
}

void SettingsDialog::OnItemActivated(wxTreeEvent& event) { EditIfEditable(event.GetItem()); }

void SettingsDialog::OnEditItem(wxCommandEvent&) { EditIfEditable(tree->GetSelection()); }

// --- device control and closing ---

void SettingsDialog::OnDeviceControl(wxCommandEvent&) {
    if (IsGone() || !model) return;
    if (IsDeviceWindow() && !model->IsConnected()) {
        // The device went a moment before the click, and the window has not
        // heard of it yet: nothing opens, neither now nor once the device is
        // back; the wait window runs while it is away.
        if (WaitForTheDevice()) SayWhatTheLossCutShort();
        return;
    }
    // What the device's loss cuts short there is said once the device is back.
    // A device lost while the window fetches its values leaves it unopened.
    RunChildWindow([this] {
        return ShowDeviceControlDialog(this, *model, [this](const wxString& notice) {
            if (IsGone()) return;
            cutShortNotice = notice;
            SayWhatTheLossCutShort();
        });
    });
}

void SettingsDialog::OnExit(wxCommandEvent&) { Close(false); }

void SettingsDialog::OnClose(wxCloseEvent& event) {
    if (IsGone()) return;
    if (model && model->HasPendingSettings() && event.CanVeto()) {
        const int answer = RunMessageBox(_("There are some changes in current data, quit anyway?"), _("Notice!"),
                                         wxYES_NO | wxICON_QUESTION | wxCENTRE);
        if (IsGone()) return;
        if (answer != wxID_YES) {
            event.Veto();
            return;
        }
    }
    BeginClosing();
    if (!IsMaximized()) StoreWindowGeometry(*this, WindowPlace::SettingsDialog);
    FinishDialog(*this, wxID_OK);
}

int RunSettingsDialog(wxWindow* parent, const wxString& path, const DeviceEntry& entry) {
    return RunOwnedModal<SettingsDialog>(parent, path, entry);
}
