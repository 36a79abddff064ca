// The "Device Info" box: the labels the decoder fills and the copy menu.
#include "settings_window_rig.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

namespace {

class DeviceInfoBox : public settingsrig::SettingsWindowTest {
protected:
    static wxPoint CentreOf(wxWindow* w) {
        const wxRect r = w->GetScreenRect();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    static wxString Clipboard() {
        wxString text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText();
            wxTheClipboard->Close();
        }
        return text;
    }
    static void Choose(wxMenu& menu, int id) {
        wxCommandEvent pick(wxEVT_MENU, id);
        pick.SetEventObject(&menu);
        menu.ProcessEvent(pick);
    }
};

TEST_F(DeviceInfoBox, CopyMenuOffersTheLabelUnderTheCursorAndAllFields) {
    Plug(8);
    OpenReady(8);
    wxStaticText* imei = window->GetInfoLabel(InfoLabel::Imei);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return imei->GetLabel() == wxS("356938035643809"); }));
    testsupport::PumpFor(50);  // let the window settle on the screen

    std::unique_ptr<wxMenu> menu = window->MakeInfoMenu(CentreOf(imei));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetTitle(), wxS("Copy to clipboard"));
    ASSERT_NE(menu->FindItem(SettingsDialog::kMenuCopyOne), nullptr);
    EXPECT_EQ(menu->FindItem(SettingsDialog::kMenuCopyOne)->GetItemLabelText(), wxS("'356938035643809'"));
    EXPECT_EQ(menu->FindItem(SettingsDialog::kMenuCopyAll)->GetItemLabelText(), wxS("All info fields"));
    Choose(*menu, SettingsDialog::kMenuCopyOne);
    EXPECT_EQ(Clipboard(), wxS("356938035643809"));

    // Inside the box but between labels: only "All info fields".
    const wxRect r = imei->GetScreenRect();
    menu = window->MakeInfoMenu(wxPoint(r.x + 2, r.y - 3));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->FindItem(SettingsDialog::kMenuCopyOne), nullptr);
    EXPECT_NE(menu->FindItem(SettingsDialog::kMenuCopyAll), nullptr);
    EXPECT_EQ(window->GetCopyText(), wxString());
    Choose(*menu, SettingsDialog::kMenuCopyAll);
    EXPECT_EQ(Clipboard(), wxS("KR4B.01.045.0000\r\nN/A\r\n356938035643809\r\nN/A\r\nN/A\r\nN/A\r\n"));

    // Outside the box: no menu at all.
    EXPECT_FALSE(window->MakeInfoMenu(CentreOf(window->GetTree())));
}

TEST_F(DeviceInfoBox, DeviceTextsAreShownLiterally) {
    Plug(8);
    Open(8);
    window->SetInfoText(InfoLabel::GsmFirmware, wxS("R&D \xE9t\xE9"));
    EXPECT_EQ(window->GetInfoLabel(InfoLabel::GsmFirmware)->GetLabelText(), wxS("R&D \xE9t\xE9"));
    window->SetInfoText(InfoLabel::GsmFirmware, wxS("Tab\there"));
    testsupport::PumpFor(50);
    auto menu = window->MakeInfoMenu(CentreOf(window->GetInfoLabel(InfoLabel::GsmFirmware)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(window->GetCopyText(), wxS("Tab\there"));
    EXPECT_EQ(menu->FindItem(SettingsDialog::kMenuCopyOne)->GetItemLabelText(), wxS("'Tab here'"));
}

}  // namespace
