#pragma once
// The prompt for a time span in seconds between min and max, shown as days,
// hours, minutes and seconds (at most 99 days 23:59:59). "Ok" with a span
// inside the bounds stores it and returns wxID_OK, changed or not; a span
// outside them puts the nearer bound into the fields, flashes the window,
// sounds the bell and keeps the prompt open. Cancel: wxID_CANCEL.
#include <cstdint>

#include "editing/PromptDialog.h"

class wxSpinCtrl;
class wxStaticText;

class GetTimeFromUserDialog : public PromptDialog {
public:
    GetTimeFromUserDialog(wxWindow* parent, std::int32_t* value, std::int32_t min, std::int32_t max,
                          const wxString& title, wxWindowID id = wxID_ANY,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Shows a count of seconds in the four fields.
    void SetControls(std::int32_t seconds);

    wxSpinCtrl* DaysField() const { return days_; }
    wxSpinCtrl* HoursField() const { return hours_; }
    wxSpinCtrl* MinutesField() const { return minutes_; }
    wxSpinCtrl* SecondsField() const { return seconds_; }
    wxStaticText* PromptLine() const { return promptLine_; }
    // How often "Ok" refused a span outside the bounds.
    int RefusedCount() const { return refused_; }

private:
    void OnOK() override;

    wxStaticText* promptLine_ = nullptr;
    wxSpinCtrl* days_ = nullptr;
    wxSpinCtrl* hours_ = nullptr;
    wxSpinCtrl* minutes_ = nullptr;
    wxSpinCtrl* seconds_ = nullptr;
    std::int32_t min_, max_;
    std::int32_t* value_;  // not owned
    int refused_ = 0;
};
