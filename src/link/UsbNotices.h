#pragma once
// USB arrival and removal notices for windows. On Linux a udev monitor on the
// GUI main loop feeds them; tests announce notices directly through the hub.
#include <wx/event.h>

#include <cstdint>
#include <string>
#include <vector>

struct UsbNotice {
    bool arrival = true;           // false: removal
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    // Device interface name, written as "USB#VID_vvvv&PID_pppp#serial" with
    // upper-case hexadecimal digits.
    std::u16string deviceName;
};

// Builds a notice with the device interface name for vendor and product id.
UsbNotice MakeUsbNotice(bool arrival, std::uint16_t vendorId, std::uint16_t productId,
                        const std::u16string& serial = u"");

// Returns a position inside notice->deviceName when the notice names a device
// of the family (and, with productId != 0, that product); nullptr otherwise.
const char16_t* MatchUsbArrival(const UsbNotice* notice, std::uint16_t productId);

// Event a registered window receives for every notice (GUI thread).
class UsbNoticeEvent : public wxEvent {
public:
    UsbNoticeEvent(const UsbNotice& notice = UsbNotice());
    wxEvent* Clone() const override { return new UsbNoticeEvent(*this); }
    const UsbNotice& Notice() const { return notice_; }

private:
    UsbNotice notice_;
};
wxDECLARE_EVENT(EVT_USB_NOTICE, UsbNoticeEvent);

struct UsbNotificationHandle;  // opaque registration
// Registers a window for notices; never null for a valid window.
UsbNotificationHandle* RegisterUsbNotification(wxEvtHandler* window);
// Ends a registration; a null handle is ignored (result 0). Result 1 otherwise.
int UnregisterUsbNotification(UsbNotificationHandle* handle);

// Delivers a notice to every registered window (queued to the GUI thread).
// This is what the udev monitor calls, and what tests call.
void AnnounceUsbNotice(const UsbNotice& notice);

// Starts the udev monitor on the GUI main loop (idempotent). Returns false when
// udev is not available; notices can still be announced by hand.
bool StartUdevMonitor();
void StopUdevMonitor();
