#pragma once
// The keys of the settings files of all six models, as one master table in
// the writers' order. Each row is one element name ("key"); its attributes
// are rows of their own, with the place of their value in the setting's
// field (or in one list record), its value form and the models that have it.
// A model writes and reads the rows whose mask holds its bit; the few true
// differences between models are columns (written only when present, parts
// kept when absent) or per-model attribute rows. Values that travel otherwise
// than element by element (one value for several entries, a count, another
// setting's entries, bits the files lack) are rows of SettingsFileTravel,
// and each kind of those rows has its rule in SettingsFileTravelRules; a
// list with such a row of its own (the environments, the message servers)
// writes the entries that row's rule holds (KeyRow::presentOnly). The reader
// (SettingsFileReader) and the writer (SettingsFileWriter) are driven by
// these rows only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/ModelId.h"

namespace settingsfile {

// How an attribute's value sits in the image.
enum class AttrKind : std::uint8_t {
    Int,   // unsigned integer of `size` bytes (1, 2 or 4), low byte first
    Bits,  // `size` bits at bit `shift` of the byte
    Text,  // text field: its bytes and the characters decoding keeps of it in each model are
           // the codec's (codec::FindTextField, codec::DecodedTextChars, by the key's setting
           // and the attribute's offset); the writer writes at most those characters, and the
           // reader takes back whole any text of no more (`size` is unused)
    IPv4,  // four address bytes, the first the most significant of the number
};

// What the reader does with a value before it stores it. A number has to
// fit the field first (Int: unsigned bytes and words, 32 bits signed or
// unsigned; Bits: `size` bits; IPv4: 32 bits), and a text the characters the
// device keeps of it, or the element is left.
enum class ReadRule : std::uint8_t {
    AsIs,     // stored as it stands
    Flag,     // 1 for any value other than 0
    AtMost2,  // 0 for a value outside 0..2 (no label for it)
    PinCode,  // a text the PIN editor takes (empty or four digits), or the element is left:
              // a device never reports its PIN, so a file's PIN is one somebody typed
};

enum AttrFlags : std::uint8_t {
    // Read only when the attribute before it was present.
    kWithPrevious = 0x01,
};

struct AttrRow {
    const char* name;     // "value", "value.event_type", ...
    ModelMask models;
    AttrKind kind;
    std::uint8_t offset;  // bytes from the start of the setting's field or of the record
    std::uint8_t size;    // Int/IPv4: bytes; Bits: bits; Text: unused (the codec's)
    std::uint8_t shift;   // Bits: lowest bit of the part
    ReadRule rule;
    std::uint8_t flags;   // AttrFlags
};

enum class Shape : std::uint8_t {
    Scalar,      // one attribute; a text whose "value" is absent leaves the element unread
    Parts,       // several attributes of one setting; always marked (id, 0)
    List,        // "index" first, then the attributes of one record; marked (id, index)
    UiKeyCount,  // the number of UI keys, then (written with it) every key's function
    UiKeyEntry,  // one UI key's function ("index", "value"); written by UiKeyCount
    MuteTone,    // a marker element, then "index" and "value" per environment
};

enum KeyFlags : std::uint8_t {
    kReadOnly = 0x01,  // read by every model that has it, never written
};

struct KeyRow {
    const char* key;
    std::uint8_t setting;  // the setting (for a list: the list) the element stands for
    ModelMask models;
    // Models that write the element only when the setting is present; for
    // a list, each entry only when the device holds it (a list a device may
    // hold in part): an entry present, or for a list with a travel row of
    // its own (SettingsFileTravelRules), the entries that row's rule holds
    // (the environments the window knows the device has; the servers in use).
    ModelMask presentOnly;
    Shape shape;
    const AttrRow* attrs;
    std::uint8_t attrCount;
    // Models whose reader keeps a part whose attribute is absent (else it reads 0).
    ModelMask keepAbsentParts;
    std::uint8_t flags;    // KeyFlags
};

struct KeyTable {
    const KeyRow* rows;
    std::size_t count;
};
// Every key of every model, in the writers' order.
KeyTable AllKeys();

// The row of a key in a model; null when the model does not know the key.
const KeyRow* FindKey(ModelId model, const char* key);

// The setting (for a list: the list) an element of a model's settings file
// stands for; -1 when the model does not know the element.
int SettingIdOfElement(ModelId model, const std::string& name);

}  // namespace settingsfile
