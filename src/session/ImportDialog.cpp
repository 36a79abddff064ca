/*
 * Lets the user pick a file that an import rule accepts and loads it into the model.
 * RunImportDialog gets the rule for the model and runs the dialog, which hands the rule and its
 * accept button to the chooser. Each way out of the dialog goes through Finish, and the path is
 * read after the modal loop ends but before the window is destroyed. The rule is then asked again,
 * and the root name it returns tells the model how to read the file.
 */
#include "session/ImportDialog.h"

#include "session/ImportRules.h"
#include "session/ListMessageBox.h"
#include "models/QuibModel.h"
#include "common/EndDialog.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

const long ImportFileDialog::ID_BUTTON1 = wxNewId();
const long ImportFileDialog::ID_BUTTON2 = wxNewId();
const long ImportFileDialog::ID_PANEL1 = wxNewId();

namespace {

// The chooser's size in dialog units of the parent.
const wxSize kClientSizeDu(321, 206);
// Names are matched against this pattern as well as the rule, so a file with another extension is
// not listed even if its contents would pass.
const char* const kImportWildcard = "*.quib";

// Lets unique_ptr end the dialog through Destroy, the way wxWidgets expects top-level windows to
// go, instead of a plain delete.
struct DestroyWindow {
    void operator()(wxWindow* window) const { window->Destroy(); }
};

}  // namespace

ImportFileDialog::ImportFileDialog(wxWindow* parent, ImportRule test, wxWindowID id, const wxPoint&,
                                   const wxSize&) {
    Create(parent, id, _("Choose file to import"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, wxS("id"));
    // Dialog units depend on a window's font; without a parent the dialog measures with its own.
    wxWindow* const unitsOf = parent ? parent : this;
    SetClientSize(wxDLG_UNIT(unitsOf, kClientSizeDu));
    Move(wxDefaultPosition);

    Panel1 = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("ID_PANEL1"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    Button1 = new wxButton(Panel1, ID_BUTTON1, _("Import"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, wxS("ID_BUTTON1"));
    Button1->Disable();
    buttons->Add(Button1, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    Button2 = new wxButton(Panel1, ID_BUTTON2, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, wxS("ID_BUTTON2"));
    buttons->Add(Button2, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
    column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);
    Panel1->SetSizer(column);
    column->Fit(Panel1);
    column->SetSizeHints(Panel1);
    // Button events travel up from the panel to the dialog, so binding here by id is enough.
    Bind(wxEVT_BUTTON, &ImportFileDialog::OnImport, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &ImportFileDialog::OnCancel, this, ID_BUTTON2);
    Bind(wxEVT_CLOSE_WINDOW, &ImportFileDialog::OnClose, this);

    FileCtrl = new wxGenericFileCtrlExt;
    // The rule and the button must be set before Create, which is why the buttons are built ahead
    // of the chooser.
    FileCtrl->fileTest = test;
    FileCtrl->acceptButton = Button1;
    FileCtrl->Create(Panel1, wxID_ANY, wxEmptyString, wxEmptyString, wxString::FromAscii(kImportWildcard),
                     wxFC_NOSHOWHIDDEN, wxDefaultPosition, wxDefaultSize, wxS("wxfilectrl"));
    // Index 0 puts the chooser above the button row, whose proportion of 0 leaves all extra height
    // to the chooser.
    column->Insert(0, FileCtrl, 5, wxALL | wxEXPAND, 5);

    // The whole window takes the panel; its size is at least the layout's.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(Panel1, 1, wxEXPAND);
    SetSizer(outer);
    // Repeated because the first fit ran before the chooser was in the sizer.
    column->Fit(Panel1);
    column->SetSizeHints(Panel1);
    outer->SetSizeHints(this);
    // The layout's minimum may exceed the wanted size, so the larger value is taken for width and
    // height separately.
    const wxSize wanted = wxDLG_UNIT(unitsOf, kClientSizeDu);
    SetClientSize(wxSize(std::max(wanted.x, GetClientSize().x), std::max(wanted.y, GetClientSize().y)));
    Layout();
}

wxString ImportFileDialog::GetPath() const {
    if (!FileCtrl) return wxString();
    const wxString name = FileCtrl->GetFilename();
    if (name.empty()) return wxString();
    return wxFileName(FileCtrl->GetDirectory(), name).GetFullPath();
}

// The first call decides the result; a later button or close event finds the flag set and cannot
// end the dialog twice.
void ImportFileDialog::Finish(int code) {
    if (finished) return;
    finished = true;
    FinishDialog(*this, code);
}

void ImportFileDialog::OnImport(wxCommandEvent&) {
    // Only a file the user chose enables the button.
    if (!Button1->IsEnabled()) return;
    Finish(wxID_OK);
}

void ImportFileDialog::OnCancel(wxCommandEvent&) { Finish(wxID_CANCEL); }

void ImportFileDialog::OnClose(wxCloseEvent&) { Finish(wxID_CANCEL); }

// ---------------------------------------------------------------------------

int RunImportDialog(wxWindow* parent, qdm_device& model) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    if (!quib) return -1;
    // A model that imports nothing shows nothing (qdm05_94's window offers
    // "Import" all the same).
    const ImportRule test = ImportRuleOf(quib->Model());
    if (!test) return -1;

    wxString path;
    {
        // The inner block destroys the dialog before any notice appears, so the path has to be
        // copied out within it.
        std::unique_ptr<ImportFileDialog, DestroyWindow> dialog(new ImportFileDialog(parent, test));
        if (dialog->ShowModal() != wxID_OK) return 0;
        path = dialog->GetPath();
    }
    if (path.empty()) return 0;

    // The file was listed a moment ago; it may be gone or changed since.
    if (!wxFileName::FileExists(path)) {
        ShowNotice(parent, _("File not found!"), _("Error!"), wxICON_ERROR);
        return 0;
    }
    // Asked anew: the user may have typed another name, or the file changed.
    const char* rootName = test(path);
    if (!rootName) return 0;
    // The other load results pass without a message, and the return value is 0 for them too.
    if (model.LoadSettingsXml(path, wxString::FromAscii(rootName)) == kLoadUnreadable)
        ShowNotice(parent, _("Incompatible device"), _("Error!"), wxICON_ERROR);
    return 0;
}
