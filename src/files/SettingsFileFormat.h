#pragma once
// Settings files: the XML document that holds one model's settings image.
// The writer and the reader walk the key table (SettingsFileKeys) for the
// model of the image; TinyXML parses and prints the document.
//
// The document: a declaration (version "1.0", standalone "no", no encoding),
// the comment " Settings data ", the root element named after the model
// ("QDM04", ...) and in it one "Settings" element holding one element per
// setting or list entry. Texts are the image's ISO-8859-1 bytes, written raw
// and read back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

#include "codec/ModelId.h"

class SettingsImage;
class SettingMarks;

namespace settingsfile {

// What a file is read into and written from: a model's image, its marks,
// and the mask of the environments that hold data.
struct Subject {
    SettingsImage& image;
    SettingMarks& marks;
    std::uint32_t& knownEnvironments;
};

// Files larger than this are refused unread.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// Deeper element nesting is refused before parsing (a settings file has 3 levels).
constexpr int kMaxNesting = 32;

// The root element name of a model's files: "QDM01" ... "QDM05_94".
const char* RootName(ModelId model);

// The bytes of the model's settings file.
std::string PrintSettings(const Subject& subject);
// Reads a settings document held in memory, expecting the root `rootName`.
// Returns a SettingsFileLoadResult: 0 loaded, 1 unreadable or no such root,
// 2 the root's first child element is not "Settings". Nothing is changed
// unless the result is 0.
int ReadSettings(const Subject& subject, const std::string& text, const std::string& rootName);
// True when the text parses and has a top-level node named `rootName`.
bool HasRoot(const std::string& text, const std::string& rootName);

// The same on files. Saving replaces the file only once the whole new file is
// on disk (a temporary file beside it, renamed over it); 0 when written, -1
// otherwise, and then the old file is untouched. New files are readable by
// their owner only (they hold passwords).
int SaveSettingsFile(const Subject& subject, const wxString& path);
int LoadSettingsFile(const Subject& subject, const wxString& path, const wxString& rootName);
bool IsSettingsFile(const wxString& path, const char* rootName);

// The file's bytes, or false when it cannot be read, is no regular file or is
// larger than kMaxFileBytes. The path is used as the system gives it.
bool ReadWholeFile(const wxString& path, std::string& bytes);
// Writes `bytes` to `path` through a temporary file and a rename (see
// SaveSettingsFile); false when anything failed.
bool ReplaceFile(const wxString& path, const std::string& bytes);

}  // namespace settingsfile
