#pragma once
// The rule of each kind of row of the travel table (SettingsFileTravel), in
// one place that the reader and the writer both call. The reader keeps one
// load rule for every row of the model's OnePerList and CountOfEntries kinds
// (TravelsOf), so that no row is passed over; the EntryOfOther and
// NotInFiles rows need no state and are asked row by row.
#include <array>
#include <cstdint>
#include <vector>

#include "codec/ModelId.h"
#include "device/SettingsFileNotes.h"
#include "files/SettingsFileParse.h"
#include "files/SettingsFileTravel.h"

class SettingsImage;
class SettingMarks;
class TiXmlElement;

namespace settingsfile {

struct Subject;

// The model's rows of `travel`, in table order.
std::vector<const TravelRow*> TravelsOf(ModelId model, Travel travel);

// True when the element gives the key's attribute that the model reads at
// `offset` of the field or record.
bool GivesAttrAt(ModelId model, const KeyRow& key, const TiXmlElement& e, std::size_t offset);

// What a save leaves out: the settings the window has not got (the marks'
// not-got marks), noted by id for the save to name them.
class SaveLeftOut {
public:
    explicit SaveLeftOut(const SettingMarks& marks) : marks_(marks) {}
    // True, and the setting noted, when the window has not got entry
    // `entry` of setting `id`.
    bool LeftOut(int id, int entry);
    void Note(int id) { leftOut_[static_cast<std::size_t>(id) & 0xFF] = true; }
    std::vector<std::uint8_t> Settings() const;
    const SettingMarks& Marks() const { return marks_; }

private:
    const SettingMarks& marks_;
    std::array<bool, 256> leftOut_{};
};

// --- CountOfEntries: the count of a list's entries in use (the message
// servers' index byte), which every entry gives and the window keeps in
// entry 0.
//
// Load: the file's count is entry 0's, or where entry 0 gives none, the
// highest another entry gives; never more than the list holds (a count
// beyond it is taken as the list's length, and said). That count is what
// the window knows of the entries in use: the load keeps it, however many
// of them the file gives. The entries the file counts and does not give,
// the last ones or some between those it gives, keep their places (their
// records and marks as they were) and the list is named once; so does an
// entry left unread. The servers in use reach at least as far as the
// entries read. Without a count in the file, the entries read count, and an
// entry left unread that was in use before stays in use. A file whose own
// count stands (entry 0 gives the count, nothing left) keeps every index
// byte as it gives it; otherwise every entry in use takes the count. An
// entry the file counts and does not give that the window held only out of
// use (beyond the count it held) is no entry of the window's in use: it is
// marked not got, so the window neither shows nor saves its old contents as
// in use. What the device holds is no part of the load: a write finds it out
// (see the write of message servers).
class CountOfEntriesLoad {
public:
    CountOfEntriesLoad(const TravelRow& row, SettingsImage& image, SettingMarks& marks);
    int List() const { return row_.setting; }
    // Entry `entry` was read from `e`, and `record` holds it now.
    void Read(const KeyRow& key, const TiXmlElement& e, int entry, const Block& record);
    // An element of the list was left unread; `entry` -1: its index gives none.
    void Left(int entry);
    // Once every element is read: sets the count, and adds the list's name
    // to `named` and a count beyond the list to `counts` (when not null).
    void Finish(std::vector<SkippedElement>& named, std::vector<CountTaken>* counts);

private:
    int HighestNotGiven(int counted) const;
    void Given(int entry);
    const TravelRow& row_;
    SettingsImage& image_;
    SettingMarks& marks_;
    const ModelId model_;
    const int entries_;
    const KeyRow* key_ = nullptr;  // the list's key, once an entry was read
    int before_ = 0;          // the entries in use the window held before the load
    int highestRead_ = -1;
    int highestLeft_ = -1;    // the highest entry left unread or not given (kept in its place)
    std::uint32_t given_ = 0; // bit i: an element of the file gave entry i, read or left
    int fileCount_ = -1;      // the count entry 0 gives; -1 while unread, or when it gives none
    int othersCount_ = -1;    // the highest count the other entries give; -1: none
    bool ofNoEntryLeft_ = false;  // an element was left whose index gives no entry
};

// Save: the entries of the list a save writes: those the count in entry 0
// holds (no more than the list), each but those the window has not got,
// which are left out; -1 when the window has not got entry 0, which keeps
// the count: then every entry is left out (EntryLeftOut).
int CountOfEntriesToSave(const TravelRow& row, SettingsImage& image, SaveLeftOut& out);

// --- OnePerList: one setting (`value`) that the entries of a list from
// `first` on give a part of each (the environments' tones); and the entries
// of that list a device holds (the environments it has, `knownEnvironments`).
//
// Load: each entry's part is held back while the file is read, and the
// load takes the value whole (into a window that had got it before, or when
// the file gives every entry's part) or leaves it whole: then it stays not
// got and unmarked, and when the file gave some parts the list is named
// (SkipReason::TonesInPart); a file window keeps the parts its file gave
// (`tonesFromFile`) for its save to give them back. An entry read is one the
// window knows the device holds.
class OnePerListLoad {
public:
    OnePerListLoad(const TravelRow& row, const Subject& subject);
    int List() const { return row_.setting; }
    // The part's byte in `record` (null when the record has none), as the
    // window holds it before the element is stored.
    std::uint8_t* PartOf(const Block& record) const;
    // Entry `entry` was read from `e` into `record`; `windowPart` is the
    // part's byte as the window held it before.
    void Read(const KeyRow& key, const TiXmlElement& e, int entry, const Block& record, std::uint8_t windowPart);
    // Once every element is read: gives the value or leaves it, and adds
    // its name to `named` when the file gave it only in part.
    void Finish(std::vector<SkippedElement>& named);

private:
    const TravelRow& row_;
    SettingsImage& image_;
    SettingMarks& marks_;
    std::uint32_t& known_;
    std::uint32_t* const fromFile_;
    const ModelId model_;
    const bool got_;                      // the window had got the value before the load
    const KeyRow* key_ = nullptr;         // the list's key, once an element gave a part
    std::uint32_t given_ = 0;             // bit i: the file gave entry i's part
    std::array<std::uint8_t, 32> parts_{};  // the parts it gave
};

// Save: true when entry `entry` of the list is one a save writes: every
// entry where the key writes its entries whatever the device holds
// (`presentOnly` false), else those the window knows the device holds.
bool OnePerListEntrySaved(const Subject& subject, int entry, bool presentOnly);
// Save: true when entry `index`'s part is left out: the window has not got
// the value, and no file gave the window that entry's part (`fromFile`, a
// file window's); the value is then noted.
bool OnePerListPartLeftOut(const TravelRow& row, int index, std::uint32_t fromFile, SaveLeftOut& out);

// --- EntryOfOther: an attribute of an entry that travels as entry-by-entry
// setting `value`, which a device sends for some entries only.
//
// Load: an element that gives it gives that entry of `value`; one that
// lacks it leaves the field as it is.
void EntryOfOtherGiven(const TravelRow& row, int entry, SettingMarks& marks);
// Save: true when the attribute is left out: the window has not got that
// entry of `value` (noted), or the device does not hold one.
bool EntryOfOtherLeftOut(const TravelRow& row, int entry, SaveLeftOut& out);

// Save, for any kind: a list entry left out whole (the list noted) takes with
// it what of it travels as another setting. An attribute of the entry alone
// (EntryOfOther: a server's backup number) is not noted: the list's name
// covers it, whichever window saves, whether or not the window had it. A part
// of a value the entries share (OnePerList: the tones) leaves that value given
// in part, which a load leaves whole: the value is noted, whether or not the
// window had it.
void EntryLeftOut(ModelId model, int list, int entry, SaveLeftOut& out);

// --- NotInFiles: bits a model's packets carry and its files do not. Load:
// true when an element of `setting` gives only part of its value in `model`
// (outside a file window, which has no device value to keep them for).
bool CarriesBitsFilesDoNot(ModelId model, int setting, bool fileWindow);

}  // namespace settingsfile
