#pragma once
// What a load of a settings file names: the elements it left, by reason, and
// the counts it took as a list's length; and the texts a write would not
// carry whole. The settings window's boxes (a load's, a write's) and the
// comparison of a window with a file (and the console program) say them in
// the same words.
#include "device/SettingsFileNotes.h"
#include "device/SkippedElement.h"
#include "device/TextHeldBack.h"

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
// The line for a text longer than a write carries, of the setting named
// `setting`: "SOS key in SOS Texts (25): its text has 60 characters, a write
// carries 59"; where the setting carries several texts, which ("...: the
// battery status text has 24 characters, a write carries 23"). The write's
// box names the texts it did not send so.
wxString HeldBackLine(const wxString& setting, const TextHeldBack& text);
// Those lines for every text the model holds longer than a write carries
// (qdm_device::TextsHeldBack), each once, by setting in the order of the ids.
wxArrayString TextsHeldBackLines(qdm_device& model);
