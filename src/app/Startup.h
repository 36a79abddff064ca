#pragma once
// What the program does with its command line: show the usage, refuse a file
// that is not there, or start (with or without a settings file).
#include <wx/arrstr.h>
#include <wx/string.h>

struct StartupDecision {
    enum class Action {
        Start,         // create the main window; `file` is the settings file or empty
        ShowUsage,     // the help switch was given; `usage` holds the text
        FileNotFound,  // the named file is not a readable-kind file; `file` is its path
    };
    Action action = Action::Start;
    wxString file;   // absolute, normalised path
    wxString usage;
};

// Reads the program's arguments (args[0] is the program itself): the switch
// "-h"/"--help" and one optional settings file. Unknown switches and surplus
// arguments are not reported: reading stops there, keeping a file named before. A named file is made absolute (".", "..", "~"
// resolved against the working and home directories) and must exist as a
// file; a directory, a device or a pipe counts as not found. Paths of any
// length are accepted.
StartupDecision ParseCommandLine(const wxArrayString& args);

// The text of the "not found" message for `path`: the translated "File", the
// file's name (without its directory) in angle brackets and the translated
// "not found!".
wxString FileNotFoundMessage(const wxString& path);
