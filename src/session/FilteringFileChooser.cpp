/*
 * Lists a directory's subfolders and those of its files that pass a test, and wraps the list in a
 * chooser with a path label, a name field and an optional check box for hidden files. A new
 * directory, wildcard or hidden state makes the list fill itself again through UpdateFiles, which
 * asks IsTestableFile before the file test. Selecting, typing and activating keep the name field
 * and the selection in step and send wxFileCtrlEvents. Handlers stay quiet while `ignoreChanges`
 * is set; it is saved and restored so that calls can nest.
 */
#include "session/FilteringFileChooser.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Window ids of the chooser's parts.
const wxWindowID kListId = wxNewId();
const wxWindowID kTextId = wxNewId();
const wxWindowID kChoiceId = wxNewId();
const wxWindowID kCheckId = wxNewId();

// The file list's size and look, as the toolkit's chooser has it.
const wxSize kListSize(400, 140);

const wxString kParentEntry = wxS("..");

// `dir` with exactly one separator at its end.
wxString WithSeparator(const wxString& dir) {
    if (!dir.empty() && dir.Last() == wxFILE_SEP_PATH) return dir;
    return dir + wxFILE_SEP_PATH;
}

// The separator makes wxFileName read the last part as a directory: "/home/" counts one directory,
// while "/home" would be a file in the root with none, and pass for the top.
bool IsTopDirectory(const wxString& dir) {
    return dir.empty() || wxFileName(WithSeparator(dir)).GetDirCount() == 0;
}

bool HasWildcard(const wxString& name) { return name.find_first_of(wxS("*?")) != wxString::npos; }

}  // namespace

// Tells whether a path may be given to a file test: a readable regular file within the size limit
// (exactly kMaxTestedFileBytes still passes). stat follows links, so a link counts as what it
// points to.
bool IsTestableFile(const wxString& path) {
    if (path.empty()) return false;
    const wxCharBuffer native = path.fn_str();
    if (!native.data() || !*native.data()) return false;  // not expressible as a file name here
    struct stat info {};
    if (::stat(native.data(), &info) != 0) return false;  // missing, dangling or looping link
    // Leaves out directories, devices and pipes; opening a pipe to test it could wait for a writer
    // without end.
    if (!S_ISREG(info.st_mode)) return false;
    // The sign is checked first, because a negative size would turn into a huge number in the
    // unsigned comparison.
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > kMaxTestedFileBytes) return false;
    return ::access(native.data(), R_OK) == 0;
}

// ---------------------------------------------------------------------------

wxFileListCtrlExt::wxFileListCtrlExt(wxWindow* parent, wxWindowID id, ImportRule test, const wxString& wild,
                                     bool showHidden, const wxPoint& pos, const wxSize& size, long style,
                                     const wxValidator& validator, const wxString& name)
    : wxFileListCtrl(parent, id, wild, showHidden, pos, size, style, validator, name), fileTest(test) {
    wxASSERT_MSG(fileTest, "the file list needs a test");
}

// Rebuilds the list from `m_dirName`, `m_wild` and `m_showHidden`. Entries are gathered first (the
// parent, the directories, then the files that match and pass) and put into the control
// afterwards, so the old content stays while the tests run.
void wxFileListCtrlExt::UpdateFiles() {
    // The toolkit's list names no directory ("*") until it is given one.
    if (m_dirName == wxS("*") || !fileTest) return;

    struct Entry {
        wxString path, name;
        wxFileData::fileType type;
        int image;
    };
    std::vector<Entry> entries;

    if (!IsTopDirectory(m_dirName)) {
        wxFileName up = wxFileName::DirName(m_dirName);
        up.RemoveLastDir();
        wxString parent = up.GetPath(wxPATH_GET_VOLUME);
        if (parent.empty()) parent = wxString(wxFILE_SEP_PATH);
        entries.push_back({parent, kParentEntry, wxFileData::is_dir, wxFileIconsTable::folder});
    }

    {
        // An unreadable directory lists no files; the toolkit's complaint is not shown.
        wxLogNull quiet;
        // `quiet` lives to the end of this block, so wxLog messages from the file tests in the
        // loop below are silenced too.
        wxDir dir(m_dirName);
        if (dir.IsOpened()) {
            const wxString prefix = WithSeparator(m_dirName);
            const int hidden = m_showHidden ? wxDIR_HIDDEN : 0;
            wxString name;
            // Directories are listed whatever the wildcard, since a filter that hid them would
            // block the way to the files below.
            for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | hidden); more;
                 more = dir.GetNext(&name))
                entries.push_back({prefix + name, name, wxFileData::is_dir, wxFileIconsTable::folder});

            // A file that matches two patterns is listed once.
            std::set<wxString> seen;
            wxStringTokenizer patterns(m_wild, wxS(";"));
            while (patterns.HasMoreTokens()) {
                const wxString pattern = patterns.GetNextToken().Strip(wxString::both);
                // Skips the gap in a wildcard such as "*.a;;*.b": wxDir takes an empty pattern as
                // every file.
                if (pattern.empty()) continue;
                for (bool more = dir.GetFirst(&name, pattern, wxDIR_FILES | hidden); more;
                     more = dir.GetNext(&name)) {
                    // With "*.xml;*.x*" the file a.xml turns up twice; the name is noted before
                    // the tests, so a file that failed is not tested again either.
                    if (!seen.insert(name).second) continue;
                    const wxString path = prefix + name;
                    if (!IsTestableFile(path) || !fileTest(path)) continue;
                    entries.push_back({path, name, wxFileData::is_file, wxFileIconsTable::file});
                }
            }
        }
    }

    // Emptying the list frees each entry's data (the toolkit list's own handler).
    DeleteAllItems();
    wxListItem item;
    item.m_itemId = 0;
    item.m_col = 0;
    for (const Entry& entry : entries) {
        // The list owns the data once Add succeeds; on failure it is freed here, and the item
        // index does not move, so positions stay without gaps.
        auto* data = new wxFileData(entry.path, entry.name, entry.type, entry.image);
        if (Add(data, item) == -1) {
            delete data;
            continue;
        }
        ++item.m_itemId;
    }
    SortItems(m_sort_field, m_sort_forward);
}

// ---------------------------------------------------------------------------

bool wxGenericFileCtrlExt::Create(wxWindow* parent, wxWindowID id, const wxString& defaultDirectory,
                                  const wxString& defaultFileName, const wxString& wild, long chooserStyle,
                                  const wxPoint& pos, const wxSize& size, const wxString& name) {
    wxASSERT_MSG(fileTest && acceptButton, "set the test and the accept button before Create");
    if (!fileTest || !acceptButton) return false;
    style = chooserStyle;
    if (!wxControl::Create(parent, id, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE, wxDefaultValidator, name))
        return false;

    dir = defaultDirectory.empty() ? wxGetCwd() : defaultDirectory;
    fileName = defaultFileName;

    auto* column = new wxBoxSizer(wxVERTICAL);
    label = new wxStaticText(this, wxID_ANY, dir, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_START);
    column->Add(label, 0, wxEXPAND | wxALL, 5);

    const long listStyle =
        wxLC_LIST | wxSUNKEN_BORDER | ((style & wxFC_MULTIPLE) ? 0L : static_cast<long>(wxLC_SINGLE_SEL));
    list = new wxFileListCtrlExt(this, kListId, fileTest, wxEmptyString, false, wxDefaultPosition, kListSize,
                                 listStyle);
    column->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    text = new wxTextCtrl(this, kTextId, fileName, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    nameRow->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(nameRow, 0, wxEXPAND);

    // The filter choice exists for the filter logic only and is never shown.
    choice = new wxChoice(this, kChoiceId);
    choice->Hide();

    if (!(style & wxFC_NOSHOWHIDDEN)) {
        check = new wxCheckBox(this, kCheckId, _("Show &hidden files"));
        column->Add(check, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
        check->Bind(wxEVT_CHECKBOX, &wxGenericFileCtrlExt::OnCheck, this);
    }

    SetSizer(column);

    Bind(wxEVT_LIST_ITEM_SELECTED, &wxGenericFileCtrlExt::OnSelected, this, kListId);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &wxGenericFileCtrlExt::OnActivated, this, kListId);
    text->Bind(wxEVT_TEXT_ENTER, &wxGenericFileCtrlExt::OnTextEnter, this);
    text->Bind(wxEVT_TEXT, &wxGenericFileCtrlExt::OnTextChange, this);
    choice->Bind(wxEVT_CHOICE, &wxGenericFileCtrlExt::OnChoiceFilter, this);

    // The wildcard first, so that entering the directory lists once.
    {
        // The flag stops the handlers of list and text events, not SendChooserEvent:
        // EnterDirectory still sends its folder event from here.
        const bool wasIgnoring = ignoreChanges;
        ignoreChanges = true;
        SetWildcard(wild);
        EnterDirectory(dir);
        if (!fileName.empty()) SetFilename(fileName);
        ignoreChanges = wasIgnoring;
    }

    SetInitialSize(size);
    Layout();
    return true;
}

// Splits a filter such as "XML|*.xml|Text|*.txt" into two choices and selects the first, so the
// list then shows "*.xml". An empty filter stands for "*"; one that does not parse becomes its own
// description and pattern.
void wxGenericFileCtrlExt::SetWildcard(const wxString& wild) {
    wxArrayString descriptions, filters;
    const wxString effective = wild.empty() ? wxString(wxS("*")) : wild;
    if (wxParseCommonDialogsFilter(effective, descriptions, filters) < 1 || filters.empty()) {
        descriptions.assign(1, effective);
        filters.assign(1, effective);
    }
    wildCard = effective;
    choice->Clear();
    // The choice owns the client data and frees it on Clear; SetFilterIndex reads the pattern back
    // from it.
    for (size_t i = 0; i < descriptions.size(); ++i) choice->Append(descriptions[i], new wxStringClientData(filters[i]));
    SetFilterIndex(0);
}

void wxGenericFileCtrlExt::SetFilterIndex(int index) {
    if (!choice || index < 0 || static_cast<unsigned>(index) >= choice->GetCount()) return;
    choice->SetSelection(index);
    filterIndex = index;
    auto* filter = static_cast<wxStringClientData*>(choice->GetClientObject(index));
    const wxString pattern = filter ? filter->GetData() : wxString(wxS("*"));
    // The extension a typed name without one would take (from "*.ext").
    filterExtension.clear();
    // "*.xml;*.cfg" gives ".xml"; "*" and "*.*" give no extension.
    const wxString first = pattern.BeforeFirst(wxS(';')).Strip(wxString::both);
    if (first.StartsWith(wxS("*.")) && !HasWildcard(first.Mid(2))) filterExtension = first.Mid(1);
    list->SetWild(pattern);
}

// Returns false and leaves the list as it is when the directory does not exist. The old flag value
// is restored rather than cleared, since Create calls this with the flag already set.
bool wxGenericFileCtrlExt::EnterDirectory(const wxString& target) {
    if (target.empty() || !wxDirExists(target)) return false;
    const bool wasIgnoring = ignoreChanges;
    ignoreChanges = true;
    list->GoToDir(target);
    ignoreChanges = wasIgnoring;
    UpdateControls();
    return true;
}

bool wxGenericFileCtrlExt::SetDirectory(const wxString& target) {
    if (!EnterDirectory(target)) return false;
    // UpdateControls has read `dir` back from the list, so this tells whether the list really
    // shows the target; comparing both as directories makes a trailing separator irrelevant.
    return wxFileName::DirName(dir).SameAs(wxFileName::DirName(target));
}

// Puts the name into the field whether or not the list has it, and returns true when an entry was
// found and selected. ChangeValue sends no text event.
bool wxGenericFileCtrlExt::SetFilename(const wxString& name) {
    const bool wasIgnoring = ignoreChanges;
    ignoreChanges = true;
    const long found = name.empty() ? -1 : list->FindItem(-1, name);
    DeselectAll();
    if (found != -1) {
        list->SetItemState(found, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list->EnsureVisible(found);
    }
    text->ChangeValue(name);
    fileName = name;
    ignoreChanges = wasIgnoring;
    return found != -1;
}

// "/a/b.xml" enters "/a" and then names "b.xml"; a bare name stays in the directory shown. When
// the directory cannot be entered, the name is left alone.
bool wxGenericFileCtrlExt::SetPath(const wxString& path) {
    const wxFileName target(path);
    if (!target.GetPath().empty() && !SetDirectory(target.GetPath())) return false;
    return SetFilename(target.GetFullName());
}

wxString wxGenericFileCtrlExt::SelectedEntryName() const {
    const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected == -1) return wxString();
    // ".." and directories name no file to choose.
    const auto* data = reinterpret_cast<const wxFileData*>(list->GetItemData(selected));
    if (!data || data->IsDir() || data->IsDrive()) return wxString();
    return list->GetItemText(selected);
}

// The one source of GetFilename, GetDirectory and GetPath. Text in the field wins over the
// selection, and a relative name is resolved against the shown directory: "sub/b.xml" in "/a"
// gives "/a/sub/b.xml", so GetDirectory returns "/a/sub". With neither a typed nor a selected name
// the result is empty.
wxFileName wxGenericFileCtrlExt::ChosenFile() const {
    wxString name = text->GetValue();
    if (name.empty()) name = SelectedEntryName();
    if (name.empty()) return wxFileName();
    wxFileName chosen(name);
    if (chosen.IsRelative()) chosen.MakeAbsolute(GetShownDirectory());
    return chosen;
}

wxString wxGenericFileCtrlExt::GetFilename() const { return ChosenFile().GetFullName(); }

wxString wxGenericFileCtrlExt::GetDirectory() const {
    const wxFileName chosen = ChosenFile();
    return chosen.GetFullName().empty() ? wxString() : chosen.GetPath();
}

wxString wxGenericFileCtrlExt::GetPath() const {
    const wxFileName chosen = ChosenFile();
    return chosen.GetFullName().empty() ? wxString() : chosen.GetFullPath();
}

void wxGenericFileCtrlExt::GetPaths(wxArrayString& paths) const {
    paths.clear();
    const wxString path = GetPath();
    if (!path.empty()) paths.push_back(path);
}

void wxGenericFileCtrlExt::GetFilenames(wxArrayString& files) const {
    files.clear();
    const wxString name = GetFilename();
    if (!name.empty()) files.push_back(name);
}

void wxGenericFileCtrlExt::ShowHidden(bool show) {
    const bool wasIgnoring = ignoreChanges;
    ignoreChanges = true;
    list->ShowHidden(show);
    ignoreChanges = wasIgnoring;
}

wxString wxGenericFileCtrlExt::GetShownDirectory() const { return list ? list->GetDir() : wxString(); }

void wxGenericFileCtrlExt::GoToParentDir() {
    const bool wasIgnoring = ignoreChanges;
    // Moving up can make the list select an entry by itself; the flag keeps OnSelected from taking
    // that for a user's choice.
    ignoreChanges = true;
    list->GoToParentDir();
    ignoreChanges = wasIgnoring;
    UpdateControls();
}

// Run after a change of directory: takes the path from the list rather than from the request, and
// sends the folder event even while `ignoreChanges` is set.
void wxGenericFileCtrlExt::UpdateControls() {
    dir = list->GetDir();
    label->SetLabel(dir);
    SendChooserEvent(wxEVT_FILECTRL_FOLDERCHANGED, wxArrayString());
}

void wxGenericFileCtrlExt::SendChooserEvent(wxEventType type, const wxArrayString& files) {
    wxFileCtrlEvent event(type, this, GetId());
    event.SetDirectory(GetShownDirectory());
    event.SetFilterIndex(filterIndex);
    event.SetFiles(files);
    ProcessWindowEvent(event);
}

void wxGenericFileCtrlExt::DeselectAll() {
    for (long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        list->SetItemState(item, 0, wxLIST_STATE_SELECTED);
}

void wxGenericFileCtrlExt::ClearNameField() {
    // As a change typed by the user: the list keeps no selection then.
    text->SetValue(wxString());
    DeselectAll();
}

void wxGenericFileCtrlExt::EnableAccept(bool enable) {
    if (acceptButton) acceptButton->Enable(enable);
}

// Two guards: `ignoreChanges` drops selections made by the code, and `inSelected` drops those that
// arise while this handler runs. Each return after that must clear `inSelected`, or later
// selections would be ignored.
void wxGenericFileCtrlExt::OnSelected(wxListEvent& event) {
    if (ignoreChanges || inSelected) return;
    inSelected = true;
    const wxString name = event.GetText();
    if (name == kParentEntry) {
        EnableAccept(false);
        ClearNameField();
        inSelected = false;
        return;
    }
    const wxString shown = GetShownDirectory();
    const wxString entryPath = shown.empty() ? name : WithSeparator(shown) + name;
    if (wxDirExists(entryPath)) {
        EnableAccept(false);
        ClearNameField();
        inSelected = false;
        return;
    }
    {
        // SetValue sends a text event, unlike ChangeValue; without the flag OnTextChange would
        // clear the selection just made.
        const bool wasIgnoring = ignoreChanges;
        ignoreChanges = true;
        text->SetValue(name);
        ignoreChanges = wasIgnoring;
    }
    if (list->GetSelectedItemCount() > 1) {
        const bool wasIgnoring = ignoreChanges;
        ignoreChanges = true;
        text->Clear();
        ignoreChanges = wasIgnoring;
    }
    if (!noSelChgEvent) {
        wxArrayString files;
        GetFilenames(files);
        SendChooserEvent(wxEVT_FILECTRL_SELECTIONCHANGED, files);
    }
    // Enabled after the listeners ran, so a listener that disabled the button is overruled.
    EnableAccept(true);
    inSelected = false;
}

void wxGenericFileCtrlExt::OnActivated(wxListEvent& event) { HandleAction(event.GetText()); }

void wxGenericFileCtrlExt::OnTextEnter(wxCommandEvent&) { HandleAction(text->GetValue()); }

void wxGenericFileCtrlExt::OnTextChange(wxCommandEvent&) {
    // A typed name wins over the list's selection.
    if (ignoreChanges) return;
    const bool wasIgnoring = ignoreChanges;
    ignoreChanges = true;
    DeselectAll();
    ignoreChanges = wasIgnoring;
}

void wxGenericFileCtrlExt::OnChoiceFilter(wxCommandEvent& event) {
    SetFilterIndex(event.GetSelection());
    SendChooserEvent(wxEVT_FILECTRL_FILTERCHANGED, wxArrayString());
}

void wxGenericFileCtrlExt::OnCheck(wxCommandEvent& event) { ShowHidden(event.IsChecked()); }

// Shared by activation and Enter. The order decides: with "/a" shown, ".." goes up, "*.xml"
// filters, "sub" enters "/a/sub" if that is a directory, and another name such as "b.xml" is
// reported as activated. Blank input does nothing.
void wxGenericFileCtrlExt::HandleAction(const wxString& typed) {
    wxString name = typed;
    name.Trim(true).Trim(false);
    if (name.empty()) return;
    if (name == kParentEntry) {
        GoToParentDir();
        return;
    }
    // "~/x" becomes the home directory plus "/x"; "~ann" stays as typed.
    if (name == wxS("~") || name.StartsWith(wxS("~/"))) name = wxGetUserHome() + name.Mid(1);

    if (HasWildcard(name)) {
        // A pattern typed into the name field becomes the list's wildcard.
        const bool wasIgnoring = ignoreChanges;
        ignoreChanges = true;
        // The list's pattern alone changes; `choice` and `filterIndex` keep the filter set before.
        list->SetWild(name);
        text->ChangeValue(wxString());
        ignoreChanges = wasIgnoring;
        return;
    }

    wxFileName target(name);
    if (target.IsRelative()) target.MakeAbsolute(GetShownDirectory());
    const wxString full = target.GetFullPath();
    if (wxDirExists(full)) {
        EnterDirectory(full);
        const bool wasIgnoring = ignoreChanges;
        ignoreChanges = true;
        text->ChangeValue(wxString());
        ignoreChanges = wasIgnoring;
        return;
    }
    wxArrayString activated;
    activated.push_back(target.GetFullName());
    SendChooserEvent(wxEVT_FILECTRL_FILEACTIVATED, activated);
}
