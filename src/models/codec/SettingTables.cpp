#include "models/codec/SettingTables.h"

#include <iterator>

#include "models/codec/Records.h"

namespace codec {
namespace {

using namespace models;
using F = ScalarForm;

// Single settings. Ids in ascending order; a model has the rows whose mask
// holds its bit (an id may have several rows with disjoint masks).
constexpr ScalarRow kScalarRows[] = {
    // id  models        form                  width aux flags
    {3, kQdm04Twins, F::Text, 16, 0, 0},              // device name
    {4, kQdm04Twins, F::Bytes, 4, 0, 0},              // PIN code: four characters, no terminator
    {6, kQdm04Twins, F::U16LE, 2, 0, 0},              // lost GSM beep tone interval
    {7, kQdm04Twins, F::U8, 1, 0, 0},                 // white list mode
    {8, kQdm04Twins, F::Text, 25, 0, 0},              // service center number
    {9, kQdm04Twins, F::U8, 1, 0, 0},                 // request header translation
    {10, kQdm04Twins, F::U8, 1, 0, 0},                // response header translation
    {11, kQdm04Twins, F::U8, 1, 0, 0},                // automatic answer
    {12, kQdm04Twins, F::U16LE, 2, 0, 0},             // sleep time
    {13, kQdm04Twins, F::U16LE, 2, 0, 0},             // max GPS/GNSS search time
    {14, kQdm04Twins, F::Bits, 1, 0, 0},              // status messages
    {15, kQdm04Twins, F::U8, 1, 0, 0},                // SOS key activation mode
    {16, kQdm04Twins, F::U8, 1, 0, 0},                // activation method timeout
    {17, kQdm04Twins, F::U16LE, 2, 0, 0},             // GPS/GNSS on time
    {18, kQdm04Twins, F::U8, 1, 0, 0},                // cancellation period
    {19, kQdm04Twins, F::U8, 1, 0, 0},                // END key timeout
    {20, kQdm04Twins, F::U8, 1, 0, 0},                // display
    {21, kQdm04Twins, F::U8, 1, 0, 0},                // vibrator
    {25, kQdm04Twins, F::TextRawOut, 60, 0, 0},       // SOS key text
    {26, kQdm04Twins, F::TextRawOut, 60, 0, 0},       // ManDown text
    {27, kQdm04Twins, F::TextRawOut, 60, 0, 0},       // wireless button text
    {29, kQdm04Twins, F::U8, 1, 0, 0},                // event start delay
    {30, kQdm04Twins, F::U16LE, 2, 0, 0},             // call timeout
    {31, kQdm04Twins, F::U8, 1, 0, 0},                // full SOS cycles
    {32, kQdm04Twins, F::Text, 4, 0, 0},              // emergency number text
    {33, kQdm04Twins, F::U8, 1, 0, 0},                // post emergency beep
    {34, kQdm04Twins, F::Bits, 1, 0, 0},              // RSLP settings
    {35, kQdm04Twins, F::U8, 1, 0, 0},                // alerts when
    {36, kQdm04Twins, F::U8, 1, 0, 0},                // sensor mode
    {37, kQdm04Twins, F::U8, 1, 0, 0},                // polling interval
    {38, kQdm04Twins, F::U16LE, 2, 0, 0},             // no alarm duration
    {39, kQdm04Twins, F::U16LE, 2, 0, 0},             // pre-alarm duration
    {40, kQdm04Twins, F::U8, 1, 0, 0},                // normal status delay
    {41, kQdm04Twins, F::U16LE, 2, 0, 0},             // motion sensitivity
    {42, kQdm04Twins, F::U8, 1, 0, 0},                // tilt angle
    {43, kQdm04Twins, F::U8, 1, 0, 0},                // activate in idle
    {44, kQdm04Twins, F::U8, 1, 0, 0},                // GPRS usage
    {45, kQdm04Twins, F::Text, 25, 0, 0},             // GPRS id
    {46, kQdm04Twins, F::Text, 25, 0, 0},             // GPRS service number
    {49, kQdm04Twins, F::Text, 48, 0, 0},             // APN
    {50, kQdm04Twins, F::Text, 32, 0, 0},             // user name
    {51, kQdm04Twins, F::Text, 32, 0, 0},             // GPRS password
    {52, kQdm04Twins, F::Bytes, 4, 0, 0},             // DNS1, first byte = first number
    {53, kQdm04Twins, F::Bytes, 4, 0, 0},             // DNS2
    {54, kQdm04Twins, F::U8, 1, 0, 0},                // international roaming blocking
    {55, kQdm04Twins, F::U32LE, 4, 0, 0},             // heartbeat interval
    {56, kQdm04Twins, F::U32LE, 4, 0, 0},             // reconnect interval
    {57, kQdm04Twins, F::U8, 1, 0, 0},                // connection mode
    {120, kQdm04Twins, F::U8, 1, 0, 0},               // AGNSS mode
    {121, kQdm04Twins, F::U8, 1, 0, 0},               // post emergency mode
    {122, kQdm04Twins, F::U8, 1, 0, 0},               // power-off key disabled
    {123, kQdm04Twins, F::U8, 1, 0, 0},               // motion sensitive
    {124, kQdm04Twins, F::U8, 1, 0, 0},               // motion sensitivity
    {127, kQdm04Twins, F::U8, 1, 0, kNoMark},         // display contrast
    {128, kQdm04Twins, F::U8, 1, 0, 0},               // sleep mode, in the device's form
    {129, kQdm04Twins, F::U8, 1, 0, 0},               // alarm call continue
    {130, kQdm04Twins, F::Ignored, 0, 0, 0},          // password: never stored
    {131, kQdm04Twins, F::Bits, 1, 0, 0},             // amber alert
    {133, kQdm04Twins, F::U8, 1, 0, 0},               // beacon location enabled
    {134, kQdm04Twins, F::RawInPaddedOut, 25, 16, 0}, // activation phone number
    {135, kQdm04Twins, F::RawInPaddedOut, 25, 16, 0}, // deactivation phone number
    {136, kQdm04Twins, F::U32LE, 4, 0, 0},            // pre-alarm time
    {137, kQdm04Twins, F::U32LE, 4, 0, 0},            // automatic mode time
    {138, kQdm04Twins, F::RawInPaddedOut, 60, 60, 0}, // amber alert SOS text
    {140, kQdm04Twins, F::U16LE, 2, 0, 0},            // SOS ACK response time
    {141, kQdm04Twins, F::U8, 1, 0, 0},               // SRD receiver sleep duration
    {142, kQdm04Twins, F::U8, 1, 0, 0},               // beacon SRD search duration
    {143, kQdm04Twins, F::U8Flag, 1, 0, 0},           // low battery warning forwarding
    {146, kQdm04Twins, F::Bits, 1, 0, 0},             // self-test
    {151, kQdm04Twins, F::Bytes, 60, 0, kEncodeOnly}, // file server URL
    {152, kQdm04Twins, F::U16BE, 2, 0, kEncodeOnly},  // file server port number
    {153, kQdm04Twins, F::Bytes, 60, 0, kEncodeOnly}, // file name
    {154, kQdm04Twins, F::Bytes, 60, 0, kEncodeOnly}, // server pass
    {158, kQdm04Twins, F::U8, 1, 0, 0},               // OSM message tone
    {159, kQdm04Twins, F::EnvironmentTones, 0, 5, 0}, // tones of environments 2..6
    {161, kQdm04Twins, F::U32LE, 4, 0, 0},            // time
    {162, kQdm04Twins, F::Bits, 1, 0, 0},             // charging station actions
    {163, kQdm04Twins, F::U16LE, 2, 0, 0},            // no movement duration
    {164, kQdm04Twins, F::Display, sizeof(DisplaySettings), 0, 0},
    {165, kQdm04Twins, F::U8, 1, 0, 0},               // alert cycle repeat
    {166, kQdm04Twins, F::U8FlagOut, 1, 0, 0},        // freefall enabled
    {167, kQdm04Twins, F::U8FlagOut, 1, 0, 0},        // impact enabled
    {168, kQdm04Twins, F::U8, 1, 0, 0},               // ripcord
    {169, kQdm04Twins, F::U8Flag, 1, 0, 0},           // ripcord cancel enabled
    {170, kQdm04Twins, F::Economy, sizeof(RealtimeEconomyMode), 0, 0},
    {171, kQdm04Twins, F::TextRawOut, 60, 0, 0},      // ripcord SOS text
    {174, kQdm04Twins, F::U8Flag, 1, 0, 0},           // incoming call reject/end
    {175, kQdm04Twins, F::WifiNetwork, sizeof(WifiNetworkSetting), 0, 0},
    {177, kQdm04Twins, F::U8Flag, 1, 0, 0},           // show beacon name on display
    {178, kQdm04Twins, F::U8Flag, 1, 0, 0},           // use forced GPRS acknowledge
    {182, kQdm04Twins, F::UiKeyMode, 1, 0, 0},        // UI key mode
    {183, kQdm04Twins, F::U32BE, 4, 0, 0},            // pause time
    {184, kQdm04Twins, F::U32BE, 4, 0, 0},            // GPS/GNSS position validity period
    {185, kQdm04Twins, F::U8Flag, 1, 0, 0},           // use fixed position source
    {186, kQdm04Twins, F::U8, 1, 0, 0},               // beacon sort & send
    {188, kQdm04Twins, F::U8, 1, 0, 0},               // silent call initiation
    {189, kQdm04Twins, F::U8, 1, 0, 0},               // hide call numbers
    {190, kQdm04Twins, F::EasyMode, sizeof(EasyModeTexts), 0, 0},
    {191, kQdm04Twins, F::U8, 1, 0, 0},               // haptic vibra feedback
    {192, kQdm04Twins, F::U16BE, 2, 0, 0},            // beacon data preserve time
    {193, kQdm04Twins, F::RawInPaddedOut, 24, 16, 0}, // amber alert call number
    {194, kQdm04_93, F::U8, 1, 0, 0},                 // BLE beacon scan enabled
    {195, kQdm04_93, F::U8, 1, 0, 0},                 // Wi-Fi AP scan enabled
    {196, kQdm04_93, F::RawInPaddedOut, 32, 32, 0},   // filtering by beacon name
    {197, kQdm04Twins, F::U8Max2, 1, 0, 0},           // low battery warning mode
};

constexpr BitRow kBitRows[] = {
    // id  models       image packet width
    {14, kQdm04Twins, 0, 6, 1},   // ManDown on/off
    {14, kQdm04Twins, 1, 5, 1},   // power off
    {14, kQdm04Twins, 2, 4, 1},   // power on
    {14, kQdm04Twins, 3, 3, 1},   // undocked
    {14, kQdm04Twins, 4, 2, 1},   // docked
    {14, kQdm04Twins, 5, 0, 2},   // low battery
    {14, kQdm04Twins, 7, 7, 1},   // ManDown pre-alarm
    {34, kQdm04Twins, 0, 0, 1},   // message resending
    {34, kQdm04Twins, 1, 1, 1},   // use Google format
    {131, kQdm04Twins, 0, 7, 1},  // acknowledgement needed
    {131, kQdm04Twins, 1, 6, 1},  // phone number type
    {131, kQdm04Twins, 2, 0, 4},  // mode
    {146, kQdm04Twins, 0, 0, 1},  // DIN 0825 enabled
    {146, kQdm04Twins, 1, 1, 1},  // DIN 0825 wait for acknowledgement
    {146, kQdm04Twins, 2, 2, 1},  // DIN 0825 power-off docking information
    {162, kQdm04Twins, 0, 0, 1},  // turn off when placed on the charging station
    {162, kQdm04Twins, 1, 1, 1},  // turn on when removed from the charging station
};

using L = ListForm;
using M = ListMark;
constexpr ListRow kListRows[] = {
    // id  models       form                  mark                    storage param
    {24, kQdm04Twins, L::SosEvent, M::WholeOnLast, 24, 0},
    {28, kQdm04Twins, L::WirelessId, M::WholeOnLast, 28, 0},
    {58, kQdm04Twins, L::AssistanceNumbers, M::PerEntry, 58, 0},
    {59, kQdm04Twins, L::WhiteList, M::WholeOnLast, 59, 3},
    {144, kQdm04Twins, L::InternalCommand, M::WholeEvery, 144, 0},
    {156, kQdm04Twins, L::MessageServer, M::ServerNibbles, 156, 0},
    {157, kQdm04Twins, L::Environment, M::EnvironmentAndTones, 157, 0},
    {172, kQdm04Twins, L::ServiceNumber, M::PerEntry, 156, 0},
    {173, kQdm04Twins, L::AssistanceText, M::PerEntry, 58, 0},
    {181, kQdm04Twins, L::UiKey, M::PerEntry, 181, 0},
    {187, kQdm04Twins, L::MuteButtonTone, M::PerEntry, 157, 0},
};

// Entries per list setting, columns in ModelId order:
// qdm01, qdm03, qdm04, qdm04_92, qdm04_93, qdm05_94.
struct EntryCounts {
    std::uint8_t id;
    std::uint8_t count[kModelCount];
};
constexpr EntryCounts kEntryCounts[] = {
    {24, {10, 10, 10, 10, 10, 10}},  // SOS events
    {28, {5, 5, 5, 5, 5, 5}},        // wireless alert units
    {58, {4, 4, 4, 4, 4, 4}},        // assistance numbers
    {59, {16, 16, 16, 16, 16, 16}},  // white list
    {144, {4, 4, 4, 4, 4, 4}},       // internal commands
    {156, {0, 3, 4, 4, 4, 4}},       // message servers
    {157, {0, 6, 7, 6, 7, 6}},       // environments
    {172, {0, 0, 4, 4, 4, 4}},       // service numbers of the message servers
    {173, {0, 4, 4, 4, 4, 4}},       // texts of the assistance numbers
    {181, {0, 0, 2, 0, 2, 0}},       // UI keys
    {187, {0, 0, 7, 6, 7, 6}},       // mute button tone
};

constexpr ModelTraits kTraits[kModelCount] = {
    // model            last id  text rule              file   scan record
    {ModelId::qdm01, 146, TextRule::UntilFF, false, 0},
    {ModelId::qdm03, 173, TextRule::UntilFF, true, 0},
    {ModelId::qdm04, 197, TextRule::UntilFF, true, 1},
    {ModelId::qdm04_92, 197, TextRule::Terminated, true, 1},
    {ModelId::qdm04_93, 197, TextRule::UntilFF, true, 1},
    {ModelId::qdm05_94, 198, TextRule::Terminated, true, 2},
};

// Image order of the qdm04 twins up to setting 193; they differ only after it.
constexpr std::uint8_t kQdm04TwinsOrder[] = {
    3,   4,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,
    21,  24,  25,  26,  27,  138, 28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,
    39,  40,  41,  42,  43,  44,  45,  46,  49,  50,  51,  52,  53,  54,  55,  56,  57,
    58,  59,  127, 128, 123, 124, 120, 129, 121, 122, 133, 131, 134, 135, 136, 137, 140,
    141, 142, 143, 146, 144, 151, 152, 153, 154, 156, 157, 158, 161, 162, 163, 165, 164,
    166, 167, 168, 169, 170, 171, 174, 175, 177, 178, 181, 182, 183, 184, 185, 186, 188,
    189, 190, 191, 192, 193,
};
constexpr std::uint8_t kQdm04Tail[] = {197};
constexpr std::uint8_t kQdm04_93Tail[] = {194, 195, 196, 197};

template <std::size_t N>
void Append(std::vector<std::uint8_t>& out, const std::uint8_t (&ids)[N]) {
    out.insert(out.end(), std::begin(ids), std::end(ids));
}

}  // namespace

const ModelTraits& TraitsOf(ModelId model) {
    for (const auto& t : kTraits)
        if (t.model == model) return t;
    return kTraits[0];  // unreachable: every model has traits
}

const ScalarRow* FindScalarRow(ModelId model, int id) {
    for (const auto& row : kScalarRows)
        if (row.id == id && ModelIn(model, row.models)) return &row;
    return nullptr;
}

const ListRow* FindListRow(ModelId model, int id) {
    for (const auto& row : kListRows)
        if (row.id == id && ModelIn(model, row.models)) return &row;
    return nullptr;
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
    case ListForm::AssistanceNumbers: return sizeof(AssistanceNumberRecord);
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
    switch (model) {
    case ModelId::qdm04:
        Append(order, kQdm04TwinsOrder);
        Append(order, kQdm04Tail);
        break;
    case ModelId::qdm04_93:
        Append(order, kQdm04TwinsOrder);
        Append(order, kQdm04_93Tail);
        break;
    default:
        break;  // rows and image of the other models are added with their tables
    }
    return order;
}

ScalarTable AllScalarRows() { return {kScalarRows, std::size(kScalarRows)}; }
BitTable AllBitRows() { return {kBitRows, std::size(kBitRows)}; }
ListTable AllListRows() { return {kListRows, std::size(kListRows)}; }

}  // namespace codec
