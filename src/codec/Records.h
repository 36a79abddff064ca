#pragma once
// The fixed-size records that live inside a settings image: the entries of
// the list settings and the parts of the compound settings. They are packed
// (no padding, alignment 1) so that they can be addressed anywhere in the
// image; the list-entry dialogs edit them in place.
//
// Text fields (char[n]) hold ISO-8859-1 bytes. A text that fills its field
// has no terminator, and a field received unchanged from the device may end
// in 0xFF padding: read them with Latin1FieldToString / Latin1FieldLength
// (device/Latin1.h), which stop at the width, the first NUL or the first 0xFF.
// Numbers wider than a byte are byte arrays, stored low byte first and read
// and written through the accessors.
#include <cstddef>
#include <cstdint>

#include "codec/ByteOrder.h"

#pragma pack(push, 1)

// One SOS event (setting 24).
struct SosEventRecord {
    std::uint8_t eventType;   // 2 voice call, 1 no phone number; 3, 4, 5, 6, 0x83 message kinds
    char phoneNumber[24];
    char name[13];
    std::uint8_t retries;     // 0..5
    std::uint8_t group;       // 0..9
};

// The radio id of one wireless alarm button (setting 28); 0 = not used.
struct WirelessAlertUnitId {
    std::uint8_t id[2];
    std::uint16_t Get() const { return bytes::GetLE16(id); }
    void Set(std::uint16_t v) { bytes::PutLE16(id, v); }
};

// One assistance number (setting 58: the two numbers; setting 173: text and type).
struct AssistanceNumberRecord {
    char callNumber[25];
    char smsNumber[25];
    char text[60];
    std::uint8_t smsType;     // 0 RSLP, 1 Google, 2 text only
};

// One white-list entry (setting 59).
struct WhiteListRecord {
    static constexpr std::uint8_t kTrgBit = 0x01;  // actions
    static constexpr std::uint8_t kLocBit = 0x02;
    std::uint8_t capability;  // 1: the editor also offers "Silent HF answer"; never sent or received
    char number[25];
    std::uint8_t callMode;    // 0 blocked, 1 allowed, 2 automatic, 3 hands-free automatic, 4 silent hands-free
    std::uint8_t actions;     // bit 0 TRG, bit 1 LOC; other bits kept by decoding
};

// One internal device command (setting 144).
struct InternalCommandRecord {
    std::uint8_t mode;        // 0 off, 1 at start-up, 2 after an emergency
    char phoneNumber[25];
    char command[60];
};

// One message server (setting 156) with its service number (setting 172).
struct MessageServerRecord {
    std::uint8_t index_max;         // servers in use (read in entry 0): qdm03 the device's index byte as it
                                    // stands; the second family the count it names (ServerCountOf), at most
                                    // the list's length, the device's byte being kept beside the image's
                                    // block (SettingsImage) and the count sent in both nibbles
    std::uint8_t format;            // 0 none, 1 SSL/TLS
    std::uint8_t protocol;          // 0 RSLP, 1 Google
    std::uint8_t server_portnum[2];
    std::uint8_t messages[4];       // kept and sent back unchanged
    char server_url[60];
    char service_number[25];

    std::uint16_t Port() const { return bytes::GetLE16(server_portnum); }
    void SetPort(std::uint16_t v) { bytes::PutLE16(server_portnum, v); }
    std::uint32_t Messages() const { return bytes::GetLE32(messages); }
    void SetMessages(std::uint32_t v) { bytes::PutLE32(messages, v); }
};

// One environment (setting 157; its tone: setting 159; flag bit 3: setting 187).
struct EnvironmentRecord {
    static constexpr std::uint8_t kVibraBit = 0x01;
    static constexpr std::uint8_t kLightBit = 0x02;
    static constexpr std::uint8_t kMuteButtonToneBit = 0x08;
    static constexpr std::uint8_t kNoTone = 0xFF;
    static constexpr std::uint8_t kMaxTone = 11;

    std::uint8_t earp_volume;
    std::uint8_t tone_volume;
    std::uint8_t flags;       // bit 0 vibra_usage, bit 1 light_usage, bit 3 mute button tone
    std::uint8_t tone;        // 0..11, 0xFF none

    // The mute button tone (setting 187) has this one store, used by the
    // packets, the environment dialog and the settings files alike.
    bool MuteButtonTone() const { return (flags & kMuteButtonToneBit) != 0; }
    void SetMuteButtonTone(bool on) {
        flags = static_cast<std::uint8_t>(on ? (flags | kMuteButtonToneBit)
                                             : (flags & ~kMuteButtonToneBit));
    }
};

// The three status texts of the easy mode (setting 190).
struct EasyModeTexts {
    char gsm_text[24];
    char gps_text[24];
    char bat_text[24];
};

// Display settings (setting 164).
struct DisplaySettings {
    std::uint8_t display_on_time[4];
    std::uint8_t show;              // low nibble display_clock, high nibble display_date
    std::uint8_t clock_show_time[4];
    std::uint8_t time_offset[4];    // signed: the time-zone offset in seconds
    std::uint8_t timezone[2];
    std::uint8_t clock_contrast;
    std::uint8_t orientation;
    std::uint8_t dst;

    std::uint32_t DisplayOnTime() const { return bytes::GetLE32(display_on_time); }
    void SetDisplayOnTime(std::uint32_t v) { bytes::PutLE32(display_on_time, v); }
    std::uint32_t ClockShowTime() const { return bytes::GetLE32(clock_show_time); }
    void SetClockShowTime(std::uint32_t v) { bytes::PutLE32(clock_show_time, v); }
    std::int32_t TimeOffset() const { return static_cast<std::int32_t>(bytes::GetLE32(time_offset)); }
    void SetTimeOffset(std::int32_t v) { bytes::PutLE32(time_offset, static_cast<std::uint32_t>(v)); }
    std::uint16_t Timezone() const { return bytes::GetLE16(timezone); }
    void SetTimezone(std::uint16_t v) { bytes::PutLE16(timezone, v); }
};

// Realtime economy mode (setting 170).
struct RealtimeEconomyMode {
    std::uint8_t enabled;
    std::uint8_t param1[4];
    std::uint8_t param2[4];
    std::uint8_t param3[4];

    // Parameters 0..2 (param1..param3); any other index reads param3.
    std::uint32_t Param(int i) const { return bytes::GetLE32(i == 0 ? param1 : i == 1 ? param2 : param3); }
    void SetParam(int i, std::uint32_t v) { bytes::PutLE32(i == 0 ? param1 : i == 1 ? param2 : param3, v); }
};

// The Wi-Fi network the device joins (setting 175).
struct WifiNetworkSetting {
    char ssid[32];
    std::uint8_t authentication;
    char passphrase[64];
};

#pragma pack(pop)

static_assert(sizeof(SosEventRecord) == 40, "SosEventRecord is 40 bytes");
static_assert(offsetof(SosEventRecord, phoneNumber) == 1 && offsetof(SosEventRecord, name) == 25 &&
                  offsetof(SosEventRecord, retries) == 38 && offsetof(SosEventRecord, group) == 39,
              "SosEventRecord field offsets");
static_assert(sizeof(WirelessAlertUnitId) == 2, "WirelessAlertUnitId is 2 bytes");
static_assert(sizeof(AssistanceNumberRecord) == 111, "AssistanceNumberRecord is 111 bytes");
static_assert(offsetof(AssistanceNumberRecord, smsNumber) == 25 &&
                  offsetof(AssistanceNumberRecord, text) == 50 &&
                  offsetof(AssistanceNumberRecord, smsType) == 110,
              "AssistanceNumberRecord field offsets");
static_assert(sizeof(WhiteListRecord) == 28, "WhiteListRecord is 28 bytes");
static_assert(offsetof(WhiteListRecord, number) == 1 && offsetof(WhiteListRecord, callMode) == 26 &&
                  offsetof(WhiteListRecord, actions) == 27,
              "WhiteListRecord field offsets");
static_assert(sizeof(InternalCommandRecord) == 86, "InternalCommandRecord is 86 bytes");
static_assert(offsetof(InternalCommandRecord, phoneNumber) == 1 &&
                  offsetof(InternalCommandRecord, command) == 26,
              "InternalCommandRecord field offsets");
static_assert(sizeof(MessageServerRecord) == 94, "MessageServerRecord is 94 bytes");
static_assert(offsetof(MessageServerRecord, server_portnum) == 3 &&
                  offsetof(MessageServerRecord, messages) == 5 &&
                  offsetof(MessageServerRecord, server_url) == 9 &&
                  offsetof(MessageServerRecord, service_number) == 69,
              "MessageServerRecord field offsets");
static_assert(sizeof(EnvironmentRecord) == 4, "EnvironmentRecord is 4 bytes");
static_assert(sizeof(EasyModeTexts) == 72, "EasyModeTexts is 3 x 24 bytes");
// The easy mode's texts in the order they travel.
inline constexpr std::size_t kEasyModeTextOffsets[3] = {
    offsetof(EasyModeTexts, gsm_text), offsetof(EasyModeTexts, gps_text), offsetof(EasyModeTexts, bat_text)};
static_assert(sizeof(DisplaySettings) == 18, "DisplaySettings is 18 bytes");
static_assert(offsetof(DisplaySettings, show) == 4 && offsetof(DisplaySettings, time_offset) == 9 &&
                  offsetof(DisplaySettings, timezone) == 13 && offsetof(DisplaySettings, dst) == 17,
              "DisplaySettings field offsets");
static_assert(sizeof(RealtimeEconomyMode) == 13, "RealtimeEconomyMode is 13 bytes");
static_assert(sizeof(WifiNetworkSetting) == 97, "WifiNetworkSetting is 97 bytes");
