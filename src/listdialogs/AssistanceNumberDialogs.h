#pragma once
// The dialogs of one assistance number (list setting 58, four entries).
// AssistanceNumberDialog edits the call number and the SMS number;
// AssNumberExtDialog edits also the SMS text and its type, which the models
// that know them carry as list setting 173 over the same records.
#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"

#include <wx/arrstr.h>

class qdm_device;
class wxChoice;
class wxStaticText;

// What both classes share: the record, the title, the two number fields and
// their checks.
class AssistanceDialogBase : public ListEntryDialog {
public:
    const wxString& Title() const { return title; }
    wxTextCtrl* CallNumberControl() const { return callNumber.Control(); }
    wxTextCtrl* SmsNumberControl() const { return smsNumber.Control(); }

protected:
    AssistanceDialogBase(wxWindow* parent, qdm_device& model, AssistanceNumberRecord* record, int index);
    wxTextCtrl* MakeNumberControl(ByteTextField& field);
    // Checks both numbers (the call number first) and gives their bytes.
    bool TakeNumbers(std::string& call, std::string& sms);
    // Writes both numbers: the first 24 bytes of each field, NUL-padded.
    void StoreNumbers(const std::string& call, const std::string& sms);

    AssistanceNumberRecord* record;
    wxString title;
    ByteTextField callNumber;
    ByteTextField smsNumber;
};

class AssistanceNumberDialog : public AssistanceDialogBase {
public:
    AssistanceNumberDialog(wxWindow* parent, qdm_device& model, AssistanceNumberRecord* record, int index,
                           wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);
    wxString BuildLabel(qdm_device& model) const override;
    std::vector<int> MarkedSettings() const override { return {58}; }
    const char* KindName() const override { return "AssistanceNumberDialog"; }

protected:
    void BuildWindow() override;
    void LoadControls() override;
    bool StoreControls() override;

private:
    // The third and fourth call numbers are locked while the model limits voice calls.
    bool CallNumberLocked() const;
};

class AssNumberExtDialog : public AssistanceDialogBase {
public:
    AssNumberExtDialog(wxWindow* parent, qdm_device& model, AssistanceNumberRecord* record, int index,
                       wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    wxString BuildLabel(qdm_device& model) const override;
    // 58 and, where the model has it, 173. OK marks 58 when it changed a
    // number, 173 when it changed the text or the type.
    std::vector<int> MarkedSettings() const override;
    const char* KindName() const override { return "AssNumberExtDialog"; }
    // The text and the type travel to the device together (setting 173):
    // while the window has not got them (from a read or a file) both are
    // off, and a note says why. Judged at every showing.
    bool CanChangeText() const { return textGot; }
    wxStaticText* TextNote() const { return textNote; }

    // "RSLP", "Google", "Text only" (fixed at construction).
    const wxArrayString& TypeChoices() const { return typeChoices; }
    wxTextCtrl* TextControl() const { return smsText.Control(); }
    wxChoice* TypeControl() const { return typeChoice; }

protected:
    void BuildWindow() override;
    void LoadControls() override;
    bool StoreControls() override;

private:
    wxArrayString typeChoices;
    ByteTextField smsText;
    wxChoice* typeChoice = nullptr;
    wxStaticText* textNote = nullptr;
    bool textGot = true;
    // The type LoadControls showed: a stored type the choice does not offer
    // survives an OK that leaves the choice alone.
    int shownType = wxNOT_FOUND;
};

// "Assistance Number 1 : Call No:112, SMS No:-", or the caption and the
// not-used text when both numbers are empty ("not read" for an entry the
// window has not got).
wxString FormatAssistanceNumberLabel(const AssistanceNumberDialog& dialog, const AssistanceNumberRecord& record,
                                     int index, qdm_device& model);
// As above, and the SMS type and text when the SMS number is not empty ("not
// read" for each while the window has not got them).
wxString FormatAssNumberExtLabel(const AssNumberExtDialog& dialog, const AssistanceNumberRecord& record, int index,
                                 qdm_device& model);
