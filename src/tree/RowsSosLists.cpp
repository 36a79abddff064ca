// "SOS Events", "Assistance Numbers" and "White List": the list entries of the
// SOS function, each item carrying the dialog that edits its entry.
#include "tree/TreeBuilder.h"

#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"
#include "codec/Records.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tree {
namespace {

using namespace models;

constexpr std::uint8_t kVoiceCall = 2;
constexpr std::uint8_t kSmsRslp = 1;
constexpr int kVoiceCallsKept = 4;

// While the model limits voice calls, every voice-call event after the
// fourth becomes an SMS event without a number (in the image only: it is
// not marked for writing), and the build ends with a notice.
void LimitVoiceCalls(TreeBuilder& b, SosEventRecord& event, int& voiceCalls) {
    if (!b.Traits().voiceCallLimit || event.eventType != kVoiceCall) return;
    QuibModel& model = b.Model();
    if (!model.HasCallNumberLimit()) return;
    if (voiceCalls < kVoiceCallsKept) {
        ++voiceCalls;
        return;
    }
    model.voiceCallNoticePending = 1;
    std::memset(event.phoneNumber, 0, sizeof event.phoneNumber);
    event.eventType = kSmsRslp;
}

void AddSosEvents(TreeBuilder& b, const wxTreeItemId& group) {
    QuibModel& model = b.Model();
    int voiceCalls = 0;
    for (int i = 0; i < model.ListEntryCount(24); ++i) {
        SosEventRecord* event = model.Image().Entry<SosEventRecord>(24, i);
        if (!event) break;
        LimitVoiceCalls(b, *event, voiceCalls);
        b.AppendEntry(group, EntryKind::SosEvent, 24, i);
    }
}

void AddAssistanceNumbers(TreeBuilder& b, const wxTreeItemId& group) {
    QuibModel& model = b.Model();
    const AssistanceRule rule = b.Traits().assistance;
    // The texts (173) read "not read" in the long dialog's label when no
    // entry of them was got, as when one was not.
    const bool extended = rule == AssistanceRule::PresentExtended ||
                          (rule == AssistanceRule::ByTextSetting && (b.IsPresent(173) || b.IsNotRead(173)));
    for (int i = 0; i < AssistanceNumbersShown(b); ++i) {
        AssistanceNumberRecord* entry = model.Image().Entry<AssistanceNumberRecord>(58, i);
        if (!entry) break;
        if (rule == AssistanceRule::PresentExtended && !model.IsEntryPresent(58, i) && !model.IsEntryNotGot(58, i))
            continue;
        b.AppendEntry(group, extended ? EntryKind::AssistanceNumberExt : EntryKind::AssistanceNumber, 58, i);
    }
}

constexpr TreeRow kWhiteListMode[] = {
    Setting(7, 59, ValueForm::Label, Labels::WhiteListModes).NoPresenceTest(),
};

void AddWhiteList(TreeBuilder& b, const wxTreeItemId& group) {
    QuibModel& model = b.Model();
    b.AddRows(kWhiteListMode, std::size(kWhiteListMode));
    // The newer models offer the fifth call mode from firmware 01.043 on.
    const bool capable = model.IsFirmwareAtLeast("KR4B.01.043.0000");
    // One settingItem slot per entry (the tables' agreement test holds the list to kWhiteListEntrySlotCount).
    for (int i = 0; i < model.ListEntryCount(59); ++i) {
        WhiteListRecord* entry = model.Image().Entry<WhiteListRecord>(59, i);
        if (!entry) break;
        if (b.Traits().whiteListCapability) entry->capability = capable ? 1 : 0;
        b.SlotRef(kWhiteListEntrySlot + i) = b.AppendEntry(group, EntryKind::WhiteList, 59, i);
    }
}

constexpr TreeRow kRows[] = {
    Group(24, kSosGroup, wxTRANSLATE("SOS Events")).Needs(24).Children(AddSosEvents),
    Group(58, kRoot, wxTRANSLATE("Assistance Numbers")).Needs(58).Children(AddAssistanceNumbers),
    Group(59, kRoot, wxTRANSLATE("White List")).Needs(59).Children(AddWhiteList),
};

}  // namespace

int AssistanceNumbersShown(TreeBuilder& b) {
    QuibModel& model = b.Model();
    // Devices of variants E and S have one assistance number.
    if (b.Traits().assistance == AssistanceRule::ByTextSetting && (model.IsVariantE() || model.IsVariantS()))
        return std::min(1, model.ListEntryCount(58));
    return model.ListEntryCount(58);
}

RowSpan SosListRows() { return SpanOf(kRows); }
RowSpan WhiteListModeRows() { return SpanOf(kWhiteListMode); }

}  // namespace tree
