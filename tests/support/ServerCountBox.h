#pragma once
// The read's notice of an odd count of message servers, as a model whose
// list holds four says it, for each index byte the tests give every server:
// what is odd about the byte, each odd form once, what the window takes,
// and that the next write repairs it.
#include <wx/string.h>

#include <cstdint>

namespace testsupport {

inline wxString OddServerCountBox(std::uint8_t byte) {
    const wxString repairs =
        wxS("\n\nThe next write of a message server gives the device its count in its own form, which repairs it.");
    switch (byte) {
    case 0x04:  // the low half alone
        return wxS("The device gives the count of its message servers in the low half of the byte alone, an old "
                   "form (as older releases of this tool wrote it), where its own form gives it in both halves. The "
                   "window takes the servers the count names.") +
               repairs;
    case 0x05:  // the low half alone, above the list
        return wxS("The device counts 5 message servers, but this model holds only 4.\n\nThe device gives the count "
                   "of its message servers in the low half of the byte alone, an old form (as older releases of this "
                   "tool wrote it), where its own form gives it in both halves. The window takes the 4 servers this "
                   "model holds.") +
               repairs;
    case 0x40:  // the high half alone
        return wxS("The device gives the count of its message servers in the high half of the byte alone, where its "
                   "own form gives it in both halves. The window takes the servers the count names.") +
               repairs;
    case 0x50:  // the high half alone, above the list
        return wxS("The device counts 5 message servers, but this model holds only 4.\n\nThe device gives the count "
                   "of its message servers in the high half of the byte alone, where its own form gives it in both "
                   "halves. The window takes the 4 servers this model holds.") +
               repairs;
    case 0x55:  // both halves, above the list
        return wxS("The device counts 5 message servers, but this model holds only 4. The window takes the 4 servers "
                   "this model holds.") +
               repairs;
    case 0x45:  // halves that differ, the low one above the list
        return wxS("The device counts 5 message servers, but this model holds only 4.\n\nThe two halves of the byte "
                   "that gives the count of the device's message servers name different counts, 5 in the low half "
                   "beside 4 in the high half, where its own form gives one count in both halves. The low half's "
                   "count stands. The window takes the 4 servers this model holds.") +
               repairs;
    case 0x54:  // halves that differ, the high one above the list
        return wxS("The two halves of the byte that gives the count of the device's message servers name different "
                   "counts, 4 in the low half beside 5 in the high half, where its own form gives one count in both "
                   "halves. The low half's count stands. The window takes the servers the count names.") +
               repairs;
    case 0x24:  // halves that differ, within the list
        return wxS("The two halves of the byte that gives the count of the device's message servers name different "
                   "counts, 4 in the low half beside 2 in the high half, where its own form gives one count in both "
                   "halves. The low half's count stands. The window takes the servers the count names.") +
               repairs;
    }
    return wxString();
}

}  // namespace testsupport
