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

}  // namespace proto

// The model's access state of the current session: no answer yet, access
// requested, access granted, password required.
enum : std::uint8_t { kSessionNone = 0, kSessionRequested = 1, kSessionGranted = 2, kSessionPassword = 3 };
