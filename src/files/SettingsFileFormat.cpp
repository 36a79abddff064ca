// The writer and the reader of settings files, one of each for all models:
// both walk the model's rows of the key table.
#include "files/SettingsFileFormat.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <tinyxml.h>

#include "device/DeviceIdentity.h"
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

// The tones of the environments from the first that has one to the last
// travel to the device as one value (159); each environment's element
// gives its own.
constexpr int kEnvironmentTones = 159;
constexpr int kEnvironments = 157;
constexpr int kFirstToneEnvironment = 2;  // environments 0 and 1 have no tone of their own
constexpr std::size_t kToneOffset = offsetof(EnvironmentRecord, tone);
constexpr int kMessageServers = 156;
// A server's index byte: the count of servers in use (second family).
constexpr std::size_t kIndexByte = offsetof(MessageServerRecord, index_max);

// Bytes an attribute covers in field `field` (of each record of a list): a
// text's are its text field's, as the codec gives them (0 for a text it does
// not know).
std::size_t AttrBytes(int field, const AttrRow& attr) {
    switch (attr.kind) {
    case AttrKind::Bits: return 1;
    case AttrKind::Text: {
        const codec::TextFieldRow* text = codec::FindTextField(field, attr.offset);
        return text ? text->bytes : 0;
    }
    case AttrKind::Int:
    case AttrKind::IPv4: break;
    }
    return attr.size;
}

// The numbers an attribute's field holds as the files write them: bytes and
// words unsigned, bit parts within their width, 32-bit fields (and addresses)
// both as the signed number the writer prints and as the unsigned one.
struct Range {
    long long low, high;
};
Range FieldRange(const AttrRow& attr) {
    constexpr Range k32 = {-2147483648LL, 4294967295LL};
    switch (attr.kind) {
    case AttrKind::Bits: return {0, (1LL << attr.size) - 1};
    case AttrKind::Int: return attr.size >= 4 ? k32 : Range{0, (1LL << (8 * attr.size)) - 1};
    case AttrKind::IPv4: return k32;
    case AttrKind::Text: break;
    }
    return {0, 0};
}
constexpr Range kByte = {0, 255};

// A number as the files write it: decimal digits with an optional sign,
// blanks allowed around them. An absent value is 0. False, and `out` left,
// for anything else ("", "abc", "12abc", "4.5e1", "+-3", "0x10") and for a
// number outside `range`: such a value is never cut to fit.
bool ParseNumber(const char* text, Range range, long long& out) {
    long long value = 0;
    if (text) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (blank(*text)) ++text;
        const bool negative = *text == '-';
        if (*text == '+' || *text == '-') ++text;
        if (*text < '0' || *text > '9') return false;
        constexpr long long kBeyond = 1LL << 40;  // held there: beyond every field
        for (; *text >= '0' && *text <= '9'; ++text) value = std::min(kBeyond, value * 10 + (*text - '0'));
        while (blank(*text)) ++text;
        if (*text) return false;
        if (negative) value = -value;
    }
    if (value < range.low || value > range.high) return false;
    out = value;
    return true;
}

std::uint32_t ApplyRule(ReadRule rule, long long number) {
    const auto value = static_cast<std::uint32_t>(static_cast<unsigned long long>(number));
    const auto signedValue = static_cast<std::int32_t>(value);
    switch (rule) {
    case ReadRule::AsIs: return value;
    case ReadRule::Flag: return value != 0 ? 1 : 0;
    case ReadRule::AtMost2: return signedValue < 0 || signedValue > 2 ? 0 : value;
    case ReadRule::PinCode: break;  // a text
    }
    return value;
}

// Where a key's attributes live: field `field` of a setting, or one record
// of that list.
struct Block {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    int field = -1;
    bool Holds(const AttrRow& attr) const {
        const std::size_t covered = AttrBytes(field, attr);
        return bytes && covered > 0 && attr.offset + covered <= size;
    }
};

Block FieldBlock(SettingsImage& image, int id) { return {image.Field(id), image.FieldSize(id), id}; }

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
    return {field + at, recordSize, id};
}

// ---------------------------------------------------------------- writing

// Writes every element of the model, but none for a value the window has not
// got (the marks' not-got marks): one that a read of the device named as not
// arrived, or that no read, load or edit gave since the window began, and
// that nothing has given since. A load of the file then leaves that value as
// it is, as it does for any element a file lacks. Such a value leaves out
//  - the element of a single setting or of a list entry;
//  - an attribute that travels as another setting (`presentId`: a server's
//    service number, an assistance number's text and type), which the reader
//    keeps as it is when absent;
//  - every environment when the tones are not arrived: each environment's
//    element gives its tone, and earlier releases read a tone left out as 0;
//  - every server when entry 0 is not arrived, where entry 0 keeps the count
//    of the servers in use;
//  - the count of the UI keys when none of them arrived (every key gives it).
// The settings left out are noted, for the save to name them. An entry of a
// list that a device holds in part (the second family's assistance numbers,
// the assistance texts, the servers' backup numbers) that the window does not
// have is no value of the device's: it is not written, and not named.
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
    std::vector<std::uint8_t> SettingsLeftOut() const {
        std::vector<std::uint8_t> ids;
        for (std::size_t id = 0; id < leftOut_.size(); ++id)
            if (leftOut_[id]) ids.push_back(static_cast<std::uint8_t>(id));
        return ids;
    }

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
    bool LeftOut(int id, int entry) {
        if (!marks_.IsEntryNotGot(id, entry)) return false;
        leftOut_[static_cast<std::size_t>(id)] = true;
        return true;
    }

    // True when the window got no entry of list `id`.
    bool NoEntryArrived(int id) const {
        const int count = codec::ListEntryCount(model_, id);
        for (int i = 0; i < count; ++i)
            if (!marks_.IsEntryNotGot(id, i)) return false;
        return count > 0;
    }

    // A list entry left out whole: what else of it is not arrived is left
    // out with it.
    void EntryLeftOut(const KeyRow& key, int index) {
        leftOut_[key.setting] = true;
        for (int a = 0; a < key.attrCount; ++a)
            if (ModelIn(model_, key.attrs[a].models) && key.attrs[a].presentId)
                LeftOut(key.attrs[a].presentId, index);
    }

    void List(const KeyRow& key, bool presentOnly) {
        int count = codec::ListEntryCount(model_, key.setting);
        if (key.hook == ListHook::MessageServers && presentOnly) {
            // Every server in use: the count is kept in entry 0.
            if (LeftOut(key.setting, 0)) {
                for (int i = 0; i < count; ++i) EntryLeftOut(key, i);
                return;
            }
            const Block first = RecordBlock(image_, key.setting, 0);
            count = first.bytes ? std::min<int>(count, first.bytes[kIndexByte]) : 0;
        }
        for (int i = 0; i < count; ++i) {
            if (LeftOut(key.setting, i)) {
                EntryLeftOut(key, i);
                // An environment's element gives its tone too.
                if (key.hook == ListHook::Environments) LeftOut(kEnvironmentTones, 0);
                continue;
            }
            if (key.hook == ListHook::Environments && presentOnly && !(known_ & (1u << i))) continue;
            // An entry of a list the device holds in part that it did not send
            // is one it does not hold: nothing is left out.
            if (key.hook == ListHook::None && presentOnly && !marks_.IsEntryPresent(key.setting, i)) continue;
            if (key.hook == ListHook::Environments && LeftOut(kEnvironmentTones, 0)) {
                EntryLeftOut(key, i);
                continue;
            }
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
            if (!ModelIn(model_, attr.models) || !block.Holds(attr)) continue;
            // The reader keeps such an attribute's field as it is when it is absent.
            if (attr.presentId && LeftOut(attr.presentId, std::max(index, 0))) continue;
            if (!Wanted(attr, index)) continue;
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

    SettingsImage& image_;
    SettingMarks& marks_;
    const std::uint32_t known_;
    const ModelId model_;
    TiXmlElement& settings_;
    std::array<bool, 256> leftOut_{};  // by setting id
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

// ---------------------------------------------------------------- reading

// True when a value of the element holds a byte no device value holds: the
// byte 0xFF (U+00FF, raw or as a reference), with which the device pads its
// texts and up to which it reads every text, or a NUL, which ends a text (a
// reference such as "&#0;" or "&#x0;"; the parser keeps it in the value, and
// what comes after it would be lost). No number holds either.
bool HoldsUnstorableByte(const TiXmlElement& e) {
    for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next()) {
        // A NUL in the value ends its text before the value's end.
        const char* text = a->Value();
        if (std::strchr(text, '\xFF') || std::strlen(text) != a->ValueStr().size()) return true;
    }
    return false;
}

// True when the text attribute of field `field` holds no more characters
// than decoding keeps of it in `model` (codec::DecodedTextChars: what a
// device of the model may send, and what the writer writes), and a PIN is
// one its editor takes. A text a write cannot carry whole loads all the
// same: "Write to device" leaves it unsent and says so.
bool TextFits(ModelId model, int field, const AttrRow& attr, const char* text) {
    if (std::strlen(text) > codec::DecodedTextChars(model, field, attr.offset)) return false;
    return attr.rule != ReadRule::PinCode || IsValidPinCode(text);
}

// Reads the elements of "Settings" into the image. An element is read whole
// or left whole: one that holds a character the device cannot store (a NUL
// included), a number that is not whole or does not fit its field, a text
// longer than decoding keeps (codec::DecodedTextChars), a PIN its editor would
// refuse, or an index beyond its list (or none) changes and marks nothing,
// and its name is reported with the reason, unless another element of the
// file gave the same setting or entry. The tones, which the environments'
// elements give in parts, are taken whole or left whole (GiveTones). An
// element that lacks a part of its own setting (entry) which the reader keeps
// as the window holds it (KeptWhenAbsent) gives the rest only to a window
// that has got that setting (entry); into any other it is left and named
// (LeftInPart).
class Reader {
public:
    Reader(const Subject& subject, std::vector<SkippedElement>* skipped)
        : image_(subject.image), marks_(subject.marks), known_(subject.knownEnvironments),
          model_(subject.image.Model()), skipped_(skipped), skippedBefore_(skipped ? skipped->size() : 0),
          read_(AllKeys().count, 0), tonesGot_(!subject.marks.IsEntryNotGot(kEnvironmentTones, 0)) {
        const Block first = RecordBlock(image_, kMessageServers, 0);
        if (first.bytes) serversBefore_ = first.bytes[kIndexByte];
    }

    // An element of the model left unread: its name, with the list entry it
    // gives, is reported once for its reason.
    void Skip(const TiXmlElement& e, SkipReason reason = SkipReason::Unstorable) {
        if (const KeyRow* key = FindKey(model_, e.Value())) Skip(*key, e, reason);
    }
    void Skip(const KeyRow& key, const TiXmlElement& e, SkipReason reason = SkipReason::Unstorable) {
        const int entry = EntryOf(key, e);
        if (CountsServers(key)) {
            // The server keeps its place: a server in use stays in use. One
            // whose index gives no entry may be any of them, the last too.
            const int last = codec::ListEntryCount(model_, key.setting) - 1;
            highestSkipped_ = std::max(highestSkipped_, entry >= 0 ? entry : last);
            if (entry < 0) serverOfNoEntryLeft_ = true;
            ServerGiven(entry);
            CountServers();
        }
        Name(SkippedElement(e.ValueStr(), entry, reason));
    }

    // Once every element is read: servers that the file counts but does not
    // give, the last ones or some between those it gives, keep their places
    // as a server left unread does, and the message servers are named, once.
    // The file's count is entry 0's; where entry 0 gives none, the highest
    // another server gives (every server gives the count, as the device
    // sends it). Then the servers in use give one count, the one the reader
    // set in entry 0. A file whose own count stands (entry 0 gives the
    // servers read, none left unread) keeps every index byte as it gives it;
    // otherwise the servers in use, read or kept, all take the count. Last,
    // what another element gave is not named.
    void Finish() {
        // A count beyond the list (a device may count more servers than the
        // model's list holds) asks for no more than the list's entries.
        const int fileCounts = fileCount_ >= 0 ? fileCount_ : othersCount_;
        const int counted = serverKey_ ? std::min(fileCounts, codec::ListEntryCount(model_, serverKey_->setting)) : 0;
        const int missing = HighestServerNotGiven(counted);
        if (missing >= 0) {
            highestSkipped_ = std::max(highestSkipped_, missing);
            CountServers();
            // A server element left for an index of no entry may have been
            // the one missing: it is named already.
            if (!serverOfNoEntryLeft_) Name(SkippedElement(serverKey_->key, -1, SkipReason::NotGiven));
        }
        EqualiseServerCounts();
        ForgetWhatWasRead();
        GiveTones();
    }

    void Element(const TiXmlElement& e) {
        const KeyRow* key = FindKey(model_, e.Value());
        if (!key) return;
        if (HoldsUnstorableByte(e)) return Skip(*key, e);
        switch (key->shape) {
        case Shape::Scalar: Scalar(*key, e); return;
        case Shape::Parts: {
            if (!Fits(*key, e)) return Skip(*key, e);
            const Block field = FieldBlock(image_, key->setting);
            if (LeftInPart(*key, e, field, 0)) return;
            Attrs(*key, e, field, 0);
            marks_.MarkSettingChanged(key->setting, 0);
            Taken(*key);
            return;
        }
        case Shape::List: ListEntry(*key, e); return;
        case Shape::UiKeyCount: {
            // Taken only while the keys are unknown, and never beyond the keys
            // the model has (a key beyond them is named when it comes).
            long long count = 0;
            if (!ParseNumber(e.Attribute("value"), kByte, count)) return Skip(*key, e);
            if (image_.UiKeyCount() != 0) return;
            count = std::min<long long>(count, codec::ListEntryCount(model_, key->setting));
            if (count > 0) image_.CreateUiKeys(static_cast<int>(count));
            Taken(*key);
            return;
        }
        case Shape::UiKeyEntry: {
            long long index = 0, value = 0;
            if (!IndexWithin(e, image_.UiKeyCount(), index)) return Skip(*key, e, IndexProblem(e));
            if (!ParseNumber(e.Attribute("value"), kByte, value)) return Skip(*key, e);
            image_.UiKeys()[index] = static_cast<std::uint8_t>(value);
            marks_.MarkSettingChanged(key->setting, static_cast<int>(index));
            Taken(*key, static_cast<int>(index));
            return;
        }
        case Shape::MuteTone: {
            // The marker written before the entries (no attribute at all)
            // gives no entry.
            if (!e.FirstAttribute()) return;
            long long index = 0, value = 0;
            if (!IndexWithin(e, codec::ListEntryCount(model_, key->setting), index))
                return Skip(*key, e, IndexProblem(e));
            if (!ParseNumber(e.Attribute("value"), kByte, value) ||
                !image_.SetMuteButtonTone(static_cast<int>(index), value != 0))
                return Skip(*key, e);
            marks_.MarkSettingChanged(key->setting, static_cast<int>(index));
            Taken(*key, static_cast<int>(index));
            return;
        }
        }
    }

private:
    void EqualiseServerCounts() {
        const Block first = RecordBlock(image_, kMessageServers, 0);
        if (highestRead_ < 0 || !first.bytes) return;
        const int count = first.bytes[kIndexByte];
        const int entries = codec::ListEntryCount(model_, kMessageServers);
        if (highestSkipped_ < 0 && fileCount_ >= 0 && std::min(fileCount_, entries) == count) {
            // The file's own count stands, also one beyond the list (a
            // device may count more servers than the model's list holds).
            first.bytes[kIndexByte] = static_cast<std::uint8_t>(fileCount_);
            return;
        }
        for (int i = 1; i < count; ++i) {
            const Block server = RecordBlock(image_, kMessageServers, i);
            if (server.bytes) server.bytes[kIndexByte] = static_cast<std::uint8_t>(count);
        }
    }

    // Reported once.
    void Name(const SkippedElement& left) {
        if (skipped_ && std::find(skipped_->begin(), skipped_->end(), left) == skipped_->end())
            skipped_->push_back(left);
    }

    // The bit of an entry (-1: the element gives none) in a key's reads.
    static std::uint64_t EntryBit(int entry) { return entry >= 0 && entry < 63 ? 2ull << entry : 1; }
    void Taken(const KeyRow& key, int entry = -1) {
        read_[static_cast<std::size_t>(&key - AllKeys().rows)] |= EntryBit(entry);
    }

    // A setting or entry that an element of the file gave is not named as
    // left, whichever of the key's elements came last.
    void ForgetWhatWasRead() {
        if (!skipped_) return;
        const auto taken = [this](const SkippedElement& left) {
            const KeyRow* key = FindKey(model_, left.name.c_str());
            return key && (read_[static_cast<std::size_t>(key - AllKeys().rows)] & EntryBit(left.entry)) != 0;
        };
        const auto from = skipped_->begin() + static_cast<std::ptrdiff_t>(skippedBefore_);
        skipped_->erase(std::remove_if(from, skipped_->end(), taken), skipped_->end());
    }

    // The entry that an element's "index" names among `count` entries; false
    // when it names none, and when the element has no index.
    static bool IndexWithin(const TiXmlElement& e, int count, long long& index) {
        const char* text = e.Attribute("index");
        return text && ParseNumber(text, {0, count - 1}, index);
    }
    // Why a list element's index gave no entry.
    static SkipReason IndexProblem(const TiXmlElement& e) {
        return e.Attribute("index") ? SkipReason::IndexOfNoEntry : SkipReason::NoIndex;
    }

    // The list entry an element gives: its index where it names one of the
    // list's entries; -1 for an element of no list and for any other index.
    int EntryOf(const KeyRow& key, const TiXmlElement& e) const {
        const bool entries = key.shape == Shape::List || key.shape == Shape::UiKeyEntry || key.shape == Shape::MuteTone;
        long long index = 0;
        if (!entries || !IndexWithin(e, codec::ListEntryCount(model_, key.setting), index)) return -1;
        return static_cast<int>(index);
    }

    const AttrRow* FirstAttr(const KeyRow& key) const {
        for (int a = 0; a < key.attrCount; ++a)
            if (ModelIn(model_, key.attrs[a].models)) return &key.attrs[a];
        return nullptr;
    }

    // The message servers whose count the reader keeps (entry 0's first byte).
    bool CountsServers(const KeyRow& key) const {
        return key.hook == ListHook::MessageServers && ModelIn(model_, key.presentOnly);
    }

    // True when the element gives the key's attribute that the model reads
    // at `offset` of the record.
    bool GivesAttrAt(const KeyRow& key, const TiXmlElement& e, std::size_t offset) const {
        for (int a = 0; a < key.attrCount; ++a) {
            const AttrRow& attr = key.attrs[a];
            if (attr.offset == offset && ModelIn(model_, attr.models)) return e.Attribute(attr.name) != nullptr;
        }
        return false;
    }

    // The count of servers in use a server element gives (its index byte,
    // as `record` now holds it); -1 when the element gives none.
    int CountGiven(const KeyRow& key, const TiXmlElement& e, const Block& record) const {
        return GivesAttrAt(key, e, kIndexByte) ? record.bytes[kIndexByte] : -1;
    }

    // Server `entry` was given by an element of the file, read or left; -1: none.
    void ServerGiven(int entry) {
        if (entry >= 0 && entry < SettingMarks::kEntryBits) serversGiven_ |= 1u << entry;
    }

    // The highest of the first `counted` servers that no element of the file
    // gave; -1 when it gave them all.
    int HighestServerNotGiven(int counted) const {
        for (int i = std::min(counted, static_cast<int>(SettingMarks::kEntryBits)) - 1; i >= 0; --i)
            if (!(serversGiven_ & (1u << i))) return i;
        return -1;
    }

    // The servers in use run up to the highest entry read; a server left
    // unread keeps its place when it was in use before the load. Nothing read,
    // nothing changed.
    void CountServers() {
        const Block first = RecordBlock(image_, kMessageServers, 0);
        if (highestRead_ < 0 || !first.bytes) return;
        const int count = std::max(highestRead_ + 1, std::min(serversBefore_, highestSkipped_ + 1));
        first.bytes[kIndexByte] = static_cast<std::uint8_t>(count);
    }

    void Scalar(const KeyRow& key, const TiXmlElement& e) {
        const AttrRow* attr = FirstAttr(key);
        // A text setting without its value is left as it is, unmarked.
        if (!attr || (attr->kind == AttrKind::Text && !e.Attribute(attr->name))) return;
        if (!Fits(key, e)) return Skip(key, e);
        Attrs(key, e, FieldBlock(image_, key.setting), 0);
        marks_.MarkSettingChanged(key.setting, 0);
        Taken(key);
    }

    void ListEntry(const KeyRow& key, const TiXmlElement& e) {
        long long index = 0;
        if (!IndexWithin(e, codec::ListEntryCount(model_, key.setting), index))
            return Skip(key, e, IndexProblem(e));
        const Block record = RecordBlock(image_, key.setting, index);
        if (!record.bytes) return Skip(key, e, SkipReason::IndexOfNoEntry);
        if (!Fits(key, e)) return Skip(key, e);
        const int i = static_cast<int>(index);
        if (LeftInPart(key, e, record, i)) return;
        std::uint8_t* tone = key.hook == ListHook::Environments ? ToneOf(record) : nullptr;
        const std::uint8_t windowTone = tone ? *tone : 0;
        Attrs(key, e, record, i);
        // A server from a file goes with its count, as a device sends it.
        if (key.hook == ListHook::MessageServers) image_.SetDeviceIndexByte(i, -1);
        if (tone) HoldTone(key, e, i, *tone, windowTone);
        if (CountsServers(key)) {
            const int given = CountGiven(key, e, record);
            if (i == 0) fileCount_ = given;
            else othersCount_ = std::max(othersCount_, given);
            serverKey_ = &key;
            highestRead_ = std::max(highestRead_, i);
            ServerGiven(i);
            CountServers();
        }
        if (key.hook == ListHook::Environments) known_ |= 1u << i;
        marks_.MarkSettingChanged(key.setting, i);
        Taken(key, i);
    }

    // The tone byte of an environment's record; null for no record.
    static std::uint8_t* ToneOf(const Block& record) {
        return record.bytes && kToneOffset < record.size ? record.bytes + kToneOffset : nullptr;
    }

    // Environment `i`'s element, just stored, gave `tone`: one part of the
    // tones, which the load takes or leaves whole once it has seen the file
    // (GiveTones). Until then the record keeps the window's tone. An
    // element without its tone gives none.
    void HoldTone(const KeyRow& key, const TiXmlElement& e, int i, std::uint8_t& tone, std::uint8_t windowTone) {
        if (i < kFirstToneEnvironment || i >= SettingMarks::kEntryBits) return;
        environmentKey_ = &key;
        if (GivesAttrAt(key, e, kToneOffset)) {
            fileTones_[static_cast<std::size_t>(i)] = tone;
            tonesGiven_ |= 1u << i;
        }
        tone = windowTone;
    }

    // The tones are given when the window had got them before the load (the
    // file's tones change the window's) or when the file gave the tone of
    // every environment that has one; the whole value is then marked. Else
    // they stay as they were, not got and unmarked, and are named when the
    // file gave environments that have a tone: a write sends the tones of
    // every environment, and the window has not got the others.
    void GiveTones() {
        if (!environmentKey_) return;
        const int count = std::min(codec::EnvironmentCount(model_), static_cast<int>(SettingMarks::kEntryBits));
        std::uint32_t every = 0;
        for (int i = kFirstToneEnvironment; i < count; ++i) every |= 1u << i;
        if (!tonesGot_ && (tonesGiven_ & every) != every) {
            Name(SkippedElement(environmentKey_->key, -1, SkipReason::TonesInPart, kEnvironmentTones));
            return;
        }
        if (tonesGiven_ == 0) return;
        for (int i = kFirstToneEnvironment; i < count; ++i)
            if (tonesGiven_ & (1u << i))
                if (std::uint8_t* tone = ToneOf(RecordBlock(image_, kEnvironments, i)))
                    *tone = fileTones_[static_cast<std::size_t>(i)];
        marks_.MarkSettingChanged(kEnvironmentTones, 0);
    }

    // Calls `each` with every attribute of the key that the model reads from
    // the element, and its value (null when absent).
    template <class Each>
    void ForAttrs(const KeyRow& key, const TiXmlElement& e, Each each) const {
        bool previousPresent = true;
        for (int a = 0; a < key.attrCount; ++a) {
            const AttrRow& attr = key.attrs[a];
            if (!ModelIn(model_, attr.models)) continue;
            const char* text = e.Attribute(attr.name);
            const bool skip = (attr.flags & kWithPrevious) && !previousPresent;
            previousPresent = text != nullptr;
            if (!skip) each(attr, text);
        }
    }

    // True when the reader keeps the attribute's part as the window holds it
    // where the element lacks the attribute: a text, and any part of a model
    // that keeps absent parts (`keepAbsent`). Any other absent number reads 0,
    // a value the file gives.
    static bool KeptWhenAbsent(const AttrRow& attr, bool keepAbsent) {
        return attr.kind == AttrKind::Text || keepAbsent;
    }

    // An element that lacks a part of its own setting (entry `entry`) which
    // the reader keeps, into a window that has not got that setting (entry):
    // the rest of the value would be one nobody gave, so the element is left
    // and named; true then. Into a window that has it, the element loads and
    // the window keeps its part. An attribute that travels as another setting
    // (`presentId`) is no part of this one: its absence only means the file
    // does not give that setting.
    bool LeftInPart(const KeyRow& key, const TiXmlElement& e, const Block& block, int entry) {
        if (!marks_.IsEntryNotGot(key.setting, entry)) return false;
        const bool keepAbsent = ModelIn(model_, key.keepAbsentParts);
        bool inPart = false;
        ForAttrs(key, e, [&](const AttrRow& attr, const char* text) {
            if (!text && !attr.presentId && block.Holds(attr) && KeptWhenAbsent(attr, keepAbsent)) inPart = true;
        });
        if (inPart) Skip(key, e, SkipReason::GivenInPart);
        return inPart;
    }

    // True when every number the element gives the key fits its field, and
    // every text the characters the device keeps of it (a PIN one its
    // editor takes).
    bool Fits(const KeyRow& key, const TiXmlElement& e) const {
        bool fits = true;
        ForAttrs(key, e, [&](const AttrRow& attr, const char* text) {
            long long number = 0;
            if (attr.kind == AttrKind::Text) {
                if (text && !TextFits(model_, key.setting, attr, text)) fits = false;
            } else if (!ParseNumber(text, FieldRange(attr), number)) {
                fits = false;
            }
        });
        return fits;
    }

    // Stores the attributes of an element that Fits.
    void Attrs(const KeyRow& key, const TiXmlElement& e, const Block& block, int index) {
        const bool keepAbsent = ModelIn(model_, key.keepAbsentParts);
        ForAttrs(key, e, [&](const AttrRow& attr, const char* text) {
            if (!block.Holds(attr)) return;
            if (!text && KeptWhenAbsent(attr, keepAbsent)) return;  // left as it is
            std::uint8_t* p = block.bytes + attr.offset;
            if (attr.kind == AttrKind::Text) {
                const std::size_t bytes = AttrBytes(block.field, attr);
                const std::size_t length = std::min(std::strlen(text), bytes);  // Fits: no more than kept
                std::memset(p, 0, bytes);
                std::memcpy(p, text, length);
                if (attr.presentId) marks_.MarkSettingChanged(attr.presentId, index);
                return;
            }
            long long number = 0;  // an absent number reads 0
            ParseNumber(text, FieldRange(attr), number);
            const std::uint32_t value = ApplyRule(attr.rule, number);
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
        });
    }

    SettingsImage& image_;
    SettingMarks& marks_;
    std::uint32_t& known_;
    const ModelId model_;
    std::vector<SkippedElement>* const skipped_;
    const std::size_t skippedBefore_;    // what `skipped_` held before this read
    std::vector<std::uint64_t> read_;    // per key row: the entries read (EntryBit)
    int serversBefore_ = 0;   // the servers in use before the load
    int highestRead_ = -1;    // the highest server read
    int highestSkipped_ = -1; // the highest server left unread (kept in its place)
    std::uint32_t serversGiven_ = 0;  // bit i: a server element gave entry i, read or left
    int fileCount_ = -1;      // the count entry 0 gives in the file; -1 while unread, or when it gives none
    int othersCount_ = -1;    // the highest count the other servers read give; -1: none
    const KeyRow* serverKey_ = nullptr;  // the servers' key, once a server was read
    bool serverOfNoEntryLeft_ = false;   // a server element was left whose index gives no entry
    const bool tonesGot_;                // the window had got the tones before the load
    const KeyRow* environmentKey_ = nullptr;  // the environments' key, once one that has a tone was read
    std::uint32_t tonesGiven_ = 0;       // bit i: the file gave environment i's tone
    std::array<std::uint8_t, SettingMarks::kEntryBits> fileTones_{};  // the tones it gave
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

int ReadSettings(const Subject& subject, const std::string& text, const std::string& rootName,
                 std::vector<SkippedElement>* skipped) {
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
    reader.Finish();
    return kLoadOk;
}

bool HasRoot(const std::string& text, const std::string& rootName) {
    TiXmlDocument doc;
    return Parse(text, doc) && doc.FirstChild(rootName.c_str()) != nullptr;
}

int SaveSettingsFile(const Subject& subject, const wxString& path, int* error,
                     std::vector<std::uint8_t>* leftOut) {
    if (error) *error = 0;
    const std::string bytes = PrintSettings(subject, leftOut);
    if (bytes.empty()) {
        if (error) *error = ENOMEM;  // printing into memory is all that can fail
        return -1;
    }
    return ReplaceFile(path, bytes, error) ? 0 : -1;
}

int LoadSettingsFile(const Subject& subject, const wxString& path, const wxString& rootName,
                     SettingsFileNotes* notes) {
    if (notes) {
        notes->skipped.clear();
        notes->readProblem = FileReadProblem::None;
        notes->readError = 0;
    }
    std::string bytes;
    ReadFailure failure;
    if (!ReadWholeFile(path, bytes, &failure)) {
        if (notes) {
            notes->readProblem = failure.problem;
            notes->readError = failure.error;
        }
        return kLoadUnreadable;
    }
    bool representable = true;
    const std::string root = StringToLatin1(rootName, &representable);
    if (!representable) return kLoadUnreadable;
    return ReadSettings(subject, bytes, root, notes ? &notes->skipped : nullptr);
}

bool IsSettingsFile(const wxString& path, const char* rootName) {
    std::string bytes;
    return ReadWholeFile(path, bytes) && HasRoot(bytes, rootName);
}

}  // namespace settingsfile
