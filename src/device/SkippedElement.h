#pragma once
// An element of a settings file that a load left as it was: the element's
// name and, for an element that gives one entry of a list (a list entry, a
// UI key, a mute button tone), the entry it gives.
#include <ostream>
#include <string>
#include <utility>

struct SkippedElement {
    std::string name;
    int entry = -1;  // -1: not an entry, or an index outside the list

    SkippedElement(std::string elementName, int entryIndex = -1) : name(std::move(elementName)), entry(entryIndex) {}
    SkippedElement(const char* elementName) : name(elementName) {}

    friend bool operator==(const SkippedElement& a, const SkippedElement& b) {
        return a.name == b.name && a.entry == b.entry;
    }
    friend bool operator!=(const SkippedElement& a, const SkippedElement& b) { return !(a == b); }
    // "white_list[2]", "GPRS_APN": for test messages.
    friend std::ostream& operator<<(std::ostream& out, const SkippedElement& e) {
        out << e.name;
        if (e.entry >= 0) out << '[' << e.entry << ']';
        return out;
    }
};
