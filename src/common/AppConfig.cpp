#include "common/AppConfig.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <cstdint>
#include <limits>

const wxString AppConfig::kAppName = wxS("quib_configure");

namespace {
const wxString kLanguageKey = wxS("/Language");
}  // namespace

wxString AppConfig::FilePath() {
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxFileName file(paths.GetUserConfigDir(), kAppName + wxS(".conf"));
    return file.GetFullPath();
}

void AppConfig::Install() {
    const wxString path = FilePath();
    // wxFileConfig reports unreadable or malformed files through wxLog; a
    // damaged preferences file is not worth a message box, so stay quiet.
    wxLogNull quiet;
    const wxString dir = wxFileName(path).GetPath();
    if (!wxFileName::DirExists(dir)) {
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    wxConfigBase::DontCreateOnDemand();
    // The toolkit's parser asserts on some malformed lines (a key without a
    // name); a damaged file must not stop the program with an assert box.
    wxAssertHandler_t assertHandler = wxSetAssertHandler(nullptr);
    auto* config = new wxFileConfig(kAppName, wxEmptyString, path, wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE);
    wxSetAssertHandler(assertHandler);
    delete wxConfigBase::Set(config);
}

wxConfigBase& AppConfig::Get() {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config) {
        Install();
        config = wxConfigBase::Get(false);
    }
    return *config;
}

void AppConfig::Flush() {
    wxLogNull quiet;
    Get().Flush();
}

std::optional<long> AppConfig::ReadInt32(const wxString& key) {
    wxLogNull quiet;
    wxString text;
    if (!Get().Read(key, &text)) return std::nullopt;
    text.Trim(true).Trim(false);
    long long value = 0;
    if (text.empty() || !text.ToLongLong(&value)) return std::nullopt;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<long>(value);
}

void AppConfig::WriteInt32(const wxString& key, long value) {
    wxLogNull quiet;
    Get().Write(key, static_cast<long>(static_cast<std::int32_t>(value)));
}

std::optional<long> AppConfig::ReadLanguage() { return ReadInt32(kLanguageKey); }

void AppConfig::WriteLanguage(long language) {
    WriteInt32(kLanguageKey, language);
    Flush();
}

wxString AppConfig::WindowKey(WindowPlace place) {
    switch (place) {
        case WindowPlace::MainFrame: return wxS("/windows/MainFrame/");
        case WindowPlace::SettingsDialog: return wxS("/windows/settingsdialog/");
    }
    return wxS("/windows/other/");
}

std::optional<WindowGeometry> AppConfig::ReadWindowGeometry(WindowPlace place) {
    const wxString base = WindowKey(place);
    WindowGeometry g;
    // Read in the stored order; the first missing value ends the search.
    auto h = ReadInt32(base + wxS("h"));
    if (!h) return std::nullopt;
    auto w = ReadInt32(base + wxS("w"));
    if (!w) return std::nullopt;
    auto x = ReadInt32(base + wxS("x"));
    if (!x) return std::nullopt;
    auto y = ReadInt32(base + wxS("y"));
    if (!y) return std::nullopt;
    g.h = *h;
    g.w = *w;
    g.x = *x;
    g.y = *y;
    return g;
}

void AppConfig::WriteWindowGeometry(WindowPlace place, const WindowGeometry& geometry) {
    const wxString base = WindowKey(place);
    WriteInt32(base + wxS("h"), geometry.h);
    WriteInt32(base + wxS("w"), geometry.w);
    WriteInt32(base + wxS("x"), geometry.x);
    WriteInt32(base + wxS("y"), geometry.y);
    Flush();
}

void AppConfig::Clear() {
    wxLogNull quiet;
    Get().DeleteAll();
    // DeleteAll removes the file; the next write creates it again.
}
