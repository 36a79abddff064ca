// The udev monitor, as the program sees it while the emulator is preloaded:
// every monitor the program creates is a stand-in that announces the emulated
// devices going and coming, with the events the kernel and udev send for a
// USB HID device, and nothing of the machine's own devices. The program's
// own hot-plug code runs unchanged over it.
//
// Only monitors come from here. A udev device that is not one of the
// stand-in's events, and a monitor that is not a stand-in, are handed to the
// real libudev.
#include "UdevStandIn.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StandInDevice {
    int refs = 1;
    std::string action, subsystem, devtype, sysname;
    std::map<std::string, std::string> properties;
    std::unique_ptr<StandInDevice> parent;  // owned by its child, as in libudev
};

struct StandInMonitor {
    int refs = 1;
    udev* context = nullptr;
    int pipe[2] = {-1, -1};  // one byte per queued event: the program polls the read end
    bool receiving = false;
    std::vector<std::pair<std::string, std::string>> filters;  // subsystem, devtype ("" any)
    std::deque<StandInDevice*> queue;
};

std::mutex g_lock;

// Live stand-ins, never destroyed with the statics: the program may stop its
// monitor from an exit path.
std::set<const void*>& Monitors() {
    static auto* set = new std::set<const void*>();
    return *set;
}
std::set<const void*>& Devices() {
    static auto* set = new std::set<const void*>();
    return *set;
}

StandInMonitor* AsMonitor(udev_monitor* monitor) {
    std::lock_guard<std::mutex> lock(g_lock);
    return Monitors().count(monitor) ? reinterpret_cast<StandInMonitor*>(monitor) : nullptr;
}
StandInDevice* AsDevice(udev_device* device) {
    std::lock_guard<std::mutex> lock(g_lock);
    return Devices().count(device) ? reinterpret_cast<StandInDevice*>(device) : nullptr;
}

// The real libudev function of the same name.
template <class Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
#define FORWARD(name, fallback, ...)                                      \
    do {                                                                  \
        auto real = Real<decltype(&name)>(#name);                         \
        return real ? real(__VA_ARGS__) : fallback;                       \
    } while (0)

const char* Text(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

bool Passes(const StandInMonitor& monitor, const StandInDevice& device) {
    if (monitor.filters.empty()) return true;
    for (const auto& [subsystem, devtype] : monitor.filters)
        if (subsystem == device.subsystem && (devtype.empty() || devtype == device.devtype)) return true;
    return false;
}

std::unique_ptr<StandInDevice> UsbDevice(const char* action, std::uint16_t vendorId, std::uint16_t productId) {
    auto device = std::make_unique<StandInDevice>();
    device->action = action;
    device->subsystem = "usb";
    device->devtype = "usb_device";
    device->sysname = "1-1";
    char product[32];
    std::snprintf(product, sizeof product, "%x/%x/100", vendorId, productId);
    device->properties["PRODUCT"] = product;
    return device;
}

// A hidraw node. Once removed its parent is gone from the system, and udev no
// longer finds it; on its arrival the parent HID device names the product.
std::unique_ptr<StandInDevice> HidrawNode(const char* action, std::uint16_t vendorId, std::uint16_t productId,
                                          const std::string& serial) {
    auto device = std::make_unique<StandInDevice>();
    device->action = action;
    device->subsystem = "hidraw";
    device->sysname = "hidraw0";
    if (std::string(action) == "add") {
        auto parent = std::make_unique<StandInDevice>();
        parent->subsystem = "hid";
        char hidId[32];
        std::snprintf(hidId, sizeof hidId, "0003:%08X:%08X", vendorId, productId);
        parent->properties["HID_ID"] = hidId;
        parent->properties["HID_UNIQ"] = serial;
        device->parent = std::move(parent);
    }
    return device;
}

// A copy of an event and its parents, each known as a stand-in.
StandInDevice* Clone(const StandInDevice& event) {
    auto* copy = new StandInDevice;
    copy->action = event.action;
    copy->subsystem = event.subsystem;
    copy->devtype = event.devtype;
    copy->sysname = event.sysname;
    copy->properties = event.properties;
    if (event.parent) copy->parent.reset(Clone(*event.parent));
    Devices().insert(copy);
    return copy;
}

template <class StandIn>
void AddRef(StandIn& standIn) {
    std::lock_guard<std::mutex> lock(g_lock);
    ++standIn.refs;
}

void Release(StandInDevice* device) {
    for (StandInDevice* d = device; d; d = d->parent.get()) Devices().erase(d);
    delete device;
}

// Queues the event on every receiving monitor whose filters it passes.
void Queue(const std::unique_ptr<StandInDevice>& event) {
    for (const void* key : Monitors()) {
        auto* monitor = const_cast<StandInMonitor*>(static_cast<const StandInMonitor*>(key));
        if (!monitor->receiving || !Passes(*monitor, *event)) continue;
        monitor->queue.push_back(Clone(*event));
        const char byte = 1;
        if (write(monitor->pipe[1], &byte, 1) < 0) {
            // A full pipe has woken the program already; the queue holds the event.
        }
    }
}

}  // namespace

void AnnounceThroughUdevStandIn(bool arrival, std::uint16_t vendorId, std::uint16_t productId,
                                const std::string& serial) {
    std::lock_guard<std::mutex> lock(g_lock);
    // The order the kernel announces them in: the node goes before its USB
    // device, and comes after it.
    if (arrival) {
        Queue(UsbDevice("add", vendorId, productId));
        Queue(HidrawNode("add", vendorId, productId, serial));
    } else {
        Queue(HidrawNode("remove", vendorId, productId, serial));
        Queue(UsbDevice("remove", vendorId, productId));
    }
}

extern "C" {

udev_monitor* udev_monitor_new_from_netlink(udev* context, const char*) {
    auto* monitor = new StandInMonitor;
    monitor->context = context;
    if (pipe2(monitor->pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        delete monitor;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_lock);
    Monitors().insert(monitor);
    return reinterpret_cast<udev_monitor*>(monitor);
}

udev_monitor* udev_monitor_ref(udev_monitor* udev_monitor) {
    if (StandInMonitor* m = AsMonitor(udev_monitor)) {
        AddRef(*m);
        return udev_monitor;
    }
    FORWARD(udev_monitor_ref, nullptr, udev_monitor);
}

udev_monitor* udev_monitor_unref(udev_monitor* udev_monitor) {
    if (StandInMonitor* m = AsMonitor(udev_monitor)) {
        std::lock_guard<std::mutex> lock(g_lock);
        if (--m->refs > 0) return nullptr;
        Monitors().erase(m);
        for (StandInDevice* event : m->queue) Release(event);
        close(m->pipe[0]);
        close(m->pipe[1]);
        delete m;
        return nullptr;
    }
    FORWARD(udev_monitor_unref, nullptr, udev_monitor);
}

udev* udev_monitor_get_udev(udev_monitor* udev_monitor) {
    if (StandInMonitor* m = AsMonitor(udev_monitor)) return m->context;
    FORWARD(udev_monitor_get_udev, nullptr, udev_monitor);
}

int udev_monitor_filter_add_match_subsystem_devtype(udev_monitor* udev_monitor, const char* subsystem,
                                                    const char* devtype) {
    if (StandInMonitor* m = AsMonitor(udev_monitor)) {
        if (!subsystem) return -EINVAL;
        std::lock_guard<std::mutex> lock(g_lock);
        m->filters.emplace_back(subsystem, devtype ? devtype : "");
        return 0;
    }
    FORWARD(udev_monitor_filter_add_match_subsystem_devtype, -ENOSYS, udev_monitor, subsystem, devtype);
}

int udev_monitor_filter_update(udev_monitor* udev_monitor) {
    if (AsMonitor(udev_monitor)) return 0;
    FORWARD(udev_monitor_filter_update, -ENOSYS, udev_monitor);
}

int udev_monitor_enable_receiving(udev_monitor* udev_monitor) {
    if (StandInMonitor* m = AsMonitor(udev_monitor)) {
        std::lock_guard<std::mutex> lock(g_lock);
        m->receiving = true;
        return 0;
    }
    FORWARD(udev_monitor_enable_receiving, -ENOSYS, udev_monitor);
}

int udev_monitor_get_fd(udev_monitor* udev_monitor) {
    if (StandInMonitor* m = AsMonitor(udev_monitor)) return m->pipe[0];
    FORWARD(udev_monitor_get_fd, -ENOSYS, udev_monitor);
}

udev_device* udev_monitor_receive_device(udev_monitor* udev_monitor) {
    if (StandInMonitor* m = AsMonitor(udev_monitor)) {
        std::lock_guard<std::mutex> lock(g_lock);
        char byte = 0;
        if (m->queue.empty()) {
            // Nothing queued: the pipe is drained, so that the program's poll rests.
            while (read(m->pipe[0], &byte, 1) > 0) {
            }
            errno = EAGAIN;
            return nullptr;
        }
        if (read(m->pipe[0], &byte, 1) < 0) {
            // The byte of a full pipe's event was never written.
        }
        StandInDevice* event = m->queue.front();
        m->queue.pop_front();
        return reinterpret_cast<udev_device*>(event);
    }
    FORWARD(udev_monitor_receive_device, nullptr, udev_monitor);
}

udev_device* udev_device_ref(udev_device* udev_device) {
    if (StandInDevice* d = AsDevice(udev_device)) {
        AddRef(*d);
        return udev_device;
    }
    FORWARD(udev_device_ref, nullptr, udev_device);
}

udev_device* udev_device_unref(udev_device* udev_device) {
    if (StandInDevice* d = AsDevice(udev_device)) {
        std::lock_guard<std::mutex> lock(g_lock);
        if (--d->refs <= 0) Release(d);
        return nullptr;
    }
    FORWARD(udev_device_unref, nullptr, udev_device);
}

const char* udev_device_get_action(udev_device* udev_device) {
    if (StandInDevice* d = AsDevice(udev_device)) return Text(d->action);
    FORWARD(udev_device_get_action, nullptr, udev_device);
}

const char* udev_device_get_subsystem(udev_device* udev_device) {
    if (StandInDevice* d = AsDevice(udev_device)) return Text(d->subsystem);
    FORWARD(udev_device_get_subsystem, nullptr, udev_device);
}

const char* udev_device_get_devtype(udev_device* udev_device) {
    if (StandInDevice* d = AsDevice(udev_device)) return Text(d->devtype);
    FORWARD(udev_device_get_devtype, nullptr, udev_device);
}

const char* udev_device_get_sysname(udev_device* udev_device) {
    if (StandInDevice* d = AsDevice(udev_device)) return Text(d->sysname);
    FORWARD(udev_device_get_sysname, nullptr, udev_device);
}

const char* udev_device_get_property_value(udev_device* udev_device, const char* key) {
    if (StandInDevice* d = AsDevice(udev_device)) {
        if (!key) return nullptr;
        auto it = d->properties.find(key);
        return it == d->properties.end() ? nullptr : it->second.c_str();
    }
    FORWARD(udev_device_get_property_value, nullptr, udev_device, key);
}

udev_device* udev_device_get_parent(udev_device* udev_device) {
    if (StandInDevice* d = AsDevice(udev_device)) return reinterpret_cast<::udev_device*>(d->parent.get());
    FORWARD(udev_device_get_parent, nullptr, udev_device);
}

udev_device* udev_device_get_parent_with_subsystem_devtype(udev_device* udev_device, const char* subsystem,
                                                           const char* devtype) {
    if (StandInDevice* d = AsDevice(udev_device)) {
        for (StandInDevice* p = d->parent.get(); p; p = p->parent.get())
            if ((!subsystem || p->subsystem == subsystem) && (!devtype || p->devtype == devtype))
                return reinterpret_cast<::udev_device*>(p);
        return nullptr;
    }
    FORWARD(udev_device_get_parent_with_subsystem_devtype, nullptr, udev_device, subsystem, devtype);
}

}  // extern "C"
