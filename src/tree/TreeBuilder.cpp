#include "tree/TreeBuilder.h"

#include "codec/SettingTables.h"
#include "device/DeviceIdentity.h"
#include "device/Latin1.h"
#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"
#include "tree/ItemMarks.h"
#include "tree/ItemSink.h"
#include "tree/TimeZones.h"
#include "tree/SettingValues.h"

#include <wx/intl.h>

#include <algorithm>

namespace tree {
namespace {

constexpr int kDeviceNameId = 3;
constexpr std::size_t kDeviceNameBytes = 16;
constexpr std::size_t kProductNameChars = 15;  // what the device name takes of the product name

}  // namespace

wxString LabelList::At(long index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < count) return labels[index];
    return wxString::Format("%ld", index);
}

TreeBuilder::TreeBuilder(QuibModel& m, Presence p)
    : model(m), sink(nullptr), traits(TreeTraitsOf(m.Model())), presence(p), rootSlot(&ownRoot),
      groupSlots(ownGroups), settingSlots(nullptr), ownSettings(kSettingSlots) {
    settingSlots = ownSettings.data();
}

TreeBuilder::TreeBuilder(QuibModel& m, ItemSink& s, bool modelSlots)
    : model(m), sink(&s), traits(TreeTraitsOf(m.Model())), presence(Presence::AsArrived),
      rootSlot(modelSlots ? &m.rootItem : &ownRoot), groupSlots(modelSlots ? m.groupItems : ownGroups),
      settingSlots(nullptr), ownSettings(modelSlots ? 0 : kSettingSlots) {
    settingSlots = modelSlots ? m.settingItem : ownSettings.data();
}

wxTreeItemId& TreeBuilder::SlotRef(int slot) {
    if (slot >= 0 && slot < kSettingSlots) return settingSlots[slot];
    switch (slot) {
    case kRoot: return *rootSlot;
    case kGeneralGroup: return groupSlots[kGeneralIndex];
    case kGsmGroup: return groupSlots[kGsmIndex];
    case kGpsGroup: return groupSlots[kGpsIndex];
    case kRslpGroup: return groupSlots[kRslpIndex];
    case kSosGroup: return groupSlots[kSosIndex];
    default: break;
    }
    if (slot >= kSosTextsGroup && slot < kSlotEnd) return buildOnly[slot - kSosTextsGroup];
    noSlot = wxTreeItemId();
    return noSlot;
}

wxTreeItemId TreeBuilder::SlotItem(int slot) { return SlotRef(slot); }

std::uint32_t TreeBuilder::Value(int id, int shift, int bits) const {
    return SettingValue(model.Image(), id, shift, bits);
}

bool TreeBuilder::IsPresent(int id) const {
    return presence == Presence::EverySetting || model.IsSettingPresent(id);
}

namespace {

// True when a read of the device gives setting `id` of `model`, and so may
// name it as not arrived: a list, or a value the decoder stores (not one a
// device never sends, such as the AGNSS file server's, which only an edit
// or a file gives).
bool ComesFromTheDevice(ModelId model, int id) {
    if (codec::FindListRow(model, id)) return true;
    const codec::ScalarRow* row = codec::FindScalarRow(model, id);
    return !row || (row->form != codec::ScalarForm::Ignored && !(row->flags & codec::kEncodeOnly));
}

}  // namespace

bool TreeBuilder::IsEntryNotRead(int id, int entry) const {
    return presence == Presence::AsArrived && ComesFromTheDevice(model.Model(), id) && model.IsEntryNotGot(id, entry);
}

bool TreeBuilder::IsNotRead(int id) const {
    if (presence != Presence::AsArrived || model.IsSettingPresent(id)) return false;
    if (!ComesFromTheDevice(model.Model(), id)) return false;
    const int entries = model.ListEntryCount(id);
    for (int entry = 0; entry < std::max(entries, 1); ++entry)
        if (model.IsEntryNotGot(id, entry)) return true;
    return false;
}

std::uint32_t TreeBuilder::RowValue(const TreeRow& row) const {
    if (row.size == 0) return Value(row.id, row.shift, row.bits);
    return FieldValue(model.Image(), row.id, row.offset, row.size, row.shift, row.bits);
}

wxTreeItemId TreeBuilder::Append(const wxTreeItemId& parent, const wxString& text) {
    const wxTreeItemId item = sink->Append(parent, text);
    sink->SetBold(item, true);
    return item;
}

wxTreeItemId TreeBuilder::AppendNotRead(const wxTreeItemId& parent, const wxString& text) {
    const wxTreeItemId item = sink->Append(parent, text.empty() ? NotReadText() : text);
    sink->SetBold(item, false);
    sink->NoteNotRead(item);
    return item;
}

void TreeBuilder::NoteSetting(const wxTreeItemId& item, int id, int entry, int slot) {
    if (item.IsOk() && id >= 0) sink->NoteSetting(item, id, entry, slot);
}

wxTreeItemId TreeBuilder::AppendEntry(const wxTreeItemId& parent, EntryKind kind, int listId, int entry) {
    const wxString text = EntryText(model, kind, entry);
    const wxTreeItemId item = sink->AppendEntry(parent, text, kind, listId, entry);
    if (traits.paintsPending)
        MarkEntry(item, listId, entry);
    else
        sink->SetBold(item, true);
    return item;
}

void TreeBuilder::MarkEntry(const wxTreeItemId& item, int id, int entry) {
    if (!item.IsOk()) return;
    sink->SetBold(item, true);
    if (model.IsSettingPending(id, entry & 0xFF)) sink->MarkPending(item);
}

void TreeBuilder::ApplyMark(const wxTreeItemId& item, int markId, ModelMask markModels) {
    if (markId >= 0 && traits.paintsPending && ModelIn(model.Model(), markModels))
        MarkEntry(item, markId, 0);
    else
        sink->SetBold(item, true);
}

void TreeBuilder::EmptyTree() {
    sink->Clear();
    *rootSlot = wxTreeItemId();
    for (int group = 0; group < kSosTextsGroup - kGeneralGroup; ++group) groupSlots[group] = wxTreeItemId();
    if (groupSlots == model.groupItems)
        for (wxTreeItemId& item : model.groupItems) item = wxTreeItemId();
    for (int slot = 0; slot < kSettingSlots; ++slot) settingSlots[slot] = wxTreeItemId();
    for (wxTreeItemId& item : buildOnly) item = wxTreeItemId();
}

void TreeBuilder::AddRoot() {
    std::uint8_t* name = model.Image().Field(kDeviceNameId);
    wxString text;
    if (IsNotRead(kDeviceNameId)) {
        // A name the window has not got: the root says so (a file window,
        // which never gets one, names its file and model instead), and the
        // image keeps what it holds.
        text = !model.rootInsteadOfName.empty() ? model.rootInsteadOfName
                                                : model.SettingName(kDeviceNameId) + " = " + NotReadText();
    } else if (name && model.Image().FieldSize(kDeviceNameId) >= kDeviceNameBytes) {
        // A device without a name shows (and from now on holds) its product
        // name, cut to the field; this is no change to be written.
        if (name[0] == 0)
            NarrowCopyN(reinterpret_cast<char*>(name), kDeviceNameBytes, EntryProductName(model.GetDeviceEntry()),
                        kProductNameChars);
        text = Latin1FieldToString(name, kDeviceNameBytes);
    }
    SlotRef(kRoot) = sink->AddRoot(text);
    sink->SetBold(SlotRef(kRoot), true);
}

wxString TreeBuilder::ValueText(const TreeRow& row) const {
    const SettingCatalogue& words = model;
    const bool numeric = row.value != ValueForm::Text && row.value != ValueForm::PinMask && row.value != ValueForm::Ip;
    const std::uint32_t v = numeric ? RowValue(row) : 0;
    switch (row.value) {
    case ValueForm::None: return wxString();
    case ValueForm::Number: return wxString::Format("%u", static_cast<unsigned>(v));
    case ValueForm::Signed: return wxString::Format("%d", static_cast<std::int32_t>(v));
    case ValueForm::OffOrNumber: return v == 0 ? words.onOffWords[0] : wxString::Format("%u", static_cast<unsigned>(v));
    case ValueForm::OnOff: return words.onOffWords[v != 0 ? 1 : 0];
    case ValueForm::Label: return LabelsOf(words, row.labels).At(static_cast<long>(v));
    case ValueForm::BoolLabel: return LabelsOf(words, row.labels).At(v != 0 ? 1 : 0);
    case ValueForm::TimeZone: return FormatTimeZoneLabel(static_cast<std::int32_t>(v));
    case ValueForm::Text: return SettingText(model.Image(), row.id);
    case ValueForm::PinMask: return MaskedText(SettingText(model.Image(), row.id));
    case ValueForm::SleepMode:
        return LabelsOf(words, Labels::SleepModes).At(SleepModeToChoice(static_cast<std::uint8_t>(v)));
    case ValueForm::Ip: {
        const std::uint8_t* field = model.Image().Field(row.id);
        return field && model.Image().FieldSize(row.id) >= 4 ? FormatIpAddress(field) : wxString();
    }
    }
    return wxString();
}

wxString TreeBuilder::RowText(const TreeRow& row) {
    switch (row.text) {
    case TextForm::Caption: return wxGetTranslation(row.caption);
    case TextForm::Heading: return model.SettingName(row.id);
    case TextForm::Value: return model.SettingName(row.id) + " = " + ValueText(row);
    case TextForm::Part: return LabelsOf(model, row.partNames).At(row.part) + " = " + ValueText(row);
    case TextForm::Hook: return row.textHook ? row.textHook(*this) : wxString();
    case TextForm::Expand: return wxString();
    }
    return wxString();
}

wxString TreeBuilder::NotReadRowText(const TreeRow& row) {
    const int id = row.id >= 0 ? row.id : row.present;
    const wxString name = row.text == TextForm::Part ? LabelsOf(model, row.partNames).At(row.part) : model.SettingName(id);
    return name + " = " + NotReadText();
}

wxTreeItemId TreeBuilder::ParentItem(int slot) {
    const wxTreeItemId item = SlotItem(slot);
    if (item.IsOk()) return item;
    const auto line = notReadLines.find(slot);
    return line == notReadLines.end() ? wxTreeItemId() : line->second;
}

void TreeBuilder::AddRow(const TreeRow& row) {
    if (!ModelIn(model.Model(), row.models)) return;
    const wxTreeItemId parent = ParentItem(row.parent);
    // An item whose parent was not created is not created either.
    if (!parent.IsOk()) return;
    // A setting that is not present is left out, unless a read named it as
    // not arrived or the window has not got it: then the tree says so.
    bool notRead = false;
    if (row.present >= 0 && !IsPresent(row.present)) {
        if (!IsNotRead(row.present)) return;
        notRead = true;
    }
    if (row.gate && !row.gate(*this)) return;
    // A part of a heading, or a value shown without a presence test, that
    // the window has not got.
    if (!notRead && row.present < 0 && row.id >= 0 && row.value != ValueForm::None) notRead = IsNotRead(row.id);
    // A value the window has not got reads "not read" and opens no editor.
    // A group, a heading and the entries a hook adds are made as ever: the
    // rows under them, and the entries' own labels, say what is not read.
    // The rows under it (the beacon switch's settings) still show what the
    // window got, under that line.
    if (notRead && row.text != TextForm::Caption && row.text != TextForm::Heading && row.text != TextForm::Expand) {
        const wxTreeItemId line = AppendNotRead(parent, NotReadRowText(row));
        if (row.slot != kNoSlot) notReadLines[row.slot] = line;
        NoteSetting(line, row.id >= 0 ? row.id : row.present, -1, row.slot);
        return;
    }
    if (row.text == TextForm::Expand) {
        if (row.children) row.children(*this, parent);
        return;
    }
    const wxTreeItemId item = Append(parent, RowText(row));
    if (row.slot != kNoSlot) SlotRef(row.slot) = item;
    // What the item shows a value of: the row's setting, or the setting whose
    // mark a hook's item follows.
    if (row.value != ValueForm::None || row.text == TextForm::Hook)
        NoteSetting(item, row.id >= 0 ? row.id : row.markId, -1, row.slot);
    ApplyMark(item, row.markId, row.markModels);
    if (row.children) row.children(*this, item);
}

void TreeBuilder::AddRows(const TreeRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) AddRow(rows[i]);
}

namespace {

// The tree's stretches of rows, top to bottom.
constexpr RowSpan (*kStretches[])() = {GeneralRows, GpsRows,  SosSettingsRows, SosListRows, GprsRows,
                                       RslpRows,    ManDownRows, EnvironmentRows, SrdRows};

}  // namespace

void TreeBuilder::AddRows() {
    for (RowSpan (*stretch)() : kStretches) {
        const RowSpan span = stretch();
        for (std::size_t i = 0; i < span.count; ++i) AddRow(span.rows[i]);
    }
}

std::vector<RowSpan> AllRowSpans() {
    std::vector<RowSpan> spans;
    for (RowSpan (*stretch)() : kStretches) spans.push_back(stretch());
    for (RowSpan (*hook)() : {StatusPartRows, FirstServerRows, WhiteListModeRows}) spans.push_back(hook());
    return spans;
}

bool IsMaskedSetting(int id) {
    for (RowSpan (*stretch)() : kStretches) {
        const RowSpan span = stretch();
        for (std::size_t i = 0; i < span.count; ++i)
            if (span.rows[i].value == ValueForm::PinMask && span.rows[i].id == id) return true;
    }
    return false;
}

wxString MaskedText(const wxString& text) { return text.empty() ? wxString() : wxString("********"); }

namespace {

// The look the sleep-sensor rule gives an item: as it stands, editable, or locked.
enum class Look : std::uint8_t { Keep, Editable, Locked };

struct SleepSensorLooks {
    Look sleep = Look::Keep;   // 128
    Look sensor = Look::Keep;  // 36
    Look motion = Look::Keep;  // 123
};

// Sleep mode, the ManDown sensor and motion-sensitive positioning exclude one
// another: the first that is on locks the other two. `sensorShown` and
// `motionShown` say whether the tree shows those two.
SleepSensorLooks SleepSensorRule(bool sleep, bool sensor, bool motion, bool sensorShown, bool motionShown) {
    if (sleep && sensorShown && motionShown) return {Look::Keep, Look::Locked, Look::Locked};
    if (sensor && motionShown) return {Look::Locked, Look::Keep, Look::Locked};
    const Look others = motion ? Look::Locked : Look::Editable;
    return {others, others, Look::Editable};
}

}  // namespace

wxString TreeBuilder::LockReason(const std::vector<int>& notGot) const {
    if (notGot.empty()) return wxString();
    const wxString first = model.SettingName(notGot[0]);
    const wxString text = notGot.size() == 1 ? wxString::Format(_("locked until %s is read"), first)
                                             : wxString::Format(_("locked until %s and %s are read"), first,
                                                                model.SettingName(notGot[1]));
    return wxS(" (") + text + wxS(")");
}

void TreeBuilder::UpdateEditableItems() {
    auto exists = [this](int slot) { return SlotRef(slot).IsOk(); };
    auto setBold = [this, &exists](int slot, bool bold) {
        if (exists(slot)) sink->SetBold(SlotRef(slot), bold);
    };
    // The acknowledgement part of the amber alert is editable in the
    // interactive mode only.
    if (model.IsSettingPresent(131))
        setBold(kAmberAckSlot, Value(131, fields::kAmberMode.shift, fields::kAmberMode.width) == 1);

    if (!traits.sleepSensorRule) return;
    constexpr int kSleep = 128, kSensor = 36, kMotion = 123;
    constexpr int kTrio[] = {kSleep, kSensor, kMotion};
    // A setting of the three the window has not got ("not read" in the
    // tree) may be off or on: an item whose look depends on it stays locked
    // until it is got, and says so. One neither got nor "not read" leaves
    // the rule unapplied, as before.
    std::vector<int> unknown;
    for (int id : kTrio) {
        if (model.IsSettingPresent(id)) continue;
        if (!IsNotRead(id)) return;
        unknown.push_back(id);
    }
    auto lookOf = [](const SleepSensorLooks& looks, int id) {
        return id == kSleep ? looks.sleep : id == kSensor ? looks.sensor : looks.motion;
    };
    // Every value the settings not got may hold: the looks that agree stand,
    // the others lock.
    const bool shownSensor = exists(kSensor) || !model.IsSettingPresent(kSensor);
    const bool shownMotion = exists(kMotion) || !model.IsSettingPresent(kMotion);
    std::map<int, Look> looks;
    std::map<int, bool> undecided;
    for (unsigned guess = 0; guess < (1u << unknown.size()); ++guess) {
        std::map<int, bool> on;
        for (int id : kTrio) on[id] = model.IsSettingPresent(id) && Value(id) != 0;
        for (std::size_t i = 0; i < unknown.size(); ++i) on[unknown[i]] = ((guess >> i) & 1u) != 0;
        const SleepSensorLooks rule = SleepSensorRule(on[kSleep], on[kSensor], on[kMotion], shownSensor, shownMotion);
        for (int id : kTrio) {
            const Look look = lookOf(rule, id);
            if (guess == 0)
                looks[id] = look;
            else if (looks[id] != look)
                undecided[id] = true;
        }
    }
    const wxString reason = LockReason(unknown);
    for (int id : kTrio) {
        if (!exists(id)) continue;
        const bool waits = undecided[id];
        const Look look = waits ? Look::Locked : looks[id];
        if (look != Look::Keep) setBold(id, look == Look::Editable);
        // The item says why it is locked while that depends on a setting
        // not got, and no more once it does not.
        const wxTreeItemId item = SlotRef(id);
        wxString text = sink->Text(item);
        const bool said = !reason.empty() && text.EndsWith(reason);
        if (said && !waits) text.RemoveLast(reason.length());
        if (!said && waits) text += reason;
        if (said != waits) sink->SetText(item, text);
    }
}

bool HasGps(TreeBuilder& b) { return b.Model().HasFeature(0); }
bool HasManDownSensor(TreeBuilder& b) { return b.Model().HasFeature(2); }
}  // namespace tree

// Here rather than beside the painting of the tree control, so that the
// outline, which needs no window, takes it without the control's code.
int EntryMarkOf(qdm_device& model, int id, int index) { return model.ListEntryCount(id) > 0 ? index : 0; }

namespace tree {

bool HasSrd(TreeBuilder& b) { return b.Model().HasFeature(3); }
bool HasWifiBle(TreeBuilder& b) { return b.Model().HasFeature(6); }
bool IsVariantA(TreeBuilder& b) { return b.Model().IsVariantA(); }
bool IsNotVariantS(TreeBuilder& b) { return !b.Model().IsVariantS(); }
bool HasUiKeys(TreeBuilder& b) { return b.IsPresent(181) || (b.Model().ListEntryCount(181) > 0 && b.IsNotRead(181)); }
bool LacksUiKeys(TreeBuilder& b) { return !HasUiKeys(b); }
bool HasManDownPreAlarmFirmware(TreeBuilder& b) { return b.Model().IsFirmwareAtLeast("KR4B.01.065.0000"); }

}  // namespace tree
