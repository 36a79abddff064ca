#pragma once
// The per-model data of the packet codec, written once as master tables whose
// rows carry the models that have them:
//  - ScalarRow: the packet form of each single setting;
//  - BitRow: where the parts of the bit-field settings sit in the image and in
//    the packet;
//  - ListRow: the entry form and marking rule of each list setting;
//  - the entry counts of the lists (ListEntryCount), one column per model;
//  - ModelTraits: the few true differences between models that are not rows
//    (last id, text rule of received texts, file service, scan records, byte
//    order of radio ids, information packets 64 and 65);
//  - the order of the fields in the settings images, one list of rows with
//    model masks.
// The engine (SettingsCodec) and the image layout (SettingsImage) are driven
// by these tables only; adding a model means adding its rows, its column, its
// traits and its image order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/ModelId.h"

namespace codec {

// How a single setting travels. "Text" means a fixed text field: received by
// the model's text rule, sent as the text (up to its first NUL or 0xFF, at most
// the width), a NUL when room is left, then 0xFF.
enum class ScalarForm : std::uint8_t {
    Ignored,          // accepted, nothing stored, nothing marked, never sent
    U8,               // one byte both ways
    U8Flag,           // in: 1 when non-zero, else 0; out: the stored byte
    U8FlagOut,        // in: the byte as sent; out: 1 when non-zero, else 0
    U8Max2,           // in: a value above 2 is stored as 0; out: the stored byte
    U16LE,            // 16 bits, low byte first both ways
    U16BE,            // 16 bits, high byte first both ways
    U32LE,
    U32BE,
    Bytes,            // `width` bytes unchanged both ways (PIN code, IPv4 address, raw fields)
    Text,             // text `width` both ways
    TextRawOut,       // in: text `width`; out: the `width` bytes unchanged, the last one sent as NUL
    RawInPaddedOut,   // in: `aux` bytes unchanged; out: text `width`
    Bits,             // bit-field byte, parts per BitRow
    EnvironmentTones, // tones of environments 2.. (no storage of its own: the environment records)
    Display,          // DisplaySettings
    Economy,          // RealtimeEconomyMode
    WifiNetwork,      // WifiNetworkSetting
    UiKeyMode,        // in: [id, count, value], stored when value < count; out: [0x01, id, 7, value]
    EasyMode,         // EasyModeTexts
};

enum ScalarFlags : std::uint8_t {
    kNoMark = 0x01,      // stored without a mark (display contrast)
    kEncodeOnly = 0x02,  // never decoded; present only through editing or a settings file
    kFullText = 0x04,    // a text that may fill its whole field without a terminator
    kPaddedNumber = 0x08,  // a number the device pads with 0xFF: decoded up to the first 0xFF or NUL
    kRawBytes = 0x08,    // bytes that are no text (an IPv4 address, first byte first)
};

struct ScalarRow {
    std::uint8_t id;
    ModelMask models;
    ScalarForm form;
    std::uint8_t width;  // bytes of the image field (0: no field of its own)
    std::uint8_t aux;    // RawInPaddedOut: bytes taken from the packet;
                         // EnvironmentTones: value bytes sent (tones, then zero padding)
    std::uint8_t flags;  // ScalarFlags
};

// One part of a bit-field setting: `width` bits at `imageShift` in the image
// byte travel at `packetShift` in the packet byte. Decoding leaves image bits
// that no part covers unchanged; encoding sends 0 in packet bits no part fills.
// A setting's parts are numbered 0, 1, ... in the order of its rows that the
// model has (FindBitPart). A U8 setting may have parts too: its byte travels
// whole, the parts only name its bits for the editors and the tree.
struct BitRow {
    std::uint8_t id;
    ModelMask models;
    std::uint8_t imageShift;
    std::uint8_t packetShift;
    std::uint8_t width;
};

enum class ListForm : std::uint8_t {
    SosEvent,          // [id, index, SosEventRecord (40, unchanged)]
    WirelessId,        // [id, index, radio id (2, in the model's radio-id byte order)];
                       // sent with `param` zero bytes after the id
    AssistanceNumbers, // [id, index, call number (25), SMS number (25)]
    AssistanceRecord,  // [id, index, up to 111 bytes of AssistanceNumberRecord, unchanged];
                       // sent as [0x02, id, index, call number (25), SMS number (25)]
    WhiteList,         // [id, index, number (25), action byte]; `param` bits of call mode
    InternalCommand,   // [id, index, mode, phone number (24), command (60)]
    MessageServer,     // [id, index, index byte, format, protocol, port (2, BE), messages (4, BE), URL (60)];
                       // `param` masks the index byte into index_max; with ServerNibbles at most
                       // the list's length, the device's whole byte kept beside the image, and the
                       // count sent in both nibbles
    ServiceNumber,     // [id, index, service number (24)] into MessageServerRecord
    AssistanceText,    // [id, index, unused, SMS type, text (60)] into AssistanceNumberRecord
    Environment,       // [id, index, earp volume, tone volume, usage byte]
    UiKey,             // [id, index, count, function] into the UI-key array
    MuteButtonTone,    // [id, index, environment count, on/off] into EnvironmentRecord flags
};

// When a received entry marks its list.
enum class ListMark : std::uint8_t {
    PerEntry,             // (id, index)
    WholeOnLast,          // (id, 0) once the last entry has been stored
    WholeEvery,           // (id, 0) for every entry
    ServerNibbles,        // (id, 0) when index + 1 equals both nibbles of packet byte 2, or, after a
                          // count above the list or not in both nibbles, once the servers it names
                          // (at most the list's) have arrived
    EnvironmentAndTones,  // (id, index) and (159, 0); the entry sets its bit of the received
                          // environments, and an index beyond the list marks (159, 0) only
    WholeOnLastOrShortVariant,  // as WholeOnLast, and already once index 1 has been stored
                                // when the firmware variant is 'E' or 'S' (two-entry devices)
};

struct ListRow {
    std::uint8_t id;
    ModelMask models;
    ListForm form;
    ListMark mark;
    std::uint8_t storageId;  // the setting whose image field holds the records
    std::uint8_t param;      // per form: WirelessId zero bytes sent after the id; WhiteList
                             // bits of the call mode; MessageServer mask of the index byte
};

// How a model takes a received text field of width n.
enum class TextRule : std::uint8_t {
    UntilFF,     // up to n bytes; the first 0xFF is stored as NUL and ends the copy
    Terminated,  // as UntilFF, a NUL ends it too, and a full field gets a NUL as last byte
};

// How a model takes the GPS firmware text of information packet 65.
enum class GpsTextRule : std::uint8_t {
    InfoField,   // [65, unused, 26 bytes]: the field from byte 2; "-" for 0xFF or without GPS
    ChipTagged,  // [65, flag, ...]: "-" when the flag is 0xFF; otherwise the text from where
                 // "GSD4" begins (searched from byte 1 on, 20 positions), else from byte 2;
                 // at most 20 characters; the hardware features are not asked
};

struct ModelTraits {
    ModelId model;
    std::uint8_t lastId;           // a packet whose byte 0 is above is ignored
    TextRule textRule;
    bool fileService;              // packet 79 handled
    std::uint8_t wifiRecordOffset; // packet 81: 0 ignored; 1 record from byte 1;
                                   // 2 byte 1 must be 0 and the record starts at byte 2
    bool radioIdLowFirst;          // wireless alert unit ids (28) and the learned radio id
                                   // (packet 71) travel low byte first
    bool revisionNoneMark;         // packet 64 whose byte 1 is 0xFF shows "-" and stores nothing
    GpsTextRule gpsText;           // packet 65
};

const ModelTraits& TraitsOf(ModelId model);

// The row of a setting in a model; null when the model has no such single
// (or list) setting.
const ScalarRow* FindScalarRow(ModelId model, int id);
const ListRow* FindListRow(ModelId model, int id);
// True when `id` is a setting of `model`: its packets carry it, alone or as a list.
inline bool IsSetting(ModelId model, int id) { return FindScalarRow(model, id) || FindListRow(model, id); }

// Part `part` of a setting's bit parts in a model (see BitRow); null when the
// model has no such part.
const BitRow* FindBitPart(ModelId model, int id, int part);
// Number of bit parts a setting has in a model; 0 for one without parts.
int BitPartCount(ModelId model, int id);

// Entries of a list setting in a model; 0 for a setting that is not a list.
int ListEntryCount(ModelId model, int id);
// Bytes of one record of a list form (0 for forms that keep their entries
// inside another list's records or outside the image).
std::size_t ListRecordSize(ListForm form);
// Number of environments a model has (entries of setting 157).
inline int EnvironmentCount(ModelId model) { return ListEntryCount(model, 157); }

// The text fields of the settings images, each with two lengths per model:
//  - decoded: the characters the decoder keeps of a text the device sends
//    (the model's text rule over the device's packet field). The window
//    keeps, shows and saves a text of up to that many characters as the
//    device sent it; the settings-file writer writes it and the reader takes
//    it back whole (a longer one it leaves and names).
//  - written: the characters one write carries whole (the text's part of
//    the packet the encoder builds). The encoder sends no more, and a writer
//    sends nothing of a setting or entry whose text the image holds longer
//    (SettingsCodec::WritesWhole): it is never written cut.
// The two differ where the device's packet field differs from the one it is
// written in (a 60-byte SOS text is written with a NUL in its last byte, an
// amber-alert number comes back in 16 bytes). Decoding keeps the whole text
// the device sends, on every model, a text that fills its packet field too,
// so the window never holds less of a text than the device does. An editor
// takes at most the smaller of them (EditableTextChars): what a write
// carries and the device gives back. A field's bytes may be more than either
// (a narrower packet field), never fewer than what decoding keeps.
struct TextFieldRow {
    std::uint8_t field;    // the image field: a single setting's, or the list's whose records hold the text
    std::uint8_t offset;   // bytes from the start of the field, or of one record
    std::uint8_t bytes;    // bytes of the image field
    std::uint8_t setting;  // the setting whose packets carry the text (the field's own; 172, 173 for texts
                           // of the server and assistance records they share)
    std::uint8_t decoded[kModelCount];  // characters the decoder keeps, in ModelId order; 0: no such text
    std::uint8_t written[kModelCount];  // characters a write carries whole; 0 exactly where decoded is 0
};
// The row of the text at `offset` of image field `field` (of each record of a
// list); null when no model has a text there.
const TextFieldRow* FindTextField(int field, std::size_t offset);
// The lengths of that text in `model` (0 when the model has no text there):
// what decoding keeps, what a write carries whole, and the smaller of the two,
// the most an editor takes.
std::size_t DecodedTextChars(ModelId model, int field, std::size_t offset);
std::size_t WrittenTextChars(ModelId model, int field, std::size_t offset);
std::size_t EditableTextChars(ModelId model, int field, std::size_t offset);

// Field ids of a model's settings image in their order. List settings appear
// once, for the setting that holds their records.
std::vector<std::uint8_t> ImageOrder(ModelId model);

// The whole tables, for consistency checks.
struct ScalarTable { const ScalarRow* rows; std::size_t count; };
struct BitTable { const BitRow* rows; std::size_t count; };
struct ListTable { const ListRow* rows; std::size_t count; };
struct TextFieldTable { const TextFieldRow* rows; std::size_t count; };
ScalarTable AllScalarRows();
BitTable AllBitRows();
ListTable AllListRows();
TextFieldTable AllTextFields();

}  // namespace codec
