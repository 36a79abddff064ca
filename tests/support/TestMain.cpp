#include "TestSupport.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {
namespace {
std::string g_tempDir;
std::deque<ModalAnswer> g_answers;
std::vector<std::function<bool(wxDialog*)>> g_realModal;
wxString g_lastMessage, g_lastCaption;
}  // namespace

const std::string& TempDir() { return g_tempDir; }

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (done()) return true;
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            while (wxTheApp->Pending()) wxTheApp->Dispatch();
            wxTheApp->ProcessIdle();
        }
        if (done()) return true;
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start).count();
        if (elapsed >= timeoutMs) return false;
        wxMilliSleep(2);
    }
}

void ExpectModal(const ModalAnswer& answer) { g_answers.push_back(answer); }
void AllowRealModal(std::function<bool(wxDialog*)> allow) { g_realModal.push_back(std::move(allow)); }
void ClearRealModal() { g_realModal.clear(); }
size_t PendingModalAnswers() { return g_answers.size(); }
void ClearModalAnswers() { g_answers.clear(); }
wxString LastModalMessage() { return g_lastMessage; }
wxString LastModalCaption() { return g_lastCaption; }

namespace {

// Intercepts every modal dialog: scripted answers are consumed in order; an
// unscripted dialog fails the running test and is cancelled.
class ScriptedModalHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            g_lastMessage = box->GetMessage();
            g_lastCaption = box->GetTitle();
        }
        for (auto& allow : g_realModal)
            if (allow(dialog)) return wxID_NONE;
        if (g_answers.empty()) {
            ADD_FAILURE() << "unexpected modal dialog: " << dialog->GetTitle().utf8_string()
                          << " / " << g_lastMessage.utf8_string();
            return wxID_CANCEL;
        }
        ModalAnswer answer = g_answers.front();
        g_answers.pop_front();
        if (answer.inspect) answer.inspect(dialog);
        if (answer.code == kRunModalForReal) return wxID_NONE;
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
            entry->SetValue(answer.text);
        }
        return answer.code;
    }
    void Exit(wxDialog*) override {}
};

// Each test starts with no scripted answers and no real-modal permissions.
class ModalReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        g_answers.clear();
        g_realModal.clear();
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (!g_answers.empty())
            std::fprintf(stderr, "%s: %zu scripted dialog answer(s) not used\n", info.name(), g_answers.size());
    }
};

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The text of a field of a structured log message ("" when it has none).
std::string LogField(const GLogField* fields, gsize count, const char* key) {
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, key) != 0 || !fields[i].value) continue;
        const auto* text = static_cast<const char*>(fields[i].value);
        return fields[i].length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(fields[i].length));
    }
    return std::string();
}

// A toolkit critical (a widget used after it went, a call on a null model, a
// widget given less room than it needs) is a fault of the test that caused
// it, wherever it comes from; it is still printed as the toolkit would. GTK
// logs its own criticals structured; GLib hands the others to this writer too.
GLogWriterOutput ToolkitMessage(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR))
        ADD_FAILURE() << "toolkit critical (" << LogField(fields, count, "GLIB_DOMAIN")
                      << "): " << LogField(fields, count, "MESSAGE");
    return g_log_writer_default(level, fields, count, nullptr);
}

void AssertToFailure(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg) {
    ADD_FAILURE() << "wx assert " << file.utf8_string() << ":" << line << " " << func.utf8_string()
                  << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

}  // namespace
}  // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // A private home for configuration and device files.
    char tmpl[] = "/tmp/quib_test_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        std::fprintf(stderr, "cannot create a temporary directory\n");
        return 2;
    }
    testsupport::g_tempDir = dir;
    setenv("HOME", dir, 1);
    setenv("XDG_CONFIG_HOME", (testsupport::g_tempDir + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (testsupport::g_tempDir + "/data").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);

    wxApp::SetInstance(new testsupport::TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (DISPLAY=%s)\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 3;
    }
    wxTheApp->SetAppName("quib_configure");
    wxTheApp->CallOnInit();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(testsupport::AssertToFailure);
    g_log_set_writer_func(testsupport::ToolkitMessage, nullptr, nullptr);
    testsupport::ScriptedModalHook hook;
    hook.Register();

    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::ModalReset);
    int rc = 0;
    {
        // An active event loop, so that pumping dispatches timers and
        // toolkit events as the program's main loop would.
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        rc = RUN_ALL_TESTS();
    }

    hook.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(wxString::FromUTF8(testsupport::g_tempDir), wxPATH_RMDIR_RECURSIVE);
    return rc;
}
