// The file actions of the settings window: "Save to file", "Read from file"
// and the tree root's "Import" menu. The window only chooses the file and
// reacts to the result; reading and writing settings files is the model's
// business. Nothing here talks to the device: loaded or imported settings are
// marked pending, so that a later "Write to device" sends them.
#include "session/SettingsDialog.h"

#include "device/qdm_device.h"
#include "files/SettingsFileFormat.h"
#include "models/QuibModel.h"
#include "session/Differences.h"
#include "session/DifferencesDialog.h"
#include "session/ImportDialog.h"
#include "session/ListMessageBox.h"
#include "session/OwnedModal.h"
#include "session/LoadNotes.h"
#include "session/SettingNames.h"
#include "tree/Outline.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Settings files carry this extension.
const char* const kSettingsFileWildcard = "*.quib";

wxString RunFileDialog(const SettingsDialog::FileDialogRequest& request) {
    wxFileDialog dialog(request.parent, request.message, wxEmptyString, request.defaultFile, request.wildcard,
                        request.style);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

bool IsControlCharacter(wxUint32 code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace

SettingsDialog::FileDialogRunner SettingsDialog::showFileDialog = &RunFileDialog;

wxString SettingsDialog::PlainFileName(const wxString& name) {
    // A device may name itself anything, "../x" or "a/b" included: a default
    // file name must never lead the file dialog into another folder.
    const wxString separators = wxS("/\\") + wxFileName::GetForbiddenChars();
    wxString plain;
    for (wxUniChar c : name) {
        if (IsControlCharacter(c.GetValue())) continue;
        plain += separators.Find(c) == wxNOT_FOUND ? c : wxUniChar('_');
    }
    plain.Trim(true).Trim(false);
    // "." and ".." name folders, not files.
    if (plain.find_first_not_of(wxS('.')) == wxString::npos) return wxString();
    return plain;
}

wxString SettingsDialog::WithSettingsExtension(const wxString& path) {
    const wxString extension = wxString::FromAscii(kSettingsFileWildcard + 2);
    if (wxFileName(path).GetExt().IsSameAs(extension, false)) return path;
    return path + wxS(".") + extension;
}

wxString SettingsDialog::ChooseFile(const wxString& message, long style) {
    const FileDialogRequest request{this, message, defaultFileName, wxString::FromAscii(kSettingsFileWildcard),
                                    style};
    return showFileDialog ? showFileDialog(request) : wxString();
}

wxString SettingsDialog::FileReadProblemText(FileReadProblem problem, int error) {
    static_assert(settingsfile::kMaxFileBytes == 1u << 20, "the text names the limit");
    switch (problem) {
    case FileReadProblem::None: break;
    case FileReadProblem::TooBig: return _("The file is too big for a settings file (over 1 MiB).");
    case FileReadProblem::NotAFile:
        return _("This is no regular file (a folder, a pipe or a device): it cannot be read as settings.");
    case FileReadProblem::Unreadable: {
        wxString text = _("The file could not be read.");
        if (error != 0) text += wxS("\n") + wxSysErrorMsgStr(error);
        return text;
    }
    }
    return wxString();
}

bool SettingsDialog::ReportLoadFailure(int result, const SettingsFileNotes& notes, wxWindow* parent) {
    wxString message;
    if (result == kLoadUnreadable) {
        // A file that could not be read at all says why; one that was read
        // but holds no settings of the model blames the device, as ever.
        message = FileReadProblemText(notes.readProblem, notes.readError);
        if (message.empty()) message = _("Incompatible device");
    } else if (result == kLoadNoSettings) {
        message = _("The file holds no settings.");
    } else {
        return false;
    }
    ShowNotice(parent, message, _("Error!"), wxICON_ERROR);
    return true;
}

void SettingsDialog::ReportSkippedElements() {
    if (!model || IsGone()) return;
    // Taken, so that a later import that loads nothing does not repeat it.
    const std::vector<SkippedElement> skipped = std::exchange(model->fileNotes.skipped, {});
    const std::vector<CountTaken> counts = std::exchange(model->fileNotes.countsTaken, {});
    ReportLeftElements(skipped);
    if (counts.empty() || IsGone()) return;
    wxArrayString lines;
    for (const CountTaken& count : counts) lines.Add(CountTakenLine(*model, count));
    ShowListMessage(this, CountsTakenHeading(), lines, _("Notice!"), wxICON_WARNING);
}

void SettingsDialog::ReportLeftElements(const std::vector<SkippedElement>& skipped) {
    if (skipped.empty()) return;
    // Each name says why it was left: one reason in the message, several
    // as headings over their names.
    const auto groups = ByReason(skipped);
    if (groups.size() == 1) {
        ShowListMessage(this, LeftForOneReason(groups.front().first), NamedFileElements(*model, skipped),
                        _("Notice!"), wxICON_WARNING);
        return;
    }
    wxArrayString lines;
    for (const auto& [reason, left] : groups) {
        lines.Add(ReasonHeading(reason));
        for (const wxString& name : NamedFileElements(*model, left)) lines.Add(wxS("    ") + name);
    }
    ShowListMessage(this, _("These settings were left as they were, for the reasons given above their names:"),
                    lines, _("Notice!"), wxICON_WARNING);
}

void SettingsDialog::ShowLoadedSettings() {
    editButton->Disable();
    model->BuildSettingsTree();
    // What was loaded waits for "Write to device" (or "Save to file"): every
    // model shows it red, the first family's tree too.
    PaintPendingItems();
    editButton->Enable();
    saveButton->Enable();
    if (IsDeviceWindow()) {
        writeEnabled = 1;
        // With the device away (or locked, or a session running) the next
        // link-up or the session's end decides.
        GiveBackSessionButtons();
    }
}

void SettingsDialog::OnSaveToFile(wxCommandEvent&) {
    if (!model || closing) return;
    // A window without a product name (or of the oldest model, which names
    // itself only when asked) proposes the device's name the first time.
    if (defaultFileName.empty()) defaultFileName = PlainFileName(model->GetDeviceName());

    // Replacing an existing file is asked about first.
    const wxString chosen = ChooseFile(_("Save file as"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chosen.empty()) return;
    // A name typed without the extension still gives a settings file, one
    // that the open dialogs list; the file dialog asked only about the name
    // as typed, so replacing the extended one is asked about here.
    const wxString path = WithSettingsExtension(chosen);
    if (path != chosen && wxFileName::Exists(path) &&
        wxMessageBox(wxString::Format(_("A file named \"%s\" already exists. Do you want to replace it?"),
                                      wxFileName(path).GetFullName()),
                     _("Save file as"), wxYES_NO | wxICON_QUESTION | wxCENTRE, this) != wxYES)
        return;
    defaultFileName = path;

    if (model->SaveSettingsFile(path) != 0) {
        // The changes are not in any file: they stay pending, and closing
        // still asks about them.
        wxString message = _("The file could not be written.");
        if (model->fileNotes.saveError != 0) message += wxS("\n") + wxSysErrorMsgStr(model->fileNotes.saveError);
        ShowNotice(this, message, _("Error!"), wxICON_ERROR);
        return;
    }
    // What a file window holds is now saved; a device window's changes still
    // wait for "Write to device".
    if (!IsDeviceWindow()) {
        editButton->Disable();
        model->ClearPendingMarks();
        model->BuildSettingsTree();
        editButton->Enable();
    }
    // What the window never got (a read named it as not arrived, its file
    // did not give it) and nothing has given since is not in the file: the
    // window names it as the read's box did.
    const std::vector<std::uint8_t> leftOut = std::exchange(model->fileNotes.leftOut, {});
    if (leftOut.empty() || IsGone()) return;
    const wxString why =
        IsDeviceWindow() && deviceWasRead
            ? _("These settings were left out of the file, whole or in part, as values of theirs did not "
                "arrive from the device:")
            : _("These settings were left out of the file, whole or in part, as this window never got values "
                "of theirs from a read of the device, a file or an edit:");
    ShowListMessage(this, why, NamedSettings(*model, leftOut), _("Notice!"), wxICON_WARNING,
                    _("A load of the file leaves them as they are."));
}

void SettingsDialog::OnReadFromFile(wxCommandEvent&) {
    if (!model || closing) return;
    const wxString path = ChooseFile(_("Load file"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) return;
    defaultFileName = path;
    if (!wxFileName::Exists(path)) {
        ShowNotice(this, _("File not found!"), _("Error!"), wxICON_ERROR);
        return;
    }

    const int result = model->LoadSettingsFile(path);
    if (result == kLoadOk) {
        ShowLoadedSettings();
        ReportSkippedElements();
        return;
    }
    // Nothing was loaded.
    if (!ReportLoadFailure(result, model->fileNotes, this) || result != kLoadUnreadable) return;
    if (IsDeviceWindow()) {
        GiveBackSessionButtons();
    } else {
        // A file window leaves as "Exit" does, asking first about pending changes.
        Close(false);
    }
}

std::unique_ptr<wxMenu> SettingsDialog::MakeImportMenu(const wxTreeItemId& item) {
    if (!model || variantLocked || closing || !item.IsOk()) return nullptr;
    const wxTreeItemId root = tree->GetRootItem();
    if (!root.IsOk() || item != root) return nullptr;
    auto menu = std::make_unique<wxMenu>(_("File"));
    if (importEnabled == 1) {
        menu->Append(kMenuImport, _("Import"));
        menu->Bind(wxEVT_MENU, &SettingsDialog::OnImport, this);
    }
    // "Compare with file...": the window against a file of its model, in a
    // "Differences" window; nothing of the file reaches this window.
    static const long compareId = wxNewId();
    menu->Append(compareId, _("Compare with file..."));
    menu->Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            auto* quib = dynamic_cast<QuibModel*>(model.get());
            if (!quib || closing) return;
            const wxString path = ChooseFile(_("Compare with file"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
            if (path.empty() || closing || IsGone()) return;
            compare::LoadedFile file = compare::LoadFile(path, quib);
            auto* theirs = dynamic_cast<QuibModel*>(file.model.get());
            if (!theirs) {
                wxMessageBox(file.error, _("Error!"), wxOK | wxCENTRE, this);
                return;
            }
            std::vector<compare::Row> rows =
                compare::CompareOutlines(tree::BuildOutline(*quib), tree::BuildOutline(*theirs));
            const wxArrayString notes = file.notes;
            auto compared = std::make_shared<compare::LoadedFile>(std::move(file));
            auto take = [this, compared](wxWindow* asking, const std::vector<compare::Row>& shown,
                                         const std::vector<std::size_t>& checked) {
                return TakeFromFile(asking, *compared, shown, checked);
            };
            // Modal over this window, which runs modally itself: a window
            // beside it would get no input while it runs.
            RunOwnedModal<DifferencesDialog>(this, std::move(rows), notes, _("This window"),
                                             wxFileName(path).GetFullName(), take);
        },
        compareId);
    return menu;
}

std::optional<std::vector<compare::Row>> SettingsDialog::TakeFromFile(wxWindow* asking, const compare::LoadedFile& file,
                                                                     const std::vector<compare::Row>& rows,
                                                                     const std::vector<std::size_t>& checked) {
    auto* quib = dynamic_cast<QuibModel*>(model.get());
    auto* theirs = dynamic_cast<QuibModel*>(file.model.get());
    if (!quib || !theirs || closing || IsGone()) return std::nullopt;
    // A take is a load: it waits, as "Read from file" does, while the window
    // reads, writes or has its device locked.
    if (!loadButton || !loadButton->IsEnabled()) {
        ShowNotice(asking, _("The window is busy: take from the file once its work has ended."), _("Notice!"),
                   wxICON_WARNING);
        return std::nullopt;
    }
    const compare::TakePlan plan = compare::PlanTake(*quib, file, rows, checked);
    if (plan.Nothing()) {
        ShowNotice(asking, _("The file gives none of the checked settings: nothing was taken."), _("Notice!"),
                   wxICON_WARNING);
        return std::nullopt;
    }
    if (!plan.alsoTaken.empty()) {
        wxString question = _("These settings travel in the file with the rows you checked, and are taken with them:");
        for (const wxString& name : plan.alsoTaken) question << wxS("\n") << name;
        question << wxS("\n\n") << _("Take them all?");
        if (wxMessageBox(question, _("Take from file"), wxYES_NO | wxICON_QUESTION | wxCENTRE, asking) != wxYES)
            return std::nullopt;
        if (closing || IsGone()) return std::nullopt;
    }
    // As "Read from file" loads the file, with the chosen elements alone.
    if (quib->LoadSettingsText(file.text, &plan.choice) != kLoadOk) {
        ReportLoadFailure(kLoadUnreadable, model->fileNotes, asking);
        return std::nullopt;
    }
    ShowLoadedSettings();
    ReportSkippedElements();
    if (closing || IsGone()) return std::nullopt;
    return compare::CompareOutlines(tree::BuildOutline(*quib), tree::BuildOutline(*theirs));
}

void SettingsDialog::OnTreeItemMenu(wxTreeEvent& event) {
    std::unique_ptr<wxMenu> menu = MakeImportMenu(event.GetItem());
    if (menu) PopupMenu(menu.get());
}

void SettingsDialog::OnImport(wxCommandEvent& event) {
    if (event.GetId() != kMenuImport || !model || closing) return;
    // The chooser's result says only that it has closed: the tree is rebuilt
    // whether or not a file was taken over.
    if (RunImportDialog(this, *model) == 0) {
        ShowLoadedSettings();
        ReportSkippedElements();
    }
}
