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

#include "TestCatalogue.h"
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

using testsupport::CompiledCatalogue;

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
