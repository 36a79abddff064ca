#include "app/LanguageHelper.h"

#include "common/AppConfig.h"
#include "quib_install_dirs.h"

#include <wx/choicdlg.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

const wxString LanguageHelper::kCatalogDomain = wxS("quib_configure");

namespace {

// The directory that holds the running program.
wxString ProgramDirectory() {
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

// The folders below which the program's catalogues are looked up after the
// working directory, in this order: the program's own folder (where the build
// puts them), the installed locale folder seen from the program's folder
// (a copy staged or moved elsewhere), and the installed locale folder.
wxArrayString CatalogueDirectories() {
    wxArrayString dirs;
    const wxString programDir = ProgramDirectory();
    if (!programDir.empty()) {
        dirs.push_back(programDir);
        wxFileName relative = wxFileName::DirName(programDir + wxFILE_SEP_PATH +
                                                  wxString::FromUTF8(kLocaleDirFromProgramDir));
        relative.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        dirs.push_back(relative.GetPath());
    }
    dirs.push_back(wxString::FromUTF8(kInstalledLocaleDir));
    return dirs;
}

// Catalogues are looked up below the working directory, then below the
// folders above. The toolkit keeps each prefix only once.
void AddCatalogPrefixes() {
    wxLocale::AddCatalogLookupPathPrefix(wxS("."));
    for (const wxString& dir : CatalogueDirectories()) wxLocale::AddCatalogLookupPathPrefix(dir);
}

// Tells the C library's gettext that LANGUAGE changed: it keeps the texts it
// found until the catalogues are said to have changed.
void GettextLanguageChanged() { textdomain(textdomain(nullptr)); }

// The messages locale under which the C library's gettext honours LANGUAGE:
// it ignores LANGUAGE while messages are in the plain "C" locale.
void LetGettextFollowLanguage() {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages && (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0))
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    GettextLanguageChanged();
}

// The language of the program's own texts: it needs no catalogue.
constexpr int kBuiltInLanguage = wxLANGUAGE_ENGLISH;

// The choice of a language: the toolkit's single-choice dialog, centred, the
// first entry selected, its list 200 x 150 device-independent pixels. The
// toolkit's one-call choice ignores the size it is given and leaves the list
// three rows high: too low for its scroll bars when GTK first lays the
// dialog out, which GTK reports as a critical.
class LanguageChoice : public wxSingleChoiceDialog {
public:
    explicit LanguageChoice(const wxArrayString& names)
        : wxSingleChoiceDialog(nullptr, _("Select the language"), _("Language"), names) {
        m_listbox->SetMinSize(FromDIP(wxSize(kListWidth, kListHeight)));
        GetSizer()->SetSizeHints(this);
        Centre(wxBOTH);
        SetSelection(0);
    }

private:
    static constexpr int kListWidth = 200;
    static constexpr int kListHeight = 150;
};

}  // namespace

LanguageHelper::LanguageHelper(wxApp* app) : app_(app) { LoadLanguage(); }

LanguageHelper::~LanguageHelper() {
    if (saveOnExit_) SaveLanguage();
    locale_.reset();
    RestoreGettextLanguage();
    // Packet and file code formats numbers with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
}

void LanguageHelper::InstallLocale(int language, int flags) {
    locale_.reset();
    // A language the C library has no locale for still gets its catalogue;
    // the toolkit's warning about the missing system locale is not shown.
    wxLogNull quiet;
    locale_ = std::make_unique<wxLocale>();
    locale_->Init(language, flags);
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
    if ((flags & wxLOCALE_LOAD_DEFAULT) && language != wxLANGUAGE_DEFAULT && info)
        SetGettextLanguage(info->CanonicalName);
    else
        RestoreGettextLanguage();
    std::setlocale(LC_NUMERIC, "C");
}

void LanguageHelper::SetGettextLanguage(const wxString& name) {
    if (!gettextLanguageSet_) {
        const char* before = std::getenv("LANGUAGE");
        hadGettextLanguage_ = before != nullptr;
        gettextLanguageBefore_ = before ? before : "";
        gettextLanguageSet_ = true;
    }
    setenv("LANGUAGE", name.utf8_string().c_str(), 1);
    LetGettextFollowLanguage();
}

void LanguageHelper::RestoreGettextLanguage() {
    if (!gettextLanguageSet_) return;
    if (hadGettextLanguage_)
        setenv("LANGUAGE", gettextLanguageBefore_.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    gettextLanguageSet_ = false;
    GettextLanguageChanged();
}

bool LanguageHelper::AddProgramCatalog() {
    wxLogNull quiet;
    return locale_ && locale_->AddCatalog(kCatalogDomain);
}

bool LanguageHelper::LoadLanguage() {
    const std::optional<long> stored = AppConfig::ReadLanguage();
    if (!stored) {
        InstallLocale(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
        return false;
    }
    if (*stored == 0) return false;

    wxArrayString names;
    std::vector<int> ids;
    ListLanguages(names, ids);
    for (int id : ids) {
        if (id != *stored) continue;
        // The toolkit's own texts (its standard buttons and dialogs) follow
        // the language as they do after a choice from the menu.
        InstallLocale(id, wxLOCALE_LOAD_DEFAULT);
        AddCatalogPrefixes();
        if (AddProgramCatalog() || id == kBuiltInLanguage) return true;
        // Without the program's catalogue the toolkit's texts stay as they are.
        InstallLocale(id, 0);
    }
    return false;
}

void LanguageHelper::ListLanguages(wxArrayString& names, std::vector<int>& ids) {
    ListLanguages(names, ids, wxGetCwd());
    // The build places the catalogues beside the program, an installation
    // below its locale folder, so a user who starts it from anywhere is
    // offered them too; a language already found is offered once.
    std::vector<wxFileName> searched{wxFileName::DirName(wxGetCwd())};
    for (const wxString& dir : CatalogueDirectories()) {
        const wxFileName place = wxFileName::DirName(dir);
        if (std::any_of(searched.begin(), searched.end(),
                        [&](const wxFileName& done) { return done.SameAs(place); }))
            continue;
        searched.push_back(place);
        wxArrayString moreNames;
        std::vector<int> moreIds;
        ListLanguages(moreNames, moreIds, dir);
        for (size_t i = 0; i < moreIds.size(); ++i) {
            if (std::find(ids.begin(), ids.end(), moreIds[i]) != ids.end()) continue;
            names.push_back(moreNames[i]);
            ids.push_back(moreIds[i]);
        }
    }
    // The program's own language comes first, so that a choice of another
    // can be undone; a catalogue of its own offers it already.
    if (std::find(ids.begin(), ids.end(), kBuiltInLanguage) != ids.end()) return;
    const wxLanguageInfo* builtIn = wxLocale::GetLanguageInfo(kBuiltInLanguage);
    if (!builtIn) return;
    names.insert(names.begin(), builtIn->Description);
    ids.insert(ids.begin(), kBuiltInLanguage);
}

void LanguageHelper::ListLanguages(wxArrayString& names, std::vector<int>& ids,
                                   const wxString& baseDir) {
    names.clear();
    ids.clear();
    wxLogNull quiet;
    wxDir dir(baseDir);
    if (!dir.IsOpened()) return;
    wxString sub;
    for (bool more = dir.GetFirst(&sub, wxS("*"), wxDIR_DIRS); more; more = dir.GetNext(&sub)) {
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(sub);
        if (!info) continue;
        // Beside the program: <language>/; installed: <language>/LC_MESSAGES/.
        wxFileName catalogue(baseDir, kCatalogDomain + wxS(".mo"));
        catalogue.AppendDir(sub);
        if (!catalogue.FileExists()) {
            catalogue.AppendDir(wxS("LC_MESSAGES"));
            if (!catalogue.FileExists()) continue;
        }
        names.push_back(info->Description);
        ids.push_back(info->Language);
    }
}

bool LanguageHelper::ChooseLanguage(const wxArrayString& names, const std::vector<int>& ids) {
    // Nothing to choose from (the toolkit's choice cannot show an empty list).
    if (names.size() != ids.size() || names.empty()) return false;
    LanguageChoice dialog(names);
    if (dialog.ShowModal() != wxID_OK) return false;
    const int choice = dialog.GetSelection();
    if (choice < 0 || static_cast<size_t>(choice) >= ids.size()) return false;
    InstallLocale(ids[choice], wxLOCALE_LOAD_DEFAULT);
    AddCatalogPrefixes();
    AddProgramCatalog();
    return true;
}

int LanguageHelper::InstalledLanguage() const {
    return locale_ ? locale_->GetLanguage() : static_cast<int>(wxLANGUAGE_UNKNOWN);
}

void LanguageHelper::SaveLanguage() { AppConfig::WriteLanguage(InstalledLanguage()); }
