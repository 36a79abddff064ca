/*
 * Puts a copy of an access-point record into a window's event queue, tagged with the record's size
 * as the event's integer.
 */
#include "device/WifiApRecord.h"

wxDEFINE_EVENT(EVT_WIFI_AP_RECORD, WifiApRecordEvent);

WifiApRecordEvent::WifiApRecordEvent(const WifiApRecord& record)
    : PostedEvent(EVT_WIFI_AP_RECORD, -1), record_(record) {
    SetInt(static_cast<int>(sizeof(WifiApRecord)));
}

void QueueWifiApRecord(wxEvtHandler* target, const WifiApRecord& record) {
    if (!target) return;
    wxQueueEvent(target, new WifiApRecordEvent(record));
}
