#pragma once
// Host names of the family's two default servers: the "Quib trackdesk"
// service and the "Quib Outpost" service. The help texts name them, and the
// message-server dialog switches the Outpost port with the security choice.
namespace defaultservers {
constexpr const char* kTrackdeskHost = "trackdesk.quib-safety.net";
constexpr const char* kOutpostHost = "outpost.quib-safety.net";
// Ports of the Outpost server without and with SSL/TLS.
constexpr int kOutpostPlainPort = 8484;
constexpr int kOutpostSecurePort = 8486;
}  // namespace defaultservers
