#pragma once
// The translated names of the settings and the words for their values. Every
// model holds one catalogue, filled in the user-interface language installed
// when the model is built; a language chosen later applies to models built
// after it. `qdm_device` inherits this class.
#include <array>
#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>

class SettingCatalogue {
public:
    static constexpr int kSettingCount = 199;   // setting ids 0..198

    // Translated display name per setting id; empty for ids without a name.
    std::array<wxString, kSettingCount> settingNames;

    // Value labels: index = stored value of the setting or part unless the
    // user of the array says otherwise.
    std::array<wxString, 7> statusMessageNames;       // parts of setting 14
    std::array<wxString, 2> rslpPartNames;            // parts of setting 34
    std::array<wxString, 7> profileNames;             // entries of setting 157
    std::array<wxString, 4> amberAlertPartNames;      // parts of setting 131
    std::array<wxString, 3> amberAlertModeWords;      // part "Mode" of 131
    std::array<wxString, 2> amberNumberTypeWords;     // part "Phone number type" of 131
    std::array<wxString, 3> selfTestPartNames;        // parts of setting 146
    std::array<wxString, 3> beaconPartNames;          // parts of setting 133
    wxString unitPercent, unitHours, unitSeconds, unitDegrees, unitMilliG, unitMinutes;
    wxString notUsedText;                             // caption of an unused list entry
    std::array<wxString, 5> timeFormatWords;          // clock format, part of 164
    std::array<wxString, 9> dateFormatWords;          // date format, part of 164
    std::array<wxString, 2> onOffWords;               // every on/off value
    std::array<wxString, 2> deniedAllowedWords;       // setting 174
    std::array<wxString, 4> lowBatteryLevelWords;     // status message "Low battery"
    std::array<wxString, 3> automaticAnswerWords;     // setting 11
    std::array<wxString, 4> whiteListModeWords;       // setting 7
    std::array<wxString, 5> callModeWords;            // white-list entries (59)
    std::array<wxString, 3> connectionModeWords;      // setting 57
    std::array<wxString, 3> alertsWhenWords;          // setting 35
    std::array<wxString, 4> sensorModeWords;          // setting 36
    std::array<wxString, 3> agnssModeWords;           // setting 120
    std::array<wxString, 8> sosKeyActivationWords;    // setting 15
    std::array<wxString, 4> sleepModeLabels;          // setting 128 (see SleepModeToChoice)
    std::array<wxString, 3> osmToneWords;             // setting 158
    std::array<wxString, 2> chargingStationPartNames; // parts of setting 162
    std::array<wxString, 8> displayPartNames;         // parts of setting 164
    std::array<wxString, 2> alertCycleRepeatWords;    // setting 165
    std::array<wxString, 3> orientationWords;         // part "Orientation" of 164
    std::array<wxString, 2> ripcordPartNames;         // parts of setting 168
    std::array<wxString, 9> keyFunctionWords;         // UI key functions (181, 182)
    std::array<wxString, 7> keyPressWords;            // UI key press patterns (182)
    std::array<wxString, 4> beaconSortWords;          // setting 186
    std::array<wxString, 11> vibraDurationWords;      // haptic feedback (191)
    std::array<wxString, 3> lowBatteryWarningWords;   // setting 197

    // Fills the catalogue (FillCatalogue) in the current language.
    SettingCatalogue();

    // Sets every text anew through the translation lookup of the catalogues
    // loaded now. A few texts stay untranslated on purpose: the name of
    // setting 150 and the levels "20", "40", "60".
    void FillCatalogue();

    // The second model family calls settings 27 and 28 by other names. Applies
    // to this catalogue only.
    void ApplySecondFamilyNames();

    // Name of a setting id; an id outside 0..198 gives the id as text.
    wxString SettingName(int id) const;

    // Label `index` of a value array; an index outside the array gives the
    // number as text (a device value nobody has a word for).
    template <std::size_t N>
    static wxString LabelFor(const std::array<wxString, N>& labels, long index) {
        if (index >= 0 && static_cast<std::size_t>(index) < N) return labels[index];
        return wxString::Format("%ld", index);
    }

    // The first `count` labels (all when count is larger) as a choice list.
    template <std::size_t N>
    static wxArrayString Choices(const std::array<wxString, N>& labels, std::size_t count = N) {
        wxArrayString out;
        for (std::size_t i = 0; i < N && i < count; ++i) out.Add(labels[i]);
        return out;
    }
};
