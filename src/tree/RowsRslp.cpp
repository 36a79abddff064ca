// "RSLP" (the last child of "IP Servers") and "Internal RSLP Commands".
#include "tree/TreeBuilder.h"

#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"
#include "codec/Records.h"

#include <wx/intl.h>

namespace tree {

void AddInternalCommands(TreeBuilder& b, const wxTreeItemId& group) {
    constexpr int kCommands = 144;
    QuibModel& model = b.Model();
    for (int i = 0; i < model.ListEntryCount(kCommands); ++i) {
        InternalCommandRecord* command = model.Image().Entry<InternalCommandRecord>(kCommands, i);
        if (!command) break;
        b.AppendEntry(group, EntryKind::InternalCommand, kCommands, i);
    }
}

namespace {

using namespace models;
using V = ValueForm;
using L = Labels;

constexpr int kHeaderTranslation = 9;

// The headers are left as they are when the stored character is "?".
wxString HeaderTranslationText(TreeBuilder& b) {
    const bool translated = b.Value(kHeaderTranslation, 0, 8) != '?';
    return b.Model().SettingName(kHeaderTranslation) + " = " + b.Model().onOffWords[translated ? 1 : 0];
}

constexpr TreeRow kRows[] = {
    Group(kRslpGroup, 156, wxTRANSLATE("RSLP")),
    Custom(kHeaderTranslation, kRslpGroup, HeaderTranslationText).Needs(kHeaderTranslation).Follows(kHeaderTranslation),
    Part(kRslpSecondPartSlot, kRslpGroup, L::RslpParts, 1, 34, V::OnOff).Bits(fields::kRslpGoogleFormat).Needs(34),
    Setting(185, kRslpGroup, V::Label, L::OnOff).In(kSecondFamily),
    Setting(186, kRslpGroup, V::Label, L::BeaconSort).In(kSecondFamily),
    // qdm01 adds its internal commands after "ManDown Alarm" (ManDownRows).
    Group(144, kRslpGroup, wxTRANSLATE("Internal RSLP Commands"))
        .Needs(144)
        .In(kAll & ~kQdm01)
        .Children(AddInternalCommands),
};

}  // namespace

RowSpan RslpRows() { return SpanOf(kRows); }

}  // namespace tree
