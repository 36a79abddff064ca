#pragma once
// Small fixtures shared by the application tests: a fresh configuration, a
// temporary working directory, and compiled message catalogues.
#include "common/AppConfig.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <string>

#include "TestSupport.h"

namespace apptest {

// A directory below the test's private temp folder, created empty.
inline wxString MakeTempSubdir(const wxString& name) {
    wxFileName dir(wxString::FromUTF8(testsupport::TempDir()), wxEmptyString);
    dir.AppendDir(name);
    const wxString path = dir.GetPath();
    if (wxFileName::DirExists(path)) wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return path;
}

inline bool WriteFile(const wxString& path, const std::string& bytes) {
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
}

// A compiled (GNU .mo) catalogue holding `texts` (original -> translation),
// declared as UTF-8.
inline std::string CompiledCatalogue(std::map<std::string, std::string> texts) {
    texts[""] = "Content-Type: text/plain; charset=UTF-8\n";
    const std::uint32_t n = static_cast<std::uint32_t>(texts.size());
    const std::uint32_t origTable = 28, transTable = origTable + 8 * n;
    std::uint32_t offset = transTable + 8 * n;
    std::string head, tables, strings;
    auto put = [](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(head, 0x950412de);
    put(head, 0);
    put(head, n);
    put(head, origTable);
    put(head, transTable);
    put(head, 0);
    put(head, offset);
    std::string origs, trans;
    for (const auto& [orig, tr] : texts) {  // std::map keeps the originals sorted
        put(origs, static_cast<std::uint32_t>(orig.size()));
        put(origs, offset);
        strings += orig;
        strings.push_back('\0');
        offset += static_cast<std::uint32_t>(orig.size() + 1);
    }
    for (const auto& [orig, tr] : texts) {
        put(trans, static_cast<std::uint32_t>(tr.size()));
        put(trans, offset);
        strings += tr;
        strings.push_back('\0');
        offset += static_cast<std::uint32_t>(tr.size() + 1);
    }
    return head + origs + trans + strings;
}

// German texts used by the language tests.
inline std::map<std::string, std::string> GermanTexts() {
    return {{"File", "Datei"},
            {"not found!", "nicht gefunden!"},
            {"Error!", "Fehler!"},
            {"Name", "Name"},
            {"QUIB Configurator, version", "QUIB Konfigurator, Version"},
            {"Configure", "Konfigurieren"}};
}

// Changes the working directory for the scope.
class ScopedCwd {
public:
    explicit ScopedCwd(const wxString& dir) : old_(wxGetCwd()) { EXPECT_TRUE(wxSetWorkingDirectory(dir)); }
    ~ScopedCwd() { wxSetWorkingDirectory(old_); }

private:
    wxString old_;
};

using testsupport::ActiveEventLoop;

// Starts each test from an empty configuration file.
inline void ResetConfig() {
    AppConfig::Install();
    AppConfig::Clear();
}

}  // namespace apptest
