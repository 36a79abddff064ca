/*
 * Runs the shared life of a list-entry dialog and moves text between controls and fixed byte
 * fields. ShowModal calls Prepare, which builds the window once, then judges whether the entry was
 * got, loads the controls and turns them off if it was not. OK, Cancel and the close box all meet
 * in End, which acts once per showing. On OK the derived class's StoreControls fills the changed
 * settings and may replace the accepted code. ByteTextField remembers both the text and the bytes
 * it loaded, which is how an untouched field is told from an edited one.
 */
#include "listdialogs/ListEntryDialog.h"

#include "device/Latin1.h"
#include "device/qdm_device.h"
#include "common/EndDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstring>

const long ListEntryDialog::ID_OK_BUTTON = wxNewId();
const long ListEntryDialog::ID_CANCEL_BUTTON = wxNewId();

// wxDialog is default-constructed here, so no window exists until CreateFrame calls Create from
// within BuildWindow.
ListEntryDialog::ListEntryDialog(wxWindow* parent, qdm_device& owner, int entryIndex)
    : parentWindow(parent), model(owner), index(entryIndex) {}

ListEntryDialog::~ListEntryDialog() = default;

void ListEntryDialog::Prepare() {
    // The handlers are bound together with the one-time build; binding them at every show would
    // pile up further sets.
    if (!built) {
        built = true;
        BuildWindow();
        SetEscapeId(wxID_NONE);
        Bind(wxEVT_BUTTON, &ListEntryDialog::OnOkButton, this, ID_OK_BUTTON);
        Bind(wxEVT_BUTTON, &ListEntryDialog::OnCancelButton, this, ID_CANCEL_BUTTON);
        Bind(wxEVT_CLOSE_WINDOW, &ListEntryDialog::OnCloseBox, this);
    }
    // The same object is shown again and again. With ending still set from the last showing, End
    // would return at once and the dialog could not be closed.
    ending = false;
    SetReturnCode(wxID_CANCEL);
    // Taken before this dialog's own modal loop starts, so that ModalWindowInFront can tell
    // dialogs opened later from those already behind it.
    modalsBehind.clear();
    for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext()) {
        const auto* dialog = dynamic_cast<const wxDialog*>(node->GetData());
        if (dialog && dialog != this && dialog->IsModal()) modalsBehind.push_back(dialog);
    }
    // The controls a showing turned off come back before the class loads
    // its own (which may turn some off again).
    SwitchControls(true);
    // Only the first marked setting decides whether the entry was got. It is judged before
    // LoadControls, so a class can already ask EntryGot() there.
    entryGot = Got(MarkedSettings().front(), index & 0xFF);
    LoadControls();
    // Must follow LoadControls, which may enable controls of its own, as the message server dialog
    // does with its backup number.
    if (!entryGot) SwitchControls(false);
    // The note is null when the class did not use MakeButtonRow. It is shown or hidden before
    // RefitLayout, so that its height counts in the new size.
    if (notGotNote) notGotNote->Show(!entryGot);
    RefitLayout();
}

bool ListEntryDialog::Got(int id, int entry) const { return !NotGot(model, id, entry); }

void ListEntryDialog::SwitchControls(bool on) {
    if (on) {
        for (wxWindow* control : switchedOff) control->Enable();
        switchedOff.clear();
        return;
    }
    // Labels, lines and boxes stay as they are: they take no input.
    std::vector<wxWindow*> pending(GetChildren().begin(), GetChildren().end());
    // Goes through all descendants, not just direct children. A control already off is skipped and
    // not remembered, so the next show does not turn on something the class had disabled.
    // IsThisEnabled asks for the control's own state, which a disabled parent does not alter.
    while (!pending.empty()) {
        wxWindow* child = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), child->GetChildren().begin(), child->GetChildren().end());
        const long id = child->GetId();
        if (id == ID_OK_BUTTON || id == ID_CANCEL_BUTTON || dynamic_cast<wxStaticText*>(child) ||
            dynamic_cast<wxStaticLine*>(child) || dynamic_cast<wxStaticBox*>(child) || !child->IsThisEnabled())
            continue;
        child->Disable();
        switchedOff.push_back(child);
    }
}

// Keeps each id once, so a class may note the same setting from several checks.
void ListEntryDialog::NoteChanged(int id) {
    if (std::find(changed.begin(), changed.end(), id) == changed.end()) changed.push_back(id);
}

// The pointers in modalsBehind are compared, never followed, so the list may hold dialogs that
// have since gone.
bool ListEntryDialog::ModalWindowInFront() const {
    for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext()) {
        const auto* dialog = dynamic_cast<const wxDialog*>(node->GetData());
        if (dialog && dialog != this && dialog->IsModal() &&
            std::find(modalsBehind.begin(), modalsBehind.end(), dialog) == modalsBehind.end())
            return true;
    }
    return false;
}

int ListEntryDialog::ShowModal() {
    Prepare();
    return wxDialog::ShowModal();
}

void ListEntryDialog::CreateFrame(const wxString& title, const wxSize& clientDialogUnits) {
    // Create must come first: setting the size needs a window, and without a parent the dialog
    // itself converts the units.
    Create(parentWindow, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    wxWindow* unitsOf = parentWindow ? parentWindow : static_cast<wxWindow*>(this);
    SetClientSize(unitsOf->ConvertDialogToPixels(clientDialogUnits));
}

wxSizer* ListEntryDialog::MakeButtonRow(const wxString& okCaption, bool line) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    notGotNote = new wxStaticText(this, wxID_ANY,
                                  _("This window has not got this entry from the device or a file: the values shown "
                                    "are not the device's, and they cannot be changed until \"Read from device\" or "
                                    "\"Read from file\" gives the entry."));
    // The width comes from the client area, so CreateFrame has to run before this. A client 400
    // pixels wide wraps the note at 390, unless 120 dialog units are wider.
    notGotNote->Wrap(std::max(GetClientSize().x - 10, ConvertDialogToPixels(wxSize(120, 0)).x));
    // A hidden item takes no room in its sizer, so the first layout is made without the note.
    notGotNote->Hide();
    column->Add(notGotNote, 0, wxALL | wxEXPAND, 5);
    if (line) column->Add(new wxStaticLine(this, wxID_ANY), 0, wxALL | wxEXPAND, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, ID_OK_BUTTON, okCaption), 1, wxALL, 5);
    row->Add(new wxButton(this, ID_CANCEL_BUTTON, _("Cancel")), 1, wxALL, 5);
    column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    return column;
}

void ListEntryDialog::FinishLayout(wxSizer* top, const wxSize& clientDialogUnits) {
    SetSizer(top);
    wxWindow* unitsOf = parentWindow ? parentWindow : static_cast<wxWindow*>(this);
    const wxSize asked = unitsOf->ConvertDialogToPixels(clientDialogUnits);
    const wxSize needed = top->GetMinSize();
    // Each direction takes the larger value: 330x0 asked and 300x240 needed give 330x240. A class
    // can thus pass a height of 0 and leave it to the sizer.
    SetClientSize(wxSize(std::max(asked.x, needed.x), std::max(asked.y, needed.y)));
    Layout();
}

// Never shrinks the window, so a size the user dragged larger survives: 400x200 with 350x230
// needed becomes 400x230. Layout runs even when the size stays, since controls may have appeared
// or gone.
void ListEntryDialog::RefitLayout() {
    if (wxSizer* top = GetSizer()) {
        const wxSize needed = top->GetMinSize();
        const wxSize now = GetClientSize();
        if (needed.x > now.x || needed.y > now.y)
            SetClientSize(wxSize(std::max(now.x, needed.x), std::max(now.y, needed.y)));
    }
    Layout();
}

wxStaticText* ListEntryDialog::MakeNote(const wxString& text, int widthDialogUnits) {
    auto* note = new wxStaticText(this, wxID_ANY, text);
    note->Wrap(ConvertDialogToPixels(wxSize(widthDialogUnits, 0)).x);
    return note;
}

void ListEntryDialog::End(int code) {
    if (ending) return;
    // Set before Ending and FinishDialog, so that a second click or close event arriving during
    // them does nothing.
    ending = true;
    Ending();
    FinishDialog(*this, code);
}

void ListEntryDialog::ClickOk() {
    if (ending) return;
    changed.clear();
    // An entry the window has not got is left as it is: OK is Cancel.
    if (!entryGot) return End(wxID_CANCEL);
    // Reset on every OK, because an earlier one may have left another code such as wxID_DUPLICATE.
    acceptedCode = wxID_OK;
    if (!StoreControls()) {
        // StoreControls may have noted settings before it failed; a refused OK must report none.
        changed.clear();
        return;
    }
    End(acceptedCode);
}

void ListEntryDialog::ClickCancel() { End(wxID_CANCEL); }

void ListEntryDialog::OnOkButton(wxCommandEvent&) { ClickOk(); }
void ListEntryDialog::OnCancelButton(wxCommandEvent&) { ClickCancel(); }
void ListEntryDialog::OnCloseBox(wxCloseEvent&) { ClickCancel(); }



// The smaller limit wins: a model that allows 20 characters where the dialog allows 23 gives 20.
std::size_t TextLimit(qdm_device& model, int field, std::size_t offset, std::size_t fewer) {
    return std::min(model.EditableTextChars(field, offset), fewer);
}

// --- ByteTextField ---

void ByteTextField::Attach(wxTextCtrl* textControl, std::size_t limit) {
    control = textControl;
    maxChars = limit;
}

// Without a control the bytes are still remembered, but Unchanged() is then false.
void ByteTextField::Load(const char* field, std::size_t width) {
    const std::size_t length = Latin1FieldLength(field, width);
    loadedBytes.assign(field, length);
    loaded = Latin1ToString(field, length);
    if (!control) return;
    // A limit shorter than the stored text would cut it on display (GTK
    // truncates the entry to its limit); such a text is checked on OK instead.
    control->SetMaxLength(length <= maxChars ? static_cast<unsigned long>(maxChars) : 0);
    // ChangeValue, unlike SetValue, sends no text event, so loading does not look like typing.
    control->ChangeValue(loaded);
}

// Makes the given text the new baseline: until the user edits it, Store writes nothing, so this
// call alone does not alter the record.
void ByteTextField::LoadText(const wxString& text) {
    loaded = text;
    loadedBytes = StringToLatin1(text);
    if (!control) return;
    control->SetMaxLength(static_cast<unsigned long>(maxChars));
    control->ChangeValue(text);
}

// Compares contents, not history: text typed and then put back counts as unchanged.
bool ByteTextField::Unchanged() const { return control && control->GetValue() == loaded; }

bool ByteTextField::Take(std::string& bytes, wxWindow* parent) const {
    // Untouched text skips both checks below. A stored number of 24 bytes passes even where the
    // limit for typed text is 23.
    if (Unchanged()) {
        bytes = loadedBytes;
        return true;
    }
    const wxString text = control ? control->GetValue() : wxString();
    if (!TypedTextToLatin1(text, bytes)) {
        wxMessageBox(wxString::Format(_("\"%s\" holds characters that the device cannot store."), text),
                     _("Error!"), wxOK | wxCENTRE, parent);
        return false;
    }
    // The limit is measured in converted bytes, the form that goes into the field.
    if (bytes.size() > maxChars) {
        wxMessageBox(wxString::Format(_("\"%s\" is too long: at most %u characters can be stored."), text,
                                      static_cast<unsigned>(maxChars)),
                     _("Error!"), wxOK | wxCENTRE, parent);
        return false;
    }
    return true;
}

void ByteTextField::Store(char* field, std::size_t width, std::size_t fillTo, const std::string& bytes) const {
    if (Unchanged()) return;
    StoreFieldText(field, width, bytes, fillTo);
}

void StoreFieldText(char* field, std::size_t width, const std::string& bytes, std::size_t fillTo) {
    if (!field || width == 0) return;
    const std::size_t n = std::min(bytes.size(), width);
    std::memcpy(field, bytes.data(), n);
    // With a width of 60, a 4-byte text and fillTo 60 clear bytes 4 to 59; fillTo 0 writes a
    // single NUL at 4. A text of 60 bytes or more fills the field and gets no NUL.
    const std::size_t end = std::min(width, std::max(fillTo, n + 1));
    if (end > n) std::memset(field + n, 0, end - n);
}
