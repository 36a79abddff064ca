#pragma once
// The texts of the devices, written out by hand, text by text and model by
// model, from how a device sends and takes each one: where each travels in
// its setting's packets, how many characters of it decoding keeps and how
// many one write carries whole. The codec's text fields are held against
// this table (tests/models/codec_text_lengths_test.cpp), and the tests that
// give an emulated device every text at its full width build its packets
// from it.
#include <cstddef>

#include "codec/ModelId.h"
#include "codec/Records.h"

namespace testsupport {

// Characters per model, in ModelId order: qdm01, qdm03, qdm04, qdm04_92,
// qdm04_93, qdm05_94; 0 where the model has no such text.
struct Widths {
    std::size_t chars[kModelCount];
    std::size_t Of(ModelId model) const { return chars[static_cast<std::size_t>(model)]; }
};

// A text as the device sends and takes it.
struct DeviceText {
    const char* what;
    int field;           // the image field (of the list whose records hold it)
    std::size_t offset;  // the text's place in the field or record
    int setting;         // the setting whose packets carry it
    std::size_t at;      // its first byte in the packet, after the id (and the index of a list entry)
    Widths decoded;      // what the decoder keeps of a text the device sends
    Widths written;      // what one write carries whole
    bool decodes = true; // false: the device never sends it (the window holds what a file or an edit gave)
};

// The device's widths. Decoding keeps the whole text the device sends, on
// every model: a text field of n bytes keeps n characters, a text that fills
// it too (qdm04_92 and qdm05_94 end a shorter text at a NUL, every model at
// its first 0xFF); bytes sent unchanged keep what the packet gives (the
// amber-alert numbers 16, an internal command's number 24 of its 25, the
// second family's assistance numbers 25); a server's service number (24)
// and an assistance text (60) are kept as the packet's field gives them.
// Encoding: a padded text field of n bytes carries n characters; the SOS
// key, ManDown, wireless button and ripcord texts go with their 60th byte as
// NUL; the easy mode's battery text travels in 23 bytes, the Wi-Fi pass
// phrase in 63, an internal command's number and a server's service number
// in 24.
inline const DeviceText kDeviceTexts[] = {
    // what, image field and offset, setting that carries it, place in the packet, decoded, written
    {"device name", 3, 0, 3, 0, {{16, 16, 16, 16, 16, 16}}, {{16, 16, 16, 16, 16, 16}}},
    {"PIN code", 4, 0, 4, 0, {{4, 4, 4, 4, 4, 4}}, {{4, 4, 4, 4, 4, 4}}},
    {"service center", 8, 0, 8, 0, {{25, 25, 25, 25, 25, 25}}, {{25, 25, 25, 25, 25, 25}}},
    {"SOS event number", 24, offsetof(SosEventRecord, phoneNumber), 24, 1,
     {{24, 24, 24, 24, 24, 24}}, {{24, 24, 24, 24, 24, 24}}},
    {"SOS event name", 24, offsetof(SosEventRecord, name), 24, 25,
     {{13, 13, 13, 13, 13, 13}}, {{13, 13, 13, 13, 13, 13}}},
    {"SOS key text", 25, 0, 25, 0, {{60, 60, 60, 60, 60, 60}}, {{59, 59, 59, 59, 59, 59}}},
    {"ManDown text", 26, 0, 26, 0, {{60, 60, 60, 60, 60, 60}}, {{59, 59, 59, 59, 59, 59}}},
    {"wireless button text", 27, 0, 27, 0, {{60, 60, 60, 60, 60, 60}}, {{59, 59, 59, 59, 59, 59}}},
    {"emergency number text", 32, 0, 32, 0, {{4, 4, 4, 4, 4, 4}}, {{4, 4, 4, 4, 4, 4}}},
    {"GPRS id", 45, 0, 45, 0, {{25, 25, 25, 25, 25, 25}}, {{25, 25, 25, 25, 25, 25}}},
    {"GPRS service number", 46, 0, 46, 0, {{25, 25, 25, 25, 25, 25}}, {{25, 25, 25, 25, 25, 25}}},
    {"APN", 49, 0, 49, 0, {{48, 48, 48, 48, 48, 48}}, {{48, 48, 48, 48, 48, 48}}},
    {"GPRS user name", 50, 0, 50, 0, {{32, 32, 32, 32, 32, 32}}, {{32, 32, 32, 32, 32, 32}}},
    {"GPRS password", 51, 0, 51, 0, {{32, 32, 32, 32, 32, 32}}, {{32, 32, 32, 32, 32, 32}}},
    {"assistance call number", 58, offsetof(AssistanceNumberRecord, callNumber), 58, 0,
     {{25, 25, 25, 25, 25, 25}}, {{25, 25, 25, 25, 25, 25}}},
    {"assistance SMS number", 58, offsetof(AssistanceNumberRecord, smsNumber), 58, 25,
     {{25, 25, 25, 25, 25, 25}}, {{25, 25, 25, 25, 25, 25}}},
    {"assistance text", 58, offsetof(AssistanceNumberRecord, text), 173, 2,
     {{0, 60, 60, 60, 60, 60}}, {{0, 60, 60, 60, 60, 60}}},
    {"white-list number", 59, offsetof(WhiteListRecord, number), 59, 0,
     {{25, 25, 25, 25, 25, 25}}, {{25, 25, 25, 25, 25, 25}}},
    {"amber activation number", 134, 0, 134, 0, {{16, 16, 16, 16, 16, 16}}, {{25, 25, 25, 25, 25, 25}}},
    {"amber deactivation number", 135, 0, 135, 0, {{16, 16, 16, 16, 16, 16}}, {{25, 25, 25, 25, 25, 25}}},
    {"amber SOS text", 138, 0, 138, 0, {{60, 60, 60, 60, 60, 60}}, {{60, 60, 60, 60, 60, 60}}},
    {"address", 139, 0, 139, 0, {{60, 0, 0, 0, 0, 0}}, {{60, 0, 0, 0, 0, 0}}},
    {"internal command number", 144, offsetof(InternalCommandRecord, phoneNumber), 144, 1,
     {{24, 24, 24, 24, 24, 24}}, {{24, 24, 24, 24, 24, 24}}},
    {"internal command", 144, offsetof(InternalCommandRecord, command), 144, 25,
     {{60, 60, 60, 60, 60, 60}}, {{60, 60, 60, 60, 60, 60}}},
    {"file server URL", 151, 0, 151, 0, {{60, 60, 60, 60, 60, 60}}, {{60, 60, 60, 60, 60, 60}}, false},
    {"file name", 153, 0, 153, 0, {{60, 60, 60, 60, 60, 60}}, {{60, 60, 60, 60, 60, 60}}, false},
    {"server pass", 154, 0, 154, 0, {{60, 60, 60, 60, 60, 60}}, {{60, 60, 60, 60, 60, 60}}, false},
    {"server URL", 156, offsetof(MessageServerRecord, server_url), 156, 9,
     {{0, 60, 60, 60, 60, 60}}, {{0, 60, 60, 60, 60, 60}}},
    {"server service number", 156, offsetof(MessageServerRecord, service_number), 172, 0,
     {{0, 0, 24, 24, 24, 24}}, {{0, 0, 24, 24, 24, 24}}},
    {"ripcord SOS text", 171, 0, 171, 0, {{0, 0, 60, 0, 60, 0}}, {{0, 0, 59, 0, 59, 0}}},
    {"Wi-Fi SSID", 175, offsetof(WifiNetworkSetting, ssid), 175, 0,
     {{0, 0, 32, 32, 32, 32}}, {{0, 0, 32, 32, 32, 32}}},
    {"Wi-Fi pass phrase", 175, offsetof(WifiNetworkSetting, passphrase), 175, 33,
     {{0, 0, 64, 64, 64, 64}}, {{0, 0, 63, 63, 63, 63}}},
    {"easy mode GSM text", 190, offsetof(EasyModeTexts, gsm_text), 190, 0,
     {{0, 0, 24, 0, 24, 0}}, {{0, 0, 24, 0, 24, 0}}},
    {"easy mode GPS text", 190, offsetof(EasyModeTexts, gps_text), 190, 24,
     {{0, 0, 24, 0, 24, 0}}, {{0, 0, 24, 0, 24, 0}}},
    {"easy mode battery text", 190, offsetof(EasyModeTexts, bat_text), 190, 48,
     {{0, 0, 24, 0, 24, 0}}, {{0, 0, 23, 0, 23, 0}}},
    {"amber call number", 193, 0, 193, 0, {{0, 0, 16, 0, 16, 0}}, {{0, 0, 24, 0, 24, 0}}},
    {"beacon name filter", 196, 0, 196, 0, {{0, 0, 0, 32, 32, 32}}, {{0, 0, 0, 32, 32, 32}}},
};

}  // namespace testsupport
