#pragma once
// The computer's commands to a device (byte 0 of its packets and their
// sub-codes) and the access states of a session: one definition each, for
// the command layer, the models' encoders and the emulator alike.
#include <cstdint>

namespace proto {

constexpr std::uint8_t kWriteSetting = 0x01;     // [0x01, id, value]
constexpr std::uint8_t kWriteListEntry = 0x02;   // [0x02, id, index, entry]
constexpr std::uint8_t kRequestSetting = 0x03;   // [0x03, id]
// Device-information queries, sent alone, in this order after the link comes up.
constexpr std::uint8_t kQueryIdentity = 0x0D;
constexpr std::uint8_t kQueryImei = 0x0E;
constexpr std::uint8_t kQueryHardwareCode = 0x13;
constexpr std::uint8_t kQueryRevision = 0x0F;
constexpr std::uint8_t kQueryGpsFirmware = 0x10;
constexpr std::uint8_t kQueryModuleInfo = 0x2B;
constexpr std::uint8_t kInfoQueries[6] = {kQueryIdentity,    kQueryImei,         kQueryHardwareCode,
                                          kQueryRevision,    kQueryGpsFirmware,  kQueryModuleInfo};
constexpr std::uint8_t kResetToDefaults = 0x15;  // [0x15]
constexpr std::uint8_t kReboot = 0x16;           // [0x16]
constexpr std::uint8_t kTest = 0x20;             // [0x20, sub-code, ...]
constexpr std::uint8_t kTestStopRfLearn = 0x00;  // [0x20, 0x00]
constexpr std::uint8_t kTestStartRfLearn = 0x03; // [0x20, 0x03]; answered by packet 71
constexpr std::uint8_t kTestPlayTone = 0x05;     // [0x20, 0x05, tone, volume]
constexpr std::uint8_t kTestVibra = 0x08;        // [0x20, 0x08, pattern]
constexpr std::uint8_t kPreviewContrast = 0x29;  // [0x29, contrast]
constexpr std::uint8_t kSession = 0x2C;          // [0x2C, sub-code, ...]
constexpr std::uint8_t kSessionAccessRequest = 0xAA;   // [0x2C, 0xAA]; answered by packet 76
constexpr std::uint8_t kSessionLogin = 0x55;           // [0x2C, 0x55, password field (16)]
constexpr std::uint8_t kSessionChangePassword = 0xCC;  // [0x2C, 0xCC, old (16), new (16)]
constexpr std::uint8_t kSessionEnd = 0xDD;             // [0x2C, 0xDD]
constexpr int kPasswordFieldBytes = 16;  // low byte of each character, then 0xFF, no NUL
constexpr int kLoginPacketLength = 2 + kPasswordFieldBytes;                // 18
constexpr int kChangePasswordPacketLength = 2 + 2 * kPasswordFieldBytes;   // 34
constexpr std::uint8_t kFileReply = 0x30;        // [0x30, sub-command, handle (4, BE), result (4, BE)]
constexpr int kFileReplyLength = 10;
constexpr std::uint8_t kWifiScan = 0x31;         // [0x31, 0x01, channel]
constexpr std::uint8_t kWifiScanStart = 0x01;
constexpr std::uint8_t kWifiScanAllChannels = 255;

// The device's answers to the queries above (byte 0 of its packets).
constexpr std::uint8_t kIdentity = 0;        // [0, fields separated by NUL]: product code, ..., firmware
constexpr std::uint8_t kHardwareCode = 61;   // [61, 24 bytes]
constexpr std::uint8_t kImei = 63;           // [63, 16 bytes of text]
constexpr std::uint8_t kRevision = 64;       // [64, 26 bytes of text]
constexpr std::uint8_t kGpsFirmware = 65;    // [65, unused, 26 bytes of text]; 0xFF first: none
constexpr std::uint8_t kAccessAnswer = 76;   // [76, answer]: 0xFF granted, other: password required
constexpr std::uint8_t kAccessGranted = 0xFF;
constexpr std::uint8_t kModuleInfo = 77;     // [77, 23 bytes]

// Byte 0 of the packet with which the device answers a computer packet, once
// it has acknowledged it: a request's setting, a query's information code;
// -1 for a packet the device answers with its acknowledgement alone.
constexpr int AnswerCodeOf(const std::uint8_t* packet, int length) {
    if (packet == nullptr || length < 1) return -1;
    switch (packet[0]) {
    case kRequestSetting: return length == 2 ? packet[1] : -1;
    case kQueryIdentity: return kIdentity;
    case kQueryImei: return kImei;
    case kQueryHardwareCode: return kHardwareCode;
    case kQueryRevision: return kRevision;
    case kQueryGpsFirmware: return kGpsFirmware;
    case kQueryModuleInfo: return kModuleInfo;
    case kSession: return length == 2 && packet[1] == kSessionAccessRequest ? kAccessAnswer : -1;
    default: return -1;
    }
}

}  // namespace proto

// The model's access state of the current session: no answer yet, access
// requested, access granted, password required.
enum : std::uint8_t { kSessionNone = 0, kSessionRequested = 1, kSessionGranted = 2, kSessionPassword = 3 };
