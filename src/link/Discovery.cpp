/*
 * Builds the table of attached devices from hidapi's enumeration and holds the text helpers for
 * its fixed-width fields. RefreshDeviceTable clears the table and runs EnumerateDevices once per
 * listed product id. An accepted device has its texts converted to UTF-16, its serial turned into
 * a number by SerialTextToInt and its availability probed, and only then is it counted.
 */
#include "link/Discovery.h"

#include <hidapi.h>

#include <cstring>
#include <string>

namespace {
// Null gives an empty string. A character beyond 16 bits becomes one '?' instead of a surrogate
// pair, so each wide character yields exactly one unit.
std::u16string FromWide(const wchar_t* text) {
    std::u16string out;
    for (; text && *text; ++text) {
        const wchar_t c = *text;
        out.push_back(c > 0xFFFF ? u'?' : static_cast<char16_t>(c));
    }
    return out;
}
}  // namespace

std::u16string EntrySerialText(const DeviceEntry& entry) {
    std::u16string out;
    for (std::size_t i = 0; i < sizeof entry.serialText / sizeof(char16_t) && entry.serialText[i]; ++i)
        out.push_back(entry.serialText[i]);
    return out;
}

std::u16string EntryProductName(const DeviceEntry& entry) {
    std::u16string out;
    for (std::size_t i = 0; i < sizeof entry.productName / sizeof(char16_t) && entry.productName[i]; ++i)
        out.push_back(entry.productName[i]);
    return out;
}

void CopyToWideField(char16_t* field, std::size_t fieldSize, const std::u16string& text,
                     std::size_t maxChars) {
    if (fieldSize == 0) return;
    std::memset(field, 0, fieldSize * sizeof(char16_t));
    // One place is held back for the closing zero: with a field of 31, a limit of 19 stands, while
    // a limit of 40 would become 30. The return on size 0 keeps this subtraction from wrapping.
    const std::size_t limit = std::min(maxChars, fieldSize - 1);
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) field[i] = text[i];
}

std::int32_t SerialTextToInt(const std::u16string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 0xFFFFFFFFLL) value = 0xFFFFFFFFLL;  // keep the low 32 bits meaningful
    }
    // Wraps modulo 2^32: "3000000000" gives -1294967296, and a longer number, capped above, gives
    // -1.
    const std::uint32_t bits = static_cast<std::uint32_t>(negative ? -value : value);
    return static_cast<std::int32_t>(bits);
}

void ProbeDeviceAvailable(DeviceEntry& entry) {
    std::wstring serial;
    for (char16_t c : EntrySerialText(entry)) serial.push_back(static_cast<wchar_t>(c));
    hid_device* handle = hid_open(entry.vendorId, entry.productId, serial.c_str());
    if (handle) {
        // Closed at once, so the probe does not keep the worker from opening the device; `busy`
        // describes only this moment.
        hid_close(handle);
        entry.busy = 0;
    } else {
        entry.busy = 1;
    }
}

void EnumerateDevices(DeviceTable& table, std::uint16_t vendorId, std::uint16_t productId) {
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (hid_device_info* it = list; it; it = it->next) {
        if (table.count < 0 || table.count >= kMaxListedDevices) continue;
        // A device without a serial number (or with an empty one) cannot be
        // found again by the worker, so it is not listed.
        if (it->serial_number == nullptr || it->serial_number[0] == 0) continue;
        DeviceEntry& entry = table.entries[table.count];
        entry = DeviceEntry{};
        entry.vendorId = it->vendor_id;
        entry.productId = it->product_id;
        const std::u16string serial = FromWide(it->serial_number);
        entry.serialNumber = SerialTextToInt(serial);
        CopyToWideField(entry.serialText, 31, serial, kSerialTextChars);
        const std::u16string name = entry.productId == 4 ? std::u16string(u"GUARDSMAN")
                                                          : FromWide(it->product_string);
        CopyToWideField(entry.productName, 100, name, kProductNameChars);
        ProbeDeviceAvailable(entry);
        ++table.count;
    }
    hid_free_enumeration(list);
}

void RefreshDeviceTable(DeviceTable& table, std::uint16_t vendorId) {
    std::memset(&table, 0, sizeof table);
    // Entries are appended, so the order of the ids also decides which devices get a place when
    // the table fills up.
    for (std::uint16_t productId : kListedProductIds) EnumerateDevices(table, vendorId, productId);
}
