/*
 * Turns udev events about hidraw nodes and USB devices into notices and hands them to the
 * registered windows. The monitor's descriptor is watched by the GLib main loop; when it becomes
 * readable, waiting devices are read, their vendor and product ids parsed, and a notice built and
 * queued to each window. The registration list and the one monitor are shared by these functions
 * without a lock, so they belong to the GUI thread. A window must end its registration before it
 * is destroyed, because the list holds a bare pointer to it.
 */
#include "link/UsbNotices.h"

#include "quib_config.h"

#include <glib.h>
#include <glib-unix.h>
#include <libudev.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

wxDEFINE_EVENT(EVT_USB_NOTICE, UsbNoticeEvent);

UsbNoticeEvent::UsbNoticeEvent(const UsbNotice& notice) : wxEvent(wxID_ANY, EVT_USB_NOTICE), notice_(notice) {}

namespace {

std::u16string Ascii(const char* text) {
    std::u16string out;
    // The cast keeps a byte above 0x7F from being sign-extended: 0xE9 becomes U+00E9, not U+FFE9.
    for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
    return out;
}

// The result points into the haystack's own buffer, so it is good only while that string lives
// unchanged.
const char16_t* Find(const std::u16string& haystack, std::size_t from, const std::u16string& needle) {
    const std::size_t at = haystack.find(needle, from);
    return at == std::u16string::npos ? nullptr : haystack.data() + at;
}

}  // namespace

UsbNotice MakeUsbNotice(bool arrival, std::uint16_t vendorId, std::uint16_t productId,
                        const std::u16string& serial) {
    char text[64];
    std::snprintf(text, sizeof text, "USB#VID_%04X&PID_%04X#", vendorId, productId);
    UsbNotice notice;
    notice.arrival = arrival;
    notice.vendorId = vendorId;
    notice.productId = productId;
    // Ids 0x1234 and 0x00AB give "USB#VID_1234&PID_00AB#" and then the serial. MatchUsbArrival
    // searches for the same four-digit upper-case form, so both formats must change together.
    notice.deviceName = Ascii(text) + serial;
    return notice;
}

// The notice's arrival flag is not consulted: a removal matches just as an arrival does, and a
// caller that cares must look at the flag itself.
const char16_t* MatchUsbArrival(const UsbNotice* notice, std::uint16_t productId) {
    if (notice == nullptr) return nullptr;
    char text[16];
    std::snprintf(text, sizeof text, "VID_%04X", kFamilyVendorId);
    const char16_t* vendorAt = Find(notice->deviceName, 0, Ascii(text));
    if (vendorAt == nullptr) return nullptr;
    if (productId == 0) return vendorAt;
    std::snprintf(text, sizeof text, "PID_%04X", productId);
    // The search goes on from the vendor match, so only a product id after it counts. In
    // "USB#VID_1234&PID_00AB#" it starts at index 4 and finds the product at 13.
    return Find(notice->deviceName, static_cast<std::size_t>(vendorAt - notice->deviceName.data()), Ascii(text));
}

// ---------------------------------------------------------------------------
// Registrations (GUI thread only).

struct UsbNotificationHandle {
    wxEvtHandler* window;
};

namespace {
std::vector<UsbNotificationHandle*>& Registrations() {
    static std::vector<UsbNotificationHandle*> list;
    return list;
}
}  // namespace

UsbNotificationHandle* RegisterUsbNotification(wxEvtHandler* window) {
    if (window == nullptr) return nullptr;
    auto* handle = new UsbNotificationHandle{window};
    Registrations().push_back(handle);
    return handle;
}

// The handle is deleted here and must not be used again.
int UnregisterUsbNotification(UsbNotificationHandle* handle) {
    if (handle == nullptr) return 0;
    auto& list = Registrations();
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    delete handle;
    return 1;
}

void AnnounceUsbNotice(const UsbNotice& notice) {
    // QueueEvent takes ownership of its event, so each window gets one of its own. Handlers run
    // later from the event loop, not inside this loop, so a handler may unregister without
    // disturbing the iteration.
    for (UsbNotificationHandle* handle : Registrations())
        handle->window->QueueEvent(new UsbNoticeEvent(notice));
}

// ---------------------------------------------------------------------------
// udev monitor on the GLib main loop. A device's hidraw node is announced on
// its "add", when the node exists; the vendor and product come from the parent
// HID device's HID_ID ("0003:0000VVVV:0000PPPP"). Removals are announced for
// hidraw nodes (when udev still knows the parent) and for USB devices (PRODUCT
// "vvvv/pppp/rrrr").

namespace {

struct Monitor {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    guint source = 0;
};
Monitor g_monitor;

// "0003:00001234:0000ABCD" gives vendor 0x1234 and product 0xABCD. The outputs are written only
// when all three fields were read.
bool ParseHidId(const char* text, std::uint16_t& vendor, std::uint16_t& product) {
    unsigned bus = 0, v = 0, p = 0;
    if (!text || std::sscanf(text, "%x:%x:%x", &bus, &v, &p) != 3) return false;
    vendor = static_cast<std::uint16_t>(v);
    product = static_cast<std::uint16_t>(p);
    return true;
}

bool ParseUsbProduct(const char* text, std::uint16_t& vendor, std::uint16_t& product) {
    unsigned v = 0, p = 0;
    if (!text || std::sscanf(text, "%x/%x/", &v, &p) != 2) return false;
    vendor = static_cast<std::uint16_t>(v);
    product = static_cast<std::uint16_t>(p);
    return true;
}

void HandleDevice(udev_device* dev) {
    const char* action = udev_device_get_action(dev);
    const char* subsystem = udev_device_get_subsystem(dev);
    if (!action || !subsystem) return;
    const bool add = std::strcmp(action, "add") == 0;
    const bool remove = std::strcmp(action, "remove") == 0;
    // Other udev actions, such as "change" or "bind", say nothing about coming or going.
    if (!add && !remove) return;
    std::uint16_t vendor = 0, product = 0;
    bool known = false;
    if (std::strcmp(subsystem, "hidraw") == 0) {
        // The parent belongs to dev and must not be unreferenced here.
        udev_device* parent = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr);
        // Unplugging one device can produce both a hidraw removal and a USB removal, so receivers
        // must cope with repeated notices.
        known = parent && ParseHidId(udev_device_get_property_value(parent, "HID_ID"), vendor, product);
    } else if (remove && std::strcmp(subsystem, "usb") == 0) {
        const char* devtype = udev_device_get_devtype(dev);
        known = devtype && std::strcmp(devtype, "usb_device") == 0 &&
                ParseUsbProduct(udev_device_get_property_value(dev, "PRODUCT"), vendor, product);
    }
    if (known) AnnounceUsbNotice(MakeUsbNotice(add, vendor, product));
}

gboolean OnMonitorReadable(gint, GIOCondition, gpointer) {
    // One wake-up may stand for several events, so the queue is read until it is empty.
    while (udev_device* dev = udev_monitor_receive_device(g_monitor.monitor)) {
        HandleDevice(dev);
        udev_device_unref(dev);
    }
    // Keeps the watch installed; its id in g_monitor.source stays valid for StopUdevMonitor.
    return G_SOURCE_CONTINUE;
}

}  // namespace

bool StartUdevMonitor() {
    if (g_monitor.monitor) return true;
    g_monitor.context = udev_new();
    if (!g_monitor.context) return false;
    g_monitor.monitor = udev_monitor_new_from_netlink(g_monitor.context, "udev");
    if (!g_monitor.monitor) {
        StopUdevMonitor();
        return false;
    }
    // Filters go in before receiving is enabled, so that events of other subsystems are not
    // queued.
    udev_monitor_filter_add_match_subsystem_devtype(g_monitor.monitor, "hidraw", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(g_monitor.monitor, "usb", "usb_device");
    if (udev_monitor_enable_receiving(g_monitor.monitor) < 0) {
        StopUdevMonitor();
        return false;
    }
    const int fd = udev_monitor_get_fd(g_monitor.monitor);
    g_monitor.source = g_unix_fd_add(fd, G_IO_IN, OnMonitorReadable, nullptr);
    return true;
}

void StopUdevMonitor() {
    // The watch goes first, since its callback reads from the monitor; then the monitor, then its
    // context. Each test lets this also clean up a start that failed halfway, and the reset allows
    // a new start.
    if (g_monitor.source) g_source_remove(g_monitor.source);
    if (g_monitor.monitor) udev_monitor_unref(g_monitor.monitor);
    if (g_monitor.context) udev_unref(g_monitor.context);
    g_monitor = Monitor{};
}
