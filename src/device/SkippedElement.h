#pragma once
// An element of a settings file that a load left as it was: the element's
// name, for an element that gives one entry of a list (a list entry, a UI
// key, a mute button tone) the entry it gives, and why it was left.
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

// Why a load left an element.
enum class SkipReason : std::uint8_t {
    Unstorable,      // it gives a value the device cannot store
    NoIndex,         // a list element that gives no "index": no entry to take it
    IndexOfNoEntry,  // a list element whose "index" names no entry of the list
    NotGiven,        // entries the file's own count holds but no element gives
};

struct SkippedElement {
    std::string name;
    int entry = -1;  // -1: not an entry, or an index outside the list
    SkipReason reason = SkipReason::Unstorable;

    SkippedElement(std::string elementName, int entryIndex = -1, SkipReason why = SkipReason::Unstorable)
        : name(std::move(elementName)), entry(entryIndex), reason(why) {}
    SkippedElement(const char* elementName) : name(elementName) {}

    friend bool operator==(const SkippedElement& a, const SkippedElement& b) {
        return a.name == b.name && a.entry == b.entry && a.reason == b.reason;
    }
    friend bool operator!=(const SkippedElement& a, const SkippedElement& b) { return !(a == b); }
    // "white_list[2]", "GPRS_APN", "white_list (no index)": for test messages.
    friend std::ostream& operator<<(std::ostream& out, const SkippedElement& e) {
        out << e.name;
        if (e.entry >= 0) out << '[' << e.entry << ']';
        switch (e.reason) {
        case SkipReason::Unstorable: break;
        case SkipReason::NoIndex: out << " (no index)"; break;
        case SkipReason::IndexOfNoEntry: out << " (index of no entry)"; break;
        case SkipReason::NotGiven: out << " (counted, not given)"; break;
        }
        return out;
    }
};
