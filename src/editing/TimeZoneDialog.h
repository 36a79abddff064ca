#pragma once
// The prompt for the device's time zone: one of the 35 zones of the zone
// list ("From Network" among them) and a daylight-saving box. "Ok" writes the
// zone's offset, the flag (0 or 1) and the zone's text and returns wxID_OK,
// changed or not; "Ok" with no zone selected returns wxID_IGNORE and writes
// nothing. Cancel: wxID_CANCEL.
#include <cstdint>

#include "editing/PromptDialog.h"

class wxCheckBox;
class wxChoice;

class TimeZoneDialog : public PromptDialog {
public:
    // `offset`, `flag` and `text` are the caller's values (not owned). When
    // `offset` is null, no zone is selected and nothing is kept or written.
    TimeZoneDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   std::int32_t* offset, std::uint8_t* flag, wxString* text);

    // The text of the zone of `offset` as the choice shows it ("From
    // Network" for an offset that matches no zone).
    wxString FormatTimeZoneLabel(std::int32_t offset) const;

    wxChoice* ZoneChoice() const { return choice_; }
    wxCheckBox* DaylightSavingBox() const { return daylightSaving_; }

private:
    void OnOK() override;

    wxChoice* choice_ = nullptr;
    wxCheckBox* daylightSaving_ = nullptr;
    std::uint8_t* flag_ = nullptr;
    wxString* text_ = nullptr;
    std::int32_t* offset_ = nullptr;
};
