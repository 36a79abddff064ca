#pragma once
// The prompt for the haptic vibration pattern (0 off, 1..10 the patterns
// "100ms" to "1000ms"), edited in place in the model's byte. "Test" plays the
// selected pattern on the device, and is on only while the device is there:
// off in a window on a settings file, off while the device is away, on again
// once it is back.
// "Ok" writes a different pattern and returns wxID_OK, else wxID_IGNORE;
// Cancel: wxID_CANCEL, nothing written, also after "Test".
#include <cstdint>

#include "editing/PromptDialog.h"

class qdm_device;
class wxButton;
class wxChoice;

class HapticVibraFeedbackDialog : public PromptDialog {
public:
    HapticVibraFeedbackDialog(wxWindow* parent, qdm_device* model, std::uint8_t* value,
                              wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                              const wxSize& size = wxDefaultSize);

    wxChoice* PatternChoice() const { return choice_; }
    wxButton* TestButton() const { return testButton_; }

    // Whether "Test" can play now: a device whose link is up.
    bool CanTest() const;
    // Sends the selected pattern (1..10) to the device; nothing for "OFF",
    // nothing while the device is away.
    void OnTest();

private:
    void OnOK() override;

    wxChoice* choice_ = nullptr;
    wxButton* testButton_ = nullptr;
    qdm_device* model_;     // not owned
    std::uint8_t* value_;   // not owned
};
