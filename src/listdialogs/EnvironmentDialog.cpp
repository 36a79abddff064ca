/*
 * Shows one environment record in a dialog and writes the user's changes back on OK. The
 * constructor fixes which rows the profile offers, BuildWindow creates the controls, LoadControls
 * fills them from the record and remembers what it showed, and StoreControls compares against that
 * to find what the user changed. Because one record is spread over settings 157, 159 and 187, each
 * change is noted under its own setting, and controls whose value the window has not got stay
 * disabled.
 */
#include "listdialogs/EnvironmentDialog.h"

#include "device/qdm_device.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

constexpr int kToneSetting = 159;
constexpr int kMuteButtonToneSetting = 187;

// Integer promotion makes ~bit an int, so the result is cast back to a byte. Other bits are kept:
// clearing 0x04 in 0x05 gives 0x01.
std::uint8_t WithBit(std::uint8_t flags, std::uint8_t bit, bool on) {
    return static_cast<std::uint8_t>(on ? (flags | bit) : (flags & ~bit));
}

// The spin controls accept 0 to 5, so a stored 9 is shown as 5. StoreControls must therefore
// compare with the shown value and not with the record.
int Shown(std::uint8_t volume) {
    return volume > EnvironmentDialog::kMaxVolume ? EnvironmentDialog::kMaxVolume : volume;
}

}  // namespace

// The record is kept by pointer and read here already, so it must not be null and must outlive the
// dialog.
EnvironmentDialog::EnvironmentDialog(wxWindow* parent, qdm_device& owner, EnvironmentRecord* environment,
                                     int entryIndex, wxWindowID, const wxPoint&, const wxSize&)
    : ListEntryDialog(parent, owner, entryIndex), record(environment) {
    title = _("Environment") + wxS(" \"") + EnvironmentCaption(model, entryIndex) + wxS("\"");
    toneNames = EnvironmentToneNames();
    // Profiles 0 and 1 have no tone of their own, nor has a profile stored
    // without one.
    toneRow = entryIndex >= 2 && record->tone <= EnvironmentRecord::kMaxTone;
    // "Play" belongs to a window on a device, whether or not the device is
    // there now: it follows the link while the dialog is open.
    playable = model.HasWorker();
    // Fixed for the life of the dialog: a later read changes whether the box is enabled, not
    // whether it is there.
    muteShown = PresentOrNotRead(model, kMuteButtonToneSetting);
}

std::vector<int> EnvironmentDialog::MarkedSettings() const {
    // The mute button tone only where the device reported setting 187 or a
    // read named it as not arrived: a device that never announced it is
    // never sent it, nor does a file saved from it gain it.
    if (PresentOrNotRead(model, kMuteButtonToneSetting)) return {157, kToneSetting, kMuteButtonToneSetting};
    return {157, kToneSetting};
}

wxString EnvironmentDialog::ToneName(unsigned toneIndex) const {
    return toneIndex < toneNames.size() ? toneNames[toneIndex] : wxString();
}

// The controls are created even for rows this profile does not offer, and those are then hidden.
// LoadControls and StoreControls rely on this and use the pointers without null checks.
void EnvironmentDialog::BuildWindow() {
    const wxSize client = toneRow ? wxSize(324, 88) : wxSize(250, 103);
    CreateFrame(title, client);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* volumes = new wxBoxSizer(wxHORIZONTAL);
    auto label = [&](const wxString& text) {
        volumes->Add(new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 1,
                     wxALL | wxALIGN_CENTER_VERTICAL, 5);
    };
    auto spin = [&]() {
        auto* control = new wxSpinCtrl(this, wxID_ANY, wxS("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                       0, kMaxVolume, 0);
        volumes->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        return control;
    };
    label(_("Earpiece volume"));
    earpieceVolume = spin();
    label(_("Tone volume"));
    toneVolume = spin();
    // Filled in tone order, so the selected position is the tone number that is stored and played.
    tone = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, toneNames);
    volumes->Add(tone, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    playButton = new wxButton(this, wxID_ANY, _("Play"));
    volumes->Add(playButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(volumes, 0, wxEXPAND);

    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    vibra = new wxCheckBox(this, wxID_ANY, _("Vibra mode"));
    boxes->Add(vibra, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    boxes->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
               wxALL | wxEXPAND, 5);
    light = new wxCheckBox(this, wxID_ANY, _("Light mode"));
    boxes->Add(light, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    auto* muteSeparator = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL);
    boxes->Add(muteSeparator, 0, wxALL | wxEXPAND, 5);
    mute = new wxCheckBox(this, wxID_ANY, _("Mute button tone"));
    boxes->Add(mute, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(boxes, 0, wxEXPAND);
    toneNote = MakeNote(_("The tones of the environments travel to the device together, and this window has "
                          "not got them from the device or a file: the tone cannot be changed until \"Read from "
                          "device\" or \"Read from file\" gives them."),
                        300);
    top->Add(toneNote, 0, wxALL | wxEXPAND, 5);
    muteNote = MakeNote(_("This window has not got the mute button tone of this environment from the device or a "
                          "file: it cannot be changed until \"Read from device\" or \"Read from file\" gives it."),
                        300);
    top->Add(muteNote, 0, wxALL | wxEXPAND, 5);
    top->Add(MakeButtonRow(_("OK"), true), 0, wxEXPAND);

    tone->Show(toneRow);
    toneNote->Show(toneRow);
    playButton->Show(toneRow && playable);
    mute->Show(muteShown);
    // Hidden until LoadControls has found out whether the value is missing.
    muteNote->Show(false);
    muteSeparator->Show(muteShown);
    FinishLayout(top, client);

    playButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClickPlay(); });
    // Off while the device is away (the wait window given up), on again once
    // it is back.
    playButton->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanPlay()); });
}

bool EnvironmentDialog::CanPlay() const { return playable && EntryGot() && model.IsConnected(); }

// Must run after BuildWindow and before StoreControls, which relies on the shown values and the
// "got" flags set here.
void EnvironmentDialog::LoadControls() {
    shownEarpiece = Shown(record->earp_volume);
    shownToneVolume = Shown(record->tone_volume);
    earpieceVolume->SetValue(shownEarpiece);
    toneVolume->SetValue(shownToneVolume);
    vibra->SetValue((record->flags & EnvironmentRecord::kVibraBit) != 0);
    light->SetValue((record->flags & EnvironmentRecord::kLightBit) != 0);
    mute->SetValue((record->flags & EnvironmentRecord::kMuteButtonToneBit) != 0);
    // The tone is tested again because the record may have changed since construction. wxNOT_FOUND
    // leaves the choice without a selection.
    shownTone = toneRow && record->tone <= EnvironmentRecord::kMaxTone ? record->tone : wxNOT_FOUND;
    tone->SetSelection(shownTone);
    // Entry 0 stands for the tones of all profiles, which form one value, so this does not depend
    // on the index.
    tonesGot = !model.IsEntryNotGot(kToneSetting, 0);
    tone->Enable(CanChangeTone());
    toneNote->Show(toneRow && !tonesGot);
    // Without a mute box this counts as got; StoreControls then writes back the bit loaded from
    // the record, which changes nothing.
    muteGot = !muteShown || Got(kMuteButtonToneSetting, index);
    mute->Enable(CanChangeMute());
    muteNote->Show(muteShown && !muteGot);
    // The notes have just been shown or hidden, which changes the space the dialog needs.
    RefitLayout();
    playButton->Enable(CanPlay());
}

void EnvironmentDialog::ClickPlay() {
    // A null `tone` means the window has not been built yet, so a call made too early does
    // nothing.
    if (!tone || !toneRow || IsEnding()) return;
    if (!CanPlay()) {  // the device went since the button was last updated
        playButton->Disable();
        return;
    }
    const int selected = tone->GetSelection();
    // No selection must stop here: wxNOT_FOUND is -1 and would become 255 in the cast below.
    if (selected == wxNOT_FOUND) return;
    // The result does not matter: nothing is stored.
    model.PlayTone(static_cast<std::uint8_t>(selected), static_cast<std::uint8_t>(toneVolume->GetValue()));
}

bool EnvironmentDialog::StoreControls() {
    // Edits go to a copy, so the old record stays available for the comparisons that decide which
    // settings changed.
    EnvironmentRecord next = *record;
    // With 9 stored and 5 shown, an untouched control still reads 5 and the 9 is kept; moving it
    // to 4 stores 4.
    if (earpieceVolume->GetValue() != shownEarpiece)
        next.earp_volume = static_cast<std::uint8_t>(earpieceVolume->GetValue());
    if (toneVolume->GetValue() != shownToneVolume)
        next.tone_volume = static_cast<std::uint8_t>(toneVolume->GetValue());
    next.flags = WithBit(next.flags, EnvironmentRecord::kVibraBit, vibra->GetValue());
    next.flags = WithBit(next.flags, EnvironmentRecord::kLightBit, light->GetValue());
    // While the mute value has not been got, its bit in the record is left as it is.
    if (muteGot) next.flags = WithBit(next.flags, EnvironmentRecord::kMuteButtonToneBit, mute->GetValue());
    // A disabled choice can still hold a selection, so a tone that may not be changed is treated
    // as no selection and the stored one stays.
    const int selected = CanChangeTone() ? tone->GetSelection() : wxNOT_FOUND;
    if (selected != wxNOT_FOUND && selected != shownTone) next.tone = static_cast<std::uint8_t>(selected);
    // These two flag bits belong to setting 157. The mute bit shares the byte but is compared
    // separately, so changing it alone does not mark 157.
    constexpr std::uint8_t kEntryBits = EnvironmentRecord::kVibraBit | EnvironmentRecord::kLightBit;
    if (next.earp_volume != record->earp_volume || next.tone_volume != record->tone_volume ||
        (next.flags & kEntryBits) != (record->flags & kEntryBits))
        NoteChanged(157);
    if (next.tone != record->tone) NoteChanged(kToneSetting);
    if ((next.flags & EnvironmentRecord::kMuteButtonToneBit) != (record->flags & EnvironmentRecord::kMuteButtonToneBit) &&
        PresentOrNotRead(model, kMuteButtonToneSetting))
        NoteChanged(kMuteButtonToneSetting);
    // An unchanged record still closes the dialog successfully; only the accepted code differs,
    // which lets the caller tell it from a real change.
    if (next.earp_volume == record->earp_volume && next.tone_volume == record->tone_volume &&
        next.flags == record->flags && next.tone == record->tone) {
        SetAcceptedCode(wxID_UNDO);
        return true;
    }
    *record = next;
    return true;
}

// The label is made with the model passed in, which need not be the dialog's own.
wxString EnvironmentDialog::BuildLabel(qdm_device& labelModel) const {
    return FormatEnvironmentLabel(*this, *record, index, labelModel);
}

// The dialog argument is not used: the text depends on the record, index and model alone.
wxString FormatEnvironmentLabel(const EnvironmentDialog&, const EnvironmentRecord& record, int index,
                                qdm_device& model) {
    return EnvironmentLabel(record, index, model);
}
