#pragma once
// The prompt for an IPv4 address: four numbers 0..255 in the caller's four
// bytes, first byte first. "Ok" writes all four and returns wxID_OK, changed
// or not; Cancel: wxID_CANCEL, the bytes untouched.
#include <cstdint>

#include "editing/PromptDialog.h"

class wxSpinCtrl;

class IpDialog : public PromptDialog {
public:
    IpDialog(wxWindow* parent, std::uint8_t* ip, const wxString& title, wxWindowID id = wxID_ANY,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Field 0..3, first number first.
    wxSpinCtrl* Field(int index) const { return fields_[index]; }

private:
    void OnOK() override;

    wxSpinCtrl* fields_[4] = {};
    std::uint8_t* ip_;  // not owned; 4 bytes
};
