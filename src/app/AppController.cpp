/*
 * Runs the application's life around the main window. Start installs the language, lets
 * ParseCommandLine choose between usage text, refusal and normal start, and only in the last case
 * creates the frame. A file from the command line waits in a file-wide variable until the frame's
 * list refresh asks for it. The language is stored when languageHelper_ is destroyed, so saving
 * has to be switched off before the reset if a run shall leave no trace.
 */
#include "app/AppController.h"

#include "common/AppConfig.h"
#include "app/LanguageHelper.h"
#include "app/Startup.h"
#include "app/qdm_configureFrame.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/msgout.h>

namespace {
AppController* g_current = nullptr;
std::optional<wxString> g_commandLineFile;
}  // namespace

AppController::AppController(wxApp& app) : app_(app) { g_current = this; }

// OnExit may have called Stop already; resetting an empty pointer does nothing, so the language is
// stored once.
AppController::~AppController() {
    Stop();
    // A controller created later has taken over g_current and keeps it.
    if (g_current == this) g_current = nullptr;
}

AppController* AppController::Current() { return g_current; }

std::optional<wxString> AppController::GetCommandLineFile() { return g_commandLineFile; }

void AppController::SetCommandLineFile(const std::optional<wxString>& file) {
    g_commandLineFile = file;
}

void AppController::ShowFileNotFound(const wxString& path) {
    wxMessageBox(FileNotFoundMessage(path), _("Error!"), wxOK | wxCENTRE, nullptr);
}

bool AppController::Start(const wxArrayString& args) {
    AppConfig::Get();
    // The language comes first, so that every message below is translated.
    languageHelper_ = std::make_unique<LanguageHelper>(&app_);

    const StartupDecision decision = ParseCommandLine(args);
    switch (decision.action) {
        case StartupDecision::Action::ShowUsage:
            if (wxMessageOutput* out = wxMessageOutput::Get()) out->Output(decision.usage);
            EndWithoutMainWindow();
            return false;
        case StartupDecision::Action::FileNotFound:
            ShowFileNotFound(decision.file);
            EndWithoutMainWindow();
            return false;
        case StartupDecision::Action::Start:
            break;
    }
    // Without a named file, a value set earlier through SetCommandLineFile stays.
    if (!decision.file.empty()) SetCommandLineFile(decision.file);

    wxInitAllImageHandlers();
    CreateMainFrame();
    return true;
}

void AppController::EndWithoutMainWindow() {
    // A run that never reached the main window leaves "Language" as it was.
    if (languageHelper_) languageHelper_->SetSaveOnExit(false);
    languageHelper_.reset();
}

void AppController::Stop() {
    // The helper's destructor stores the language.
    languageHelper_.reset();
}

qdm_configureFrame* AppController::CreateMainFrame() {
    auto* frame = new qdm_configureFrame(nullptr, wxID_ANY);
    frame->Show();
    app_.SetTopWindow(frame);
    return frame;
}

bool AppController::ChangeLanguage() {
    // Before Start and after Stop there is no helper; false tells the frame to keep its window.
    if (!languageHelper_) return false;
    wxArrayString names;
    std::vector<int> ids;
    LanguageHelper::ListLanguages(names, ids);
    return languageHelper_->ChooseLanguage(names, ids);
}

void AppController::RecreateMainFrame() {
    if (wxWindow* old = app_.GetTopWindow()) {
        // Unlink first: the program keeps running while the old window is
        // destroyed, since the new one exists by then.
        app_.SetTopWindow(nullptr);
        old->Destroy();
    }
    CreateMainFrame();
}
