#pragma once
// Every message the tool and a device exchange, in one place: the command
// codes of the computer's packets, the codes of the device's information
// packets, and the fixed sizes of their forms. A packet is the payload of one
// link frame (1 to 127 bytes). The two directions have separate code spaces:
// byte 0 of a computer packet is a command code; byte 0 of a device packet is
// a setting id (3..59, 120..198) or an information code.
//
// Setting packets (forms per setting in SettingTables.cpp):
//   computer  [kWriteSetting, id, value]          device [id, value]
//   computer  [kWriteListEntry, id, index, entry] device [id, index, entry]
//   computer  [kRequestSetting, id]               answered by the setting's packet(s)
#include <cstddef>
#include <cstdint>

#include "device/DeviceCommands.h"

namespace proto {

constexpr int kMaxPacket = 127;             // largest payload of one frame
constexpr std::uint8_t kAckByte = 0xFF;     // the device's acknowledgement, consumed by the link
constexpr int kEncodeBufferSize = 256;      // encoders build into a zeroed buffer of this size

// Command codes of the computer's packets: device/DeviceCommands.h.

// --- device to computer: information codes (byte 0) ---
// The answers to the computer's queries (kIdentity, kHardwareCode, kImei,
// kRevision, kGpsFirmware, kAccessAnswer, kModuleInfo): device/DeviceCommands.h.
// (qdm01's kGpsFirmware: [65, flag, text after a prefix].)
constexpr std::uint8_t kResponseValue = 71;  // [71, value high, value low] (qdm01: low first)
constexpr std::uint8_t kFileService = 79;    // [79, sub-command, ...]: 0 open, 1 append, 3 close
constexpr std::uint8_t kWifiAccessPoint = 81;// [81, 44 bytes] (qdm05_94: [81, 0, 44 bytes])

constexpr int kHardwareCodeBytes = 24;
constexpr int kImeiBytes = 16;
constexpr int kRevisionBytes = 26;
constexpr int kGpsFirmwareBytes = 26;
constexpr int kModuleInfoLength = 24;        // whole packet 77
constexpr int kWifiRecordBytes = 44;

// Text fields whose packet field is narrower than the image's (the lengths
// that decoding keeps and a write carries of them: SettingTables' text fields).
constexpr std::size_t kCommandNumberBytes = 24;   // an internal command's number (144)
constexpr std::size_t kServiceNumberBytes = 24;   // a server's service number (172)
constexpr std::size_t kWifiSsidBytes = 32;        // the Wi-Fi network (175): SSID, then
constexpr std::size_t kWifiPassphraseBytes = 63;  // authentication byte and passphrase
constexpr std::size_t kEasyModeSlotBytes[3] = {24, 24, 23};  // the easy mode's texts (190) as sent

// File-service sub-commands (packet 79 and its reply 0x30).
constexpr std::uint8_t kFileOpen = 0;
constexpr std::uint8_t kFileAppend = 1;
constexpr std::uint8_t kFileClose = 3;

// True for the codes of the device's information packets.
constexpr bool IsInformationCode(std::uint8_t code) {
    return code == kIdentity || code == kHardwareCode || code == kImei || code == kRevision ||
           code == kGpsFirmware || code == kResponseValue || code == kAccessAnswer ||
           code == kModuleInfo || code == kFileService || code == kWifiAccessPoint;
}

}  // namespace proto
