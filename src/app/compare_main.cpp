// quib_compare: the differences between two settings files, for scripts.
// It names items and values as the settings tree does (the same outline,
// tree/Outline.h, and the same comparison, session/Differences.h) and needs
// no display: it links the toolkit's base library only.
//
//   quib_compare compare A.quib B.quib
//
// prints one tab-separated line a difference (kind, group, item, A's value,
// B's value), and exits as diff(1) does: 0 when the files give the same
// settings, 1 when they differ, 2 on an error, said on standard error in one
// line that names the file and why.
#include "common/ProgramVersion.h"
#include "session/Differences.h"
#include "tree/Outline.h"
#include "models/QuibModel.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kProgram = "quib_compare";

void Print(std::FILE* to, const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    std::fwrite(bytes.data(), 1, bytes.length(), to);
}

// The language the environment asks for: LANGUAGE (its first entry), else
// LC_ALL, LC_MESSAGES or LANG, as gettext reads them; "" for none or "C".
wxString AskedLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        wxString language = wxString::FromUTF8(value).BeforeFirst(':').BeforeFirst('.').BeforeFirst('@');
        if (language == "C" || language == "POSIX") return wxString();
        if (!language.empty()) return language;
    }
    return wxString();
}

// The program's catalogue in the asked language: looked up beside the
// program (the build folder), below the working directory and where the
// toolkit looks for installed catalogues.
void UseAskedLanguage() {
    const wxString language = AskedLanguage();
    if (language.empty()) return;
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxS("."));
    const wxString programDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    if (!programDir.empty()) wxFileTranslationsLoader::AddCatalogLookupPathPrefix(programDir);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(language.BeforeFirst('_'));
    translations->AddCatalog(wxS("quib_configure"));
}

wxString Usage() {
    return wxString::Format(_("Usage: %s compare A.quib B.quib\n"
                              "Prints the settings in which two settings files of one model differ, one line a "
                              "setting, its columns separated by tabs: the kind (\"differs\", \"not in the file\": "
                              "B does not give it, \"not read\": A does not give it), the group, the item, A's "
                              "value and B's value, as the settings tree names and shows them. What a load of a "
                              "file names follows on lines of the kind \"note\".\n"
                              "Exit status: 0 when the files give the same settings, 1 when they differ, 2 on an "
                              "error.\n"
                              "  --help     this text\n"
                              "  --version  the program's version\n"),
                            kProgram);
}

int Fail(const wxString& why) {
    Print(stderr, wxString(kProgram) + wxS(": ") + why + wxS("\n"));
    return 2;
}

int Compare(const wxString& first, const wxString& second) {
    compare::LoadedFile a = compare::LoadFile(first);
    if (!a.model) return Fail(a.error);
    compare::LoadedFile b = compare::LoadFile(second);
    if (!b.model) return Fail(b.error);
    const wxString modelA = compare::ModelNameOf(*a.model), modelB = compare::ModelNameOf(*b.model);
    if (modelA != modelB)
        return Fail(wxString::Format(_("%s: a settings file of %s, %s is one of %s"), second, modelB, first, modelA));
    auto* quibA = dynamic_cast<QuibModel*>(a.model.get());
    auto* quibB = dynamic_cast<QuibModel*>(b.model.get());
    if (!quibA || !quibB) return Fail(wxString::Format(_("%s: not a settings file of any model"), first));
    const std::vector<compare::Row> rows = compare::CompareOutlines(tree::BuildOutline(*quibA), tree::BuildOutline(*quibB));
    Print(stdout, compare::RowsAsText(rows));
    for (const wxString& note : a.notes) Print(stdout, wxS("note\t") + first + wxS("\t") + note + wxS("\n"));
    for (const wxString& note : b.notes) Print(stdout, wxS("note\t") + second + wxS("\t") + note + wxS("\n"));
    return rows.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        std::fprintf(stderr, "%s: the toolkit could not start\n", kProgram);
        return 2;
    }
    UseAskedLanguage();
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 2 && command == "--help") {
        Print(stdout, Usage());
        return 0;
    }
    if (argc == 2 && command == "--version") {
        Print(stdout, wxString(kProgram) + wxS(" ") + ProgramVersionText() + wxS("\n"));
        return 0;
    }
    if (argc == 4 && command == "compare")
        return Compare(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]));
    Print(stderr, Usage());
    return 2;
}
