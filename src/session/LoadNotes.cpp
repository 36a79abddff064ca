#include "session/LoadNotes.h"

#include "session/SettingNames.h"

#include <wx/intl.h>

namespace {

constexpr SkipReason kSkipReasons[] = {SkipReason::Unstorable, SkipReason::NoIndex, SkipReason::IndexOfNoEntry,
                                       SkipReason::NotGiven, SkipReason::TonesInPart, SkipReason::GivenInPart};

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

std::vector<std::pair<SkipReason, std::vector<SkippedElement>>> ByReason(const std::vector<SkippedElement>& skipped) {
    std::vector<std::pair<SkipReason, std::vector<SkippedElement>>> groups;
    for (SkipReason reason : kSkipReasons) {
        std::vector<SkippedElement> left;
        for (const SkippedElement& element : skipped)
            if (element.reason == reason) left.push_back(element);
        if (!left.empty()) groups.emplace_back(reason, std::move(left));
    }
    return groups;
}


wxString CountsTakenHeading() {
    return _("The file counts more entries in use than this model's list holds, so the count was taken "
             "as the list's length:");
}

wxString CountTakenLine(qdm_device& model, const CountTaken& count) {
    const wxArrayString name = NamedSettings(model, {static_cast<std::uint8_t>(count.setting)});
    return wxString::Format(_("%s: the file counts %d, taken as %d"), name.empty() ? wxString() : name[0], count.given,
                            count.taken);
}
