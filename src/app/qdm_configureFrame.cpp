/*
 * Lists the connected devices and opens the settings window for one of them or for a file. The
 * constructor, the refresh button, plug notices and the end of a settings window all start the
 * same one-shot timer, whose event runs RefreshDeviceList. That refills deviceTable and the rows
 * together, because a row number is also the index into deviceTable.entries. selectedRow carries
 * the user's choice to the configure button. While a settings window is open the frame is hidden
 * and its USB notices are off; usbNotification is non-null only while they are registered.
 */
#include "app/qdm_configureFrame.h"

#include "app/AppController.h"
#include "app/AppIcon.h"
#include "app/DeviceListRows.h"
#include "common/ProgramVersion.h"
#include "common/WindowPlacement.h"
#include "link/UsbNotices.h"
#include "models/QuibModel.h"
#include "session/Differences.h"
#include "session/DifferencesDialog.h"
#include "tree/Outline.h"
#include "quib_config.h"

#include <hidapi.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>
#include <iterator>

// The ids are drawn once for the process, so a frame rebuilt after a language change uses the same
// ones.
const long qdm_configureFrame::ID_LISTCTRL1 = wxNewId();
const long qdm_configureFrame::ID_BUTTON1 = wxNewId();
const long qdm_configureFrame::ID_BUTTON3 = wxNewId();
const long qdm_configureFrame::ID_BUTTON4 = wxNewId();
const long qdm_configureFrame::ID_BUTTON2 = wxNewId();
const long qdm_configureFrame::ID_PANEL1 = wxNewId();
const long qdm_configureFrame::idMenuQuit = wxNewId();
const long qdm_configureFrame::idMenuLanguage = wxNewId();
const long qdm_configureFrame::idMenuAbout = wxNewId();
const long qdm_configureFrame::ID_TIMER1 = wxNewId();
const long qdm_configureFrame::settingsWindowId = wxNewId();

// Both places that open a settings window call through this pointer, so assigning another function
// redirects devices, chosen files and the command-line file alike.
qdm_configureFrame::SettingsWindowOpener qdm_configureFrame::openSettingsWindow =
    &qdm_configureFrame::OpenSettingsWindowDefault;

qdm_configureFrame::qdm_configureFrame(wxWindow* parent, wxWindowID id) {
    Create(parent, id, _("Guardsman Configure"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE, wxS("id"));
    SetClientSize(wxSize(486, 271));
    SetIcon(wxIcon(AppIconXpm()));

    BuildControls();
    BuildMenus();
    // Fitting needs the finished controls and menus, since the translated labels decide how much
    // room is required.
    FitToTexts(*this, Panel1);

    listTimer.SetOwner(this, ID_TIMER1);
    // The first refresh waits for the event loop. Run from here, it could hide the frame for a
    // command-line file before AppController::CreateMainFrame has called Show, which would then
    // bring it back.
    listTimer.StartOnce(kFirstListDelayMs);

    ListCtrl1->Bind(wxEVT_LIST_ITEM_SELECTED, &qdm_configureFrame::OnDeviceSelected, this);
    ListCtrl1->Bind(wxEVT_LIST_ITEM_ACTIVATED, &qdm_configureFrame::OnDeviceActivated, this);
    Bind(wxEVT_BUTTON, &qdm_configureFrame::OnConfigure, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &qdm_configureFrame::OnRefresh, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &qdm_configureFrame::OnOpenFile, this, ID_BUTTON4);
    Bind(wxEVT_BUTTON, &qdm_configureFrame::OnQuit, this, ID_BUTTON2);
    Bind(wxEVT_MENU, &qdm_configureFrame::OnQuit, this, idMenuQuit);
    Bind(wxEVT_MENU, &qdm_configureFrame::OnLanguage, this, idMenuLanguage);
    Bind(wxEVT_MENU, &qdm_configureFrame::OnAbout, this, idMenuAbout);
    Bind(wxEVT_TIMER, &qdm_configureFrame::OnListTimer, this, ID_TIMER1);
    Bind(EVT_USB_NOTICE, &qdm_configureFrame::OnUsbNotice, this);
    Bind(wxEVT_CLOSE_WINDOW, &qdm_configureFrame::SaveWindowGeometry, this);

    // Comes after the default size and the fitting, which would otherwise overwrite a restored
    // placement.
    RestoreWindowGeometry(*this, WindowPlace::MainFrame);

    SetTitle(_("QUIB Configurator, version") + wxS(" ") +
             ProgramVersionText());

    // Both stay disabled until the first refresh has filled the table; opening a file needs no
    // table, so Button4 remains usable.
    Button3->Disable();
    Button1->Disable();
    AddColumns();

    RegisterNotices();
}

// The timer and the notices end first, so that neither can ask for a refresh, and with it new
// device access, once hidapi is shut down.
qdm_configureFrame::~qdm_configureFrame() {
    listTimer.Stop();
    UnregisterNotices();
    // hidapi initialises itself again on its next use (a replacement window).
    hid_exit();
}

void qdm_configureFrame::BuildControls() {
    Panel1 = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                         wxS("ID_PANEL1"));
    auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* grid = new wxFlexGridSizer(0, 1, 0, 0);
    // Only row 0, the device box, takes up extra height; the button row below keeps its own.
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(0);

    auto* devicesBox = new wxStaticBoxSizer(wxHORIZONTAL, Panel1, _("Devices"));
    // Several rows may be selected; the window acts on the row reported last.
    ListCtrl1 = new wxListCtrl(devicesBox->GetStaticBox(), ID_LISTCTRL1, wxDefaultPosition,
                               wxDefaultSize,
                               wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxFULL_REPAINT_ON_RESIZE,
                               wxDefaultValidator, wxS("ID_LISTCTRL1"));
    // Lets the list shrink with the window instead of imposing its own best size on the sizer.
    ListCtrl1->SetMinSize(wxSize(0, 0));
    devicesBox->Add(ListCtrl1, 1, wxALL | wxEXPAND, 5);
    grid->Add(devicesBox, 1, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto addButton = [&](long buttonId, const wxString& label, const char* name) {
        auto* button = new wxButton(Panel1, buttonId, label, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxString::FromAscii(name));
        // Proportion 1 for each button shares the width of the row among them.
        buttons->Add(button, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        return button;
    };
    Button1 = addButton(ID_BUTTON1, _("Configure"), "ID_BUTTON1");
    Button3 = addButton(ID_BUTTON3, _("Refresh list"), "ID_BUTTON3");
    Button4 = addButton(ID_BUTTON4, _("Open File"), "ID_BUTTON4");
    Button2 = addButton(ID_BUTTON2, _("Close"), "ID_BUTTON2");
    grid->Add(buttons, 1, wxALL | wxEXPAND, 5);

    panelSizer->Add(grid, 1, wxALL | wxEXPAND, 5);
    Panel1->SetSizer(panelSizer);
    panelSizer->Fit(Panel1);
    panelSizer->SetSizeHints(Panel1);
}

namespace {

// "Compare files...": two settings files of one model in a "Differences"
// window (without "Take from file"); files of two models are refused with a
// box that names both.
void CompareFiles(wxWindow* parent) {
    wxString paths[2];
    const wxString titles[2] = {_("First file to compare"), _("Second file to compare")};
    for (int i = 0; i < 2; ++i) {
        wxFileDialog chooser(parent, titles[i], wxEmptyString, wxEmptyString, wxS("*.quib"),
                             wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        // Cancelling either chooser ends the comparison without a message.
        if (chooser.ShowModal() != wxID_OK) return;
        paths[i] = chooser.GetPath();
    }
    compare::LoadedFile files[2] = {compare::LoadFile(paths[0]), compare::LoadFile(paths[1])};
    // Both files are loaded by now, but only the first failure is reported: if neither loads, the
    // box shows the error of the first file.
    for (const compare::LoadedFile& file : files)
        if (!file.model) {
            wxMessageBox(file.error, _("Error!"), wxOK | wxCENTRE, parent);
            return;
        }
    const wxString models[2] = {compare::ModelNameOf(*files[0].model), compare::ModelNameOf(*files[1].model)};
    // Checked before the outlines are built, since a comparison is offered within one model only.
    if (models[0] != models[1]) {
        wxMessageBox(wxString::Format(_("These files are of two models and cannot be compared:\n%s: %s\n%s: %s"),
                                      wxFileName(paths[0]).GetFullName(), models[0],
                                      wxFileName(paths[1]).GetFullName(), models[1]),
                     _("Error!"), wxOK | wxCENTRE, parent);
        return;
    }
    std::vector<compare::Row> rows = compare::CompareOutlines(
        tree::BuildOutline(dynamic_cast<QuibModel&>(*files[0].model)),
        tree::BuildOutline(dynamic_cast<QuibModel&>(*files[1].model)));
    wxArrayString notes = files[0].notes;
    for (const wxString& note : files[1].notes) notes.Add(note);
    // Created on the heap because Show returns at once and the window outlives this function,
    // while the main window stays usable.
    auto* window = new DifferencesDialog(parent, std::move(rows), notes, wxFileName(paths[0]).GetFullName(),
                                         wxFileName(paths[1]).GetFullName());
    window->Show();
}

}  // namespace

void qdm_configureFrame::BuildMenus() {
    auto* menuBar = new wxMenuBar();
    auto* fileMenu = new wxMenu();
    fileMenu->Append(new wxMenuItem(fileMenu, idMenuQuit, _("Quit") + wxS("\tAlt-F4"),
                                    _("Quit the application"), wxITEM_NORMAL));
    fileMenu->Append(new wxMenuItem(fileMenu, idMenuLanguage, _("Language"), wxEmptyString,
                                    wxITEM_NORMAL));
    // Static, so the id is drawn at the first call and shared by later frames, like the ids at the
    // top.
    static const long idMenuCompareFiles = wxNewId();
    fileMenu->Append(idMenuCompareFiles, _("Compare files..."));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CompareFiles(this); }, idMenuCompareFiles);
    menuBar->Append(fileMenu, _("&File"));
    auto* helpMenu = new wxMenu();
    helpMenu->Append(new wxMenuItem(helpMenu, idMenuAbout, _("About") + wxS("\tF1"),
                                    _("Show info about this application"), wxITEM_NORMAL));
    menuBar->Append(helpMenu, _("Help"));
    SetMenuBar(menuBar);
}

void qdm_configureFrame::AddColumns() {
    ListCtrl1->AppendColumn(_("Name"), wxLIST_FORMAT_LEFT);
    ListCtrl1->AppendColumn(_("Serial number"), wxLIST_FORMAT_LEFT);
    ListCtrl1->AppendColumn(_("Device"), wxLIST_FORMAT_LEFT);
    ListCtrl1->AppendColumn(_("Available"), wxLIST_FORMAT_LEFT);
    // Gives the empty list sensible widths from its headings; AddDeviceRow repeats this for the
    // texts of each row.
    AutosizeColumns();
}

void qdm_configureFrame::AutosizeColumns() {
    for (int column = 0; column < ListCtrl1->GetColumnCount(); ++column) {
        ListCtrl1->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
    }
}

void qdm_configureFrame::RegisterNotices() {
    // The check keeps a second call from registering twice and losing the first handle, which
    // could then no longer be unregistered.
    if (!usbNotification) usbNotification = RegisterUsbNotification(this);
}

void qdm_configureFrame::UnregisterNotices() {
    if (usbNotification) UnregisterUsbNotification(usbNotification);
    // Clearing the handle makes a further call harmless, such as the destructor's after
    // RefreshDeviceList has unregistered, and lets OnDeviceChange recognise late notices.
    usbNotification = nullptr;
}

void qdm_configureFrame::RefreshDeviceList() {
    // The stored path is not cleared here, so a run started with a file takes this branch at its
    // first refresh and never reads the device list.
    if (const std::optional<wxString> file = AppController::GetCommandLineFile()) {
        // Started with a settings file: open it, and end with its window.
        UnregisterNotices();
        Hide();
        openSettingsWindow(this, *file, NoDeviceEntry(), settingsWindowId);
        // Sends the close event, so SaveWindowGeometry still stores the placement and destroys the
        // hidden frame.
        Close(false);
        return;
    }

    // Starts from an empty table, so no entry of the previous refresh survives. The buttons that
    // depend on it are off until the new rows stand.
    deviceTable = DeviceTable{};
    Button3->Disable();
    Button1->Disable();
    RefreshDeviceTable(deviceTable, kFamilyVendorId);
    // Bounds the row numbers before they index entries: a count of -1 becomes 0 and leaves the
    // list empty, a count above kMaxListedDevices is cut to it.
    deviceTable.count = std::clamp(deviceTable.count, 0, kMaxListedDevices);

    ListCtrl1->DeleteAllItems();
    for (int row = 0; row < deviceTable.count; ++row) AddDeviceRow(row);

    for (int row = 0; row < deviceTable.count; ++row) {
        // Preselects the first device that is not busy. With busy values 1, 0, 0 that is row 1; if
        // all are busy, nothing is selected here and Button1 stays disabled.
        if (deviceTable.entries[row].busy != 0) continue;
        selectedRow = row;
        ListCtrl1->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        Button1->Enable();
        break;
    }
    Button4->Enable();
    Button3->Enable();
}

void qdm_configureFrame::AddDeviceRow(int row) {
    if (row < 0 || row >= deviceTable.count) return;
    const DeviceEntry& entry = deviceTable.entries[row];
    // Passing the array's full size bounds the read even when the name fills the field and has no
    // NUL.
    const wxString name = WideFieldText(entry.productName, std::size(entry.productName));
    const long item = ListCtrl1->InsertItem(row, name);
    ListCtrl1->SetItem(item, 0, name);
    ListCtrl1->SetItem(item, 1, FormatSerialColumn(entry.serialNumber));
    ListCtrl1->SetItem(item, 2, ProductCodeForId(entry.productId));
    ListCtrl1->SetItem(item, 3, entry.busy == 0 ? _("Yes") : _("No"));
    AutosizeColumns();
}

// Reached by button and by double click. The double click bypasses the disabled button, and
// selectedRow may be older than the table, so range and busy state are checked again here.
void qdm_configureFrame::OpenSelectedDevice(int row) {
    if (row < 0 || row >= deviceTable.count) return;
    if (deviceTable.entries[row].busy != 0) return;
    // A copy, so the settings window does not depend on a table that a refresh replaces.
    const DeviceEntry entry = deviceTable.entries[row];
    RunSettingsWindow(wxString(), entry);
}

void qdm_configureFrame::RunSettingsWindow(const wxString& path, const DeviceEntry& entry) {
    // No list refresh may probe the devices while the settings window works;
    // the refresh after it catches up.
    listTimer.Stop();
    UnregisterNotices();
    Hide();
    // Must not return before the settings window is closed: the lines after it switch the notices
    // and the refresh timer back on and show the frame again.
    openSettingsWindow(this, path, entry, settingsWindowId);
    RegisterNotices();
    listTimer.StartOnce(kAfterSettingsDelayMs);
    Show();
}

bool qdm_configureFrame::OnDeviceChange(const UsbNotice* notice) {
    // Notices queued before the registration ended are stale.
    if (!usbNotification) return false;
    if (!MatchUsbArrival(notice, 0)) return false;
    Button1->Disable();
    // Starting a running timer restarts it, so several arrivals in quick succession end in one
    // refresh, kRefreshDelayMs after the last.
    listTimer.StartOnce(kRefreshDelayMs);
    return true;
}

void qdm_configureFrame::OnUsbNotice(UsbNoticeEvent& event) {
    // Skip passes a notice that was stale or did not match on to other handlers.
    if (!OnDeviceChange(&event.Notice())) event.Skip();
}

void qdm_configureFrame::OnDeviceSelected(wxListEvent& event) {
    selectedRow = static_cast<int>(event.GetIndex());
    if (selectedRow >= 0 && selectedRow < deviceTable.count) {
        // A busy device can be selected but not configured.
        Button1->Enable(deviceTable.entries[selectedRow].busy == 0);
    }
}

void qdm_configureFrame::OnDeviceActivated(wxListEvent& event) {
    OpenSelectedDevice(static_cast<int>(event.GetIndex()));
}

void qdm_configureFrame::OnConfigure(wxCommandEvent&) { OpenSelectedDevice(selectedRow); }

void qdm_configureFrame::OnRefresh(wxCommandEvent&) {
    // Keeps the user from starting anything until the refresh has run; RefreshDeviceList enables
    // Button3 and Button4 at its end, Button1 only for a free device.
    Button4->Disable();
    Button1->Disable();
    Button3->Disable();
    listTimer.StartOnce(kRefreshDelayMs);
}

void qdm_configureFrame::OnOpenFile(wxCommandEvent&) {
    wxFileDialog chooser(this, _("Select file"), wxEmptyString, wxEmptyString, wxS("*.quib"),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                         wxS("wxFileDialog"));
    if (chooser.ShowModal() != wxID_OK) return;
    const wxString path = chooser.GetPath();
    if (path.empty()) return;
    // The entry from NoDeviceEntry goes with the path, as for a command-line file.
    RunSettingsWindow(path, NoDeviceEntry());
}

void qdm_configureFrame::OnQuit(wxCommandEvent&) { Close(false); }

void qdm_configureFrame::OnLanguage(wxCommandEvent&) {
    AppController* app = AppController::Current();
    // RecreateMainFrame destroys this very frame. The toolkit defers the deletion of a top-level
    // window, so the handler can still return, but nothing should use the frame after this call.
    if (app && app->ChangeLanguage()) app->RecreateMainFrame();
}

void qdm_configureFrame::OnAbout(wxCommandEvent&) {
    wxMessageBox(BuildInfoText(), _("Welcome to..."), wxOK | wxCENTRE, nullptr);
}

void qdm_configureFrame::OnListTimer(wxTimerEvent&) { RefreshDeviceList(); }

void qdm_configureFrame::SaveWindowGeometry(wxCloseEvent&) {
    StoreWindowGeometry(*this, WindowPlace::MainFrame);
    // Handling the close event without Skip replaces the toolkit's default, so the frame has to be
    // destroyed here or it would stay open. The geometry is stored first, while the window still
    // has it.
    Destroy();
}
