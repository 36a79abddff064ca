#include "codec/SettingTables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "codec/FieldAccess.h"
#include "codec/Records.h"

namespace codec {
namespace {

using namespace models;
using F = ScalarForm;

// Model sets the rows use beyond those of ModelId.h.
constexpr ModelMask kNotQdm01 = kQdm03 | kSecondFamily;           // message servers, environments...
constexpr ModelMask kBeaconScan = kQdm04_93 | kQdm92Twins;        // 194 to 196

// Single settings. Ids in ascending order; a model has the rows whose mask
// holds its bit (an id may have several rows with disjoint masks).
constexpr ScalarRow kScalarRows[] = {
    // id  models        form                  width aux flags
    {3, kAll, F::Text, 16, 0, 0},                     // device name
    {4, kAll, F::Bytes, 4, 0, kFullText},             // PIN code: four characters, no terminator
    {5, kQdm01, F::U8, 1, 0, 0},                      // generic sound level
    {6, kAll, F::U16LE, 2, 0, 0},                     // lost GSM beep tone interval
    {7, kAll, F::U8, 1, 0, 0},                        // white list mode
    {8, kAll, F::Text, 25, 0, 0},                     // service center number
    {9, kAll, F::U8, 1, 0, 0},                        // request header translation
    {10, kAll, F::U8, 1, 0, 0},                       // response header translation
    {11, kAll, F::U8, 1, 0, 0},                       // automatic answer
    {12, kAll, F::U16LE, 2, 0, 0},                    // sleep time
    {13, kAll, F::U16LE, 2, 0, 0},                    // max GPS/GNSS search time
    {14, kAll, F::Bits, 1, 0, 0},                     // status messages
    {15, kAll, F::U8, 1, 0, 0},                       // SOS key activation mode
    {16, kAll, F::U8, 1, 0, 0},                       // activation method timeout
    {17, kAll, F::U16LE, 2, 0, 0},                    // GPS/GNSS on time
    {18, kAll, F::U8, 1, 0, 0},                       // cancellation period
    {19, kAll, F::U8, 1, 0, 0},                       // END key timeout
    {20, kAll, F::U8, 1, 0, 0},                       // display
    {21, kAll, F::U8, 1, 0, 0},                       // vibrator
    {22, kQdm01, F::U8, 1, 0, 0},                     // application sound level
    {23, kQdm01, F::U8, 1, 0, 0},                     // speaker level
    {25, kAll, F::TextRawOut, 60, 0, 0},              // SOS key text
    {26, kAll, F::TextRawOut, 60, 0, 0},              // ManDown text
    {27, kAll, F::TextRawOut, 60, 0, 0},              // wireless button text
    {29, kAll, F::U8, 1, 0, 0},                       // event start delay
    {30, kAll, F::U16LE, 2, 0, 0},                    // call timeout
    {31, kAll, F::U8, 1, 0, 0},                       // full SOS cycles
    {32, kAll, F::Text, 4, 0, kFullText},             // emergency number text
    {33, kAll, F::U8, 1, 0, 0},                       // post emergency beep
    {34, kAll, F::Bits, 1, 0, 0},                     // RSLP settings
    {35, kAll, F::U8, 1, 0, 0},                       // alerts when
    {36, kAll, F::U8, 1, 0, 0},                       // sensor mode
    {37, kAll, F::U8, 1, 0, 0},                       // polling interval
    {38, kAll, F::U16LE, 2, 0, 0},                    // no alarm duration
    {39, kAll, F::U16LE, 2, 0, 0},                    // pre-alarm duration
    {40, kAll, F::U8, 1, 0, 0},                       // normal status delay
    {41, kAll, F::U16LE, 2, 0, 0},                    // motion sensitivity
    {42, kAll, F::U8, 1, 0, 0},                       // tilt angle
    {43, kAll, F::U8, 1, 0, 0},                       // activate in idle
    {44, kAll, F::U8, 1, 0, 0},                       // GPRS usage
    {45, kAll, F::Text, 25, 0, 0},                    // GPRS id
    {46, kAll, F::Text, 25, 0, 0},                    // GPRS service number
    {48, kQdm01, F::U16LE, 2, 0, 0},                  // GPRS port number
    {49, kAll, F::Text, 48, 0, 0},                    // APN
    {50, kAll, F::Text, 32, 0, 0},                    // user name
    {51, kAll, F::Text, 32, 0, 0},                    // GPRS password
    {52, kAll, F::Bytes, 4, 0, kRawBytes},            // DNS1, first byte = first number
    {53, kAll, F::Bytes, 4, 0, kRawBytes},            // DNS2
    {54, kAll, F::U8, 1, 0, 0},                       // international roaming blocking
    {55, kAll, F::U32LE, 4, 0, 0},                    // heartbeat interval
    {56, kAll, F::U32LE, 4, 0, 0},                    // reconnect interval
    {57, kAll, F::U8, 1, 0, 0},                       // connection mode
    {120, kAll, F::U8, 1, 0, 0},                      // AGNSS mode
    {121, kAll, F::U8, 1, 0, 0},                      // post emergency mode
    {122, kAll, F::U8, 1, 0, 0},                      // power-off key disabled
    {123, kAll, F::U8, 1, 0, 0},                      // motion sensitive
    {124, kAll, F::U8, 1, 0, 0},                      // motion sensitivity
    {127, kAll, F::U8, 1, 0, kNoMark},                // display contrast (qdm01: the device's scale)
    {128, kAll, F::U8, 1, 0, 0},                      // sleep mode, in the device's form
    {129, kAll, F::U8, 1, 0, 0},                      // alarm call continue
    {130, kAll, F::Ignored, 0, 0, 0},                 // password: never stored
    {131, kAll, F::Bits, 1, 0, 0},                    // amber alert
    {133, kAll, F::U8, 1, 0, 0},                      // beacon location enabled
    {134, kAll, F::RawInPaddedOut, 25, 16, kPaddedNumber},        // activation phone number
    {135, kAll, F::RawInPaddedOut, 25, 16, kPaddedNumber},        // deactivation phone number
    {136, kAll, F::U32LE, 4, 0, 0},                   // pre-alarm time
    {137, kAll, F::U32LE, 4, 0, 0},                   // automatic mode time
    {138, kAll, F::RawInPaddedOut, 60, 60, 0},        // amber alert SOS text
    {139, kQdm01, F::RawInPaddedOut, 60, 60, 0},      // address
    {140, kAll, F::U16LE, 2, 0, 0},                   // SOS ACK response time
    {141, kAll, F::U8, 1, 0, 0},                      // SRD receiver sleep duration
    {142, kAll, F::U8, 1, 0, 0},                      // beacon SRD search duration
    {143, kAll, F::U8Flag, 1, 0, 0},                  // low battery warning forwarding
    {145, kQdm01, F::Bits, 1, 0, 0},                  // generic vibra mode
    {146, kAll, F::Bits, 1, 0, 0},                    // self-test
    {151, kAll, F::Bytes, 60, 0, kEncodeOnly},        // file server URL
    {152, kAll, F::U16BE, 2, 0, kEncodeOnly},         // file server port number
    {153, kAll, F::Bytes, 60, 0, kEncodeOnly},        // file name
    {154, kAll, F::Bytes, 60, 0, kEncodeOnly},        // server pass
    {158, kNotQdm01, F::U8, 1, 0, 0},                 // OSM message tone
    // Tones of environments 2 and up: qdm04 sends five (2..6), the qdm04_92
    // twins four and a zero byte, qdm03 four.
    {159, kSecondFamily, F::EnvironmentTones, 0, 5, 0},
    {159, kQdm03, F::EnvironmentTones, 0, 4, 0},
    {161, kNotQdm01, F::U32LE, 4, 0, 0},              // time
    {162, kNotQdm01, F::Bits, 1, 0, 0},               // charging station actions
    {163, kNotQdm01, F::U16LE, 2, 0, 0},              // no movement duration
    {164, kQdm04Twins, F::Display, sizeof(DisplaySettings), 0, 0},
    {165, kNotQdm01, F::U8, 1, 0, 0},                 // alert cycle repeat
    {166, kSecondFamily, F::U8FlagOut, 1, 0, 0},      // freefall enabled
    {167, kSecondFamily, F::U8FlagOut, 1, 0, 0},      // impact enabled
    {168, kQdm04Twins, F::U8, 1, 0, 0},               // ripcord
    {169, kQdm04Twins, F::U8Flag, 1, 0, 0},           // ripcord cancel enabled
    {170, kSecondFamily, F::Economy, sizeof(RealtimeEconomyMode), 0, 0},
    {171, kQdm04Twins, F::TextRawOut, 60, 0, 0},      // ripcord SOS text
    {174, kSecondFamily, F::U8Flag, 1, 0, 0},         // incoming call reject/end
    {175, kSecondFamily, F::WifiNetwork, sizeof(WifiNetworkSetting), 0, 0},
    {177, kSecondFamily, F::U8Flag, 1, 0, 0},         // show beacon name on display
    {178, kSecondFamily, F::U8Flag, 1, 0, 0},         // use forced GPRS acknowledge
    {180, kQdm92Twins, F::U8Flag, 1, 0, 0},           // pre-alarm cancel enabled
    {182, kQdm04Twins, F::UiKeyMode, 1, 0, 0},        // UI key mode
    {183, kQdm04Twins, F::U32BE, 4, 0, 0},            // pause time
    {184, kSecondFamily, F::U32BE, 4, 0, 0},          // GPS/GNSS position validity period
    {185, kSecondFamily, F::U8Flag, 1, 0, 0},         // use fixed position source
    {186, kSecondFamily, F::U8, 1, 0, 0},             // beacon sort & send
    {188, kSecondFamily, F::U8, 1, 0, 0},             // silent call initiation
    {189, kSecondFamily, F::U8, 1, 0, 0},             // hide call numbers
    {190, kQdm04Twins, F::EasyMode, sizeof(EasyModeTexts), 0, 0},
    {191, kQdm04Twins, F::U8, 1, 0, 0},               // haptic vibra feedback
    {192, kSecondFamily, F::U16BE, 2, 0, 0},          // beacon data preserve time
    {193, kQdm04Twins, F::RawInPaddedOut, 24, 16, kPaddedNumber}, // amber alert call number
    {194, kBeaconScan, F::U8, 1, 0, 0},               // BLE beacon scan enabled
    {195, kBeaconScan, F::U8, 1, 0, 0},               // Wi-Fi AP scan enabled
    {196, kBeaconScan, F::RawInPaddedOut, 32, 32, kFullText}, // filtering by beacon name
    {197, kSecondFamily, F::U8Max2, 1, 0, 0},         // low battery warning mode
    {198, kQdm05_94, F::U8, 1, 0, 0},                 // NFC enable
};

// The row of each setting id in each model, for a direct lookup: row numbers
// of kScalarRows by model and id, kNoScalarRow where the model has none. A
// model has at most one row of an id (the masks of an id's rows are apart).
constexpr std::uint8_t kNoScalarRow = 0xFF;
using ScalarRowIndex = std::array<std::array<std::uint8_t, 256>, static_cast<std::size_t>(kModelCount)>;
static_assert(std::size(kScalarRows) < kNoScalarRow, "scalar rows: the index holds a row number in a byte");

constexpr ScalarRowIndex ScalarRowsById() {
    ScalarRowIndex index{};
    for (auto& column : index)
        for (auto& row : column) row = kNoScalarRow;
    for (std::size_t r = 0; r < std::size(kScalarRows); ++r)
        for (std::size_t m = 0; m < index.size(); ++m)
            if (ModelIn(static_cast<ModelId>(m), kScalarRows[r].models) && index[m][kScalarRows[r].id] == kNoScalarRow)
                index[m][kScalarRows[r].id] = static_cast<std::uint8_t>(r);
    return index;
}
constexpr ScalarRowIndex kScalarRowById = ScalarRowsById();

// True when no model has two rows of one id.
constexpr bool ScalarRowsApart() {
    for (std::size_t r = 0; r < std::size(kScalarRows); ++r)
        for (std::size_t m = 0; m < kScalarRowById.size(); ++m)
            if (ModelIn(static_cast<ModelId>(m), kScalarRows[r].models) && kScalarRowById[m][kScalarRows[r].id] != r)
                return false;
    return true;
}
static_assert(ScalarRowsApart(), "scalar rows: a model has at most one row of an id");

// A part (FieldAccess.h) and the bit it travels at in the packet.
constexpr BitRow Part(const BitField& part, ModelMask models, std::uint8_t packetShift) {
    return {part.id, models, part.shift, packetShift, part.width};
}

constexpr BitRow kBitRows[] = {
    //   part                              models         packet bit
    Part(fields::kStatusManDown, kAll, 6),
    Part(fields::kStatusPowerOff, kAll, 5),
    Part(fields::kStatusPowerOn, kAll, 4),
    Part(fields::kStatusUndocked, kAll, 3),
    Part(fields::kStatusDocked, kAll, 2),
    Part(fields::kStatusLowBattery, kAll, 0),
    Part(fields::kStatusPreAlarm, kSecondFamily, 7),  // the first family keeps image bit 7
    Part(fields::kRslpResending, kAll, 0),
    Part(fields::kRslpGoogleFormat, kAll, 1),
    Part(fields::kBeaconLocation, kAll, 0),  // the byte travels whole
    Part(fields::kBeaconTag, kAll, 1),       // tag (qdm01), tag or door sensor (the others)
    Part(fields::kAmberAck, kAll, 7),
    Part(fields::kAmberNumberType, kAll, 6),
    Part(fields::kAmberMode, kAll, 0),
    Part(fields::kGenericVibra, kQdm01, 1),
    Part(fields::kGenericLight, kQdm01, 0),
    Part(fields::kSelfTestEnable, kAll, 0),
    Part(fields::kSelfTestWaitAck, kAll, 1),
    Part(fields::kSelfTestPowerOffDocking, kAll, 2),
    Part(fields::kChargerTurnOff, kNotQdm01, 0),
    Part(fields::kChargerTurnOn, kNotQdm01, 1),
};

using L = ListForm;
using M = ListMark;
constexpr ListRow kListRows[] = {
    // id  models          form                  mark                    storage param
    {24, kAll, L::SosEvent, M::WholeOnLast, 24, 0},
    {28, kNotQdm01, L::WirelessId, M::WholeOnLast, 28, 0},
    {28, kQdm01, L::WirelessId, M::WholeOnLast, 28, 14},  // 14 zero bytes after the id
    {58, kSecondFamily, L::AssistanceNumbers, M::PerEntry, 58, 0},
    {58, kQdm01, L::AssistanceRecord, M::WholeOnLast, 58, 0},
    {58, kQdm03, L::AssistanceRecord, M::WholeOnLastOrShortVariant, 58, 0},
    {59, kSecondFamily, L::WhiteList, M::WholeOnLast, 59, 3},
    {59, kFirstFamily, L::WhiteList, M::WholeOnLast, 59, 2},
    {144, kAll, L::InternalCommand, M::WholeEvery, 144, 0},
    {156, kSecondFamily, L::MessageServer, M::ServerNibbles, 156, 0x0F},
    {156, kQdm03, L::MessageServer, M::WholeOnLast, 156, 0xFF},
    {157, kSecondFamily, L::Environment, M::EnvironmentAndTones, 157, 0},
    {157, kQdm03, L::Environment, M::WholeOnLast, 157, 0},
    {172, kSecondFamily, L::ServiceNumber, M::PerEntry, 156, 0},
    {173, kNotQdm01, L::AssistanceText, M::PerEntry, 58, 0},
    {181, kQdm04Twins, L::UiKey, M::PerEntry, 181, 0},
    {187, kSecondFamily, L::MuteButtonTone, M::PerEntry, 157, 0},
};

// Entries per list setting, columns in ModelId order:
// qdm01, qdm03, qdm04, qdm04_92, qdm04_93, qdm05_94.
struct EntryCounts {
    std::uint8_t id;
    std::uint8_t count[kModelCount];
};
// A row with exactly one count per model (a missing column is a build error).
template <class... Counts>
constexpr EntryCounts Entries(std::uint8_t id, Counts... counts) {
    static_assert(sizeof...(Counts) == static_cast<std::size_t>(kModelCount), "one entry count per model");
    return {id, {static_cast<std::uint8_t>(counts)...}};
}
constexpr EntryCounts kEntryCounts[] = {
    Entries(24, 10, 10, 10, 10, 10, 10),  // SOS events
    Entries(28, 5, 5, 5, 5, 5, 5),        // wireless alert units
    Entries(58, 4, 4, 4, 4, 4, 4),        // assistance numbers
    Entries(59, 16, 16, 16, 16, 16, 16),  // white list
    Entries(144, 4, 4, 4, 4, 4, 4),       // internal commands
    Entries(156, 0, 3, 4, 4, 4, 4),       // message servers
    Entries(157, 0, 6, 7, 6, 7, 6),       // environments
    Entries(172, 0, 0, 4, 4, 4, 4),       // service numbers of the message servers
    Entries(173, 0, 4, 4, 4, 4, 4),       // texts of the assistance numbers
    Entries(181, 0, 0, 2, 0, 2, 0),       // UI keys
    Entries(187, 0, 0, 7, 6, 7, 6),       // mute button tone
};

// The text fields and, per model, the two lengths of each (TextFieldRow),
// columns in ModelId order as above; 0 where a model has no such text. Rows
// in ascending field and offset (checked below).
//
// What decoding keeps is the whole text the device sends, on every model:
// what the window keeps, shows and saves is what the device holds. By the
// form of the device's packet field:
//  - a text field (either text rule): the field's bytes; a text that fills
//    its field keeps every character (qdm04_92 and qdm05_94 end a shorter
//    text at its first NUL or 0xFF, the others at their first 0xFF);
//  - bytes copied unchanged: as many as the packet's field gives (the
//    amber-alert numbers 16, an internal command's number 24, the second
//    family's assistance numbers 25);
//  - a server's service number and an assistance text: the whole packet
//    field (24, 60);
//  - a text that is never decoded (151, 153, 154): its field, as a file or an
//    edit gives it.
// What a write carries whole, by the form of the packet the encoder builds:
//  - a padded text field of n bytes: n characters;
//  - the SOS key, ManDown, wireless button and ripcord texts go with their
//    60th byte as NUL (59);
//  - the easy mode's battery text travels in 23 bytes, the Wi-Fi pass
//    phrase in 63, an internal command's and a server's service number in 24.
struct TextAt {
    std::uint8_t field, offset, bytes, setting;
};
// One length per model, in ModelId order.
struct PerModel {
    std::uint8_t chars[kModelCount];
};
template <class... Lengths>
constexpr PerModel Chars(Lengths... chars) {
    static_assert(sizeof...(Lengths) == static_cast<std::size_t>(kModelCount), "one length per model");
    return {{static_cast<std::uint8_t>(chars)...}};
}
constexpr TextFieldRow Texts(TextAt at, PerModel decoded, PerModel written) {
    TextFieldRow row{at.field, at.offset, at.bytes, at.setting, {}, {}};
    for (std::size_t m = 0; m < static_cast<std::size_t>(kModelCount); ++m) {
        row.decoded[m] = decoded.chars[m];
        row.written[m] = written.chars[m];
    }
    return row;
}
// A text at `offset` of field `field` (of each of its records), `bytes` wide,
// carried by the packets of setting `setting` (by default the field's own).
constexpr TextAt At(int field, std::size_t offset, std::size_t bytes, int setting = -1) {
    return {static_cast<std::uint8_t>(field), static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(bytes),
            static_cast<std::uint8_t>(setting < 0 ? field : setting)};
}
constexpr TextFieldRow kTextFields[] = {
    // Texts(At(field, offset, bytes[, setting]),  // the text
    //       decoded: qdm01,03,04,92,93,94    written: qdm01,03,04,92,93,94
    Texts(At(3, 0, 16),  // device name
          Chars(16, 16, 16, 16, 16, 16), Chars(16, 16, 16, 16, 16, 16)),
    Texts(At(4, 0, 4),  // PIN code
          Chars( 4,  4,  4,  4,  4,  4), Chars( 4,  4,  4,  4,  4,  4)),
    Texts(At(8, 0, 25),  // service center
          Chars(25, 25, 25, 25, 25, 25), Chars(25, 25, 25, 25, 25, 25)),
    Texts(At(24, offsetof(SosEventRecord, phoneNumber), 24),  // SOS event number
          Chars(24, 24, 24, 24, 24, 24), Chars(24, 24, 24, 24, 24, 24)),
    Texts(At(24, offsetof(SosEventRecord, name), 13),  // SOS event name
          Chars(13, 13, 13, 13, 13, 13), Chars(13, 13, 13, 13, 13, 13)),
    Texts(At(25, 0, 60),  // SOS key text
          Chars(60, 60, 60, 60, 60, 60), Chars(59, 59, 59, 59, 59, 59)),
    Texts(At(26, 0, 60),  // ManDown text
          Chars(60, 60, 60, 60, 60, 60), Chars(59, 59, 59, 59, 59, 59)),
    Texts(At(27, 0, 60),  // wireless button
          Chars(60, 60, 60, 60, 60, 60), Chars(59, 59, 59, 59, 59, 59)),
    Texts(At(32, 0, 4),  // emergency number
          Chars( 4,  4,  4,  4,  4,  4), Chars( 4,  4,  4,  4,  4,  4)),
    Texts(At(45, 0, 25),  // GPRS id
          Chars(25, 25, 25, 25, 25, 25), Chars(25, 25, 25, 25, 25, 25)),
    Texts(At(46, 0, 25),  // GPRS service number
          Chars(25, 25, 25, 25, 25, 25), Chars(25, 25, 25, 25, 25, 25)),
    Texts(At(49, 0, 48),  // APN
          Chars(48, 48, 48, 48, 48, 48), Chars(48, 48, 48, 48, 48, 48)),
    Texts(At(50, 0, 32),  // GPRS user name
          Chars(32, 32, 32, 32, 32, 32), Chars(32, 32, 32, 32, 32, 32)),
    Texts(At(51, 0, 32),  // GPRS password
          Chars(32, 32, 32, 32, 32, 32), Chars(32, 32, 32, 32, 32, 32)),
    Texts(At(58, offsetof(AssistanceNumberRecord, callNumber), 25),  // assistance call
          Chars(25, 25, 25, 25, 25, 25), Chars(25, 25, 25, 25, 25, 25)),
    Texts(At(58, offsetof(AssistanceNumberRecord, smsNumber), 25),  // assistance SMS
          Chars(25, 25, 25, 25, 25, 25), Chars(25, 25, 25, 25, 25, 25)),
    Texts(At(58, offsetof(AssistanceNumberRecord, text), 60, 173),  // assistance text
          Chars( 0, 60, 60, 60, 60, 60), Chars( 0, 60, 60, 60, 60, 60)),
    Texts(At(59, offsetof(WhiteListRecord, number), 25),  // white-list number
          Chars(25, 25, 25, 25, 25, 25), Chars(25, 25, 25, 25, 25, 25)),
    Texts(At(134, 0, 25),  // amber activation
          Chars(16, 16, 16, 16, 16, 16), Chars(25, 25, 25, 25, 25, 25)),
    Texts(At(135, 0, 25),  // amber deactivation
          Chars(16, 16, 16, 16, 16, 16), Chars(25, 25, 25, 25, 25, 25)),
    Texts(At(138, 0, 60),  // amber SOS text
          Chars(60, 60, 60, 60, 60, 60), Chars(60, 60, 60, 60, 60, 60)),
    Texts(At(139, 0, 60),  // address
          Chars(60,  0,  0,  0,  0,  0), Chars(60,  0,  0,  0,  0,  0)),
    Texts(At(144, offsetof(InternalCommandRecord, phoneNumber), 25),  // command number
          Chars(24, 24, 24, 24, 24, 24), Chars(24, 24, 24, 24, 24, 24)),
    Texts(At(144, offsetof(InternalCommandRecord, command), 60),  // command
          Chars(60, 60, 60, 60, 60, 60), Chars(60, 60, 60, 60, 60, 60)),
    Texts(At(151, 0, 60),  // file server URL
          Chars(60, 60, 60, 60, 60, 60), Chars(60, 60, 60, 60, 60, 60)),
    Texts(At(153, 0, 60),  // file name
          Chars(60, 60, 60, 60, 60, 60), Chars(60, 60, 60, 60, 60, 60)),
    Texts(At(154, 0, 60),  // server pass
          Chars(60, 60, 60, 60, 60, 60), Chars(60, 60, 60, 60, 60, 60)),
    Texts(At(156, offsetof(MessageServerRecord, server_url), 60),  // server URL
          Chars( 0, 60, 60, 60, 60, 60), Chars( 0, 60, 60, 60, 60, 60)),
    Texts(At(156, offsetof(MessageServerRecord, service_number), 25, 172),  // service number
          Chars( 0,  0, 24, 24, 24, 24), Chars( 0,  0, 24, 24, 24, 24)),
    Texts(At(171, 0, 60),  // ripcord SOS text
          Chars( 0,  0, 60,  0, 60,  0), Chars( 0,  0, 59,  0, 59,  0)),
    Texts(At(175, offsetof(WifiNetworkSetting, ssid), 32),  // Wi-Fi SSID
          Chars( 0,  0, 32, 32, 32, 32), Chars( 0,  0, 32, 32, 32, 32)),
    Texts(At(175, offsetof(WifiNetworkSetting, passphrase), 64),  // Wi-Fi pass phrase
          Chars( 0,  0, 64, 64, 64, 64), Chars( 0,  0, 63, 63, 63, 63)),
    Texts(At(190, offsetof(EasyModeTexts, gsm_text), 24),  // easy mode GSM text
          Chars( 0,  0, 24,  0, 24,  0), Chars( 0,  0, 24,  0, 24,  0)),
    Texts(At(190, offsetof(EasyModeTexts, gps_text), 24),  // easy mode GPS text
          Chars( 0,  0, 24,  0, 24,  0), Chars( 0,  0, 24,  0, 24,  0)),
    Texts(At(190, offsetof(EasyModeTexts, bat_text), 24),  // easy mode battery
          Chars( 0,  0, 24,  0, 24,  0), Chars( 0,  0, 23,  0, 23,  0)),
    Texts(At(193, 0, 24),  // amber call number
          Chars( 0,  0, 16,  0, 16,  0), Chars( 0,  0, 24,  0, 24,  0)),
    Texts(At(196, 0, 32),  // beacon name filter
          Chars( 0,  0,  0, 32, 32, 32), Chars( 0,  0,  0, 32, 32, 32)),
};

// Ascending field and offset; neither length goes beyond the field's bytes,
// and a model has both lengths of a text or neither.
constexpr bool TextFieldsInOrder() {
    for (std::size_t i = 0; i < std::size(kTextFields); ++i) {
        const TextFieldRow& row = kTextFields[i];
        for (std::size_t m = 0; m < static_cast<std::size_t>(kModelCount); ++m)
            if (row.decoded[m] > row.bytes || row.written[m] > row.bytes || (row.decoded[m] == 0) != (row.written[m] == 0))
                return false;
        if (i == 0) continue;
        const TextFieldRow& before = kTextFields[i - 1];
        if (before.field > row.field || (before.field == row.field && before.offset + before.bytes > row.offset))
            return false;
    }
    return true;
}
static_assert(TextFieldsInOrder(), "text fields: ascending, apart, no length beyond the field, both or neither");

// The first row of each field id (and of every id after the last), for a
// direct lookup: the rows of field f are [first[f], first[f + 1]).
constexpr std::array<std::uint8_t, 257> TextFieldIndex() {
    std::array<std::uint8_t, 257> first{};
    std::size_t row = 0;
    for (std::size_t id = 0; id < first.size(); ++id) {
        while (row < std::size(kTextFields) && kTextFields[row].field < id) ++row;
        first[id] = static_cast<std::uint8_t>(row);
    }
    return first;
}
static_assert(std::size(kTextFields) < 256, "text fields: the index holds a row number in a byte");
constexpr std::array<std::uint8_t, 257> kFirstTextField = TextFieldIndex();

constexpr ModelTraits kTraits[] = {
    // model         last id  text rule          file  scan  radio id LE  rev "-"  GPS text
    {ModelId::qdm01, 146, TextRule::UntilFF, false, 0, true, true, GpsTextRule::ChipTagged},
    {ModelId::qdm03, 173, TextRule::UntilFF, true, 0, false, true, GpsTextRule::InfoField},
    {ModelId::qdm04, 197, TextRule::UntilFF, true, 1, false, false, GpsTextRule::InfoField},
    {ModelId::qdm04_92, 197, TextRule::Terminated, true, 1, false, false, GpsTextRule::InfoField},
    {ModelId::qdm04_93, 197, TextRule::UntilFF, true, 1, false, false, GpsTextRule::InfoField},
    {ModelId::qdm05_94, 198, TextRule::Terminated, true, 2, false, false, GpsTextRule::InfoField},
};
static_assert(OneRowPerModel(kTraits), "codec traits: one row per model, in ModelId order");

// The fields of the settings images in their order. A model's image holds the
// rows whose mask has its bit, in this order; an id may appear twice with
// disjoint masks where models place it differently (184). List settings
// appear once, for the setting that holds their records; settings that keep
// their data in another's records (159, 172, 173, 187) do not appear.
struct OrderRow {
    std::uint8_t id;
    ModelMask models;
};
constexpr OrderRow kImageOrder[] = {
    {3, kAll},   {4, kAll},   {5, kQdm01}, {6, kAll},   {7, kAll},    {8, kAll},    {9, kAll},
    {10, kAll},  {11, kAll},  {12, kAll},  {13, kAll},  {14, kAll},   {15, kAll},   {16, kAll},
    {17, kAll},  {18, kAll},  {19, kAll},  {20, kAll},  {21, kAll},   {22, kQdm01}, {23, kQdm01},
    {24, kAll},  {25, kAll},  {26, kAll},  {27, kAll},  {138, kAll},  {28, kAll},   {29, kAll},
    {30, kAll},  {31, kAll},  {32, kAll},  {33, kAll},  {34, kAll},   {35, kAll},   {36, kAll},
    {37, kAll},  {38, kAll},  {39, kAll},  {40, kAll},  {41, kAll},   {42, kAll},   {43, kAll},
    {44, kAll},  {45, kAll},  {46, kAll},  {48, kQdm01}, {49, kAll},  {50, kAll},   {51, kAll},
    {52, kAll},  {53, kAll},  {54, kAll},  {55, kAll},  {56, kAll},   {57, kAll},   {58, kAll},
    {59, kAll},  {127, kAll}, {128, kAll}, {123, kAll}, {124, kAll},  {120, kAll},  {129, kAll},
    {121, kAll}, {122, kAll}, {133, kAll}, {131, kAll}, {134, kAll},  {135, kAll},  {136, kAll},
    {137, kAll}, {140, kAll}, {141, kAll}, {142, kAll}, {143, kAll},  {146, kAll},  {145, kQdm01},
    {144, kAll}, {139, kQdm01}, {151, kAll}, {152, kAll}, {153, kAll}, {154, kAll},
    // qdm01 ends here.
    {156, kNotQdm01}, {157, kNotQdm01}, {158, kNotQdm01}, {161, kNotQdm01}, {162, kNotQdm01},
    {163, kNotQdm01}, {165, kNotQdm01},
    // qdm03 ends here.
    {164, kQdm04Twins}, {166, kSecondFamily}, {167, kSecondFamily}, {168, kQdm04Twins},
    {169, kQdm04Twins}, {170, kSecondFamily}, {171, kQdm04Twins}, {174, kSecondFamily},
    {175, kSecondFamily}, {177, kSecondFamily}, {178, kSecondFamily}, {180, kQdm92Twins},
    {181, kQdm04Twins}, {182, kQdm04Twins}, {183, kQdm04Twins}, {184, kQdm04Twins},
    {185, kSecondFamily}, {184, kQdm92Twins}, {186, kSecondFamily}, {188, kSecondFamily},
    {189, kSecondFamily}, {190, kQdm04Twins}, {191, kQdm04Twins}, {192, kSecondFamily},
    {193, kQdm04Twins}, {194, kBeaconScan}, {195, kBeaconScan}, {196, kBeaconScan},
    {197, kSecondFamily}, {198, kQdm05_94},
};

}  // namespace

const ModelTraits& TraitsOf(ModelId model) { return kTraits[static_cast<std::size_t>(model)]; }

const ScalarRow* FindScalarRow(ModelId model, int id) {
    const auto column = static_cast<std::size_t>(model);
    if (id < 0 || id > 255 || column >= kScalarRowById.size()) return nullptr;
    const std::uint8_t row = kScalarRowById[column][static_cast<std::size_t>(id)];
    return row == kNoScalarRow ? nullptr : &kScalarRows[row];
}

const ListRow* FindListRow(ModelId model, int id) {
    for (const auto& row : kListRows)
        if (row.id == id && ModelIn(model, row.models)) return &row;
    return nullptr;
}

const BitRow* FindBitPart(ModelId model, int id, int part) {
    if (part < 0) return nullptr;
    for (const auto& row : kBitRows)
        if (row.id == id && ModelIn(model, row.models) && part-- == 0) return &row;
    return nullptr;
}

int BitPartCount(ModelId model, int id) {
    int count = 0;
    for (const auto& row : kBitRows)
        if (row.id == id && ModelIn(model, row.models)) ++count;
    return count;
}

int ListEntryCount(ModelId model, int id) {
    const auto column = static_cast<std::size_t>(model);
    if (column >= static_cast<std::size_t>(kModelCount)) return 0;
    for (const auto& row : kEntryCounts)
        if (row.id == id) return row.count[column];
    return 0;
}

std::size_t ListRecordSize(ListForm form) {
    switch (form) {
    case ListForm::SosEvent: return sizeof(SosEventRecord);
    case ListForm::WirelessId: return sizeof(WirelessAlertUnitId);
    case ListForm::AssistanceNumbers:
    case ListForm::AssistanceRecord: return sizeof(AssistanceNumberRecord);
    case ListForm::WhiteList: return sizeof(WhiteListRecord);
    case ListForm::InternalCommand: return sizeof(InternalCommandRecord);
    case ListForm::MessageServer: return sizeof(MessageServerRecord);
    case ListForm::Environment: return sizeof(EnvironmentRecord);
    case ListForm::ServiceNumber:
    case ListForm::AssistanceText:
    case ListForm::UiKey:
    case ListForm::MuteButtonTone: return 0;
    }
    return 0;
}

std::vector<std::uint8_t> ImageOrder(ModelId model) {
    std::vector<std::uint8_t> order;
    for (const auto& row : kImageOrder)
        if (ModelIn(model, row.models)) order.push_back(row.id);
    return order;
}

const TextFieldRow* FindTextField(int field, std::size_t offset) {
    if (field < 0 || field > 255) return nullptr;
    const auto id = static_cast<std::size_t>(field);
    for (std::size_t i = kFirstTextField[id]; i < kFirstTextField[id + 1]; ++i)
        if (kTextFields[i].offset == offset) return &kTextFields[i];
    return nullptr;
}

namespace {
std::size_t Column(const TextFieldRow* row, ModelId model, const std::uint8_t (TextFieldRow::*lengths)[kModelCount]) {
    const auto column = static_cast<std::size_t>(model);
    return row && column < static_cast<std::size_t>(kModelCount) ? (row->*lengths)[column] : 0;
}
}  // namespace

std::size_t DecodedTextChars(ModelId model, int field, std::size_t offset) {
    return Column(FindTextField(field, offset), model, &TextFieldRow::decoded);
}

std::size_t WrittenTextChars(ModelId model, int field, std::size_t offset) {
    return Column(FindTextField(field, offset), model, &TextFieldRow::written);
}

std::size_t EditableTextChars(ModelId model, int field, std::size_t offset) {
    return std::min(DecodedTextChars(model, field, offset), WrittenTextChars(model, field, offset));
}

ScalarTable AllScalarRows() { return {kScalarRows, std::size(kScalarRows)}; }
BitTable AllBitRows() { return {kBitRows, std::size(kBitRows)}; }
ListTable AllListRows() { return {kListRows, std::size(kListRows)}; }
TextFieldTable AllTextFields() { return {kTextFields, std::size(kTextFields)}; }

}  // namespace codec
