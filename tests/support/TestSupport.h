#pragma once
// Helpers shared by every test executable. The test main starts wxWidgets
// (under Xvfb), points the configuration and data directories at a private
// temporary folder, turns wx asserts into test failures and fails any modal
// dialog that a test did not expect.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/string.h>
#include <functional>
#include <string>

namespace testsupport {

// Makes an event loop active for the scope, so that pumping events also
// dispatches timers (without one, wxApp::Pending() is always false).
class ActiveEventLoop {
public:
    ActiveEventLoop() : activator_(&loop_) {}

private:
    wxGUIEventLoop loop_;
    wxEventLoopActivator activator_;
};

// Temporary directory private to this test process (removed at exit).
const std::string& TempDir();

// How long a test waits for an event before it gives up. Generous on
// purpose: machines running the tests are shared and often loaded, and a wait
// that ends with its event costs nothing more.
constexpr int kPatienceMs = 30000;

// Pumps pending wx events and idle handlers until `done` returns true or
// `timeoutMs` has passed; returns the last value of `done`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kPatienceMs);

// Pumps events for about `ms` milliseconds.
void PumpFor(int ms);

// Answers for modal dialogs shown while a scripted block runs. Each call to
// ExpectModal adds one expectation, consumed in order; an unexpected modal
// dialog fails the test and is answered with wxID_CANCEL.
struct ModalAnswer {
    int code = 0;                   // what ShowModal returns
    wxString text;                  // for text-entry dialogs: the value entered
    std::function<void(wxDialog*)> inspect;  // optional: look at the dialog first
};
void ExpectModal(const ModalAnswer& answer);
// A scripted answer: the code, optionally a look at the dialog and a text.
inline ModalAnswer Answer(int code, std::function<void(wxDialog*)> inspect = nullptr,
                          const wxString& text = wxString()) {
    ModalAnswer answer;
    answer.code = code;
    answer.text = text;
    answer.inspect = std::move(inspect);
    return answer;
}
// A scripted answer with this code lets the dialog run its own modal loop.
constexpr int kRunModalForReal = -12345;
// Dialogs for which `allow` returns true run their real modal loop without
// consuming a scripted answer (e.g. progress windows that end themselves).
void AllowRealModal(std::function<bool(wxDialog*)> allow);
void ClearRealModal();
// Number of expected modal answers not yet consumed.
size_t PendingModalAnswers();
void ClearModalAnswers();
// Last message box's message and caption seen by the hook.
wxString LastModalMessage();
wxString LastModalCaption();

// Clicks a button the way the toolkit does; it must be there and enabled.
inline void Press(wxButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel().utf8_string() << " is disabled";
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

}  // namespace testsupport
