#pragma once
// The values that a settings file does not give element by element as the
// device holds them: one value that several entries give a part of, a count
// that every entry gives, a value the device holds for some entries only, and
// bits a model's packets carry that its files do not. One row each; the rule
// of each kind is in SettingsFileTravelRules, which the reader and the writer
// both call. A list has one row of each kind at most, and an attribute one
// row (the tests hold the table to that).
#include <cstddef>
#include <cstdint>

#include "codec/ModelId.h"

namespace settingsfile {

enum class Travel : std::uint8_t {
    // One setting (`value`) that the list's entries from `first` on give a
    // part of each, at `offset` of their records (the environments' tones).
    // A load takes it whole, or into a window that has got it; a save gives
    // each entry's part where the window has it.
    OnePerList,
    // The count of the list's entries in use, which every entry gives at
    // `offset` (the message servers' index byte). The writer writes the
    // entries that count holds; the reader takes the count of entry 0 (or,
    // where entry 0 gives none, the highest another gives), no more than
    // the list holds.
    CountOfEntries,
    // An attribute at `offset` of an entry that travels as entry-by-entry
    // setting `value`, which a device sends only for the entries that have
    // one (an assistance number's text and type, a server's backup number).
    // Written only where the window has that entry of `value`; a load that
    // gives it gives that entry of `value`, and one that lacks it leaves the
    // field as it is.
    EntryOfOther,
    // Bits `mask` at `offset` of the setting's field, which the model's
    // packets carry and its files do not: an element of the setting gives
    // only part of its value, so it loads only into a window that has the
    // setting, which keeps its own bits.
    NotInFiles,
};

struct TravelRow {
    std::uint8_t setting;  // the element's setting (for a list: the list)
    Travel travel;
    ModelMask models;
    std::uint8_t offset;   // in the setting's field or in each record
    std::uint8_t value;    // OnePerList, EntryOfOther: the setting that travels
    std::uint8_t first;    // OnePerList: the first entry that gives a part
    std::uint8_t mask;     // NotInFiles: the bits
};

// The model's row of `travel` for setting `setting`; null when none.
const TravelRow* FindTravel(ModelId model, int setting, Travel travel);
// The model's row for the attribute at `offset` of setting `setting`'s
// field or records (OnePerList, CountOfEntries, EntryOfOther); null when the
// attribute is the setting's own.
const TravelRow* TravelAt(ModelId model, int setting, std::size_t offset);
// The setting that the attribute at `offset` travels as in `model`:
// OnePerList's and EntryOfOther's `value`; -1 for an attribute of the
// setting's own (a count of entries is the list's own).
int TravelsAs(ModelId model, int setting, std::size_t offset);

// Every row, for the tests.
struct TravelTable {
    const TravelRow* rows;
    std::size_t count;
};
TravelTable AllTravels();

}  // namespace settingsfile
