#include "app/Startup.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgout.h>

#include <string>
#include <vector>

namespace {

// The description texts are shown as they are, in English.
const wxCmdLineEntryDesc kCommandLineDescription[] = {
    {wxCMD_LINE_SWITCH, "h", "help", wxTRANSLATE("displays help on the command line parameters"),
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_PARAM, nullptr, nullptr, wxTRANSLATE("input file"), wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL},
    wxCMD_LINE_DESC_END,
};

// Swallows the parser's own error output for the duration of a parse.
class SilentMessageOutput : public wxMessageOutput {
public:
    void Output(const wxString&) override {}
};

wxString NormalisedPath(const wxString& argument) {
    wxFileName name(argument);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                   wxPATH_NORM_LONG);
    return name.GetFullPath();
}

}  // namespace

StartupDecision ParseCommandLine(const wxArrayString& args) {
    StartupDecision decision;

    // wxCmdLineParser wants a mutable argv.
    std::vector<std::wstring> storage;
    for (const wxString& arg : args) storage.push_back(arg.ToStdWstring());
    std::vector<wxChar*> argv;
    for (std::wstring& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    wxCmdLineParser parser(kCommandLineDescription);
    parser.SetCmdLine(static_cast<int>(storage.size()), argv.data());
    {
        // Parse errors (unknown switches, surplus arguments) are not reported;
        // the parser stops at the first one, keeping what it read before.
        const bool wasLogging = wxLog::EnableLogging(false);
        SilentMessageOutput silent;
        wxMessageOutput* output = wxMessageOutput::Set(&silent);
        parser.Parse(false);
        wxMessageOutput::Set(output);
        wxLog::EnableLogging(wasLogging);
    }

    if (parser.Found(wxS("h"))) {
        decision.action = StartupDecision::Action::ShowUsage;
        decision.usage = parser.GetUsageString();
        return decision;
    }
    if (parser.GetParamCount() == 0) return decision;

    decision.file = NormalisedPath(parser.GetParam(0));
    // Only an existing file can be opened as settings; a directory is no
    // settings file, and reading a pipe or a device could block for ever.
    if (!wxFileName::Exists(decision.file, wxFILE_EXISTS_REGULAR)) {
        decision.action = StartupDecision::Action::FileNotFound;
    }
    return decision;
}

wxString FileNotFoundMessage(const wxString& path) {
    wxFileName name(path);
    wxString shown = name.GetFullName();
    // A path that ends in a separator names its last directory.
    if (shown.empty() && name.GetDirCount() > 0) shown = name.GetDirs().Last();
    return _("File") + wxS(" <") + shown + wxS("> ") + _("not found!");
}
