#pragma once
// A file chooser that lists only the files a test accepts.
//
// It looks and behaves like the toolkit's generic file control (directory
// label, file list, name field; navigation by double click, "..", or by typing
// a directory or a wildcard into the name field and pressing Enter) with three
// differences: a file is listed only when the test, given the file's full
// path, returns non-null; an accept button of the owner is enabled while the
// user has a file selected and disabled when the user selects ".." or a
// directory; and no filter choice is shown.
//
// The toolkit keeps the members of its generic file control private, so the
// control is our own, built over the toolkit's file list, whose listing
// (`UpdateFiles`) we replace.
#include <wx/containr.h>
#include <wx/control.h>
#include <wx/filectrl.h>
#include <wx/generic/filectrlg.h>

#include <cstdint>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

// Tells whether a file (by its full path) is one to offer: a fixed name for
// the kind of file, or null. The result is static and never freed.
using ImportRule = const char* (*)(wxString path);

// Files larger than this are never handed to a test (and so never parsed).
constexpr std::uint64_t kMaxTestedFileBytes = 1024 * 1024;

// True when `path` names a regular file (after symlinks) of at most
// kMaxTestedFileBytes that this process may read: the only files that are
// worth opening. FIFOs, devices and sockets would block or never end.
bool IsTestableFile(const wxString& path);

// The toolkit's file list, listing only the files its test accepts.
class wxFileListCtrlExt : public wxFileListCtrl {
public:
    // `fileTest` must not be null.
    wxFileListCtrlExt(wxWindow* parent, wxWindowID id, ImportRule fileTest, const wxString& wild,
                      bool showHidden, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxLC_LIST,
                      const wxValidator& validator = wxDefaultValidator,
                      const wxString& name = wxS("filelist"));

    // Refills the list: ".." (below the top), every sub-directory whatever its
    // name, then the files that match one of the wildcard's patterns
    // (separated by ";") and that the test accepts; sorted as the user chose.
    // Every refill asks the test anew.
    void UpdateFiles() override;

private:
    ImportRule fileTest;
};

// The chooser. Set `fileTest` and `acceptButton` before Create.
class wxGenericFileCtrlExt : public wxNavigationEnabled<wxControl>, public wxFileCtrlBase {
public:
    wxGenericFileCtrlExt() = default;

    // An empty `defaultDirectory` starts in the working directory. The style
    // takes wxFC_NOSHOWHIDDEN (no "Show hidden files" box) and
    // wxFC_MULTIPLE; a filter choice is never shown.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& defaultDirectory = wxEmptyString,
                const wxString& defaultFileName = wxEmptyString,
                const wxString& wildCard = wxS("*"), long style = wxFC_DEFAULT_STYLE,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                const wxString& name = wxS("wxfilectrl"));

    void SetWildcard(const wxString& wildCard) override;
    void SetFilterIndex(int filterindex) override;
    bool SetDirectory(const wxString& dir) override;
    bool SetFilename(const wxString& name) override;
    bool SetPath(const wxString& path) override;

    // The name and the directory of the file that the name field names
    // (relative names taken in the shown directory) or, with the field empty,
    // of the entry selected in the list; empty when there is neither.
    wxString GetFilename() const override;
    wxString GetDirectory() const override;
    wxString GetWildcard() const override { return wildCard; }
    // Directory and name joined with the platform's separator.
    wxString GetPath() const override;
    void GetPaths(wxArrayString& paths) const override;
    void GetFilenames(wxArrayString& files) const override;
    int GetFilterIndex() const override { return filterIndex; }
    bool HasMultipleFileSelection() const override { return (style & wxFC_MULTIPLE) != 0; }
    void ShowHidden(bool show) override;

    void GoToParentDir();
    wxString GetShownDirectory() const;

    wxFileListCtrlExt* GetFileList() const { return list; }
    wxTextCtrl* GetNameField() const { return text; }
    wxChoice* GetFilterChoice() const { return choice; }
    wxCheckBox* GetHiddenCheck() const { return check; }

    // Set by the owner before Create; neither is owned.
    ImportRule fileTest = nullptr;
    wxButton* acceptButton = nullptr;

private:
    void OnSelected(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnTextChange(wxCommandEvent& event);
    void OnChoiceFilter(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);

    // Goes into a directory, to the parent, or sets a wildcard, as the
    // typed or activated name asks; a file name reports an activation.
    void HandleAction(const wxString& name);
    // Shows `dir` (refilled), then the label; false when it is no directory.
    bool EnterDirectory(const wxString& dir);
    // Label and directory after the shown directory changed.
    void UpdateControls();
    void ClearNameField();
    // Tells the owner about a change (selection, folder, filter, activation).
    void SendChooserEvent(wxEventType type, const wxArrayString& files);
    void DeselectAll();
    void EnableAccept(bool enable);
    // The file the name field or the selection names; empty when none.
    wxFileName ChosenFile() const;
    wxString SelectedEntryName() const;

    long style = 0;
    wxString filterExtension;
    wxChoice* choice = nullptr;
    wxTextCtrl* text = nullptr;
    wxFileListCtrlExt* list = nullptr;
    wxCheckBox* check = nullptr;
    wxStaticText* label = nullptr;
    wxString dir;
    wxString fileName;
    wxString wildCard;
    int filterIndex = 0;
    bool inSelected = false;
    bool ignoreChanges = false;
    bool noSelChgEvent = false;
};
