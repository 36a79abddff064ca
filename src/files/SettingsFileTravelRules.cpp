#include "files/SettingsFileTravelRules.h"

#include <algorithm>
#include <cstdint>

#include <tinyxml.h>

#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"
#include "device/SettingMarks.h"
#include "files/SettingsFileFormat.h"
#include "files/SettingsFileKeys.h"

namespace settingsfile {

std::vector<const TravelRow*> TravelsOf(ModelId model, Travel travel) {
    std::vector<const TravelRow*> rows;
    const TravelTable table = AllTravels();
    for (std::size_t t = 0; t < table.count; ++t)
        if (table.rows[t].travel == travel && ModelIn(model, table.rows[t].models)) rows.push_back(&table.rows[t]);
    return rows;
}

bool GivesAttrAt(ModelId model, const KeyRow& key, const TiXmlElement& e, std::size_t offset) {
    for (int a = 0; a < key.attrCount; ++a) {
        const AttrRow& attr = key.attrs[a];
        if (attr.offset == offset && ModelIn(model, attr.models)) return e.Attribute(attr.name) != nullptr;
    }
    return false;
}

bool SaveLeftOut::LeftOut(int id, int entry) {
    if (!marks_.IsEntryNotGot(id, entry)) return false;
    Note(id);
    return true;
}

std::vector<std::uint8_t> SaveLeftOut::Settings() const {
    std::vector<std::uint8_t> ids;
    for (std::size_t id = 0; id < leftOut_.size(); ++id)
        if (leftOut_[id]) ids.push_back(static_cast<std::uint8_t>(id));
    return ids;
}

// --- CountOfEntries ---

CountOfEntriesLoad::CountOfEntriesLoad(const TravelRow& row, SettingsImage& image, SettingMarks& marks)
    : row_(row), image_(image), marks_(marks), model_(image.Model()),
      entries_(codec::ListEntryCount(model_, row.setting)) {
    // The count the window held: none where it has not got the first entry.
    const Block first = RecordBlock(image_, row_.setting, 0);
    if (first.bytes && row_.offset < first.size && !marks_.IsEntryNotGot(row_.setting, 0))
        before_ = first.bytes[row_.offset];
}

void CountOfEntriesLoad::Given(int entry) {
    if (entry >= 0 && entry < SettingMarks::kEntryBits) given_ |= 1u << entry;
}

void CountOfEntriesLoad::Read(const KeyRow& key, const TiXmlElement& e, int entry, const Block& record) {
    const int given = GivesAttrAt(model_, key, e, row_.offset) && row_.offset < record.size
                          ? record.bytes[row_.offset]
                          : -1;
    if (entry == 0) fileCount_ = given;
    else othersCount_ = std::max(othersCount_, given);
    key_ = &key;
    highestRead_ = std::max(highestRead_, entry);
    Given(entry);
}

void CountOfEntriesLoad::Left(int entry) {
    // The entry keeps its place: one in use stays in use. One whose index
    // gives no entry may be any of them, the last too.
    highestLeft_ = std::max(highestLeft_, entry >= 0 ? entry : entries_ - 1);
    if (entry < 0) ofNoEntryLeft_ = true;
    Given(entry);
}

int CountOfEntriesLoad::HighestNotGiven(int counted) const {
    for (int i = std::min(counted, static_cast<int>(SettingMarks::kEntryBits)) - 1; i >= 0; --i)
        if (!(given_ & (1u << i))) return i;
    return -1;
}

void CountOfEntriesLoad::Finish(std::vector<SkippedElement>& named, std::vector<CountTaken>* counts) {
    // Nothing read, nothing changed.
    if (!key_) return;
    const int fileCounts = fileCount_ >= 0 ? fileCount_ : othersCount_;
    const int counted = std::min(fileCounts, entries_);
    if (fileCounts > entries_ && counts) counts->push_back({row_.setting, fileCounts, entries_});
    const int missing = HighestNotGiven(counted);
    if (missing >= 0) {
        highestLeft_ = std::max(highestLeft_, missing);
        // An element left for an index of no entry may have been the one
        // missing: it is named already.
        if (!ofNoEntryLeft_) named.push_back(SkippedElement(key_->key, -1, SkipReason::NotGiven));
    }
    const Block first = RecordBlock(image_, row_.setting, 0);
    if (!first.bytes || row_.offset >= first.size) return;
    // The file's count stands; the entries in use reach as far as those
    // read, and an entry left keeps its place where it was in use.
    const int count =
        std::min(entries_, std::max({highestRead_ + 1, counted, std::min(before_, highestLeft_ + 1)}));
    first.bytes[row_.offset] = static_cast<std::uint8_t>(count);
    // An entry now counted that the file does not give and the window held
    // out of use is not the window's: its old contents are no entry in use.
    for (int i = std::max(before_, 0); i < count && i < SettingMarks::kEntryBits; ++i)
        if (!(given_ & (1u << i))) marks_.MarkEntryNotGot(row_.setting, i);
    // A file whose own count stands (entry 0 gives the entries read, none
    // left unread) keeps every index byte as it gives it.
    if (highestLeft_ < 0 && fileCount_ == count) return;
    for (int i = 0; i < count; ++i) {
        const Block entry = RecordBlock(image_, row_.setting, i);
        if (entry.bytes && row_.offset < entry.size) entry.bytes[row_.offset] = static_cast<std::uint8_t>(count);
    }
}

int CountOfEntriesToSave(const TravelRow& row, SettingsImage& image, SaveLeftOut& out) {
    if (out.LeftOut(row.setting, 0)) return -1;
    const Block first = RecordBlock(image, row.setting, 0);
    if (!first.bytes || row.offset >= first.size) return 0;
    return std::min<int>(codec::ListEntryCount(image.Model(), row.setting), first.bytes[row.offset]);
}

// --- OnePerList ---

OnePerListLoad::OnePerListLoad(const TravelRow& row, const Subject& subject)
    : row_(row), image_(subject.image), marks_(subject.marks), known_(subject.knownEnvironments),
      fromFile_(subject.tonesFromFile), model_(subject.image.Model()),
      got_(!subject.marks.IsEntryNotGot(row.value, 0)) {}

std::uint8_t* OnePerListLoad::PartOf(const Block& record) const {
    return record.bytes && row_.offset < record.size ? record.bytes + row_.offset : nullptr;
}

void OnePerListLoad::Read(const KeyRow& key, const TiXmlElement& e, int entry, const Block& record,
                          std::uint8_t windowPart) {
    if (entry >= 0 && entry < SettingMarks::kEntryBits) known_ |= 1u << entry;
    std::uint8_t* part = PartOf(record);
    if (!part || entry < row_.first || entry >= SettingMarks::kEntryBits) return;
    if (GivesAttrAt(model_, key, e, row_.offset)) {
        key_ = &key;
        parts_[static_cast<std::size_t>(entry)] = *part;
        given_ |= 1u << entry;
    }
    // Until the file is seen whole, the record keeps the window's part. An
    // element without its part gives none.
    *part = windowPart;
}

void OnePerListLoad::Finish(std::vector<SkippedElement>& named) {
    if (!key_) return;
    // The entries that give a part: every environment from the first that has one.
    const int count = std::min(codec::EnvironmentCount(model_), static_cast<int>(SettingMarks::kEntryBits));
    std::uint32_t every = 0;
    for (int i = row_.first; i < count; ++i) every |= 1u << i;
    const bool whole = got_ || (given_ & every) == every;
    if (!whole) named.push_back(SkippedElement(key_->key, -1, SkipReason::TonesInPart, row_.value));
    if (!whole && !fromFile_) return;
    for (int i = row_.first; i < count; ++i)
        if (given_ & (1u << i))
            if (std::uint8_t* part = PartOf(RecordBlock(image_, row_.setting, i)))
                *part = parts_[static_cast<std::size_t>(i)];
    if (whole) marks_.MarkSettingChanged(row_.value, 0);
    else *fromFile_ |= given_ & every;
}

bool OnePerListEntrySaved(const Subject& subject, int entry, bool presentOnly) {
    return !presentOnly ||
           (entry >= 0 && entry < SettingMarks::kEntryBits && (subject.knownEnvironments & (1u << entry)));
}

bool OnePerListPartLeftOut(const TravelRow& row, int index, std::uint32_t fromFile, SaveLeftOut& out) {
    // An entry before the first that gives a part has none.
    if (index < row.first || !out.Marks().IsEntryNotGot(row.value, 0)) return false;
    if (index < SettingMarks::kEntryBits && (fromFile & (1u << index))) return false;
    return out.LeftOut(row.value, 0);
}

// --- EntryOfOther ---

void EntryOfOtherGiven(const TravelRow& row, int entry, SettingMarks& marks) {
    marks.MarkSettingChanged(row.value, entry);
}

bool EntryOfOtherLeftOut(const TravelRow& row, int entry, SaveLeftOut& out) {
    return out.LeftOut(row.value, entry) || !out.Marks().IsEntryPresent(row.value, entry);
}

// --- every kind ---

void EntryLeftOut(ModelId model, int list, int entry, SaveLeftOut& out) {
    out.Note(list);
    const TravelTable travels = AllTravels();
    for (std::size_t t = 0; t < travels.count; ++t) {
        const TravelRow& row = travels.rows[t];
        if (row.setting != list || !ModelIn(model, row.models)) continue;
        switch (row.travel) {
        case Travel::EntryOfOther:
            // An attribute of the entry (a server's backup number) goes with
            // it, whoever had it: the list's name says so. A window that had
            // it could not give it either, with no element to carry it.
            break;
        case Travel::OnePerList:
            // The value the entries share is then given in part, which a load
            // leaves whole: it is left out, whoever had it.
            if (entry >= row.first) out.Note(row.value);
            break;
        case Travel::CountOfEntries:  // the list's own
        case Travel::NotInFiles: break;
        }
    }
}

// --- NotInFiles ---

bool CarriesBitsFilesDoNot(ModelId model, int setting, bool fileWindow) {
    return !fileWindow && FindTravel(model, setting, Travel::NotInFiles) != nullptr;
}

}  // namespace settingsfile
