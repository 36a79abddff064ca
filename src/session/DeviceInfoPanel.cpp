// The "Device Info" box of the settings window: the information queries sent
// after every link-up, the labels the model's decoder fills, and the copy menu.
#include "session/SettingsDialog.h"

#include "device/qdm_device.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/control.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr int kFirstQueryStep = 1;
constexpr int kQueryCount = 6;
constexpr int kCompletionStep = kFirstQueryStep + kQueryCount;

// The information queries in the order they go out, one per tick.
int SendInfoQuery(qdm_device& model, int query) {
    switch (query) {
    case 0: return model.QueryInfo0D();
    case 1: return model.QueryInfo0E();
    case 2: return model.QueryInfo13();
    case 3: return model.QueryInfo0F();
    case 4: return model.QueryInfo10();
    case 5: return model.QueryInfo2B();
    default: return -1;
    }
}

bool StrictlyInside(const wxRect& r, const wxPoint& p) {
    return p.x > r.GetLeft() && p.x < r.GetRight() && p.y > r.GetTop() && p.y < r.GetBottom();
}

// A device text as a menu item label: no mnemonics, no accelerator.
wxString AsMenuLabel(const wxString& text) {
    wxString label = wxControl::EscapeMnemonics(text);
    label.Replace(wxS("\t"), wxS(" "));
    return label;
}

}  // namespace

// --- the labels ---

wxStaticText* SettingsDialog::GetInfoLabel(InfoLabel label) const {
    switch (label) {
    case InfoLabel::DeviceFirmware: return deviceFwText;
    case InfoLabel::SerialNumber: return serialNumberText;
    case InfoLabel::Imei: return imeiText;
    case InfoLabel::GsmFirmware: return gsmFwText;
    case InfoLabel::GpsFirmware: return gpsFwText;
    case InfoLabel::SrdFirmware: return srdFwText;
    }
    return nullptr;
}

void SettingsDialog::SetInfoText(InfoLabel label, const wxString& text) {
    // Device texts are shown as they are: an '&' is no mnemonic.
    if (wxStaticText* target = GetInfoLabel(label)) target->SetLabelText(text);
    // The identity answer may arrive after the information sequence has
    // completed; a device of variant "N" is locked whenever it is known.
    if (label == InfoLabel::DeviceFirmware && model && model->IsVariantN() && !variantLocked) {
        variantLocked = true;
        LockWorkButtons();
    }
}

// --- the information sequence ---

void SettingsDialog::StartInfoSequence() {
    infoStep = kFirstQueryStep;
    infoTimer.StartOnce(timing.infoFirstMs);
}

void SettingsDialog::OnInfoTimer(wxTimerEvent&) {
    if (closing || !model) return;
    if (infoStep == kCompletionStep) {
        CompleteInfoSequence();
        return;
    }
    // Step 0: a query failed; the sequence waits for the next link-up.
    if (infoStep < kFirstQueryStep || infoStep >= kCompletionStep) return;
    // With the link gone a query could only wait out its time-out.
    if (!model->IsConnected()) {
        infoStep = 0;
        return;
    }
    const int result = SendInfoQuery(*model, infoStep - kFirstQueryStep);
    infoStep = result == 0 ? infoStep + 1 : 0;
    if (infoStep != 0 && !closing) infoTimer.StartOnce(timing.infoTickMs);
}

void SettingsDialog::CompleteInfoSequence() {
    infoTimer.Stop();
    // A device of firmware variant "N" is not to be worked on; the lock holds
    // for the window's life, also across reconnections.
    if (model->IsVariantN()) variantLocked = true;
    if (variantLocked) {
        LockWorkButtons();
    } else {
        // A session running meanwhile gives "Read from device" back at its end.
        if (currentOperation != kReading && currentOperation != kWriting) readButton->Enable();
        controlButton->Enable();
    }
    if (currentOperation == kAwaitingDeviceInfo) currentOperation = kIdle;
}

// --- the copy menu ---

std::unique_ptr<wxMenu> SettingsDialog::MakeInfoMenu(const wxPoint& screenPos) {
    if (!deviceInfoBox || !deviceInfoBox->GetStaticBox()->IsShownOnScreen()) return nullptr;
    if (!StrictlyInside(deviceInfoBox->GetStaticBox()->GetScreenRect(), screenPos)) return nullptr;

    copyText.clear();
    for (wxStaticText* label : {deviceFwText, serialNumberText, imeiText, gsmFwText, gpsFwText, srdFwText}) {
        if (label->GetScreenRect().Contains(screenPos)) {
            copyText = label->GetLabelText();
            break;
        }
    }

    auto menu = std::make_unique<wxMenu>(_("Copy to clipboard"));
    if (!copyText.empty()) menu->Append(kMenuCopyOne, wxS("'") + AsMenuLabel(copyText) + wxS("'"));
    menu->Append(kMenuCopyAll, _("All info fields"));
    menu->Bind(wxEVT_MENU, &SettingsDialog::OnCopyToClipboard, this);
    return menu;
}

void SettingsDialog::OnInfoContextMenu(wxContextMenuEvent&) {
    const wxPoint at = wxGetMousePosition();
    std::unique_ptr<wxMenu> menu = MakeInfoMenu(at);
    if (menu) PopupMenu(menu.get(), ScreenToClient(at));
}

void SettingsDialog::OnCopyToClipboard(wxCommandEvent& event) { CopyInfo(event.GetId()); }

void SettingsDialog::CopyInfo(int menuId) {
    wxString text;
    if (menuId == kMenuCopyAll) {
        for (wxStaticText* label : {deviceFwText, serialNumberText, imeiText, gsmFwText, gpsFwText, srdFwText})
            text += label->GetLabelText() + wxS("\r\n");
    } else if (menuId == kMenuCopyOne) {
        text = copyText;
    } else {
        return;
    }
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
}
