// "GPRS Settings" and "IP Servers" with the message-server entries.
#include "tree/TreeBuilder.h"

#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"
#include "codec/Records.h"

#include <wx/intl.h>

#include <algorithm>

namespace tree {
namespace {

using namespace models;
using V = ValueForm;
using L = Labels;

constexpr int kServers = 156;

// qdm03: every server slot of the list, whatever the records hold.
void AddServers(TreeBuilder& b, const wxTreeItemId& group) {
    QuibModel& model = b.Model();
    const int count = model.ListEntryCount(kServers);
    for (int i = 0; i < count; ++i) {
        MessageServerRecord* server = model.Image().Entry<MessageServerRecord>(kServers, i);
        if (!server) break;
        b.AppendEntry(group, EntryKind::MessageServer, kServers, i);
    }
}

// Connection mode and reconnect interval hang under the first server entry
// in the newer models.
constexpr TreeRow kFirstServerChildren[] = {
    Setting(57, kFirstServerEntry, V::Label, L::ConnectionModes).In(kSecondFamily),
    Setting(56, kFirstServerEntry, V::Number).In(kSecondFamily),
};

// The count of servers in use that the records the window got give, when it
// has not got the first one: the highest of theirs.
int CountOfServersGot(QuibModel& model, int count) {
    int servers = 0;
    for (int i = 1; i < count; ++i) {
        const MessageServerRecord* server = model.Image().Entry<MessageServerRecord>(kServers, i);
        if (server && !model.IsEntryNotGot(kServers, i))
            servers = std::max<int>(servers, server->index_max);
    }
    return servers;
}

// The newer models: the slots below the count the device reports in the first
// record (read again before every entry), never past the list's end, without
// the fourth slot (the device's own Outpost slot).
// When the window has not got the first record (a read named it as not
// arrived), the count comes from the servers it got: the first entry, the
// servers below that count and every other the window has not got are
// shown, those not got reading "not read".
void AddServersEx(TreeBuilder& b, const wxTreeItemId& group) {
    QuibModel& model = b.Model();
    const int count = model.ListEntryCount(kServers);
    const MessageServerRecord* first = model.Image().Entry<MessageServerRecord>(kServers, 0);
    const bool countNotGot = model.IsEntryNotGot(kServers, 0);
    const int inUse = countNotGot ? std::max(CountOfServersGot(model, count), 1) : (first ? first->index_max : 0);
    for (int i = 0; first && i < count; ++i) {
        if (i >= inUse && !(countNotGot && model.IsEntryNotGot(kServers, i))) continue;
        if (!ShowsServerSlot(b, i)) continue;
        MessageServerRecord* server = model.Image().Entry<MessageServerRecord>(kServers, i);
        if (!server) break;
        const wxTreeItemId item = b.AppendEntry(group, EntryKind::MessageServerEx, kServers, i);
        if (i == 0 && item.IsOk()) {
            b.SlotRef(kFirstServerEntry) = item;
            b.AddRows(kFirstServerChildren, sizeof kFirstServerChildren / sizeof kFirstServerChildren[0]);
        }
    }
}

constexpr TreeRow kRows[] = {
    Group(kGprsGroupSlot, kRoot, wxTRANSLATE("GPRS Settings")),
    Setting(44, kGprsGroupSlot, V::Label, L::OnOff),
    Setting(49, kGprsGroupSlot, V::Text),
    Setting(50, kGprsGroupSlot, V::Text),
    Setting(51, kGprsGroupSlot, V::PinMask),
    Setting(52, kGprsGroupSlot, V::Ip),
    Setting(53, kGprsGroupSlot, V::Ip),
    Setting(54, kGprsGroupSlot, V::OnOff),
    Group(kServers, kRoot, wxTRANSLATE("IP Servers")),
    Setting(45, kServers, V::Text),
    Setting(139, kServers, V::Text).In(kQdm01),
    Setting(48, kServers, V::Number).In(kQdm01),
    Setting(46, kServers, V::Text),
    Setting(178, kServers, V::OnOff).In(kSecondFamily),
    Setting(57, kServers, V::Label, L::ConnectionModes).In(kFirstFamily),
    Setting(56, kServers, V::Number).In(kFirstFamily),
    Expand(kServers, AddServers).Needs(kServers).In(kQdm03),
    Expand(kServers, AddServersEx).Needs(kServers).In(kSecondFamily),
};

}  // namespace

bool ShowsServerSlot(TreeBuilder& b, int i) {
    constexpr int kHiddenSlot = 3;
    return !(ModelIn(b.Model().Model(), kSecondFamily) && i == kHiddenSlot);
}

RowSpan GprsRows() { return SpanOf(kRows); }
RowSpan FirstServerRows() { return SpanOf(kFirstServerChildren); }

}  // namespace tree
