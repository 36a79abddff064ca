/*
 * Words what a load left out or changed, and which texts are longer than a write carries, as
 * translated lines for the user. ByReason sorts skipped elements into groups, for which
 * ReasonHeading supplies a heading that ends in a colon; LeftForOneReason has the full sentence
 * for use without groups. TextsHeldBackLines walks the model's settings and builds each line with
 * HeldBackLine, which asks TextOfSetting for the name of the text. The functions keep no state
 * between calls apart from a constant name table.
 */
#include "session/LoadNotes.h"

#include "codec/Records.h"
#include "device/qdm_device.h"
#include "session/SettingNames.h"

#include <wx/intl.h>

#include <cstddef>

namespace {

// The order here is the order of the groups ByReason returns. An element whose reason is missing
// from this array would drop out of the result, so a new reason belongs here as well as in both
// switches below.
constexpr SkipReason kSkipReasons[] = {SkipReason::Unstorable, SkipReason::NoIndex, SkipReason::IndexOfNoEntry,
                                       SkipReason::NotGiven, SkipReason::TonesInPart, SkipReason::GivenInPart};

// The name of a text of a setting that carries several; empty for another.
wxString TextOfSetting(int field, std::size_t offset) {
    struct Named {
        int field;
        std::size_t offset;
        const char* name;
    };
    // The table is built once and holds untranslated text, as wxTRANSLATE merely marks it for the
    // catalogue. The translation is looked up on each call and so follows the current language.
    static const Named kNames[] = {
        {24, offsetof(SosEventRecord, phoneNumber), wxTRANSLATE("event number")},
        {24, offsetof(SosEventRecord, name), wxTRANSLATE("event name")},
        {58, offsetof(AssistanceNumberRecord, callNumber), wxTRANSLATE("call number")},
        {58, offsetof(AssistanceNumberRecord, smsNumber), wxTRANSLATE("SMS number")},
        {144, offsetof(InternalCommandRecord, phoneNumber), wxTRANSLATE("phone number")},
        {144, offsetof(InternalCommandRecord, command), wxTRANSLATE("command")},
        {175, offsetof(WifiNetworkSetting, ssid), wxTRANSLATE("SSID")},
        {175, offsetof(WifiNetworkSetting, passphrase), wxTRANSLATE("pass phrase")},
        {190, offsetof(EasyModeTexts, gsm_text), wxTRANSLATE("GSM status text")},
        {190, offsetof(EasyModeTexts, gps_text), wxTRANSLATE("GNSS status text")},
        {190, offsetof(EasyModeTexts, bat_text), wxTRANSLATE("battery status text")},
    };
    // Both numbers must match: a setting has several texts, and offsets may coincide between
    // records. Setting 24 with the offset of its name gives "event name"; setting 25 has no row
    // and gives an empty string.
    for (const Named& named : kNames)
        if (named.field == field && named.offset == offset) return wxGetTranslation(named.name);
    return wxString();
}

}  // namespace

wxString LeftForOneReason(SkipReason reason) {
    switch (reason) {
    case SkipReason::Unstorable:
        return _("These settings were left as they were: the file gives them values that the device cannot store.");
    case SkipReason::NoIndex:
        return _("These settings were left as they were: the file gives them without an index, so it does not say "
                 "which entry of the list they are.");
    case SkipReason::IndexOfNoEntry:
        return _("These settings were left as they were: the file gives them an index that names no entry of "
                 "the list.");
    case SkipReason::NotGiven:
        return _("These settings were left as they were: the file counts them but does not give them.");
    case SkipReason::TonesInPart:
        return _("These settings were left as they were: the file gives only some of the environments whose tones "
                 "travel to the device together, and this window has not got the tones of the others.");
    case SkipReason::GivenInPart:
        return _("These settings were left as they were: the file gives only part of their values, and this window "
                 "has not got the rest.");
    }
    // Reached only by a value that is none of the cases above. With no default label, compilers
    // that check switches over enums can warn of a reason left out.
    return wxString();
}

wxString ReasonHeading(SkipReason reason) {
    switch (reason) {
    case SkipReason::Unstorable: return _("The file gives them values that the device cannot store:");
    case SkipReason::NoIndex:
        return _("The file gives them without an index, so it does not say which entry of the list they are:");
    case SkipReason::IndexOfNoEntry: return _("The file gives them an index that names no entry of the list:");
    case SkipReason::NotGiven: return _("The file counts them but does not give them:");
    case SkipReason::TonesInPart:
        return _("The file gives only some of the environments whose tones travel to the device together, and "
                 "this window has not got the tones of the others:");
    case SkipReason::GivenInPart:
        return _("The file gives only part of their values, and this window has not got the rest:");
    }
    return wxString();
}

// Makes one pass over the elements per reason, so each group keeps the order of the input.
// Elements with NotGiven, NoIndex, NotGiven come back as NoIndex with one element, then NotGiven
// with two.
std::vector<std::pair<SkipReason, std::vector<SkippedElement>>> ByReason(const std::vector<SkippedElement>& skipped) {
    std::vector<std::pair<SkipReason, std::vector<SkippedElement>>> groups;
    for (SkipReason reason : kSkipReasons) {
        std::vector<SkippedElement> left;
        for (const SkippedElement& element : skipped)
            if (element.reason == reason) left.push_back(element);
        // Reasons without elements get no group, so a caller never heads an empty list, and empty
        // input gives an empty result.
        if (!left.empty()) groups.emplace_back(reason, std::move(left));
    }
    return groups;
}


wxString CountsTakenHeading() {
    return _("The file counts more entries in use than this model's list holds, so the count was taken "
             "as the list's length:");
}

wxString CountTakenLine(qdm_device& model, const CountTaken& count) {
    // Asks for the name of a single setting; its number must lie within 0 to 255 to survive the
    // cast. If no name comes back, the line starts at the colon.
    const wxArrayString name = NamedSettings(model, {static_cast<std::uint8_t>(count.setting)});
    return wxString::Format(_("%s: the file counts %d, taken as %d"), name.empty() ? wxString() : name[0], count.given,
                            count.taken);
}

wxString HeldBackLine(const wxString& setting, const TextHeldBack& text) {
    const wxString which = TextOfSetting(text.field, text.offset);
    // The %d in the formats needs an int, and wxString::Format checks argument types, so both
    // lengths are converted first.
    const int held = static_cast<int>(text.held);
    const int carried = static_cast<int>(text.carried);
    // A setting missing from the name table gets the wording that speaks just of "its text".
    return which.empty() ? wxString::Format(_("%s: its text has %d characters, a write carries %d"), setting, held,
                                            carried)
                         : wxString::Format(_("%s: the %s has %d characters, a write carries %d"), setting, which,
                                            held, carried);
}

wxArrayString TextsHeldBackLines(qdm_device& model) {
    wxArrayString lines;
    // Covers each number that fits in eight bits, so the lines come in order of setting number,
    // then of entry.
    for (int id = 0; id < 256; ++id) {
        const int entries = model.ListEntryCount(id);
        // A count of zero or less still asks once, with index 0, which takes in settings that are
        // no list. A count of 5 asks for indexes 0 to 4.
        for (int index = 0; index < (entries > 0 ? entries : 1); ++index)
            for (const TextHeldBack& text : model.TextsHeldBack(id, index)) {
                const wxString line = HeldBackLine(NamedSetting(model, id), text);
                // The line does not tell the entry, so two entries of one list with the same text
                // and lengths, say 40 characters held and 30 carried, would read the same; it is
                // added once. Entries with different lengths keep separate lines.
                if (lines.Index(line) == wxNOT_FOUND) lines.Add(line);
            }
    }
    return lines;
}
