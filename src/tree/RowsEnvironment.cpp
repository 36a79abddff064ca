// "Environment" (under "General Settings") and setting 146.
#include "tree/TreeBuilder.h"

#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"
#include "codec/Records.h"

#include <wx/intl.h>

namespace tree {
namespace {

using namespace models;
using V = ValueForm;
using L = Labels;

constexpr int kEnvironments = 157;
constexpr int kSrdAlarmProfile = 3;     // "QUIB Button SRD wireless alarm"
constexpr int kAmberAlertProfile = 5;   // "Amber alert"

// The profiles shown: those the device has; the newer models show only
// those received (or loaded), and those a read named as not arrived or the
// window has not got, which read "not read".
bool ShowsProfile(TreeBuilder& b, int i) {
    QuibModel& model = b.Model();
    if (ModelIn(model.Model(), kSecondFamily) && i < 32 && !(model.receivedEnvironments & (1u << i)) &&
        !model.IsEntryNotGot(kEnvironments, i))
        return false;
    return DeviceHasProfile(b, i);
}

void AddEnvironments(TreeBuilder& b, const wxTreeItemId& group) {
    QuibModel& model = b.Model();
    const int count = model.ListEntryCount(kEnvironments);
    for (int i = 0; i < count; ++i) {
        EnvironmentRecord* record = model.Image().Entry<EnvironmentRecord>(kEnvironments, i);
        if (!record) break;
        if (!ShowsProfile(b, i)) continue;
        b.AppendEntry(group, EntryKind::Environment, kEnvironments, i);
    }
}

bool IsVariantAOrE(TreeBuilder& b) { return b.Model().IsVariantA() || b.Model().IsVariantE(); }
bool IsNotVariantA(TreeBuilder& b) { return !b.Model().IsVariantA(); }
bool IsNeitherVariantAnorE(TreeBuilder& b) { return !IsVariantAOrE(b); }

constexpr int kSelfTest = 146;

constexpr TreeRow kRows[] = {
    Group(kEnvironments, kGeneralGroup, wxTRANSLATE("Environment"))
        .Needs(kEnvironments)
        .In(kAll & ~kQdm01)
        .Children(AddEnvironments),
    Heading(kSelfTest, kSosGroup).In(kQdm03 | kQdm92Twins).When(IsNotVariantA),
    Heading(kSelfTest, kSosGroup).In(kQdm01 | kQdm04Twins).When(IsNeitherVariantAnorE),
    Part(kSelfTestPartSlot, kSelfTest, L::SelfTestParts, 0, kSelfTest, V::OnOff).Bits(fields::kSelfTestEnable),
    Part(kSelfTestPartSlot + 1, kSelfTest, L::SelfTestParts, 1, kSelfTest, V::OnOff).Bits(fields::kSelfTestWaitAck),
    Part(kSelfTestPartSlot + 2, kSelfTest, L::SelfTestParts, 2, kSelfTest, V::OnOff)
        .Bits(fields::kSelfTestPowerOffDocking),
};

}  // namespace

// Variant S devices have neither the SRD alarm nor the amber alert; a device
// without the short-range radio has no SRD alarm profile.
bool DeviceHasProfile(TreeBuilder& b, int i) {
    QuibModel& model = b.Model();
    if (model.IsVariantS() && (i == kSrdAlarmProfile || i == kAmberAlertProfile)) return false;
    if (i == kSrdAlarmProfile && !model.HasFeature(3)) return false;
    return true;
}

RowSpan EnvironmentRows() { return SpanOf(kRows); }

}  // namespace tree
