#pragma once
// What a settings-file load or save has to tell beyond its result.
#include <cstdint>
#include <vector>

#include "device/SkippedElement.h"

// Why a file could not be read at all (before its contents were looked at).
enum class FileReadProblem : std::uint8_t {
    None,        // read, or not looked at
    TooBig,      // larger than a settings file may be
    NotAFile,    // a folder, a pipe, a device: never opened
    Unreadable,  // the system refused it (see `readError`)
};

// A count of entries in use that a file gives beyond its list (a message
// server gives the count of servers in use): the load took the list's length.
struct CountTaken {
    int setting = -1;  // the list
    int given = 0;     // the file's count
    int taken = 0;     // the list's length, the count the load took
    friend bool operator==(const CountTaken& a, const CountTaken& b) {
        return a.setting == b.setting && a.given == b.given && a.taken == b.taken;
    }
};

// What the last settings-file load or save has to tell beyond its result.
struct SettingsFileNotes {
    // Elements the load left as they were: the file gives them values
    // (characters, numbers, list indexes) that a device cannot hold, or
    // counts servers it does not give; the tones, when it gives only some
    // environments' tones to a window that has not got them; and elements
    // that give only part of a value the window has not got.
    std::vector<SkippedElement> skipped;
    // Counts the load took as their list's length.
    std::vector<CountTaken> countsTaken;
    // Why the load could not read the file (its result is then 1), and for
    // Unreadable the system's error number (errno).
    FileReadProblem readProblem = FileReadProblem::None;
    int readError = 0;
    // Why the save failed: the system's error number (errno), 0 when unknown.
    int saveError = 0;
    // The settings the save left out of the file, ascending: values a read of
    // the device named as not arrived and that nothing has given since.
    std::vector<std::uint8_t> leftOut;
};
