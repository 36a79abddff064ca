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

DifferencesDialog::DifferencesDialog(wxWindow* parent, std::vector<compare::Row> compared, const wxArrayString& notes,
                                     const wxString& oursTitle, const wxString& theirsTitle)
    : rows(std::move(compared)) {
    Create(parent, wxID_ANY, _("Differences"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    auto* top = new wxBoxSizer(wxVERTICAL);
    summary = new wxStaticText(this, wxID_ANY, compare::SummaryLine(rows));
    top->Add(summary, 0, wxALL | wxEXPAND, 8);
    list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(760, 320)), wxLC_REPORT);
    list->EnableCheckBoxes(true);
    list->AppendColumn(_("Group"), wxLIST_FORMAT_LEFT, FromDIP(160));
    list->AppendColumn(_("Setting"), wxLIST_FORMAT_LEFT, FromDIP(160));
    list->AppendColumn(oursTitle, wxLIST_FORMAT_LEFT, FromDIP(180));
    list->AppendColumn(theirsTitle, wxLIST_FORMAT_LEFT, FromDIP(180));
    list->AppendColumn(_("Kind"), wxLIST_FORMAT_LEFT, FromDIP(100));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const compare::Row& row = rows[i];
        const long at = list->InsertItem(static_cast<long>(i), row.group);
        list->SetItem(at, 1, row.item);
        list->SetItem(at, 2, row.ours);
        list->SetItem(at, 3, row.theirs);
        list->SetItem(at, 4, compare::KindWord(row.kind));
        if (row.oursPending) list->SetItemTextColour(at, ModifiedItemColour());
    }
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
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CLOSE, _("Close")), 0, wxALL, 4);
    top->Add(buttons, 0, wxALL | wxEXPAND, 4);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(); }, ID_SELECT_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectNone(); }, ID_SELECT_NONE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Copy(); }, ID_COPY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, &DifferencesDialog::OnClose, this);
}

wxString DifferencesDialog::Summary() const { return summary->GetLabel(); }

bool DifferencesDialog::IsChecked(long index) const { return list->IsItemChecked(index); }

void DifferencesDialog::CheckAll(bool on) {
    if (closing) return;
    for (long i = 0; i < list->GetItemCount(); ++i) list->CheckItem(i, on);
}

void DifferencesDialog::SelectAll() { CheckAll(true); }
void DifferencesDialog::SelectNone() { CheckAll(false); }

wxString DifferencesDialog::CopyText() const { return compare::RowsAsText(rows); }

bool DifferencesDialog::Copy() {
    if (closing || !wxTheClipboard->Open()) return false;
    wxTheClipboard->SetData(new wxTextDataObject(CopyText()));
    wxTheClipboard->Close();
    return true;
}

void DifferencesDialog::OnClose(wxCloseEvent&) {
    if (closing) return;
    closing = true;
    Destroy();
}
