// The reader of settings files, one for all models: it walks the model's
// rows of the key table, and takes an element whole or leaves it whole.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "codec/ByteOrder.h"
#include "codec/FieldAccess.h"
#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"
#include "device/SettingMarks.h"
#include "device/qdm_device.h"
#include "files/SettingsFileFormat.h"
#include "files/SettingsFileKeys.h"
#include "files/SettingsFileParse.h"
#include "files/SettingsFileTravel.h"
#include "files/SettingsFileTravelRules.h"

namespace settingsfile {
namespace {

// The entry that an element's "index" names among `count` entries; false
// when it names none, and when the element has no index.
bool IndexWithin(const TiXmlElement& e, int count, long long& index) {
    const char* text = e.Attribute("index");
    return text && ParseNumber(text, {0, count - 1}, index);
}

// The list entry an element of `key` gives: its index where it names one of
// the list's entries; -1 for an element of no list and for any other index.
int EntryOfKey(ModelId model, const KeyRow& key, const TiXmlElement& e) {
    const bool entries = key.shape == Shape::List || key.shape == Shape::UiKeyEntry || key.shape == Shape::MuteTone;
    long long index = 0;
    if (!entries || !IndexWithin(e, codec::ListEntryCount(model, key.setting), index)) return -1;
    return static_cast<int>(index);
}

// The same for any element of the model's files; -1 for an unknown one.
int EntryOfElement(ModelId model, const TiXmlElement& e) {
    const KeyRow* key = FindKey(model, e.Value());
    return key ? EntryOfKey(model, *key, e) : -1;
}

// Reads the elements of "Settings" into the image. An element is read whole
// or left whole: one that holds a character the device cannot store (a NUL
// included), a number that is not whole or does not fit its field, a text
// longer than decoding keeps (codec::DecodedTextChars), a PIN its editor would
// refuse, or an index beyond its list (or none) changes and marks nothing,
// and its name is reported with the reason, unless another element of the
// file gave the same setting or entry. The tones, which the environments'
// elements give in parts, are taken whole or left whole (OnePerListLoad). An
// element that lacks a part of its own setting (entry) which the reader keeps
// as the window holds it (KeptWhenAbsent) gives the rest only to a window
// that has got that setting (entry); into any other it is left and named
// (LeftInPart).
class Reader {
public:
    Reader(const Subject& subject, std::vector<SkippedElement>* skipped, std::vector<CountTaken>* counts)
        : image_(subject.image), marks_(subject.marks), fileWindow_(subject.fileWindow),
          model_(subject.image.Model()), skipped_(skipped), skippedBefore_(skipped ? skipped->size() : 0),
          counts_(counts), read_(AllKeys().count, 0) {
        // Every row of these kinds gets its rule.
        for (const TravelRow* row : TravelsOf(model_, Travel::CountOfEntries)) entryCounts_.emplace_back(*row, image_, marks_);
        for (const TravelRow* row : TravelsOf(model_, Travel::OnePerList)) listParts_.emplace_back(*row, subject);
    }

    // An element of the model left unread: its name, with the list entry it
    // gives, is reported once for its reason.
    void Skip(const TiXmlElement& e, SkipReason reason = SkipReason::Unstorable) {
        if (const KeyRow* key = FindKey(model_, e.Value())) Skip(*key, e, reason);
    }
    void Skip(const KeyRow& key, const TiXmlElement& e, SkipReason reason = SkipReason::Unstorable) {
        const int entry = EntryOf(key, e);
        if (CountOfEntriesLoad* count = EntryCountOf(key.setting)) count->Left(entry);
        Name(SkippedElement(e.ValueStr(), entry, reason));
    }

    // Once every element is read, the rules of the values that travel
    // otherwise than element by element finish (the count of the entries in
    // use, CountOfEntriesLoad; the one value a list's entries give parts of,
    // OnePerListLoad) and name what they left. What another element gave is
    // not named.
    void Finish() {
        std::vector<SkippedElement> named;
        for (CountOfEntriesLoad& count : entryCounts_) count.Finish(named, counts_);
        for (const SkippedElement& left : named) Name(left);
        ForgetWhatWasRead();
        named.clear();
        for (OnePerListLoad& parts : listParts_) parts.Finish(named);
        for (const SkippedElement& left : named) Name(left);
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
    CountOfEntriesLoad* EntryCountOf(int list) {
        for (CountOfEntriesLoad& count : entryCounts_)
            if (count.List() == list) return &count;
        return nullptr;
    }
    OnePerListLoad* ListPartsOf(int list) {
        for (OnePerListLoad& parts : listParts_)
            if (parts.List() == list) return &parts;
        return nullptr;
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

    // Why a list element's index gave no entry.
    static SkipReason IndexProblem(const TiXmlElement& e) {
        return e.Attribute("index") ? SkipReason::IndexOfNoEntry : SkipReason::NoIndex;
    }

    int EntryOf(const KeyRow& key, const TiXmlElement& e) const { return EntryOfKey(model_, key, e); }

    const AttrRow* FirstAttr(const KeyRow& key) const {
        for (int a = 0; a < key.attrCount; ++a)
            if (ModelIn(model_, key.attrs[a].models)) return &key.attrs[a];
        return nullptr;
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
        OnePerListLoad* parts = ListPartsOf(key.setting);
        const std::uint8_t* part = parts ? parts->PartOf(record) : nullptr;
        const std::uint8_t windowPart = part ? *part : 0;
        Attrs(key, e, record, i);
        if (CountOfEntriesLoad* count = EntryCountOf(key.setting)) count->Read(key, e, i, record);
        if (parts) parts->Read(key, e, i, record, windowPart);
        marks_.MarkSettingChanged(key.setting, i);
        Taken(key, i);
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
    // the window keeps its part. So does every element of a setting with
    // bits the model's files do not carry (NotInFiles), but in a file window,
    // which has no device value to keep them for. An attribute that
    // travels as another setting (TravelsAs) is no part of this one: its
    // absence only means the file does not give that setting.
    bool LeftInPart(const KeyRow& key, const TiXmlElement& e, const Block& block, int entry) {
        if (!marks_.IsEntryNotGot(key.setting, entry)) return false;
        const bool keepAbsent = ModelIn(model_, key.keepAbsentParts);
        bool inPart = CarriesBitsFilesDoNot(model_, key.setting, fileWindow_);
        ForAttrs(key, e, [&](const AttrRow& attr, const char* text) {
            if (!text && TravelsAs(model_, key.setting, attr.offset) < 0 && block.Holds(attr) &&
                KeptWhenAbsent(attr, keepAbsent))
                inPart = true;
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
                const TravelRow* other = TravelAt(model_, key.setting, attr.offset);
                if (other && other->travel == Travel::EntryOfOther) EntryOfOtherGiven(*other, index, marks_);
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
    const bool fileWindow_;
    const ModelId model_;
    std::vector<SkippedElement>* const skipped_;
    const std::size_t skippedBefore_;    // what `skipped_` held before this read
    std::vector<CountTaken>* const counts_;
    std::vector<std::uint64_t> read_;    // per key row: the entries read (EntryBit)
    std::vector<CountOfEntriesLoad> entryCounts_;  // one per CountOfEntries row of the model
    std::vector<OnePerListLoad> listParts_;        // one per OnePerList row of the model
};

}  // namespace

int ReadSettings(const Subject& subject, const std::string& text, const std::string& rootName,
                 std::vector<SkippedElement>* skipped, std::vector<CountTaken>* countsTaken,
                 const ElementChoice* only) {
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
    Reader reader(subject, skipped, countsTaken);
    const ModelId model = subject.image.Model();
    for (const TiXmlElement* e = settings->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (only && !only->Takes(SettingIdOfElement(model, e->ValueStr()), EntryOfElement(model, *e))) {
            if (other) other = other->NextSiblingElement();
            continue;
        }
        if (other && !SameValues(*e, *other)) reader.Skip(*e);
        else reader.Element(*e);
        if (other) other = other->NextSiblingElement();
    }
    reader.Finish();
    return kLoadOk;
}

bool ElementChoice::Takes(int setting, int entry) const {
    if (setting < 0) return false;
    if (whole_.count(setting)) return true;
    if (entry >= 0) return entries_.count({setting, entry}) != 0;
    const auto from = entries_.lower_bound({setting, -1});
    return from != entries_.end() && from->first == setting;
}

std::vector<FileElement> ElementsOf(ModelId model, const std::string& text, const std::string& rootName) {
    std::vector<FileElement> elements;
    TiXmlDocument doc;
    int result = kLoadOk;
    std::string plain;
    // Characters beyond ISO-8859-1 stand in as one byte: only the names and
    // indexes count here.
    if (!Parse(ReplaceWideReferences(text, '1', plain) ? plain : text, doc)) return elements;
    const TiXmlElement* settings = SettingsElement(doc, rootName, result);
    if (!settings) return elements;
    for (const TiXmlElement* e = settings->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const int setting = SettingIdOfElement(model, e->ValueStr());
        if (setting >= 0) elements.push_back({e->ValueStr(), setting, EntryOfElement(model, *e)});
    }
    return elements;
}

bool HasRoot(const std::string& text, const std::string& rootName) {
    TiXmlDocument doc;
    return Parse(text, doc) && doc.FirstChild(rootName.c_str()) != nullptr;
}

}  // namespace settingsfile
