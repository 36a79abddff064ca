// The writer and the reader of settings files, one of each for all models:
// both walk the model's rows of the key table.
#include "files/SettingsFileFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <tinyxml.h>

#include "device/Latin1.h"
#include "device/SettingMarks.h"
#include "device/qdm_device.h"
#include "files/SettingsFileKeys.h"
#include "codec/ByteOrder.h"
#include "codec/FieldAccess.h"
#include "codec/Records.h"
#include "codec/SettingTables.h"
#include "codec/ModelInfo.h"
#include "codec/SettingsImage.h"

namespace settingsfile {
namespace {

constexpr int kEnvironmentTones = 159;  // marked with every environment read
constexpr int kMessageServers = 156;

// Bytes an attribute covers in its field or record.
std::size_t AttrBytes(const AttrRow& attr) { return attr.kind == AttrKind::Bits ? 1 : attr.size; }

// A number as the files write it: decimal, optional sign, read as far as it
// goes ("12abc" is 12, "abc" and an absent value are 0). Values beyond 64
// bits saturate; the caller cuts the result to its field's width.
long long ParseNumber(const char* text) {
    if (!text) return 0;
    return std::strtoll(text, nullptr, 10);
}

std::uint32_t ApplyRule(ReadRule rule, long long number) {
    const auto value = static_cast<std::uint32_t>(static_cast<unsigned long long>(number));
    const auto signedValue = static_cast<std::int32_t>(value);
    switch (rule) {
    case ReadRule::AsIs: return value;
    case ReadRule::Flag: return value != 0 ? 1 : 0;
    case ReadRule::AtMost2: return signedValue < 0 || signedValue > 2 ? 0 : value;
    case ReadRule::OneAsTwo: return value == 1 ? 2 : value;
    }
    return value;
}

// Where a key's attributes live: a setting's field or one list record.
struct Block {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    bool Holds(const AttrRow& attr) const { return bytes && attr.offset + AttrBytes(attr) <= size; }
};

Block FieldBlock(SettingsImage& image, int id) { return {image.Field(id), image.FieldSize(id)}; }

// Record `index` of a list, or an empty block when the index is outside it.
Block RecordBlock(SettingsImage& image, int id, long long index) {
    const ModelId model = image.Model();
    const int count = codec::ListEntryCount(model, id);
    const codec::ListRow* list = codec::FindListRow(model, id);
    if (!list || index < 0 || index >= count) return {};
    const std::size_t recordSize = codec::ListRecordSize(list->form);
    std::uint8_t* field = image.Field(id);
    const auto at = static_cast<std::size_t>(index) * recordSize;
    if (!field || recordSize == 0 || at + recordSize > image.FieldSize(id)) return {};
    return {field + at, recordSize};
}

// ---------------------------------------------------------------- writing

class Writer {
public:
    Writer(const Subject& subject, TiXmlElement& settings)
        : image_(subject.image), marks_(subject.marks), known_(subject.knownEnvironments),
          model_(subject.image.Model()), settings_(settings) {}

    void Key(const KeyRow& key) {
        if (!ModelIn(model_, key.models) || (key.flags & kReadOnly)) return;
        const bool presentOnly = ModelIn(model_, key.presentOnly);
        switch (key.shape) {
        case Shape::Scalar:
        case Shape::Parts:
            if (presentOnly && !marks_.IsSettingPresent(key.setting)) return;
            Attrs(key, *Append(key.key), FieldBlock(image_, key.setting), -1);
            return;
        case Shape::List: List(key, presentOnly); return;
        case Shape::UiKeyCount:
            if (!UiKeysKnown()) return;
            Append(key.key)->SetAttribute("value", image_.UiKeyCount());
            return;
        case Shape::UiKeyEntry:
            if (!UiKeysKnown()) return;
            for (int i = 0; i < image_.UiKeyCount(); ++i) {
                TiXmlElement* e = Append(key.key);
                e->SetAttribute("index", i);
                e->SetAttribute("value", image_.UiKeys()[i]);
            }
            return;
        case Shape::MuteTone: {
            if (presentOnly && !marks_.IsSettingPresent(key.setting)) return;
            Append(key.key);  // the marker
            const int count = codec::ListEntryCount(model_, key.setting);
            for (int i = 0; i < count; ++i) {
                TiXmlElement* e = Append(key.key);
                e->SetAttribute("index", i);
                e->SetAttribute("value", image_.MuteButtonTone(i) ? 1 : 0);
            }
            return;
        }
        }
    }

private:
    bool UiKeysKnown() const { return marks_.IsSettingPresent(181) && image_.UiKeys(); }

    TiXmlElement* Append(const char* name) {
        auto* element = new TiXmlElement(name);
        settings_.LinkEndChild(element);
        return element;
    }

    void List(const KeyRow& key, bool presentOnly) {
        int count = codec::ListEntryCount(model_, key.setting);
        if (key.hook == ListHook::MessageServers && presentOnly) {
            // Every server in use: the count is kept in entry 0.
            const Block first = RecordBlock(image_, key.setting, 0);
            count = first.bytes ? std::min<int>(count, first.bytes[offsetof(MessageServerRecord, index_max)]) : 0;
        }
        for (int i = 0; i < count; ++i) {
            if (key.hook == ListHook::Environments && presentOnly && !(known_ & (1u << i))) continue;
            const Block record = RecordBlock(image_, key.setting, i);
            if (!record.bytes) continue;
            TiXmlElement* e = Append(key.key);
            e->SetAttribute("index", i);
            Attrs(key, *e, record, i);
        }
    }

    bool Wanted(const AttrRow& attr, int index) const {
        if (!ModelIn(model_, attr.models)) return false;
        if (!ModelIn(model_, attr.presentOnly)) return true;
        return (attr.flags & kPerEntry) ? marks_.IsEntryPresent(attr.presentId, index)
                                        : marks_.IsSettingPresent(attr.presentId);
    }

    void Attrs(const KeyRow& key, TiXmlElement& e, const Block& block, int index) {
        for (int a = 0; a < key.attrCount; ++a) {
            const AttrRow& attr = key.attrs[a];
            if (!Wanted(attr, index) || !block.Holds(attr)) continue;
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
            case AttrKind::Text:
                e.SetAttribute(attr.name,
                               std::string(reinterpret_cast<const char*>(p), Latin1FieldLength(p, attr.size)));
                break;
            }
        }
    }

    SettingsImage& image_;
    SettingMarks& marks_;
    const std::uint32_t known_;
    const ModelId model_;
    TiXmlElement& settings_;
};

std::unique_ptr<TiXmlDocument> BuildDocument(const Subject& subject) {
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
    return doc;
}

// ---------------------------------------------------------------- reading

class Reader {
public:
    Reader(const Subject& subject, std::vector<std::string>* skipped)
        : image_(subject.image), marks_(subject.marks), known_(subject.knownEnvironments),
          model_(subject.image.Model()), skipped_(skipped) {}

    // An element of the model left unread: its name is reported once.
    void Skip(const TiXmlElement& e) {
        if (!FindKey(model_, e.Value()) || !skipped_) return;
        if (std::find(skipped_->begin(), skipped_->end(), e.ValueStr()) == skipped_->end())
            skipped_->push_back(e.ValueStr());
    }

    void Element(const TiXmlElement& e) {
        const KeyRow* key = FindKey(model_, e.Value());
        if (!key) return;
        switch (key->shape) {
        case Shape::Scalar: Scalar(*key, e); return;
        case Shape::Parts:
            Attrs(*key, e, FieldBlock(image_, key->setting), 0);
            marks_.MarkSettingChanged(key->setting, 0);
            return;
        case Shape::List: ListEntry(*key, e); return;
        case Shape::UiKeyCount: {
            // Taken only while the keys are unknown, and never beyond the keys the model has.
            if (image_.UiKeyCount() != 0) return;
            const int cap = codec::ListEntryCount(model_, key->setting);
            const int count = std::min<int>(ApplyRule(ReadRule::AsIs, ParseNumber(e.Attribute("value"))) & 0xFF, cap);
            if (count > 0) image_.CreateUiKeys(count);
            return;
        }
        case Shape::UiKeyEntry: {
            const long long index = ParseNumber(e.Attribute("index"));
            if (index < 0 || index >= image_.UiKeyCount()) return;
            image_.UiKeys()[index] = static_cast<std::uint8_t>(ApplyRule(ReadRule::AsIs, ParseNumber(e.Attribute("value"))));
            marks_.MarkSettingChanged(key->setting, static_cast<int>(index));
            return;
        }
        case Shape::MuteTone: {
            // The marker (no index, no value) reads as entry 0 off.
            const long long index = ParseNumber(e.Attribute("index"));
            if (index < 0 || index >= codec::ListEntryCount(model_, key->setting)) return;
            const std::uint32_t value = ApplyRule(ReadRule::AsIs, ParseNumber(e.Attribute("value")));
            if (!image_.SetMuteButtonTone(static_cast<int>(index), (value & 0xFF) != 0)) return;
            marks_.MarkSettingChanged(key->setting, static_cast<int>(index));
            return;
        }
        }
    }

private:
    const AttrRow* FirstAttr(const KeyRow& key) const {
        for (int a = 0; a < key.attrCount; ++a)
            if (ModelIn(model_, key.attrs[a].models)) return &key.attrs[a];
        return nullptr;
    }

    void Scalar(const KeyRow& key, const TiXmlElement& e) {
        const AttrRow* attr = FirstAttr(key);
        // A text setting without its value is left as it is, unmarked.
        if (!attr || (attr->kind == AttrKind::Text && !e.Attribute(attr->name))) return;
        Attrs(key, e, FieldBlock(image_, key.setting), 0);
        marks_.MarkSettingChanged(key.setting, 0);
    }

    void ListEntry(const KeyRow& key, const TiXmlElement& e) {
        const long long index = ParseNumber(e.Attribute("index"));
        const Block record = RecordBlock(image_, key.setting, index);
        if (!record.bytes) return;
        const int i = static_cast<int>(index);
        Attrs(key, e, record, i);
        if (key.hook == ListHook::MessageServers && ModelIn(model_, key.presentOnly)) {
            // The servers in use run up to the highest entry read.
            highestServer_ = std::max(highestServer_, i);
            const Block first = RecordBlock(image_, key.setting, 0);
            if (first.bytes) first.bytes[offsetof(MessageServerRecord, index_max)] = static_cast<std::uint8_t>(highestServer_ + 1);
        }
        if (key.hook == ListHook::Environments) known_ |= 1u << i;
        marks_.MarkSettingChanged(key.setting, i);
        if (key.hook == ListHook::Environments) marks_.MarkSettingChanged(kEnvironmentTones, 0);
    }

    void Attrs(const KeyRow& key, const TiXmlElement& e, const Block& block, int index) {
        const bool keepAbsent = ModelIn(model_, key.keepAbsentParts);
        bool previousPresent = true;
        for (int a = 0; a < key.attrCount; ++a) {
            const AttrRow& attr = key.attrs[a];
            if (!ModelIn(model_, attr.models)) continue;
            const char* text = e.Attribute(attr.name);
            const bool skip = (attr.flags & kWithPrevious) && !previousPresent;
            previousPresent = text != nullptr;
            if (skip || !block.Holds(attr)) continue;
            std::uint8_t* p = block.bytes + attr.offset;
            if (attr.kind == AttrKind::Text) {
                if (!text) continue;  // an absent text is left as it is
                const std::size_t length = std::min<std::size_t>(std::strlen(text), attr.limit);
                std::memset(p, 0, attr.size);
                std::memcpy(p, text, length);
                if (attr.presentId) marks_.MarkSettingChanged(attr.presentId, index);
                continue;
            }
            if (!text && keepAbsent) continue;
            const std::uint32_t value = ApplyRule(attr.rule, ParseNumber(text));
            switch (attr.kind) {
            case AttrKind::Int: WriteStoredNumber(p, attr.size, value); break;
            case AttrKind::Bits: {
                const unsigned mask = ((1u << attr.size) - 1) << attr.shift;
                p[0] = static_cast<std::uint8_t>((p[0] & ~mask) | ((value << attr.shift) & mask));
                break;
            }
            case AttrKind::IPv4: bytes::PutBE32(p, value); break;
            case AttrKind::Text: break;
            }
        }
    }

    SettingsImage& image_;
    SettingMarks& marks_;
    std::uint32_t& known_;
    const ModelId model_;
    std::vector<std::string>* const skipped_;
    int highestServer_ = -1;
};

// The value of a decimal or hexadecimal digit; -1 for any other character.
int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The parser keeps only the low byte of a character reference beyond
// ISO-8859-1 ("&#8364;" would read as 0xAC). `out` gets the text with every
// such reference replaced by one to the byte `stand`: two copies made with
// different stand-ins parse alike except in the values that hold one. False,
// and `out` left empty, when the text has none.
bool ReplaceWideReferences(const std::string& text, char stand, std::string& out) {
    out.clear();
    std::size_t copied = 0;
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
        const bool hex = at + 2 < text.size() && text[at + 2] == 'x';
        const std::size_t first = at + (hex ? 3 : 2);
        std::size_t end = first;
        unsigned value = 0;  // held at 0x100 once beyond a byte
        for (int digit; end < text.size() && (digit = DigitValue(text[end], hex)) >= 0; ++end)
            value = std::min(0x100u, value * (hex ? 16 : 10) + static_cast<unsigned>(digit));
        if (end == first || end >= text.size() || text[end] != ';' || value <= 0xFF) continue;
        out.append(text, copied, at - copied);
        out += "&#";
        out += stand;
        out += ';';
        copied = end + 1;
    }
    if (copied == 0) return false;
    out.append(text, copied, std::string::npos);
    return true;
}

// True when both elements carry the same attribute values.
bool SameValues(const TiXmlElement& a, const TiXmlElement& b) {
    const TiXmlAttribute* x = a.FirstAttribute();
    const TiXmlAttribute* y = b.FirstAttribute();
    for (; x && y; x = x->Next(), y = y->Next())
        if (x->ValueStr() != y->ValueStr()) return false;
    return !x && !y;
}

// The "Settings" element under the root `rootName`, or null with the reason in `result`.
const TiXmlElement* SettingsElement(const TiXmlDocument& doc, const std::string& rootName, int& result) {
    const TiXmlNode* root = doc.FirstChild(rootName.c_str());
    result = kLoadUnreadable;
    if (!root || !root->ToElement()) return nullptr;
    const TiXmlElement* settings = root->FirstChildElement();
    result = kLoadNoSettings;
    if (!settings || settings->ValueStr() != "Settings") return nullptr;
    result = kLoadOk;
    return settings;
}

// Turns CR LF and lone CR into LF, and drops a UTF-8 byte-order mark (the
// texts are single bytes whatever the file says).
std::string Normalise(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r') {
            out += c;
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

// True when no element of the text nests deeper than `limit` (the parser
// descends once per level). Follows the parser's reading of tags, quoted
// attribute values, comments, CDATA and declarations.
bool NestingWithin(const std::string& s, int limit) {
    const std::size_t n = s.size();
    int depth = 0;
    auto skipTo = [&](std::size_t from, const char* end) {
        const std::size_t at = s.find(end, from);
        return at == std::string::npos ? n : at + std::strlen(end);
    };
    std::size_t i = 0;
    while (i < n) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        if (s.compare(i, 4, "<!--") == 0) {
            i = skipTo(i + 4, "-->");
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            i = skipTo(i + 9, "]]>");
        } else if (s.compare(i, 2, "<?") == 0) {
            i = skipTo(i + 2, "?>");
        } else if (s.compare(i, 2, "<!") == 0) {
            i = skipTo(i + 2, ">");
        } else if (s.compare(i, 2, "</") == 0) {
            if (depth > 0) --depth;
            i = skipTo(i + 2, ">");
        } else {
            // A start tag: up to its '>', passing over quoted values.
            std::size_t j = i + 1;
            bool selfClosing = false;
            char afterEquals = 0;
            while (j < n && s[j] != '>') {
                const char c = s[j];
                if ((c == '"' || c == '\'') && afterEquals) {
                    const std::size_t close = s.find(c, j + 1);
                    j = close == std::string::npos ? n : close + 1;
                    afterEquals = 0;
                    continue;
                }
                if (c == '=') afterEquals = 1;
                else if (c != ' ' && c != '\t' && c != '\n') afterEquals = 0;
                selfClosing = c == '/';
                ++j;
            }
            if (!selfClosing && ++depth > limit) return false;
            i = j < n ? j + 1 : n;
        }
    }
    return true;
}

// Parses a whole settings text; false when it does not parse (or is too deep to try).
bool Parse(const std::string& raw, TiXmlDocument& doc) {
    if (raw.size() > kMaxFileBytes) return false;
    const std::string text = Normalise(raw);
    if (!NestingWithin(text, kMaxNesting)) return false;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return !doc.Error() && doc.FirstChild();
}

}  // namespace

const char* RootName(ModelId model) { return InfoOf(model).rootName; }

std::string PrintSettings(const Subject& subject) {
    const std::unique_ptr<TiXmlDocument> doc = BuildDocument(subject);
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

int ReadSettings(const Subject& subject, const std::string& text, const std::string& rootName,
                 std::vector<std::string>* skipped) {
    // Characters beyond ISO-8859-1 are found by parsing a second copy with
    // other stand-ins: an element whose values differ between the two holds
    // one and is left unread.
    std::string first, second;
    const bool wide = ReplaceWideReferences(text, '1', first);
    TiXmlDocument doc, twin;
    if (!Parse(wide ? first : text, doc)) return kLoadUnreadable;
    if (wide && (!ReplaceWideReferences(text, '2', second) || !Parse(second, twin))) return kLoadUnreadable;
    int result = kLoadOk;
    const TiXmlElement* settings = SettingsElement(doc, rootName, result);
    if (!settings) return result;
    const TiXmlElement* other = wide ? SettingsElement(twin, rootName, result) : nullptr;
    if (other) other = other->FirstChildElement();
    Reader reader(subject, skipped);
    for (const TiXmlElement* e = settings->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (other && !SameValues(*e, *other)) reader.Skip(*e);
        else reader.Element(*e);
        if (other) other = other->NextSiblingElement();
    }
    return kLoadOk;
}

bool HasRoot(const std::string& text, const std::string& rootName) {
    TiXmlDocument doc;
    return Parse(text, doc) && doc.FirstChild(rootName.c_str()) != nullptr;
}

int SaveSettingsFile(const Subject& subject, const wxString& path, int* error) {
    if (error) *error = 0;
    const std::string bytes = PrintSettings(subject);
    if (bytes.empty()) {
        if (error) *error = ENOMEM;  // printing into memory is all that can fail
        return -1;
    }
    return ReplaceFile(path, bytes, error) ? 0 : -1;
}

int LoadSettingsFile(const Subject& subject, const wxString& path, const wxString& rootName,
                     std::vector<std::string>* skipped) {
    if (skipped) skipped->clear();
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return kLoadUnreadable;
    bool representable = true;
    const std::string root = StringToLatin1(rootName, &representable);
    if (!representable) return kLoadUnreadable;
    return ReadSettings(subject, bytes, root, skipped);
}

bool IsSettingsFile(const wxString& path, const char* rootName) {
    std::string bytes;
    return ReadWholeFile(path, bytes) && HasRoot(bytes, rootName);
}

}  // namespace settingsfile
