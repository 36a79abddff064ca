#pragma once
// The dialog of one white-list entry (list setting 59, sixteen entries): a
// number, how the device treats calls from it, and whether it may ask for the
// device's location (LOC) and trigger it (TRG). OK marks the entry only when
// it changed the record.
#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"

#include <wx/arrstr.h>

#include <cstdint>

class qdm_device;
class wxCheckBox;
class wxChoice;

class WhiteListDialog : public ListEntryDialog {
public:
    WhiteListDialog(wxWindow* parent, qdm_device& model, WhiteListRecord* record, std::uint8_t index,
                    wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

    wxString BuildLabel(qdm_device& model) const override;
    std::vector<int> MarkedSettings() const override { return {59}; }
    const char* KindName() const override { return "WhiteListDialog"; }

    const wxString& Title() const { return title; }
    // Four call modes, five when the record's capability byte was 1 at construction.
    const wxArrayString& CallModeChoices() const { return callModes; }
    wxTextCtrl* NumberControl() const { return number.Control(); }
    wxCheckBox* LocControl() const { return loc; }
    wxCheckBox* TrgControl() const { return trg; }
    wxChoice* CallModeControl() const { return callMode; }

protected:
    void BuildWindow() override;
    void LoadControls() override;
    bool StoreControls() override;

private:
    WhiteListRecord* record;
    wxString title;
    wxArrayString callModes;
    ByteTextField number;
    wxCheckBox* loc = nullptr;
    wxCheckBox* trg = nullptr;
    wxChoice* callMode = nullptr;
};

// "3: 112, LOC:ON, TRG:OFF, call:Auto answer", or the entry number and the
// not-used text when the entry has no number.
wxString FormatWhiteListLabel(const WhiteListDialog& dialog, const WhiteListRecord& record, int index,
                              qdm_device& model);
