// The writer of settings files, one for all models: it walks the model's rows
// of the key table, and gives no value the window has not got.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <tinyxml.h>

#include "codec/ByteOrder.h"
#include "codec/FieldAccess.h"
#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"
#include "device/Latin1.h"
#include "device/SettingMarks.h"
#include "files/SettingsFileFormat.h"
#include "files/SettingsFileKeys.h"
#include "files/SettingsFileParse.h"
#include "files/SettingsFileTravel.h"
#include "files/SettingsFileTravelRules.h"

namespace settingsfile {
namespace {

// Writes every element of the model, but no value the window has not got
// (the marks' not-got marks): one that a read of the device named as not
// arrived, or that no read, load or edit gave since the window began, and
// that nothing has given since. A load of the file then leaves that value as
// it is, as it does for any element a file lacks. Such a value leaves out
//  - the element of a single setting or of a list entry;
//  - an attribute that travels as another setting's entry (EntryOfOther: a
//    server's backup number, an assistance number's text and type), which
//    the reader keeps as it is when absent;
//  - an entry's part of a value that the list's entries give together
//    (OnePerList: an environment's tone), unless a file gave the window
//    that entry's part; the reader takes an absent tone as none given;
//  - every entry of a list whose entries give its count (CountOfEntries:
//    the servers) when entry 0, which keeps the count, is not got;
//  - the count of the UI keys when none of them arrived (every key gives it).
// The settings left out are noted, for the save to name them. An entry of a
// list that a device holds in part (the second family's assistance numbers,
// the assistance texts, the servers' backup numbers) that the window does not
// have is no value of the device's: it is not written, and not named.
class Writer {
public:
    Writer(const Subject& subject, TiXmlElement& settings)
        : subject_(subject), image_(subject.image), marks_(subject.marks),
          tonesFromFile_(subject.tonesFromFile ? *subject.tonesFromFile : 0), model_(subject.image.Model()),
          settings_(settings), leftOut_(subject.marks) {}

    void Key(const KeyRow& key) {
        if (!ModelIn(model_, key.models) || (key.flags & kReadOnly)) return;
        const bool presentOnly = ModelIn(model_, key.presentOnly);
        switch (key.shape) {
        case Shape::Scalar:
        case Shape::Parts:
            if (LeftOut(key.setting, 0)) return;
            if (presentOnly && !marks_.IsSettingPresent(key.setting)) return;
            Attrs(key, *Append(key.key), FieldBlock(image_, key.setting), -1);
            return;
        case Shape::List: List(key, presentOnly); return;
        case Shape::UiKeyCount:
            if (!UiKeysKnown() || NoEntryArrived(key.setting)) return;
            Append(key.key)->SetAttribute("value", image_.UiKeyCount());
            return;
        case Shape::UiKeyEntry: {
            const int keys = UiKeysKnown() && !NoEntryArrived(key.setting) ? image_.UiKeyCount() : 0;
            const int entries = std::max(keys, codec::ListEntryCount(model_, key.setting));
            for (int i = 0; i < entries; ++i) {
                if (LeftOut(key.setting, i) || i >= keys) continue;
                TiXmlElement* e = Append(key.key);
                e->SetAttribute("index", i);
                e->SetAttribute("value", image_.UiKeys()[i]);
            }
            return;
        }
        case Shape::MuteTone: {
            std::vector<int> entries;
            const int count = codec::ListEntryCount(model_, key.setting);
            for (int i = 0; i < count; ++i)
                if (!LeftOut(key.setting, i)) entries.push_back(i);
            if (entries.empty() || (presentOnly && !marks_.IsSettingPresent(key.setting))) return;
            Append(key.key);  // the marker
            for (int i : entries) {
                TiXmlElement* e = Append(key.key);
                e->SetAttribute("index", i);
                e->SetAttribute("value", image_.MuteButtonTone(i) ? 1 : 0);
            }
            return;
        }
        }
    }

    // The settings left out, ascending.
    std::vector<std::uint8_t> SettingsLeftOut() const { return leftOut_.Settings(); }

private:
    bool UiKeysKnown() const { return marks_.IsSettingPresent(181) && image_.UiKeys(); }

    TiXmlElement* Append(const char* name) {
        auto* element = new TiXmlElement(name);
        settings_.LinkEndChild(element);
        return element;
    }

    // True, and the setting noted as left out, when the window has not got
    // the value (setting `id`, list entry `entry`): a read named it as not
    // arrived, or no read, load or edit gave it since the window began.
    bool LeftOut(int id, int entry) { return leftOut_.LeftOut(id, entry); }

    // True when the window got no entry of list `id`.
    bool NoEntryArrived(int id) const {
        const int count = codec::ListEntryCount(model_, id);
        for (int i = 0; i < count; ++i)
            if (!marks_.IsEntryNotGot(id, i)) return false;
        return count > 0;
    }

    void List(const KeyRow& key, bool presentOnly) {
        int count = codec::ListEntryCount(model_, key.setting);
        const TravelRow* counted = FindTravel(model_, key.setting, Travel::CountOfEntries);
        const TravelRow* parts = FindTravel(model_, key.setting, Travel::OnePerList);
        if (counted) {
            // The entries in use, whose count entry 0 keeps.
            const int inUse = CountOfEntriesToSave(*counted, image_, leftOut_);
            if (inUse < 0) {
                for (int i = 0; i < count; ++i) EntryLeftOut(model_, key.setting, i, leftOut_);
                return;
            }
            count = std::min(count, inUse);
        }
        for (int i = 0; i < count; ++i) {
            if (LeftOut(key.setting, i)) {
                EntryLeftOut(model_, key.setting, i, leftOut_);
                continue;
            }
            if (parts && !OnePerListEntrySaved(subject_, i, presentOnly)) continue;
            // An entry of a list the device holds in part that it did not send
            // is one it does not hold: nothing is left out.
            if (!counted && !parts && presentOnly && !marks_.IsEntryPresent(key.setting, i)) continue;
            const Block record = RecordBlock(image_, key.setting, i);
            if (!record.bytes) continue;
            TiXmlElement* e = Append(key.key);
            e->SetAttribute("index", i);
            Attrs(key, *e, record, i);
        }
    }

    // True when the attribute at `offset` of entry `index` of the key's
    // setting travels otherwise and the window has not got it: it is left
    // out, and its setting noted where the window lacks a value it holds.
    bool TravelLeftOut(const KeyRow& key, std::size_t offset, int index) {
        const TravelRow* row = TravelAt(model_, key.setting, offset);
        if (!row) return false;
        switch (row->travel) {
        case Travel::OnePerList: return OnePerListPartLeftOut(*row, index, tonesFromFile_, leftOut_);
        case Travel::EntryOfOther: return EntryOfOtherLeftOut(*row, index, leftOut_);
        case Travel::CountOfEntries:
        case Travel::NotInFiles: break;
        }
        return false;
    }

    void Attrs(const KeyRow& key, TiXmlElement& e, const Block& block, int index) {
        for (int a = 0; a < key.attrCount; ++a) {
            const AttrRow& attr = key.attrs[a];
            if (!ModelIn(model_, attr.models) || !block.Holds(attr)) continue;
            if (TravelLeftOut(key, attr.offset, std::max(index, 0))) continue;
            const std::uint8_t* p = block.bytes + attr.offset;
            switch (attr.kind) {
            case AttrKind::Int:
                // Printed as a signed 32-bit number: narrower fields are never negative.
                e.SetAttribute(attr.name, static_cast<int>(ReadStoredNumber(p, attr.size)));
                break;
            case AttrKind::Bits:
                e.SetAttribute(attr.name, (p[0] >> attr.shift) & ((1 << attr.size) - 1));
                break;
            case AttrKind::IPv4: e.SetAttribute(attr.name, static_cast<int>(bytes::GetBE32(p))); break;
            case AttrKind::Text: {
                // No more than decoding keeps: what the reader takes back whole.
                const std::size_t length = std::min(Latin1FieldLength(p, AttrBytes(block.field, attr)),
                                                    codec::DecodedTextChars(model_, block.field, attr.offset));
                e.SetAttribute(attr.name, std::string(reinterpret_cast<const char*>(p), length));
                break;
            }
            }
        }
    }

    const Subject& subject_;
    SettingsImage& image_;
    SettingMarks& marks_;
    const std::uint32_t tonesFromFile_;
    const ModelId model_;
    TiXmlElement& settings_;
    SaveLeftOut leftOut_;
};

std::unique_ptr<TiXmlDocument> BuildDocument(const Subject& subject, std::vector<std::uint8_t>* leftOut) {
    auto doc = std::make_unique<TiXmlDocument>();
    doc->LinkEndChild(new TiXmlDeclaration("1.0", "", "no"));
    doc->LinkEndChild(new TiXmlComment(" Settings data "));
    auto* root = new TiXmlElement(RootName(subject.image.Model()));
    doc->LinkEndChild(root);
    auto* settings = new TiXmlElement("Settings");
    root->LinkEndChild(settings);
    Writer writer(subject, *settings);
    const KeyTable keys = AllKeys();
    for (std::size_t k = 0; k < keys.count; ++k) writer.Key(keys.rows[k]);
    if (leftOut) *leftOut = writer.SettingsLeftOut();
    return doc;
}

}  // namespace

std::string PrintSettings(const Subject& subject, std::vector<std::uint8_t>* leftOut) {
    const std::unique_ptr<TiXmlDocument> doc = BuildDocument(subject, leftOut);
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out) return std::string();
    const bool printed = doc->SaveFile(out);
    const bool closed = std::fclose(out) == 0;
    std::string bytes = printed && closed && buffer ? std::string(buffer, size) : std::string();
    std::free(buffer);
    return bytes;
}

}  // namespace settingsfile
