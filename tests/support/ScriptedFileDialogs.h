#pragma once
// The settings windows' file chooser answered with scripted paths
// (SettingsDialog::showFileDialog), for the tests of every window that
// chooses a settings file.
#include "session/SettingsDialog.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <deque>

namespace testsupport {

// Answers the settings windows' file dialogs with scripted paths, in order
// (an empty path is a cancelled dialog), for the life of the object.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs() : saved_(SettingsDialog::showFileDialog) {
        SettingsDialog::showFileDialog = [this](const SettingsDialog::FileDialogRequest&) {
            EXPECT_FALSE(paths_.empty()) << "unexpected file dialog";
            if (paths_.empty()) return wxString();
            const wxString path = paths_.front();
            paths_.pop_front();
            return path;
        };
    }
    ~ScriptedFileDialogs() {
        SettingsDialog::showFileDialog = saved_;
        EXPECT_TRUE(paths_.empty()) << "file dialog answers not used";
    }
    void Choose(const wxString& path) { paths_.push_back(path); }

private:
    SettingsDialog::FileDialogRunner saved_;
    std::deque<wxString> paths_;
};

}  // namespace testsupport
