#pragma once
// The application's start-up, language and main-window work, apart from the
// wxApp object itself so that it can be driven from tests without a second
// application object. qdm_configureApp forwards to one instance.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <optional>

class wxApp;
class LanguageHelper;
class qdm_configureFrame;

class AppController {
public:
    explicit AppController(wxApp& app);
    ~AppController();

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // OnInit's work. Installs the language, reads the command line (args[0] is
    // the program), refuses a missing file with a message box and creates and
    // shows the main window. False ends the program at once.
    bool Start(const wxArrayString& args);
    // OnExit's work: stores the language and removes the locale.
    void Stop();

    // Lets the user choose another language; true when one was installed.
    bool ChangeLanguage();
    // Replaces the main window by a new one built in the installed language.
    // The old window goes without a close event, so it stores no geometry.
    void RecreateMainFrame();

    LanguageHelper* GetLanguageHelper() const { return languageHelper_.get(); }

    // The controller the main window talks to (the most recently created one).
    static AppController* Current();

    // The settings file named on the command line (absolute path), if any.
    static std::optional<wxString> GetCommandLineFile();
    static void SetCommandLineFile(const std::optional<wxString>& file);

    // The modal box shown for a command-line file that is not there.
    static void ShowFileNotFound(const wxString& path);

private:
    qdm_configureFrame* CreateMainFrame();
    void EndWithoutMainWindow();

    wxApp& app_;
    std::unique_ptr<LanguageHelper> languageHelper_;
};
