/*
 * Shows compared rows in a virtual list with check boxes and hands the checked ones to the owner's
 * `Taker`. The dialog owns the rows and their check states; the list holds references to both and
 * draws from them, so a change in either needs a refresh, and a new set of rows goes through
 * ShowRows. Take passes indexes out and, when fresh rows come back, replaces the old ones and
 * clears the checks. Once `closing` is set, the calls that change checks, copy or take do nothing.
 */
#include "session/DifferencesDialog.h"

#include "tree/ItemMarks.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

const long DifferencesDialog::ID_SELECT_ALL = wxNewId();
const long DifferencesDialog::ID_SELECT_NONE = wxNewId();
const long DifferencesDialog::ID_COPY = wxNewId();
const long DifferencesDialog::ID_TAKE = wxNewId();

namespace {

// Must stay the place of the `oursTitle` column among the AppendColumn calls and of `row.ours` in
// OnGetItemText; the red colour follows this number.
constexpr long kOursColumn = 2;

// The rows, drawn from the window's own list as the list asks for them: a
// large comparison opens at once, and the window's value alone shows red
// where it waits to be written.
class RowList : public wxListCtrl {
public:
    // `r` and `c` are kept as references, so they must outlive the list; they may be empty or
    // change size later, since each access checks its index against the current size.
    RowList(wxWindow* parent, const std::vector<compare::Row>& r, std::vector<bool>& c, wxSize size)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, size, wxLC_REPORT | wxLC_VIRTUAL), rows(r), checks(c) {
        pending.SetTextColour(ModifiedItemColour());
        EnableCheckBoxes(true);
        // The toolkit reports a click on a box, but in a virtual list the state lives in `checks`:
        // it is written there, and the redraw reads it back through OnGetItemIsChecked.
        Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& event) { Set(event.GetIndex(), true); });
        Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& event) { Set(event.GetIndex(), false); });
    }

    void Set(long index, bool on) {
        if (index < 0 || static_cast<std::size_t>(index) >= checks.size()) return;
        checks[static_cast<std::size_t>(index)] = on;
        RefreshItem(index);
    }

    bool PendingCell(long index, long column) const {
        return column == kOursColumn && index >= 0 && static_cast<std::size_t>(index) < rows.size() &&
               rows[static_cast<std::size_t>(index)].oursPending;
    }

private:
    wxString OnGetItemText(long index, long column) const override {
        if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return wxString();
        const compare::Row& row = rows[static_cast<std::size_t>(index)];
        switch (column) {
        case 0: return row.group;
        case 1: return row.item;
        case 2: return row.ours;
        case 3: return row.theirs;
        case 4: return compare::KindWord(row.kind);
        default: return wxString();
        }
    }
    // Returns a pointer to the shared attribute, which the list does not take over; the member is
    // mutable because this const method must hand out a non-const pointer.
    wxItemAttr* OnGetItemColumnAttr(long index, long column) const override {
        return PendingCell(index, column) ? &pending : nullptr;
    }
    bool OnGetItemIsChecked(long index) const override {
        return index >= 0 && static_cast<std::size_t>(index) < checks.size() && checks[static_cast<std::size_t>(index)];
    }

    const std::vector<compare::Row>& rows;
    std::vector<bool>& checks;
    mutable wxItemAttr pending;
};

}  // namespace

DifferencesDialog::DifferencesDialog(wxWindow* parent, std::vector<compare::Row> compared, const wxArrayString& notes,
                                     const wxString& oursTitle, const wxString& theirsTitle, Taker taker)
    : rows(std::move(compared)), take(std::move(taker)) {
    Create(parent, wxID_ANY, _("Differences"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Left empty here; ShowRows fills it, and runs before SetSizerAndFit so that the label's real
    // width counts in the fit.
    summary = new wxStaticText(this, wxID_ANY, wxString());
    top->Add(summary, 0, wxALL | wxEXPAND, 8);
    list = new RowList(this, rows, checks, FromDIP(wxSize(760, 320)));
    list->AppendColumn(_("Group"), wxLIST_FORMAT_LEFT, FromDIP(160));
    list->AppendColumn(_("Setting"), wxLIST_FORMAT_LEFT, FromDIP(160));
    list->AppendColumn(oursTitle, wxLIST_FORMAT_LEFT, FromDIP(180));
    list->AppendColumn(theirsTitle, wxLIST_FORMAT_LEFT, FromDIP(180));
    list->AppendColumn(_("Kind"), wxLIST_FORMAT_LEFT, FromDIP(100));
    top->Add(list, 1, wxLEFT | wxRIGHT | wxEXPAND, 8);
    if (!notes.empty()) {
        wxString text = _("A load of the file names:");
        for (const wxString& note : notes) text << wxS("\n") << note;
        auto* noteText = new wxStaticText(this, wxID_ANY, text);
        noteText->Wrap(FromDIP(760));
        top->Add(noteText, 0, wxALL | wxEXPAND, 8);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_SELECT_ALL, _("Select all")), 0, wxALL, 4);
    buttons->Add(new wxButton(this, ID_SELECT_NONE, _("Select none")), 0, wxALL, 4);
    buttons->Add(new wxButton(this, ID_COPY, _("Copy")), 0, wxALL, 4);
    if (take) {
        takeButton = new wxButton(this, ID_TAKE, _("Take from file"));
        buttons->Add(takeButton, 0, wxALL, 4);
    }
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CLOSE, _("Close")), 0, wxALL, 4);
    top->Add(buttons, 0, wxALL | wxEXPAND, 4);
    ShowRows();
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(); }, ID_SELECT_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectNone(); }, ID_SELECT_NONE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Copy(); }, ID_COPY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Take(); }, ID_TAKE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, &DifferencesDialog::OnClose, this);
    // Escape acts as the Close button, so it too ends in OnClose.
    SetEscapeId(wxID_CLOSE);
}

void DifferencesDialog::ShowRows() {
    // The checks get the new size before the list learns the row count, and all start clear: after
    // a take, an old check would belong to another row.
    checks.assign(rows.size(), false);
    summary->SetLabel(compare::SummaryLine(rows));
    list->SetItemCount(static_cast<long>(rows.size()));
    list->Refresh();
    if (takeButton) takeButton->Enable(!rows.empty());
}

wxString DifferencesDialog::Summary() const { return summary->GetLabel(); }

bool DifferencesDialog::IsChecked(long index) const {
    return index >= 0 && static_cast<std::size_t>(index) < checks.size() && checks[static_cast<std::size_t>(index)];
}

void DifferencesDialog::SetChecked(long index, bool on) {
    if (!closing) static_cast<RowList*>(list)->Set(index, on);
}

void DifferencesDialog::CheckAll(bool on) {
    if (closing) return;
    // Written in one go with one refresh, not through Set, which would redraw row by row.
    checks.assign(rows.size(), on);
    list->Refresh();
}

void DifferencesDialog::SelectAll() { CheckAll(true); }
void DifferencesDialog::SelectNone() { CheckAll(false); }

wxString DifferencesDialog::CopyText() const { return compare::RowsAsText(rows); }

bool DifferencesDialog::Copy() {
    if (closing || !wxTheClipboard->Open()) return false;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(CopyText()));
    wxTheClipboard->Close();
    return true;
}

bool DifferencesDialog::Take() {
    if (closing || !take) return false;
    std::vector<std::size_t> checked;
    // Checks of true, false, true give the indexes 0 and 2, in ascending order.
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (checks[i]) checked.push_back(i);
    if (checked.empty()) return false;
    // `take` gets `rows` by reference, so they are replaced after it has returned; when it gives
    // nothing back, rows and checks stay as they were.
    std::optional<std::vector<compare::Row>> afresh = take(this, rows, checked);
    // The window may have begun to close while a box asked.
    if (!afresh || closing) return false;
    rows = std::move(*afresh);
    ShowRows();
    return true;
}

wxColour DifferencesDialog::CellColour(long index, long column) const {
    return static_cast<RowList*>(list)->PendingCell(index, column) ? ModifiedItemColour() : wxColour();
}

void DifferencesDialog::OnClose(wxCloseEvent&) {
    if (closing) return;
    // Set before the dialog ends, so that a second close event returns above and neither EndModal
    // nor Destroy runs twice.
    closing = true;
    // Over a settings window it runs modally, and its owner deletes it once
    // its loop has returned.
    if (IsModal())
        EndModal(wxID_CLOSE);
    else
        Destroy();
}
