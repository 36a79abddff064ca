#pragma once
// One internal RSLP command (an entry of setting 144): its mode (off, at
// start-up, post emergency), a phone number and the command text. An active
// command needs a non-empty number and a non-empty command and, of what the
// user typed, a valid number and a command "?XXX" or "!XXX" with a known
// three-letter code: a field left as it opened is taken as it stands (the
// device's own command), an empty command never. OK ends with wxID_DUPLICATE
// when nothing changed.
#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"

#include <wx/arrstr.h>

#include <string_view>

class wxChoice;

// True when `command` starts with "?" or "!" followed by one of the RSLP
// command codes (case matters); what follows the code is free.
bool IsKnownCommandCode(std::string_view command);

class InternalRSLPCommandDialog : public ListEntryDialog {
public:
    InternalRSLPCommandDialog(wxWindow* parent, qdm_device& model, InternalCommandRecord& record, int index,
                              wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                              const wxSize& size = wxDefaultSize);

    wxString BuildLabel(qdm_device& model) const override;
    std::vector<int> MarkedSettings() const override { return {144}; }
    const char* KindName() const override { return "InternalRSLPCommandDialog"; }

    const wxString& Title() const { return title; }
    // The name of a mode as the dialog offers it; a mode beyond the three
    // gives its number.
    wxString ModeName(unsigned mode) const;

    wxChoice* ModeControl() const { return mode; }
    wxTextCtrl* PhoneControl() const { return phone.Control(); }
    wxTextCtrl* CommandControl() const { return command.Control(); }

protected:
    void BuildWindow() override;
    void LoadControls() override;
    bool StoreControls() override;

private:
    InternalCommandRecord& record;
    wxString title;
    wxArrayString modeNames;
    int shownMode = -1;
    wxChoice* mode = nullptr;
    ByteTextField phone;
    ByteTextField command;
};

// "Internal RSLP command 2: Mode:At startup, Phone No.:555, Command: ?LOC";
// an entry that is off: the caption and the not-used text.
wxString FormatInternalCommandLabel(const InternalRSLPCommandDialog& dialog, const InternalCommandRecord& record,
                                    int index, qdm_device& model);
