#pragma once
// One environment profile (an entry of setting 157): earpiece and tone volume,
// vibra, light, the mute button tone where setting 187 is present (or not
// read: then it is shown off, and a line says why), and from
// profile 2 on one of twelve tones, which "Play" plays on the device. The
// record is edited in place; OK ends with wxID_UNDO when nothing changed.
//
// "Play" is shown in a window on a device and is on only while the device is
// there: it goes off while the device is away and on again once it is back,
// and a click with the device away sends nothing. A window on a settings file
// has no "Play".
//
// Every showing loads the tone from the record too, so a cancelled change
// never comes back; where the tone row is not offered (profiles 0 and 1, or a
// profile stored without a tone) OK keeps the stored tone.
#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"

#include <wx/arrstr.h>

class SettingCatalogue;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxStaticLine;
class wxStaticText;

class EnvironmentDialog : public ListEntryDialog {
public:
    static constexpr int kToneCount = 12;
    static constexpr int kMaxVolume = 5;

    EnvironmentDialog(wxWindow* parent, qdm_device& model, EnvironmentRecord* record, int index,
                      wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);

    wxString BuildLabel(qdm_device& model) const override;
    // OK marks 157 for the volumes, vibra and light, 159 for the tone, 187
    // for the mute button tone: each only when it changed it.
    std::vector<int> MarkedSettings() const override;
    const char* KindName() const override { return "EnvironmentDialog"; }

    const wxString& Title() const { return title; }
    // Whether the tone choice (and "Play") are offered; fixed at construction.
    bool HasToneRow() const { return toneRow; }
    // Whether the tone can be changed: the tones of every environment travel
    // as one value (setting 159), so the choice is off, and says why, while
    // the window has not got them (from a read or a file). Judged at every
    // showing.
    bool CanChangeTone() const { return toneRow && tonesGot; }
    wxStaticText* ToneNote() const { return toneNote; }
    // Whether the mute button tone can be changed: it is an entry of setting
    // 187 of its own, off (and a line says why) while the window has not got
    // it. Judged at every showing.
    bool CanChangeMute() const { return muteShown && muteGot; }
    wxStaticText* MuteNote() const { return muteNote; }
    bool HasPlayButton() const { return toneRow && playable; }
    // Whether "Play" can play now: a window on a device whose link is up,
    // on an environment the window has got.
    bool CanPlay() const;
    wxButton* PlayButton() const { return playButton; }
    bool HasMuteBox() const { return muteShown; }
    // Name of tone `tone` as the tone choice lists it (empty beyond the list).
    wxString ToneName(unsigned tone) const;

    wxSpinCtrl* EarpieceControl() const { return earpieceVolume; }
    wxSpinCtrl* ToneVolumeControl() const { return toneVolume; }
    wxChoice* ToneControl() const { return tone; }
    wxCheckBox* VibraControl() const { return vibra; }
    wxCheckBox* LightControl() const { return light; }
    wxCheckBox* MuteControl() const { return mute; }

    // "Play": the selected tone at the tone volume, on the device.
    void ClickPlay();

protected:
    void BuildWindow() override;
    void LoadControls() override;
    bool StoreControls() override;

private:
    EnvironmentRecord* record;
    wxString title;
    wxArrayString toneNames;
    bool toneRow = true;
    bool playable = true;
    bool muteShown = true;
    bool tonesGot = true;
    bool muteGot = true;
    // What LoadControls showed, so that OK rewrites only what the user changed
    // (a stored volume above 5 survives an unrelated OK).
    int shownEarpiece = 0, shownToneVolume = 0, shownTone = -1;
    wxSpinCtrl* earpieceVolume = nullptr;
    wxSpinCtrl* toneVolume = nullptr;
    wxChoice* tone = nullptr;
    wxButton* playButton = nullptr;
    wxCheckBox* vibra = nullptr;
    wxCheckBox* light = nullptr;
    wxCheckBox* mute = nullptr;
    wxStaticText* toneNote = nullptr;
    wxStaticText* muteNote = nullptr;
};

// "SOS key: Earpiece Volume = 3, Tone Volume = 4, Light Mode = OFF, Vibra Mode = ON,
// Mute button tone = OFF, Tone = Tone_6": the mute part where setting 187 is
// present or not read, the tone part from profile 2 on ("OFF" for no tone). A value the
// window has not got reads "not read" ("Tone = not read"); an environment it
// has not got, "SOS key: not read".
wxString FormatEnvironmentLabel(const EnvironmentDialog& dialog, const EnvironmentRecord& record, int index,
                                qdm_device& model);
