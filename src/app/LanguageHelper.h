#pragma once
// Decides which language the user interface speaks and remembers the choice.
//
// Message catalogues ("quib_configure.mo") live in sub-directories named after
// their language ("de", "de_DE", ...), directly or in their "LC_MESSAGES"
// folder, looked up below the working directory, then below the program's own
// directory (the build's place), then below the installed locale folder as
// seen from the program's directory (<prefix>/bin/../share/locale) and below
// the locale folder of the prefix configured at build time. English, the
// language of the program's own texts, needs none and is always offered.
#include <wx/arrstr.h>

#include <memory>
#include <string>
#include <vector>

class wxApp;
class wxLocale;

class LanguageHelper {
public:
    // The catalogue domain of the program's own texts.
    static const wxString kCatalogDomain;

    // Keeps the application (a back link only) and installs the stored language.
    explicit LanguageHelper(wxApp* app);
    // Stores the language in use, then removes the installed locale.
    ~LanguageHelper();

    LanguageHelper(const LanguageHelper&) = delete;
    LanguageHelper& operator=(const LanguageHelper&) = delete;

    // Installs the stored language. True when a stored language was installed
    // together with the program's catalogue, or is the built-in English. Without a stored value the
    // system's default language is installed with the toolkit's own catalogue
    // only, so the program's texts stay English for this run.
    bool LoadLanguage();

    // Fills `names` (language descriptions) and `ids` (toolkit language
    // identifiers) with the languages offered by sub-directories of `baseDir`
    // that hold the program's catalogue (directly or in "LC_MESSAGES").
    // Without `baseDir`: English first, the program's built-in language (no
    // catalogue needed), then those of the working directory, then the
    // further ones of the program's directory (where the build puts the
    // catalogues) and of the installed locale folders.
    static void ListLanguages(wxArrayString& names, std::vector<int>& ids);
    static void ListLanguages(wxArrayString& names, std::vector<int>& ids, const wxString& baseDir);

    // Lets the user pick one of the languages; true when one was chosen and
    // installed (with the toolkit's catalogue and the program's).
    bool ChooseLanguage(const wxArrayString& names, const std::vector<int>& ids);

    // Stores the installed locale's language, or 1 (unknown) without a locale.
    void SaveLanguage();

    // Whether the destructor stores the language (a start that ends before
    // the main window stores nothing).
    void SetSaveOnExit(bool save) { saveOnExit_ = save; }

    // The language SaveLanguage would store.
    int InstalledLanguage() const;
    wxLocale* GetLocale() const { return locale_.get(); }

private:
    // Replaces the installed locale by one for `language` (wxLocale flags).
    // With the toolkit's own catalogue (wxLOCALE_LOAD_DEFAULT) the texts GTK
    // draws itself (the standard buttons OK, Cancel, Yes, No) follow the
    // language too, even where the system has no locale for it.
    void InstallLocale(int language, int flags);
    // GTK's texts are translated by the C library's gettext, which takes the
    // language from LANGUAGE; its value before the first change comes back
    // with the next locale without the toolkit's catalogue, and at the end.
    void SetGettextLanguage(const wxString& name);
    void RestoreGettextLanguage();
    // Adds the program's catalogue to the installed locale.
    bool AddProgramCatalog();

    wxApp* app_;
    std::unique_ptr<wxLocale> locale_;
    bool saveOnExit_ = true;
    bool gettextLanguageSet_ = false;
    bool hadGettextLanguage_ = false;
    std::string gettextLanguageBefore_;
};
