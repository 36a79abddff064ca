#pragma once
// One Wi-Fi access point as the device reports it during a scan, and the
// event that carries it to the scan window.
#include <cstdint>

#include "link/PostedEvent.h"

#include <wx/event.h>

struct WifiApRecord {
    std::uint8_t ssid[34];       // 8-bit text, ends at its first NUL or the field's end
    std::uint8_t mac[6];         // all zero: the record names no access point
    std::int8_t rssi;            // received signal strength
    std::uint8_t channel;
    std::uint8_t authentication; // 0 unknown, 1 open, 2..7 secured kinds
    std::uint8_t moreFollows;    // not 0: more records follow this scan answer
};
static_assert(sizeof(WifiApRecord) == 44, "an access-point record is 44 bytes");

// An event posted as a command event is (id -1, integer 44) that carries its own copy of the record,
// so that nothing has to be freed by hand and a record queued to a window that
// goes away is not leaked.
class WifiApRecordEvent : public PostedEvent {
public:
    explicit WifiApRecordEvent(const WifiApRecord& record);
    const WifiApRecord& GetRecord() const { return record_; }
    wxEvent* Clone() const override { return new WifiApRecordEvent(*this); }

private:
    WifiApRecord record_;
};

wxDECLARE_EVENT(EVT_WIFI_AP_RECORD, WifiApRecordEvent);

// Implemented by a window that wants access-point records (the Wi-Fi scan
// window): it decides whether to accept a record (it drops them once the user
// has ended the scan) and queues it to itself with QueueWifiApRecord.
class WifiApReceiver {
public:
    virtual ~WifiApReceiver() = default;
    virtual void PostApRecord(const WifiApRecord& record) = 0;
};

// Queues an EVT_WIFI_AP_RECORD event with a copy of the record to `target`;
// the event is handled later on the GUI thread. Null target: nothing.
void QueueWifiApRecord(wxEvtHandler* target, const WifiApRecord& record);
