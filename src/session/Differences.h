#pragma once
// What differs between a window's settings and a settings file, or between
// two files, in the tree's own groups and words: both sides are outlines of
// the tree (tree/Outline.h), built as the settings window builds its tree, so
// a row names an item as the tree names it and shows its values as the tree
// shows them. A list entry is one row, named as its tree item.
//
// Comparing changes nothing: a file is loaded into a model of its own (a
// scratch model, as a file window loads it), never into the window's.
// No window is needed: the console program compares two files here too.
#include "device/qdm_device.h"
#include "files/SettingsFileFormat.h"
#include "tree/Outline.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QuibModel;

namespace compare {

enum class Kind : std::uint8_t {
    Differs,    // both give the item, with other values
    NotInFile,  // the window (the first file) gives it, the file (the second) does not
    NotRead,    // the file (the second) gives it, the window (the first file) has not got it
};

struct Row {
    Kind kind = Kind::Differs;
    wxString group;          // the groups above the item, " > " between them
    wxString item;           // the item's name, as the tree names it
    wxString ours;           // the window's (first file's) value as the tree shows it; empty where none
    wxString theirs;         // the file's (second file's) value
    bool oursPending = false;  // the window's item shows red: an edit or a load not written yet
    int list = -1;           // a list entry's list and index
    int index = -1;          // (a function key's index among the keys too)
    int setting = -1;        // the setting (an entry's: its list) the item shows a value of; -1: none known
    int slot = -1;           // the tree's slot of the item's row (an entry's: its list)
};

// The rows in which two outlines differ: the first's items in tree order,
// then those only the second shows.
std::vector<Row> CompareOutlines(const tree::Outline& ours, const tree::Outline& theirs);

// How many rows are of `kind`.
int CountOf(const std::vector<Row>& rows, Kind kind);

// The line above the rows: "12 settings differ, 3 are not in the file, 2
// were not read", or, when nothing differs, one line that says so.
wxString SummaryLine(const std::vector<Row>& rows);

// A settings file loaded into a model of its own. `model` is null when the
// file could not be loaded, and `error` says why in one line.
struct LoadedFile {
    std::unique_ptr<qdm_device> model;
    wxString error;
    wxArrayString notes;  // what the load named (elements left, counts taken, texts a write does not carry)
    std::string text;     // the file as it was read: what a take takes from
};

// Loads `path` as a file window loads it: into a model of the model whose
// file it is, which has nothing but what the file gives. Compared with a
// window, `like` is the window's model: the file must be of its model, and
// the loaded model takes its device's identity (product, firmware, hardware),
// so that its tree has the items the window's device's tree has.
LoadedFile LoadFile(const wxString& path, qdm_device* like = nullptr);

// The model's name as the user knows it ("qdm04").
wxString ModelNameOf(const qdm_device& model);

// Every row of the comparison as tab-separated text, one line a row:
// kind, group, item, first value, second value.
wxString RowsAsText(const std::vector<Row>& rows);

// The kind's word in the text ("differs", "not in the file", "not read").
wxString KindWord(Kind kind);

// What "Take from file" of some rows loads: the file's elements that give
// them, as "Read from file" loads them (settingsfile::ElementChoice). A row
// that cannot be taken alone takes its group: a message server takes every
// server the file gives (each gives the count of servers in use); an
// environment, into a window that has not got the tones whole, takes every
// environment (the tones travel as one value). An element gives whole what
// it gives: a row whose element gives other rows takes those too.
struct TakePlan {
    settingsfile::ElementChoice choice;
    // What the take loads beyond the checked rows, named as the tree names
    // it ("General Settings > Status messages > ManDown", "IP Servers 2
    // (156)"); the window says so before it takes anything.
    wxArrayString alsoTaken;
    // True when the file gives nothing of the checked rows.
    bool Nothing() const { return choice.Empty(); }
};
// `window` is the window's model, `rows` every row of the comparison and
// `checked` the rows to take (indexes into `rows`).
TakePlan PlanTake(QuibModel& window, const LoadedFile& file, const std::vector<Row>& rows,
                  const std::vector<std::size_t>& checked);

}  // namespace compare
