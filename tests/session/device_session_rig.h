#pragma once
// The settings-window rig with the steps the device-session tests share: a
// completed read, the end of a session, a scripted reading or writing window
// that ends once the device is unplugged, the worker's mark of a lost link,
// and what a password prompt and a password packet look like.
#include "settings_window_rig.h"

#include "session/ReadSettingsDialog.h"
#include "session/WriteSettingsDialog.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <chrono>
#include <string>
#include <thread>

namespace sessionrig {

using settingsrig::Answer;
using settingsrig::Bytes;

// The password packet [0x2C, 0x55] with the password's 16-byte field.
inline Bytes PasswordPacket(const std::string& password) {
    Bytes packet{0x2C, 0x55};
    for (char c : password) packet.push_back(static_cast<std::uint8_t>(c));
    packet.resize(18, 0xFF);
    return packet;
}

inline bool IsPasswordPacket(const Bytes& p) { return p.size() >= 2 && p[0] == 0x2C && p[1] == 0x55; }

// The masked password prompt "Enter password" asking "Password query", with
// `firstLine` above the question when it is not empty.
inline bool IsPasswordPrompt(wxDialog* dialog, const wxString& firstLine = wxString()) {
    if (!dynamic_cast<wxPasswordEntryDialog*>(dialog)) return false;
    bool message = false, masked = false, first = firstLine.empty(), extra = false;
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            const wxString label = text->GetLabel();
            if (label == wxS("Password query"))
                message = true;
            else if (!firstLine.empty() && label == firstLine)
                first = true;
            else if (!label.empty())
                extra = true;
        }
        if (auto* field = dynamic_cast<wxTextCtrl*>(child)) masked |= field->HasFlag(wxTE_PASSWORD);
    }
    return message && first && !extra && masked && dialog->GetTitle() == wxS("Enter password");
}

class DeviceSessionRig : public settingsrig::SettingsWindowTest {
protected:
    using D = SettingsDialog;

    // A completed read (scripted reading window), so that writing is offered.
    void ReadOnce() {
        testsupport::ExpectModal(Answer(wxID_OK));
        Click(D::ID_BUTTON5);
        ASSERT_TRUE(testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; }));
        ASSERT_TRUE(Enabled(D::ID_BUTTON2));
    }
    // The opened window made ready for a read or (`write`) a write of a
    // device that asks for the password "1234" (`password`): for a write a
    // read done first, and the device gone and back so that it asks for its
    // password again; then a tree shown and one change (setting 20) pending.
    void ReadyForASession(bool write, bool password) {
        if (write) {
            if (password) testsupport::ExpectModal(Answer(wxID_OK, nullptr, wxS("1234")));
            ReadOnce();
            // Access holds until the device goes: away and back, it asks again.
            if (password) {
                ReplugDuringNextWaitWindow();
                UnplugAndWait();
                ASSERT_TRUE(WaitUntilIdle());
            }
        }
        window->GetModel()->BuildSettingsTree();
        window->GetModel()->MarkSettingChanged(20, 0);
    }
    bool SessionEnded() {
        return testsupport::PumpUntil([this] { return window->GetCurrentOperation() == D::kIdle; });
    }
    // A scripted reading or writing window that ends with `result` once the
    // device is unplugged and the window has heard of it. The window's own
    // walk does not run meanwhile: its first tick would find the device
    // gone and end it by its own rules.
    testsupport::ModalAnswer EndsOnceUnplugged(int result) {
        return Answer(result, [this](wxDialog* dialog) {
            if (auto* reading = dynamic_cast<ReadSettingsDialog*>(dialog)) reading->GetTimer().Stop();
            if (auto* writing = dynamic_cast<WriteSettingsDialog*>(dialog)) writing->GetTimer().Stop();
            UnplugAndWait();
        });
    }
    // Waits, without handling any event, until the worker has marked the
    // link down (it does so before it posts the "link lost" event).
    bool LinkMarkedDown() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kPatienceMs);
        while (window->GetModel()->IsConnected()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

}  // namespace sessionrig
