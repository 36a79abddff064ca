#pragma once
// What a load of a settings file names: the elements it left, by reason, and
// the counts it took as a list's length. The settings window's boxes and the
// comparison of a window with a file (and the console program) say them in
// the same words.
#include "device/SettingsFileNotes.h"
#include "device/SkippedElement.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class qdm_device;

// The notice of a load whose left elements share one reason.
wxString LeftForOneReason(SkipReason reason);
// The heading of one reason's names in the notice of a load that left
// elements for several reasons.
wxString ReasonHeading(SkipReason reason);
// The elements left, one group per reason that holds any, in the order of
// kSkipReasons.
std::vector<std::pair<SkipReason, std::vector<SkippedElement>>> ByReason(const std::vector<SkippedElement>& skipped);
// The heading of the counts a load took as a list's length.
wxString CountsTakenHeading();
// One count taken: "<setting>: the file counts 9, taken as 6".
wxString CountTakenLine(qdm_device& model, const CountTaken& count);
