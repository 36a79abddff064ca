#pragma once
// The texts of a settings file, by element, entry and attribute, and the
// text a model's image holds where each goes: for the tests that follow a
// file's texts through a model and a device and back.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "EmulatedModel.h"
#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"
#include "device/Latin1.h"
#include "files/SettingsFileKeys.h"
#include "models/Models.h"
#include "models/QuibModel.h"

namespace testsupport {

struct FileText {
    const settingsfile::KeyRow* key = nullptr;
    const settingsfile::AttrRow* attr = nullptr;
    int entry = -1;     // the list entry the element gives; -1 for a setting
    std::string where;  // "element[index]@attribute", for messages
    std::string text;   // as the file gives it (ISO-8859-1 bytes)
};

// Calls `each(element, key, attr)` with every text attribute of the
// elements of a model's settings document that the model knows, in order.
template <class Each>
void ForEachText(ModelId model, TiXmlDocument& doc, Each each) {
    TiXmlElement* root = doc.RootElement();
    TiXmlElement* settings = root ? root->FirstChildElement("Settings") : nullptr;
    for (TiXmlElement* e = settings ? settings->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const settingsfile::KeyRow* key = settingsfile::FindKey(model, e->Value());
        if (!key) continue;
        for (int a = 0; a < key->attrCount; ++a) {
            const settingsfile::AttrRow& attr = key->attrs[a];
            if (attr.kind == settingsfile::AttrKind::Text && ModelIn(model, attr.models) && e->Attribute(attr.name))
                each(*e, *key, attr);
        }
    }
}

// Every text attribute a model's settings file gives, in file order; empty
// when the file does not parse.
inline std::vector<FileText> FileTexts(ModelId model, const std::string& file) {
    std::vector<FileText> texts;
    TiXmlDocument doc;
    doc.Parse(file.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error()) return texts;
    ForEachText(model, doc, [&](TiXmlElement& e, const settingsfile::KeyRow& key, const settingsfile::AttrRow& attr) {
        FileText t;
        t.key = &key;
        t.attr = &attr;
        const char* index = e.Attribute("index");
        if (index && key.shape == settingsfile::Shape::List) t.entry = std::stoi(index);
        t.where = e.ValueStr() + "[" + (index ? index : "") + "]@" + attr.name;
        t.text = e.Attribute(attr.name);
        texts.push_back(t);
    });
    return texts;
}

// The text an image holds where a file's text goes (up to its first NUL or
// 0xFF, within its field); "(no field)" when the image has no such place.
inline std::string ImageText(SettingsImage& image, const FileText& t) {
    const codec::TextFieldRow* field = codec::FindTextField(t.key->setting, t.attr->offset);
    std::uint8_t* at = image.Field(t.key->setting);
    if (!field || !at) return "(no field)";
    if (t.entry >= 0) {
        const codec::ListRow* list = codec::FindListRow(image.Model(), t.key->setting);
        if (!list || t.entry >= codec::ListEntryCount(image.Model(), t.key->setting)) return "(no field)";
        at += static_cast<std::size_t>(t.entry) * codec::ListRecordSize(list->form);
    }
    at += t.attr->offset;
    return std::string(reinterpret_cast<const char*>(at), Latin1FieldLength(at, field->bytes));
}

// The setting whose packets carry a file's text (the key's own, or 172 and
// 173 for the texts of the server and assistance records), and its entry
// (0 for a single setting).
inline int CarrierOf(const FileText& t) {
    const codec::TextFieldRow* row = codec::FindTextField(t.key->setting, t.attr->offset);
    return row ? row->setting : t.key->setting;
}
inline int EntryOf(const FileText& t) { return t.entry < 0 ? 0 : t.entry; }

// Whether the tool sent the device setting `id` (entry `entry` of a list).
inline bool WasSent(int device, int id, int entry) {
    for (const emu::Bytes& p : emu::ReceivedPackets(device)) {
        if (p.size() >= 2 && p[0] == 0x01 && p[1] == id) return true;
        if (p.size() >= 3 && p[0] == 0x02 && p[1] == id && p[2] == entry) return true;
    }
    return false;
}

// The settings file at `path` through a device of its model: loaded into a
// model on an emulated device (nothing named), every pending setting
// written, the device read back into a fresh model. Every text the file
// gives comes back whole where a write carries it whole; a setting (or
// entry) with a text longer than a write carries is not sent at all, and
// stays to be written: the device keeps its own.
inline void ExpectFileTextsThroughTheDevice(ModelId model, const wxString& path, const std::string& file) {
    EmulatedModel emulated(model);
    ASSERT_TRUE(emulated.Ready());
    QuibModel& loaded = emulated.Model();
    ASSERT_EQ(loaded.LoadSettingsFile(path), 0);
    EXPECT_TRUE(loaded.fileNotes.skipped.empty());
    std::vector<std::uint8_t> notSent;
    EXPECT_EQ(emulated.WritePending(&notSent), 0);
    std::unique_ptr<qdm_device> fresh = CreateModel(model, nullptr, nullptr, DeviceEntry{});
    auto* back = static_cast<QuibModel*>(fresh.get());
    ASSERT_TRUE(emulated.ReadInto(*back));
    const std::vector<FileText> texts = FileTexts(model, file);
    EXPECT_FALSE(texts.empty());
    for (const FileText& t : texts) {
        const int id = CarrierOf(t), entry = EntryOf(t);
        const bool carried = t.text.size() <= codec::WrittenTextChars(model, t.key->setting, t.attr->offset);
        EXPECT_TRUE(carried || loaded.IsSettingPending(id, entry)) << t.where << ": written though too long";
        if (loaded.IsSettingPending(id, entry)) {
            EXPECT_FALSE(loaded.WritesWhole(id, entry)) << t.where;
            EXPECT_FALSE(WasSent(emulated.Device(), id, entry)) << t.where;
            EXPECT_NE(std::find(notSent.begin(), notSent.end(), id), notSent.end()) << t.where;
        } else {
            EXPECT_EQ(ImageText(back->Image(), t), t.text) << t.where;
        }
    }
}

}  // namespace testsupport
