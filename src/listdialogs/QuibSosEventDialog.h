#pragma once
// The dialog of one SOS event (list setting 24, ten entries): the number the
// device alerts, its name, how (a voice call or a kind of SMS), its retries
// and its alarm group. OK writes only what the user changed, and marks the
// entry only when that changed the record.
#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"

#include <wx/arrstr.h>

#include <cstdint>

class qdm_device;
class wxChoice;
class wxSpinCtrl;

// Event type codes, in the order of the dialog's choice positions 0..6.
std::uint8_t SosEventChoiceToType(int position);

class QuibSosEventDialog : public ListEntryDialog {
public:
    // The window is created on its first show (see ListEntryDialog); id,
    // position and size are not used.
    QuibSosEventDialog(wxWindow* parent, qdm_device& model, SosEventRecord* record, int index,
                       wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);

    wxString BuildLabel(qdm_device& model) const override;
    std::vector<int> MarkedSettings() const override { return {24}; }
    const char* KindName() const override { return "QuibSosEventDialog"; }

    // The event types the choice offers, in order (fixed at construction).
    const wxArrayString& TypeChoices() const { return typeChoices; }
    const wxString& Title() const { return title; }

    // Controls, once the window exists (for tests).
    wxTextCtrl* NumberControl() const { return number.Control(); }
    wxTextCtrl* NameControl() const { return name.Control(); }
    wxChoice* TypeControl() const { return typeChoice; }
    wxSpinCtrl* RetriesControl() const { return retries; }
    wxSpinCtrl* GroupControl() const { return group; }

    // The voice-call limit check run when the type choice changes.
    void OnTypeChanged();

protected:
    void BuildWindow() override;
    void LoadControls() override;
    bool StoreControls() override;

private:
    SosEventRecord* record;
    wxString title;
    wxArrayString typeChoices;
    ByteTextField number;
    ByteTextField name;
    wxChoice* typeChoice = nullptr;
    wxSpinCtrl* retries = nullptr;
    wxSpinCtrl* group = nullptr;
    // What LoadControls showed, so that OK rewrites only what the user
    // changed (a type the choice does not offer, or a count the field cannot
    // show, survives an unrelated OK).
    int shownType = wxNOT_FOUND, shownRetries = 0, shownGroup = 0;
};

// "Event 2: Phone No.:112, Name: Home, Type:Call, Retries:3, Group:0", or the
// caption and the not-used text when the entry has no number.
wxString FormatSosEventLabel(const QuibSosEventDialog& dialog, const SosEventRecord& record, int index,
                             qdm_device& model);
