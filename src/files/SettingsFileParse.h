#pragma once
// What the settings-file reader and writer share: where an attribute's value
// sits in the image, how the files write numbers, and parsing a document
// safely (size, nesting, line ends, characters beyond ISO-8859-1).
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/SettingsFileKeys.h"

class SettingsImage;
class TiXmlDocument;
class TiXmlElement;

namespace settingsfile {

// Bytes an attribute covers in field `field` (of each record of a list): a
// text's are its text field's, as the codec gives them (0 for a text it does
// not know).
std::size_t AttrBytes(int field, const AttrRow& attr);

// The numbers an attribute's field holds as the files write them: bytes and
// words unsigned, bit parts within their width, 32-bit fields (and addresses)
// both as the signed number the writer prints and as the unsigned one.
struct Range {
    long long low, high;
};
Range FieldRange(const AttrRow& attr);
constexpr Range kByte = {0, 255};

// A number as the files write it: decimal digits with an optional sign,
// blanks allowed around them. An absent value is 0. False, and `out` left,
// for anything else ("", "abc", "12abc", "4.5e1", "+-3", "0x10") and for a
// number outside `range`: such a value is never cut to fit.
bool ParseNumber(const char* text, Range range, long long& out);

// A number read for an attribute, after the attribute's read rule.
std::uint32_t ApplyRule(ReadRule rule, long long number);

// Where a key's attributes live: field `field` of a setting, or one record
// of that list.
struct Block {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    int field = -1;
    bool Holds(const AttrRow& attr) const {
        const std::size_t covered = AttrBytes(field, attr);
        return bytes && covered > 0 && attr.offset + covered <= size;
    }
};
Block FieldBlock(SettingsImage& image, int id);
// Record `index` of a list, or an empty block when the index is outside it.
Block RecordBlock(SettingsImage& image, int id, long long index);

// True when a value of the element holds a byte no device value holds: the
// byte 0xFF (U+00FF, raw or as a reference), with which the device pads its
// texts and up to which it reads every text, or a NUL, which ends a text (a
// reference such as "&#0;" or "&#x0;"; the parser keeps it in the value, and
// what comes after it would be lost). No number holds either.
bool HoldsUnstorableByte(const TiXmlElement& e);

// True when the text attribute of field `field` holds no more characters
// than decoding keeps of it in `model` (codec::DecodedTextChars: what a
// device of the model may send, and what the writer writes), and a PIN is
// one its editor takes. A text a write cannot carry whole loads all the
// same: "Write to device" leaves it unsent and says so.
bool TextFits(ModelId model, int field, const AttrRow& attr, const char* text);

// The parser keeps only the low byte of a character reference beyond
// ISO-8859-1 ("&#8364;" would read as 0xAC). `out` gets the text with every
// such reference replaced by one to the byte `stand`: two copies made with
// different stand-ins parse alike except in the values that hold one. False,
// and `out` left empty, when the text has none.
bool ReplaceWideReferences(const std::string& text, char stand, std::string& out);

// True when both elements carry the same attribute values.
bool SameValues(const TiXmlElement& a, const TiXmlElement& b);

// The "Settings" element under the root `rootName`, or null with the reason
// (a SettingsFileLoadResult) in `result`.
const TiXmlElement* SettingsElement(const TiXmlDocument& doc, const std::string& rootName, int& result);

// Parses a whole settings text; false when it does not parse, is larger than
// kMaxFileBytes or nests deeper than kMaxNesting. Line ends become LF, and a
// UTF-8 byte-order mark is dropped (the texts are single bytes whatever the
// file says).
bool Parse(const std::string& raw, TiXmlDocument& doc);

}  // namespace settingsfile
