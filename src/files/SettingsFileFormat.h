#pragma once
// Settings files: the XML document that holds one model's settings image.
// The writer (SettingsFileWriter.cpp) and the reader (SettingsFileReader.cpp)
// walk the key table (SettingsFileKeys) for the model of the image, and both
// consult one table of the values that travel otherwise than element by
// element (SettingsFileTravel); what they share of parsing is in
// SettingsFileParse. TinyXML parses and prints the document; files on disk
// are read and replaced in SettingsFileIo.cpp.
//
// The document: a declaration (version "1.0", standalone "no", no encoding),
// the comment " Settings data ", the root element named after the model
// ("QDM04", ...) and in it one "Settings" element holding one element per
// setting or list entry. Texts are the image's ISO-8859-1 bytes, written raw
// and read back byte for byte; numbers are decimal. A text's length is the
// one the codec gives it (codec::DecodedTextChars: the characters decoding
// keeps of what a device of the model sends); the writer writes no more. What
// the writer writes, the reader takes back whole: a text as long as a device
// sends it, a phone number with blanks, dashes or letters as a device may
// hold it. An element that the device could not hold as it stands is left
// unread, never stored as something else: one naming a character beyond
// ISO-8859-1 (say "&#8364;"), U+00FF (the device's text padding) or a NUL
// (say "&#0;"), a text longer than decoding keeps (never cut), a number that
// is not whole or does not fit its field (width and sign), or a list index
// beyond its list. So is a PIN its editor would refuse: a device never reports its PIN,
// so a file's is one somebody typed.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "codec/ModelId.h"
#include "device/SettingsFileNotes.h"

class SettingsImage;
class SettingMarks;

namespace settingsfile {

// What a file is read into and written from: a model's image, its marks,
// the mask of the environments that hold data, and whether the window is a
// file window, which has its file as its only source and never writes to a
// device. There the environments whose tone a file gave while the window
// has not got the tones whole are noted in `tonesFromFile`, and a save gives
// those tones back; and bits a model's files do not carry are no part of a
// value the window lacks.
struct Subject {
    SettingsImage& image;
    SettingMarks& marks;
    std::uint32_t& knownEnvironments;
    bool fileWindow = false;
    std::uint32_t* tonesFromFile = nullptr;  // a file window's; null elsewhere
};

// Files larger than this are refused unread.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// Deeper element nesting is refused before parsing (a settings file has 3 levels).
constexpr int kMaxNesting = 32;

// The root element name of a model's files: "QDM01" ... "QDM05_94".
const char* RootName(ModelId model);

// The bytes of the model's settings file. It gives no value the window has
// not got (the marks' not-got marks: what a read of the device named as not
// arrived, or what no read, load or edit gave since the window began, and
// nothing has given since): such a setting's element is left out, or a list
// entry's, or (for a value that travels as another setting) the attribute:
// an environment the window got goes without the tone it has not got (a file
// window's with the tone its file gave). `leftOut` gets the settings left out
// so, ascending. Without such marks every element is written.
std::string PrintSettings(const Subject& subject, std::vector<std::uint8_t>* leftOut = nullptr);
// Which elements of a settings file a load takes, by the setting (for a list:
// the list) and the entry each gives: whole settings or lists, and single
// entries. A load given a choice passes over every other element, as if the
// file did not hold it; the rules of the values that travel otherwise than
// element by element apply to what it takes (a list's count, the tones).
class ElementChoice {
public:
    // Every element of setting (list) `setting`.
    void Whole(int setting) { whole_.insert(setting); }
    // The element of entry `entry` of list `list`.
    void Entry(int list, int entry) { entries_.insert({list, entry}); }
    bool Empty() const { return whole_.empty() && entries_.empty(); }
    // True when an element of `setting` giving entry `entry` is taken. An
    // element that gives no entry (`entry` -1: a setting's own, a list's
    // count or marker, a list element whose index names no entry) is taken
    // with the setting whole or with any entry of it.
    bool Takes(int setting, int entry) const;
    bool TakesWhole(int setting) const { return whole_.count(setting) != 0; }

private:
    std::set<int> whole_;
    std::set<std::pair<int, int>> entries_;
};

// An element of a model's settings file: its name, the setting (the list) it
// stands for, and the list entry its index names (-1: none).
struct FileElement {
    std::string name;
    int setting = -1;
    int entry = -1;
};
// The model's elements the document gives, in file order; empty when the
// document does not parse or has no "Settings" under `rootName`. Elements the
// model does not know are not listed.
std::vector<FileElement> ElementsOf(ModelId model, const std::string& text, const std::string& rootName);

// Reads a settings document held in memory, expecting the root `rootName`.
// Returns a SettingsFileLoadResult: 0 loaded, 1 unreadable or no such root, 2
// the root's first child element is not "Settings". Nothing is changed unless
// the result is 0. The model's elements left unread (see above) are added to
// `skipped`, each once for its reason, in file order, by name and, for an
// element that gives one entry of a list, with the entry its index names within
// the list; such an element changes and marks nothing. A list element without
// an index is left too (the bare marker before the mute button tones gives no
// entry and is passed over). An element left while another element of the same
// key (and entry) was read is not added: the file gave that value. An element
// that lacks a part of its own setting (or entry) which the reader keeps as it
// is when absent (a text; a part of a model that keeps absent parts, such as
// the pre-alarm bit of the status messages) loads only into a window that has
// got that setting (entry), which keeps its part; otherwise it is left and
// added for SkipReason::GivenInPart. An absent attribute that travels as
// another setting is that setting's, and an absent number read as 0 is a value
// the file gives. A message server left unread keeps its place among the
// servers in use. The file's count (entry 0's, as far as the list reaches) is
// the servers in use, however many of them the file gives: the servers it
// counts and does not give, the last ones or some between those it gives,
// keep their places, records and marks (in a window that has not got them
// they stay not got, so a save leaves them out and a write does not send
// them), and are added, once, as "message_servers" (no entry,
// SkipReason::NotGiven). The tones of the environments travel to the device as
// one value, each environment's element giving its own: the load gives them
// only when the window had got them before (the file's tones change the
// window's) or when the file gives the tone of every environment that has one.
// Otherwise the tones stay not got and unmarked, and when the file gave some
// of them they are added as "environment" (no entry, SkipReason::TonesInPart,
// setting 159); a file window keeps the tones its file gave in the records
// (and in `tonesFromFile`), for its save to give them back. In any other
// window they stay as they were.
// A count of entries in use beyond its list (a server's "value.index_max"
// above the servers the model holds) is taken as the list's length, and
// added to `countsTaken`.
// With `only`, the load takes the chosen elements alone (see ElementChoice).
int ReadSettings(const Subject& subject, const std::string& text, const std::string& rootName,
                 std::vector<SkippedElement>* skipped = nullptr, std::vector<CountTaken>* countsTaken = nullptr,
                 const ElementChoice* only = nullptr);
// True when the text parses and has a top-level node named `rootName`.
bool HasRoot(const std::string& text, const std::string& rootName);

// The same on files. Saving replaces the file only once the whole new file is
// on disk (a temporary file beside it, renamed over it); 0 when written, -1
// otherwise, and then the old file is untouched and `error` holds the
// system's reason (an errno value). A saved file, new or replaced, is
// readable by its owner only (it holds passwords); `leftOut` gets what
// PrintSettings left out. Loading sets `notes` afresh: the elements it left
// (see ReadSettings) and, when the file could not be read at all, why.
int SaveSettingsFile(const Subject& subject, const wxString& path, int* error = nullptr,
                     std::vector<std::uint8_t>* leftOut = nullptr);
int LoadSettingsFile(const Subject& subject, const wxString& path, const wxString& rootName,
                     SettingsFileNotes* notes = nullptr);
bool IsSettingsFile(const wxString& path, const char* rootName);

// Why a file cannot be read, with the system's error number for Unreadable.
struct ReadFailure {
    FileReadProblem problem = FileReadProblem::None;
    int error = 0;
};
// The file's bytes, or false when it cannot be read, is no regular file or is
// larger than kMaxFileBytes; `failure` then says which. Anything but a regular
// file (a pipe above all) is refused before it is opened. The path is used as
// the system gives it.
bool ReadWholeFile(const wxString& path, std::string& bytes, ReadFailure* failure = nullptr);
// Writes `bytes` to `path` through a temporary file and a rename (see
// SaveSettingsFile); false when anything failed, with its errno in `error`.
// A symbolic link stays: the file it leads to is replaced.
bool ReplaceFile(const wxString& path, const std::string& bytes, int* error = nullptr);

}  // namespace settingsfile
