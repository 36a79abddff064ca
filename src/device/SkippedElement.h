#pragma once
// An element of a settings file that a load left as it was: the element's
// name, for an element that gives one entry of a list (a list entry, a UI
// key, a mute button tone) the entry it gives, and why it was left. A value
// that several elements give in parts (the tones of the environments) is
// named by its setting, with the name of the elements that give it.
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
    TonesInPart,     // the tones (one value for every environment that has one): the file
                     // gives only some environments' tones, and the window has not got them
    GivenInPart,     // an element that lacks a part of its setting (entry) which a load keeps
                     // as the window holds it, and the window has not got that setting (entry)
};

struct SkippedElement {
    std::string name;
    int entry = -1;  // -1: not an entry, or an index outside the list
    SkipReason reason = SkipReason::Unstorable;
    int setting = -1;  // the setting left, where the elements give it in parts; -1: the element's own

    SkippedElement(std::string elementName, int entryIndex = -1, SkipReason why = SkipReason::Unstorable,
                   int settingId = -1)
        : name(std::move(elementName)), entry(entryIndex), reason(why), setting(settingId) {}
    SkippedElement(const char* elementName) : name(elementName) {}

    friend bool operator==(const SkippedElement& a, const SkippedElement& b) {
        return a.name == b.name && a.entry == b.entry && a.reason == b.reason && a.setting == b.setting;
    }
    friend bool operator!=(const SkippedElement& a, const SkippedElement& b) { return !(a == b); }
    // "white_list[2]", "GPRS_APN", "white_list (no index)": for test messages.
    friend std::ostream& operator<<(std::ostream& out, const SkippedElement& e) {
        out << e.name;
        if (e.entry >= 0) out << '[' << e.entry << ']';
        if (e.setting >= 0) out << " (setting " << e.setting << ')';
        switch (e.reason) {
        case SkipReason::Unstorable: break;
        case SkipReason::NoIndex: out << " (no index)"; break;
        case SkipReason::IndexOfNoEntry: out << " (index of no entry)"; break;
        case SkipReason::NotGiven: out << " (counted, not given)"; break;
        case SkipReason::TonesInPart: out << " (tones in part)"; break;
        case SkipReason::GivenInPart: out << " (given in part)"; break;
        }
        return out;
    }
};
