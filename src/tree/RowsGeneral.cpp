// "General Settings" and "GSM": device settings, the status messages, and in
// qdm04 and qdm04_93 the display settings with their "Clock" and the UI keys.
#include "tree/SettingLabel.h"
#include "tree/TreeBuilder.h"

#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"
#include "codec/Records.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace tree {
namespace {

using namespace models;
using V = ValueForm;
using L = Labels;

constexpr ModelMask kNotQdm01 = kQdm03 | kSecondFamily;
constexpr ModelMask kPreAlarmModels = kQdm04 | kQdm04_92 | kQdm04_93;

// The parts of setting 14, one bit field each, under the item of 14.
constexpr TreeRow kStatusParts[] = {
    Part(200, 14, L::StatusMessageParts, 1, 14, V::Label, L::LowBatteryLevels).Bits(fields::kStatusLowBattery),
    Part(201, 14, L::StatusMessageParts, 2, 14, V::OnOff).Bits(fields::kStatusDocked),
    Part(202, 14, L::StatusMessageParts, 3, 14, V::OnOff).Bits(fields::kStatusUndocked),
    Part(203, 14, L::StatusMessageParts, 4, 14, V::OnOff).Bits(fields::kStatusPowerOn),
    Part(204, 14, L::StatusMessageParts, 5, 14, V::OnOff).Bits(fields::kStatusPowerOff),
    Part(199, 14, L::StatusMessageParts, 0, 14, V::OnOff).Bits(fields::kStatusManDown),
    Part(205, 14, L::StatusMessageParts, 6, 14, V::OnOff)
        .Bits(fields::kStatusPreAlarm)
        .In(kPreAlarmModels)
        .When(HasManDownPreAlarmFirmware),
};

void AddStatusParts(TreeBuilder& b, const wxTreeItemId&) { b.AddRows(kStatusParts, std::size(kStatusParts)); }

// One item per key of the UI-key list, named "Function key 1" and on. A key
// the window has not got reads "Function key N = not read" and opens
// nothing, also when it got no key at all (then the list's own count of
// keys stands for the count the keys give).
void AddFunctionKeys(TreeBuilder& b, const wxTreeItemId& parent) {
    constexpr int kUiKeys = 181;
    const SettingsImage& image = b.Model().Image();
    const bool present = b.IsPresent(kUiKeys);
    const std::uint8_t* keys = present ? image.UiKeys() : nullptr;
    const int count = std::min(keys ? image.UiKeyCount() : b.Model().ListEntryCount(kUiKeys), kFunctionKeySlotCount);
    for (int k = 0; k < count; ++k) {
        if (b.IsEntryNotRead(kUiKeys, k)) {
            b.NoteSetting(b.AppendNotRead(parent, FunctionKeyCaption(k) + " = " + NotReadText()), kUiKeys, k);
            continue;
        }
        if (!keys) continue;
        const int function = std::min<int>(keys[k], 8);  // past the last function: the last one
        const wxString text = FunctionKeyCaption(k) + " = " + LabelsOf(b.Model(), L::KeyFunctions).At(function);
        const wxTreeItemId item = b.Append(parent, text);
        b.SlotRef(kFunctionKeySlot + k) = item;
        b.NoteSetting(item, kUiKeys, k, kFunctionKeySlot + k);
        b.ApplyMark(item, 181, kSecondFamily);
    }
}

constexpr TreeRow kRows[] = {
    Group(kGeneralGroup, kRoot, wxTRANSLATE("General Settings")),
    Setting(4, kGeneralGroup, V::PinMask),
    Setting(5, kGeneralGroup, V::Number).In(kQdm01).Bold(),
    Setting(128, kGeneralGroup, V::SleepMode).In(kAll & ~kQdm03),
    Setting(128, kGeneralGroup, V::SleepMode).In(kQdm03).When(IsVariantA),
    Setting(8, kGeneralGroup, V::Text),
    Setting(145, kGeneralGroup, V::OnOff).Bits(fields::kGenericVibra).In(kQdm01).Bold(),
    Setting(158, kGeneralGroup, V::Label, L::OsmTones).In(kNotQdm01),
    Setting(11, kGeneralGroup, V::Label, L::AutomaticAnswer),
    Setting(174, kGeneralGroup, V::BoolLabel, L::DeniedAllowed).In(kSecondFamily),
    Setting(188, kGeneralGroup, V::OnOff).In(kSecondFamily),
    Setting(189, kGeneralGroup, V::OnOff).In(kSecondFamily),
    Setting(197, kGeneralGroup, V::Label, L::LowBatteryWarnings).In(kSecondFamily),
    // qdm01 lists the status messages before "GSM", the others after it.
    Heading(14, kGeneralGroup).In(kQdm01).Children(AddStatusParts),
    Group(kGsmGroup, kRoot, wxTRANSLATE("GSM")),
    Setting(6, kGsmGroup, V::OffOrNumber),
    Heading(14, kGeneralGroup).In(kNotQdm01).Follows(14, kQdm04_93).Children(AddStatusParts),

    Heading(164, kGeneralGroup).In(kQdm04Twins).Follows(164, kQdm04_93),
    Part(kOrientationSlot, 164, L::DisplayParts, 6, 164, V::Label, L::Orientations)
        .Field(fields::kOrientation),
    Part(kDisplayDurationSlot, 164, L::DisplayParts, 0, 164, V::Number)
        .Field(fields::kDisplayOnTime),
    Group(kClockGroupSlot, 164, wxTRANSLATE("Clock")).Follows(164, kQdm04_93),
    Part(kDisplayClockSlot, kClockGroupSlot, L::DisplayParts, 1, 164, V::Label, L::TimeFormats)
        .Field(fields::kDisplayShow).Bits(fields::kClockFormat),
    Part(kDisplayDateSlot, kClockGroupSlot, L::DisplayParts, 3, 164, V::Label, L::DateFormats)
        .Field(fields::kDisplayShow).Bits(fields::kDateFormat),
    Part(kClockContrastSlot, kClockGroupSlot, L::DisplayParts, 2, 164, V::Number)
        .Field(fields::kClockContrast),
    Part(kTimeZoneSlot, kClockGroupSlot, L::DisplayParts, 5, 164, V::TimeZone)
        .Field(fields::kTimeOffset),
    Part(kClockTimeDurationSlot, kClockGroupSlot, L::DisplayParts, 4, 164, V::Number)
        .Field(fields::kClockShowTime),

    Heading(181, kGeneralGroup).In(kQdm04Twins),
    Setting(182, 181, V::Label, L::KeyPresses).In(kQdm04Twins),
    Expand(181, AddFunctionKeys).In(kQdm04Twins),
    Setting(191, 181, V::Label, L::VibraDurations).In(kQdm04Twins),
};

}  // namespace

RowSpan GeneralRows() { return SpanOf(kRows); }
RowSpan StatusPartRows() { return SpanOf(kStatusParts); }

}  // namespace tree
