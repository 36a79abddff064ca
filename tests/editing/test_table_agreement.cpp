// The tables of every model hold together: the codec's rows and entry counts,
// the image order, the setting names, the tree rows, the edit rows, the
// settings-file keys and the help texts. Each check walks the real tables of
// all six models (and the trees built from them); what a table leaves out on
// purpose is named below with its reason.
//
// This executable links every layer that holds a table (the edit table sits
// on the tree, which sits on the list dialogs, the models and the file keys).
#include "FileTexts.h"
#include "TreeRig.h"
#include "device/SettingCatalogue.h"
#include "device/SettingMarks.h"
#include "editing/EditHandlers.h"
#include "editing/EditTable.h"
#include "files/SettingsFileFormat.h"
#include "files/SettingsFileKeys.h"
#include "listdialogs/ListEntryDialog.h"
#include "listdialogs/MessageServerDialog.h"
#include "listdialogs/QuibSosEventDialog.h"
#include "codec/Protocol.h"
#include "codec/Records.h"
#include "codec/SettingTables.h"
#include "tree/HelpTexts.h"
#include "tree/TreeRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace models;
using editing::EditRow;
using settingsfile::AttrKind;
using settingsfile::AttrRow;
using settingsfile::KeyRow;
using settingsfile::ReadRule;
using settingsfile::Shape;
using tree::TreeRow;

std::string Name(ModelId model) { return ModelName(model); }

// ------------------------------------------------------------ table walks

// The rows of a table (rows, count) that a model has.
template <class Row, class Table>
std::vector<const Row*> RowsIn(ModelId model, const Table& table) {
    std::vector<const Row*> rows;
    for (std::size_t i = 0; i < table.count; ++i)
        if (ModelIn(model, table.rows[i].models)) rows.push_back(&table.rows[i]);
    return rows;
}

std::vector<const TreeRow*> TreeRowsOf(ModelId model) {
    std::vector<const TreeRow*> rows;
    for (const tree::RowSpan& span : tree::AllRowSpans())
        for (const TreeRow* row : RowsIn<TreeRow>(model, span)) rows.push_back(row);
    return rows;
}
std::vector<const EditRow*> EditRowsOf(ModelId model) { return RowsIn<EditRow>(model, editing::AllEditRows()); }
std::vector<const KeyRow*> KeysOf(ModelId model) { return RowsIn<KeyRow>(model, settingsfile::AllKeys()); }

std::vector<const AttrRow*> AttrsOf(ModelId model, const KeyRow& key) {
    std::vector<const AttrRow*> attrs;
    for (int a = 0; a < key.attrCount; ++a)
        if (ModelIn(model, key.attrs[a].models)) attrs.push_back(&key.attrs[a]);
    return attrs;
}

// A row that shows a setting's value (or a part of it); groups and headings
// do not.
bool ShowsValue(const TreeRow& row) {
    switch (row.text) {
    case tree::TextForm::Value:
    case tree::TextForm::Part: return true;
    case tree::TextForm::Hook: return row.markId >= 0;  // a value made by a hook follows its setting
    default: return false;
    }
}
// The setting whose name a row shows; -1 for none.
int NamedSetting(const TreeRow& row) {
    if (row.text == tree::TextForm::Hook) return ShowsValue(row) ? row.slot : -1;
    return row.text == tree::TextForm::Part ? -1 : row.id;
}

// A part of a bit-field byte: setting, byte offset in its field or record,
// lowest bit, width.
using BitPlace = std::tuple<int, int, int, int>;

std::set<BitPlace> CodecParts(ModelId model) {
    std::set<BitPlace> parts;
    for (int id = 0; id < 256; ++id)
        for (int p = 0; p < codec::BitPartCount(model, id); ++p) {
            const codec::BitRow* row = codec::FindBitPart(model, id, p);
            parts.insert({id, 0, row->imageShift, row->width});
        }
    return parts;
}

// The entry bytes of list `id` in an image (its storage setting's records).
std::uint8_t* Record(SettingsImage& image, int id, int index) {
    const codec::ListRow* list = codec::FindListRow(image.Model(), id);
    const std::size_t size = list ? codec::ListRecordSize(list->form) : 0;
    if (!size || index >= codec::ListEntryCount(image.Model(), id)) return nullptr;
    return image.Field(id) + static_cast<std::size_t>(index) * size;
}

// ------------------------------------------------------------ full images

// Every setting and entry present, every environment received, the most UI
// keys, the servers' count at the list's length; values random.
void FillEverything(QuibModel& model, std::mt19937& random) {
    SettingsImage& image = model.Image();
    for (std::size_t i = 0; i < image.Size(); ++i) image.Data()[i] = static_cast<std::uint8_t>(random());
    for (int id = 0; id < SettingMarks::kIdCount; ++id)
        for (int e = 0; e < SettingMarks::kEntryBits; ++e) model.MarkSettingReceived(id, e);
    const int keys = codec::ListEntryCount(model.Model(), 181);
    if (keys > 0 && image.CreateUiKeys(keys))
        for (int k = 0; k < keys; ++k) image.UiKeys()[k] = static_cast<std::uint8_t>(random() % 9);
    model.receivedEnvironments = (1u << codec::EnvironmentCount(model.Model())) - 1;
    if (auto* first = image.Entry<MessageServerRecord>(156, 0))
        first->index_max = static_cast<std::uint8_t>(codec::ListEntryCount(model.Model(), 156));
}

// ------------------------------------------------------------ built trees

// What the builds of a model's tree showed, over firmware of every variant,
// old and new, with every feature and every setting present.
struct Shown {
    std::set<int> slots;         // settingItem slots that held an item
    std::set<int> entrySlots;    // of those, list entries (the item carries the entry's dialog)
    std::set<int> withChildren;  // of those, items that had children
    std::map<int, int> entries;  // list id: the most entries its group showed
    // Items with a help text: "root", the slot, or "in" and the parent's slot,
    // then a blank and the text.
    std::set<std::string> helped;
};

int SlotOf(const QuibModel& model, const wxTreeItemId& item) {
    for (int s = 0; s < kSettingItemCount; ++s)
        if (model.settingItem[s].IsOk() && model.settingItem[s] == item) return s;
    return -1;
}

void CollectHelped(treerig::TreeRig& rig, const wxTreeItemId& item, std::set<std::string>& helped) {
    QuibModel& model = *rig.model;
    const wxString help = tree::HelpText(model, item);
    if (!help.empty()) {
        const int slot = SlotOf(model, item);
        const int parent = SlotOf(model, rig.tree->GetItemParent(item));
        const std::string where = item == model.rootItem ? std::string("root")
                                  : slot >= 0            ? std::to_string(slot)
                                                         : "in" + std::to_string(parent);
        helped.insert(where + " " + help.utf8_string());
    }
    for (const wxTreeItemId& child : rig.Children(item)) CollectHelped(rig, child, helped);
}

const char* const kFirmware[] = {"", "KR4A.01.099.0000", "KR4E.01.099.0000", "KR4S.01.099.0000",
                                 "KR4N.01.099.0000", "KR4N.01.001.0000"};

const Shown& ShownBy(ModelId model) {
    static std::map<ModelId, Shown> cache;
    auto found = cache.find(model);
    if (found != cache.end()) return found->second;
    Shown& shown = cache[model];
    std::mt19937 random(4711 + static_cast<unsigned>(model));
    for (const char* firmware : kFirmware) {
        treerig::TreeRig rig(model);
        FillEverything(*rig.model, random);
        rig.SetIdentity(firmware);
        rig.Build();
        for (int s = 0; s < kSettingItemCount; ++s) {
            const wxTreeItemId item = rig.Slot(s);
            if (!item.IsOk()) continue;
            shown.slots.insert(s);
            if (dynamic_cast<ListEntryDialog*>(rig.tree->GetItemData(item))) shown.entrySlots.insert(s);
            if (rig.tree->GetChildrenCount(item, false) > 0) shown.withChildren.insert(s);
        }
        CollectHelped(rig, rig.model->rootItem, shown.helped);
        const codec::ListTable lists = codec::AllListRows();
        for (std::size_t i = 0; i < lists.count; ++i) {
            const int id = lists.rows[i].id;
            if (!ModelIn(model, lists.rows[i].models) || !rig.Slot(id).IsOk()) continue;
            int count = 0;
            for (const wxTreeItemId& child : rig.Children(rig.Slot(id)))
                if (dynamic_cast<ListEntryDialog*>(rig.tree->GetItemData(child))) ++count;
            shown.entries[id] = std::max(shown.entries[id], count);
        }
    }
    return shown;
}

// ======================================================================
// Tree items, editors and the codec.

// Items the tree shows that no editor changes, with the reason.
struct NotEdited {
    int slot;
    ModelMask models;
    const char* reason;
};
const NotEdited kShownNotEdited[] = {
    {151, kAll, "the file-server fields come only from settings files"},
    {152, kAll, "the file-server fields come only from settings files"},
    {153, kAll, "the file-server fields come only from settings files"},
    {154, kAll, "the file-server fields come only from settings files"},
    {193, kQdm04, "the qdm04 shows the amber alert call number but has no editor for it (the qdm04_93 has)"},
};
bool ShownNotEdited(ModelId model, int slot) {
    for (const NotEdited& n : kShownNotEdited)
        if (n.slot == slot && ModelIn(model, n.models)) return true;
    return false;
}

TEST(TableAgreement, EveryValueItemOpensAnEditorOfASettingTheCodecHas) {
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        const Shown& shown = ShownBy(model);
        const auto treeRows = TreeRowsOf(model);
        for (int slot : shown.slots) {
            if (shown.entrySlots.count(slot) || ShownNotEdited(model, slot)) continue;
            bool value = true;  // an item no row makes comes from a hook that shows a value
            bool hasRow = false;
            for (const TreeRow* row : treeRows)
                if (row->slot == slot) {
                    value = hasRow ? value || ShowsValue(*row) : ShowsValue(*row);
                    hasRow = true;
                }
            if (value) {
                EXPECT_NE(editing::FindEditRow(model, slot), nullptr) << "item " << slot << " opens no editor";
            }
        }
        for (const EditRow* row : EditRowsOf(model)) {
            const codec::ScalarRow* scalar = codec::FindScalarRow(model, row->id);
            const bool coded = (scalar && scalar->form != codec::ScalarForm::Ignored) ||
                               codec::FindListRow(model, row->id);
            EXPECT_TRUE(coded) << "edit row of slot " << row->slot << ": setting " << row->id << " has no codec row";
            bool built = false;
            for (int s = row->slot; s < row->slot + row->span; ++s) built = built || shown.slots.count(s);
            EXPECT_TRUE(built) << "edit row of slot " << row->slot << " has no item in any tree";
            // The parent an edit row asks for is the one the tree gives the item.
            if (row->parent < 0) continue;
            for (const TreeRow* item : treeRows) {
                if (item->slot != row->slot) continue;
                EXPECT_TRUE(item->parent == row->parent || item->parent == row->parent2)
                    << "slot " << row->slot << ": tree parent " << item->parent << ", editor's " << row->parent;
            }
        }
    }
}

TEST(TableAgreement, EverySettingATreeRowShowsHasAName) {
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        treerig::TreeRig rig(model);  // the model's own catalogue (the second family renames two)
        for (const TreeRow* row : TreeRowsOf(model)) {
            const int id = NamedSetting(*row);
            if (id < 0) continue;
            ASSERT_LT(id, SettingCatalogue::kSettingCount);
            EXPECT_FALSE(rig.model->settingNames[id].empty()) << "setting " << id << " has no name";
        }
    }
}

TEST(TableAgreement, EveryHelpTextNamesAnItemOfItsModels) {
    for (const tree::HelpTextItem& help : tree::HelpTextItems()) {
        if (help.slot < 0) continue;  // the root
        for (ModelId model : kAllModels) {
            if (!ModelIn(model, help.models)) continue;
            const Shown& shown = ShownBy(model);
            const bool exists = help.childOf ? shown.withChildren.count(help.slot) : shown.slots.count(help.slot);
            EXPECT_TRUE(exists) << Name(model) << ": help text of " << (help.childOf ? "the children of " : "")
                                << "slot " << help.slot << " names no item";
        }
    }
}

// The help texts of every model's items against the list kept in
// tests/data/tree/help_texts.txt (a line per item: the model, the item as
// above, the text). The help table names a chosen set of items that no other
// table implies, so a row lost from it (or one that now answers for another
// item) shows here.
TEST(TableAgreement, EveryItemHasTheKnownHelpText) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/tree/help_texts.txt");
    std::map<std::string, std::set<std::string>> expected;
    for (std::string line; std::getline(in, line);) {
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos) expected[line.substr(0, blank)].insert(line.substr(blank + 1));
    }
    for (ModelId model : kAllModels) {
        const std::set<std::string>& shown = ShownBy(model).helped;
        const std::set<std::string>& known = expected[Name(model)];
        for (const std::string& item : known)
            EXPECT_TRUE(shown.count(item)) << Name(model) << ": no longer shown: " << item;
        for (const std::string& item : shown)
            EXPECT_TRUE(known.count(item)) << Name(model) << ": not known: " << item;
    }
}

// ======================================================================
// Bit parts.

// Items that show bit 0 of a byte the codec carries whole: the flag bytes.
const std::set<int> kFlagBytes = {177, 180, 194, 195};
// Parts the codec carries that a model's file leaves out, with the reason.
struct PartNotFiled {
    BitPlace part;
    ModelMask models;
    const char* reason;
};
const PartNotFiled kPartsNotFiled[] = {
    {{14, 0, 7, 1}, kQdm05_94, "the qdm05_94 neither shows, edits nor files the ManDown pre-alarm bit"},
};
bool PartNotFiled(ModelId model, const BitPlace& part) {
    for (const auto& p : kPartsNotFiled)
        if (p.part == part && ModelIn(model, p.models)) return true;
    return false;
}

TEST(TableAgreement, EveryBitPartSitsWhereTheCodecPutsIt) {
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        const SettingsImage image(model);
        const std::set<BitPlace> codecParts = CodecParts(model);
        // The parts of record settings the files carry (offset in the record).
        std::set<BitPlace> fileParts;
        for (const KeyRow* key : KeysOf(model)) {
            if (key->shape != Shape::Parts) continue;
            for (const AttrRow* attr : AttrsOf(model, *key))
                if (attr->kind == AttrKind::Bits)
                    fileParts.insert({key->setting, attr->offset, attr->shift, attr->size});
        }
        // Every part of the codec is in the file, and every part in the file is the codec's or a record's.
        for (const BitPlace& part : codecParts) {
            const KeyRow* whole = nullptr;
            for (const KeyRow* key : KeysOf(model))
                if (key->setting == std::get<0>(part) && key->shape == Shape::Scalar) whole = key;
            EXPECT_TRUE(fileParts.count(part) || whole || PartNotFiled(model, part))
                << "part of " << std::get<0>(part) << " at bit " << std::get<2>(part) << " is in no file key";
        }
        for (const BitPlace& part : fileParts) {
            if (image.KindOf(std::get<0>(part)) == FieldKind::Record) continue;
            EXPECT_TRUE(codecParts.count(part))
                << "file part of " << std::get<0>(part) << " at bit " << std::get<2>(part)
                << " is no part of the codec";
        }
        auto agrees = [&](int id, int offset, int shift, int bits) {
            const BitPlace place{id, offset, shift, bits};
            if (offset != 0 || image.KindOf(id) == FieldKind::Record) return fileParts.count(place) == 1;
            if (kFlagBytes.count(id)) return shift == 0 && bits == 1;
            return codecParts.count(place) == 1;
        };
        for (const TreeRow* row : TreeRowsOf(model)) {
            // A row of a setting the model lacks is never built (nor its parent).
            if (!row->bits || !image.Layout().Has(row->id)) continue;
            EXPECT_TRUE(agrees(row->id, row->offset, row->shift, row->bits))
                << "tree slot " << row->slot << ": " << int(row->bits) << " bits from " << int(row->shift);
        }
        for (const EditRow* row : EditRowsOf(model)) {
            if (!row->bits) continue;
            EXPECT_TRUE(agrees(row->id, row->offset, row->shift, row->bits))
                << "edit slot " << row->slot << ": " << int(row->bits) << " bits from " << int(row->shift);
        }
    }
}

// ======================================================================
// List sizes.

// One model a test.
class ListSizes : public ::testing::TestWithParam<ModelId> {};

TEST_P(ListSizes, EveryListHasOneSizeInCodecTreeDialogsAndFiles) {
    const ModelId model = GetParam();
    {
        SCOPED_TRACE(Name(model));
        SettingCatalogue catalogue;
        const Shown& shown = ShownBy(model);
        const SettingsImage image(model);
        // Every counted list has its rows, and its records fill its field.
        for (int id = 0; id < 256; ++id) {
            const int count = codec::ListEntryCount(model, id);
            const codec::ListRow* list = codec::FindListRow(model, id);
            EXPECT_EQ(count > 0, list != nullptr) << "list " << id;
            if (!list) continue;
            const codec::ListRow* storage = codec::FindListRow(model, list->storageId);
            ASSERT_NE(storage, nullptr) << "list " << id;
            // A list kept in another's records has an entry per record.
            EXPECT_EQ(count, codec::ListEntryCount(model, list->storageId)) << "list " << id;
            // The UI keys' functions live beside the image (its field holds their count).
            if (codec::ListRecordSize(storage->form) == 0) continue;
            EXPECT_EQ(image.FieldSize(id), count * codec::ListRecordSize(storage->form)) << "list " << id;
        }
        // The tree shows every entry (the newer models hide the device's own fourth server).
        for (int k = 0; k < codec::ListEntryCount(model, 181); ++k)
            EXPECT_TRUE(shown.slots.count(editing::kFirstFunctionKeySlot + k)) << "function key " << k;
        for (const auto& [id, most] : shown.entries) {
            if (id == 181) continue;  // the function keys, above
            const int expected = codec::ListEntryCount(model, id) - (id == 156 && ModelIn(model, kSecondFamily));
            EXPECT_EQ(most, expected) << "entries of list " << id << " in the tree";
        }
        // The dialogs and the tree have a name and a slot for every entry.
        EXPECT_LE(codec::EnvironmentCount(model), static_cast<int>(catalogue.profileNames.size()));
        for (int i = 0; i < codec::ListEntryCount(model, 156); ++i)
            EXPECT_NE(MessageServerSlotName(i), wxString::Format("%d", i)) << "server " << i;
        EXPECT_LE(codec::ListEntryCount(model, 59), tree::kWhiteListEntrySlotCount);
        EXPECT_LE(codec::ListEntryCount(model, 181), editing::kFunctionKeySlots);
        // The file writes every entry of every list.
        treerig::TreeRig rig(model);
        std::mt19937 random(99);
        FillEverything(*rig.model, random);
        const std::string file =
            settingsfile::PrintSettings({rig.model->Image(), *rig.model, rig.model->receivedEnvironments});
        for (const KeyRow* key : KeysOf(model)) {
            if (key->shape != Shape::List && key->shape != Shape::MuteTone && key->shape != Shape::UiKeyEntry) continue;
            std::size_t elements = 0;
            const std::string tag = std::string("<") + key->key + " ";
            for (std::size_t at = file.find(tag); at != std::string::npos; at = file.find(tag, at + 1)) ++elements;
            if (key->shape == Shape::MuteTone) --elements;  // the marker
            EXPECT_EQ(elements, static_cast<std::size_t>(codec::ListEntryCount(model, key->setting))) << key->key;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(AllModels, ListSizes, ::testing::ValuesIn(kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return Name(info.param); });

// ======================================================================
// Settings files carry the image.

// Image bytes a settings file does not carry, with the reason: `bits` of
// the bytes [offset, offset + length) of the field (of each record of a list).
struct Untravelled {
    int id;
    ModelMask models;
    std::size_t offset;
    std::size_t length;
    std::uint8_t bits;
    const char* reason;
};
constexpr std::size_t kWhole = 0xFFFF;
const Untravelled kUntravelled[] = {
    {3, kAll, 0, kWhole, 0xFF, "the device name stays with the device"},
    {127, kAll, 0, kWhole, 0xFF, "the display contrast is set through the device control, not in files"},
    {151, kAll, 0, kWhole, 0xFF, "read from files, never written (the device's file server)"},
    {152, kAll, 0, kWhole, 0xFF, "read from files, never written"},
    {153, kAll, 0, kWhole, 0xFF, "read from files, never written"},
    {154, kAll, 0, kWhole, 0xFF, "read from files, never written"},
    {175, kSecondFamily, 0, kWhole, 0xFF, "the Wi-Fi network comes from a scan on the device, not from files"},
    {14, kQdm05_94, 0, 1, 0x80, "the file of the qdm05_94 has no ManDown pre-alarm part"},
    {135, kQdm04_93, 0, kWhole, 0xFF, "the qdm04_93 neither shows, edits nor files the deactivation number"},
    {137, kQdm04_93, 0, kWhole, 0xFF, "the qdm04_93 neither shows, edits nor files the automatic mode time"},
    {198, kQdm05_94, 0, kWhole, 0xFF, "the NFC switch is not in the qdm05_94's files"},
    {58, kQdm01, offsetof(AssistanceNumberRecord, text), 61, 0xFF,
     "the qdm01 has no assistance texts (setting 173): it neither sends nor edits them"},
    {59, kAll, offsetof(WhiteListRecord, capability), 1, 0xFF,
     "the capability byte is set by the tree from the firmware, never sent or kept"},
    {59, kAll, offsetof(WhiteListRecord, actions), 1, 0xFC, "only the TRG and LOC bits are actions"},
    {157, kAll, offsetof(EnvironmentRecord, flags), 1, 0xF4,
     "only the vibra and light bits are in the environment's element (the mute tone has one of its own)"},
    {157, kFirstFamily, offsetof(EnvironmentRecord, flags), 1, 0x08, "the first family has no mute button tone"},
    {156, kQdm03, offsetof(MessageServerRecord, service_number), 25, 0xFF,
     "the qdm03 file has no service number in its servers' element"},
};

// The bits of byte `at` of a field (record) the round trip compares.
std::uint8_t Compared(ModelId model, int id, std::size_t at) {
    std::uint8_t mask = 0xFF;
    for (const Untravelled& u : kUntravelled)
        if (u.id == id && ModelIn(model, u.models) && at >= u.offset && at - u.offset < u.length)
            mask = static_cast<std::uint8_t>(mask & ~u.bits);
    return mask;
}

// A text of up to `most` characters of the device's character set: every
// byte but NUL and 0xFF (control characters, blanks, dashes, letters in a
// phone number and all), of any length up to `most`.
std::string RandomText(std::mt19937& random, std::size_t most) {
    std::string text(random() % (most + 1), ' ');
    for (char& c : text) c = static_cast<char>(1 + random() % 0xFE);
    return text;
}

// A random image as the tool can hold it: texts of any length up to what
// decoding keeps of them end in NUL bytes; numbers that the reader
// takes by a rule hold the values that rule keeps (flags 0 or 1, labelled
// values 0..2, a PIN of four digits or none).
void FillFileDomain(QuibModel& model, std::mt19937& random) {
    FillEverything(model, random);
    SettingsImage& image = model.Image();
    const ModelId m = model.Model();
    for (const KeyRow* key : KeysOf(m)) {
        std::vector<std::uint8_t*> blocks;
        if (key->shape == Shape::List)
            for (int i = 0; i < codec::ListEntryCount(m, key->setting); ++i)
                blocks.push_back(Record(image, key->setting, i));
        else
            blocks.push_back(image.Field(key->setting));
        for (std::uint8_t* block : blocks) {
            if (!block) continue;
            for (const AttrRow* attr : AttrsOf(m, *key)) {
                std::uint8_t* at = block + attr->offset;
                if (attr->kind == AttrKind::Text) {
                    const codec::TextFieldRow* field = codec::FindTextField(key->setting, attr->offset);
                    ASSERT_NE(field, nullptr) << key->key << " " << attr->name;
                    std::string text = RandomText(random, codec::DecodedTextChars(m, key->setting, attr->offset));
                    if (attr->rule == ReadRule::PinCode)
                        text = random() % 4 == 0 ? std::string() : std::to_string(1000 + random() % 9000);
                    std::memset(at, 0, field->bytes);
                    std::memcpy(at, text.data(), text.size());
                } else if (attr->kind == AttrKind::Int && attr->rule != ReadRule::AsIs) {
                    std::uint32_t v = ReadStoredNumber(at, attr->size);
                    if (attr->rule == ReadRule::Flag) v &= 1;
                    if (attr->rule == ReadRule::AtMost2) v %= 3;
                    WriteStoredNumber(at, attr->size, v);
                }
            }
        }
    }
    // A bit-field byte holds its parts only (the device neither sends nor
    // takes the other bits).
    for (int id : codec::ImageOrder(m)) {
        const codec::ScalarRow* row = codec::FindScalarRow(m, id);
        if (!row || row->form != codec::ScalarForm::Bits) continue;
        std::uint8_t parts = 0;
        for (int p = 0; p < codec::BitPartCount(m, id); ++p) {
            const codec::BitRow* part = codec::FindBitPart(m, id, p);
            parts = static_cast<std::uint8_t>(parts | (((1u << part->width) - 1) << part->imageShift));
        }
        *image.Field(id) &= parts;
    }
    // qdm03: the count byte keeps its random value.
    if (m == ModelId::qdm03)
        if (auto* first = image.Entry<MessageServerRecord>(156, 0))
            first->index_max = static_cast<std::uint8_t>(random());
}

void ExpectSameBytes(ModelId model, int id, int record, const std::uint8_t* a, const std::uint8_t* b,
                     std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t mask = Compared(model, id, i);
        if ((a[i] & mask) == (b[i] & mask)) continue;
        ADD_FAILURE() << "setting " << id << (record >= 0 ? " entry " + std::to_string(record) : std::string())
                      << " byte " << i << ": saved " << int(a[i]) << ", loaded " << int(b[i]);
        return;
    }
}

// A random image saved and loaded into a fresh model is the same; its
// texts, written from the loaded file to a device and read back, come back
// whole.
TEST(TableAgreement, ARandomImageSavedAndLoadedIntoAFreshModelIsTheSame) {
    std::mt19937 random(20251215);
    for (ModelId model : kAllModels) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(Name(model) + " round " + std::to_string(round));
            treerig::TreeRig saved(model), loaded(model);
            FillFileDomain(*saved.model, random);
            const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/agreement.quib");
            ASSERT_EQ(saved.model->SaveSettingsFile(path), 0);
            std::string file;
            ASSERT_TRUE(settingsfile::ReadWholeFile(path, file));
            testsupport::ExpectFileTextsThroughTheDevice(model, path, file);
            ASSERT_EQ(loaded.model->LoadSettingsFile(path), 0);
            SettingsImage& a = saved.model->Image();
            SettingsImage& b = loaded.model->Image();
            std::set<int> done;
            for (int id : codec::ImageOrder(model)) {
                if (!done.insert(id).second) continue;
                const codec::ListRow* list = codec::FindListRow(model, id);
                if (!list) {
                    ExpectSameBytes(model, id, -1, a.Field(id), b.Field(id), a.FieldSize(id));
                    continue;
                }
                const std::size_t size = codec::ListRecordSize(list->form);
                for (int i = 0; i < codec::ListEntryCount(model, id); ++i)
                    ExpectSameBytes(model, id, i, Record(a, id, i), Record(b, id, i), size);
            }
            EXPECT_EQ(a.UiKeyCount(), b.UiKeyCount());
            if (a.UiKeyCount() == b.UiKeyCount() && a.UiKeyCount() > 0) {
                EXPECT_EQ(0, std::memcmp(a.UiKeys(), b.UiKeys(), a.UiKeyCount()));
            }
            EXPECT_EQ(saved.model->receivedEnvironments, loaded.model->receivedEnvironments);
        }
    }
}

// A device's answer for setting `id` (entry `index` of a list, -1 for a
// single setting): the packet the model decodes, its bytes drawn at random.
// `ends` is the share of NUL and 0xFF bytes (0: every text fills its field);
// `small` that of values 1..11 (tones, labelled values, counts).
std::vector<std::uint8_t> RandomAnswer(std::mt19937& random, int id, int index, double ends, double small) {
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::vector<std::uint8_t> packet{static_cast<std::uint8_t>(id)};
    if (index >= 0) packet.push_back(static_cast<std::uint8_t>(index));
    for (int i = 0; i < 160; ++i) {
        const double draw = share(random);
        if (draw < ends / 2) packet.push_back(0x00);
        else if (draw < ends) packet.push_back(0xFF);
        else if (draw < ends + small) packet.push_back(static_cast<std::uint8_t>(1 + random() % 11));
        else packet.push_back(static_cast<std::uint8_t>(1 + random() % 0xFE));
    }
    return packet;
}

// What a device may hold, as the model takes it from the device: every
// setting and list entry the model decodes, answered with random bytes. The
// PIN a device never reports; it gets one its editor takes.
void ReadRandomDevice(QuibModel& model, std::mt19937& random, double ends, double small) {
    const ModelId m = model.Model();
    for (int id = 0; id <= codec::TraitsOf(m).lastId; ++id) {
        if (proto::IsInformationCode(static_cast<std::uint8_t>(id))) continue;
        std::vector<std::uint8_t> packet;
        if (codec::FindListRow(m, id)) {
            for (int i = 0; i < codec::ListEntryCount(m, id); ++i) {
                packet = RandomAnswer(random, id, i, ends, small);
                model.DecodePacket(packet.data(), static_cast<int>(packet.size()));
            }
            continue;
        }
        if (!codec::FindScalarRow(m, id)) continue;
        packet = RandomAnswer(random, id, -1, ends, small);
        if (id == 4) {
            const std::string pin = std::to_string(1000 + random() % 9000);
            packet.assign({4});
            packet.insert(packet.end(), pin.begin(), pin.end());
        }
        model.DecodePacket(packet.data(), static_cast<int>(packet.size()));
    }
}

// What a device holds loads back whole: a device read with random values in
// every field, in every form the device can hold them (texts of every length
// up to what the device keeps, numbers with blanks, dashes and letters,
// commands in use without a number, values beyond what the editors offer),
// saved to a file and loaded into a fresh model of the same kind, names
// nothing and gives the same file again, byte for byte; the file's texts,
// written to a device and read back, come back whole.
// One model and one round (how often a field takes its ends and small
// values) a test, each with its own fixed random stream.
struct Round {
    double ends, small;
};
constexpr Round kRounds[] = {{0.0, 0.0}, {0.0, 1.0}, {0.02, 0.2}, {0.1, 0.3}, {0.3, 0.1}};

class DeviceLoadsBack : public ::testing::TestWithParam<std::tuple<ModelId, std::size_t>> {};

TEST_P(DeviceLoadsBack, WhatADeviceHoldsLoadsBackWholeAndNamesNothing) {
    const ModelId model = std::get<0>(GetParam());
    const std::size_t roundIndex = std::get<1>(GetParam());
    std::mt19937 random(20261217u + 100u * static_cast<unsigned>(model) + static_cast<unsigned>(roundIndex));
    {
        {
            const Round& round = kRounds[roundIndex];
            for (int seed = 0; seed < 3; ++seed) {
                SCOPED_TRACE(Name(model) + " ends " + std::to_string(round.ends) + " small " +
                             std::to_string(round.small) + " seed " + std::to_string(seed));
                treerig::TreeRig device(model), fresh(model);
                ReadRandomDevice(*device.model, random, round.ends, round.small);
                const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/device.quib");
                ASSERT_EQ(device.model->SaveSettingsFile(path), 0);
                std::string saved;
                ASSERT_TRUE(settingsfile::ReadWholeFile(path, saved));
                ASSERT_EQ(fresh.model->LoadSettingsFile(path), 0);
                EXPECT_EQ(fresh.model->fileNotes.skipped, std::vector<SkippedElement>{});
                testsupport::ExpectFileTextsThroughTheDevice(model, path, saved);
                ASSERT_EQ(fresh.model->SaveSettingsFile(path), 0);
                std::string again;
                ASSERT_TRUE(settingsfile::ReadWholeFile(path, again));
                if (again == saved) continue;
                // The first line that differs.
                std::istringstream a(saved), b(again);
                std::string x, y;
                while (std::getline(a, x) && std::getline(b, y) && x == y) {
                }
                ADD_FAILURE() << "saved:  " << x << "\nloaded: " << y;
            }
        }
    }
}
INSTANTIATE_TEST_SUITE_P(AllModels, DeviceLoadsBack,
                         ::testing::Combine(::testing::ValuesIn(kAllModels), ::testing::Range(std::size_t{0}, std::size(kRounds))),
                         [](const ::testing::TestParamInfo<std::tuple<ModelId, std::size_t>>& info) {
                             const Round& round = kRounds[std::get<1>(info.param)];
                             return Name(std::get<0>(info.param)) + "_ends" +
                                    std::to_string(static_cast<int>(round.ends * 100 + 0.5)) + "_small" +
                                    std::to_string(static_cast<int>(round.small * 100 + 0.5));
                         });

// Every file key names a field of the model's image, and every text of a
// key is a text field of the codec that the model's device sends: the
// reader takes as many characters of it as decoding keeps
// (codec::DecodedTextChars), no editor takes more than a write carries and
// decoding gives back (codec::EditableTextChars). A file's text is judged
// by that length alone, as a device's is: only the PIN, which a device never
// reports, is checked as its editor checks it.
TEST(TableAgreement, EveryFileKeyHasItsFieldAndKeepsWhatItsEditorTakes) {
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        const SettingsImage image(model);
        for (const KeyRow* key : KeysOf(model)) {
            EXPECT_TRUE(image.Layout().Has(key->setting)) << key->key << ": no field in the image";
            for (const AttrRow* attr : AttrsOf(model, *key)) {
                if (attr->kind != AttrKind::Text) continue;
                EXPECT_TRUE(attr->rule == ReadRule::AsIs || (attr->rule == ReadRule::PinCode && key->setting == 4))
                    << key->key << " " << attr->name << ": a text is judged by its length";
                const codec::TextFieldRow* field = codec::FindTextField(key->setting, attr->offset);
                ASSERT_NE(field, nullptr) << key->key << " " << attr->name << ": no text field of the codec";
                EXPECT_GT(codec::DecodedTextChars(model, key->setting, attr->offset), 0u) << key->key << " " << attr->name;
                // A single setting's text fills its field.
                if (key->shape == Shape::Scalar) {
                    EXPECT_EQ(field->bytes, image.FieldSize(key->setting)) << key->key;
                }
                const EditRow* edit = editing::FindEditRow(model, key->setting);
                if (key->shape == Shape::Scalar && edit && edit->kind == editing::EditorKind::Text) {
                    EXPECT_LE(editing::TextLimit(model, *edit), codec::EditableTextChars(model, key->setting, attr->offset))
                        << key->key;
                }
            }
        }
    }
}

// Every number an editor may store fits the setting's field (or its part).
TEST(TableAgreement, EveryEditorsLargestValueFitsItsField) {
    using editing::Coding;
    using editing::EditorKind;
    for (ModelId model : kAllModels) {
        SCOPED_TRACE(Name(model));
        const SettingsImage image(model);
        for (const EditRow* row : EditRowsOf(model)) {
            if (row->kind != EditorKind::Number && row->kind != EditorKind::TimeSpan &&
                row->kind != EditorKind::LimitedOnOff)
                continue;
            const int width = row->size ? row->size : image.NumberWidth(row->id);
            ASSERT_GT(width, 0) << "slot " << row->slot;
            const unsigned long long room = row->bits ? (1ull << row->bits) : (1ull << (8 * width));
            const unsigned long long largest =
                static_cast<unsigned long long>(row->max) * (row->coding == Coding::Minutes ? 60 : 1) +
                (row->coding == Coding::PlusOne ? 1 : 0);
            EXPECT_LT(largest, room) << "slot " << row->slot;
            EXPECT_LE(row->min, row->max) << "slot " << row->slot;
        }
    }
}

}  // namespace
