#include "editing/HapticVibraFeedbackDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "device/qdm_device.h"
#include "editing/PromptValues.h"

HapticVibraFeedbackDialog::HapticVibraFeedbackDialog(wxWindow* parent, qdm_device* model, std::uint8_t* value,
                                                     wxWindowID id, const wxPoint&, const wxSize&)
    : PromptDialog(parent, id, _("Haptic vibra feedback")), model_(model), value_(value) {
    wxWindow* panel = Panel();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    choice_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                           "ID_CHOICE1");
    sizer->Add(choice_, 1, wxALL | wxEXPAND, 5);
    testButton_ = new wxButton(panel, wxID_ANY, _("Test"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_BUTTON3");
    sizer->Add(testButton_, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->Add(MakeButtonRow(_("Ok"), 0), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    testButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!HasEnded()) OnTest();
    });

    if (model_)
        for (const wxString& label : model_->vibraDurationWords) choice_->Append(label);
    const int stored = value_ ? *value_ : 0;
    if (choice_->GetCount() > 0) choice_->SetSelection(stored < kHapticPatternCount ? stored : 0);
    // Only a device that is there plays the pattern: "Test" is off in a
    // window on a settings file, and while the device is away (the wait window
    // given up); it comes on again once the device is back.
    testButton_->Enable(CanTest());
    testButton_->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanTest()); });
    LayOut(sizer);
}

bool HapticVibraFeedbackDialog::CanTest() const { return model_ && model_->IsConnected(); }

void HapticVibraFeedbackDialog::OnTest() {
    const int selection = choice_->GetSelection();
    if (!CanTest()) {  // the device went since the button was last updated
        testButton_->Disable();
        return;
    }
    if (selection < 1 || selection >= kHapticPatternCount) return;
    // The answer does not matter here.
    model_->SendVibraTest(static_cast<std::uint8_t>(selection));
}

void HapticVibraFeedbackDialog::OnOK() {
    Finish(value_ ? CommitHapticPattern(*value_, choice_->GetSelection()) : wxID_IGNORE);
}
