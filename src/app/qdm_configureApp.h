#pragma once
// The application object: start-up, end, and the services the main window
// reaches through it (language choice, window replacement, command-line file).
#include "app/AppController.h"

#include <wx/app.h>

#include <optional>

class qdm_configureApp : public wxApp {
public:
    qdm_configureApp();

    bool OnInit() override;
    int OnExit() override;

    bool ChangeLanguage() { return controller_.ChangeLanguage(); }
    void RecreateMainFrame() { controller_.RecreateMainFrame(); }
    static std::optional<wxString> GetCommandLineFile() { return AppController::GetCommandLineFile(); }

private:
    AppController controller_;
};
