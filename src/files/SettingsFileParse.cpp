// What the settings-file reader and writer share.
#include "files/SettingsFileParse.h"

#include <algorithm>
#include <cstring>

#include <tinyxml.h>

#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"
#include "device/DeviceIdentity.h"
#include "device/qdm_device.h"
#include "files/SettingsFileFormat.h"

namespace settingsfile {
namespace {

// The value of a decimal or hexadecimal digit; -1 for any other character.
int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    // Letters count in hexadecimal only; in a decimal reference an 'a' gives -1 and so ends the
    // digits.
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}


// Turns CR LF and lone CR into LF, and drops a UTF-8 byte-order mark (the
// texts are single bytes whatever the file says).
std::string Normalise(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r') {
            out += c;
            continue;
        }
        out += '\n';
        // Passes over the LF of a pair, whose CR already gave a line end: CR LF CR becomes two
        // LFs.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

// True when no element of the text nests deeper than `limit` (the parser
// descends once per level). Follows the parser's reading of tags, quoted
// attribute values, comments, CDATA and declarations.
bool NestingWithin(const std::string& s, int limit) {
    const std::size_t n = s.size();
    int depth = 0;
    // Gives the place after `end`, or n when it never comes, so an unfinished comment or tag ends
    // the scan.
    auto skipTo = [&](std::size_t from, const char* end) {
        const std::size_t at = s.find(end, from);
        return at == std::string::npos ? n : at + std::strlen(end);
    };
    std::size_t i = 0;
    while (i < n) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // Comments and CDATA have to be tested before the general declaration branch, which stops
        // at the first '>': a comment holding one would end early and the tags inside it would be
        // counted.
        if (s.compare(i, 4, "<!--") == 0) {
            i = skipTo(i + 4, "-->");
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            i = skipTo(i + 9, "]]>");
        } else if (s.compare(i, 2, "<?") == 0) {
            i = skipTo(i + 2, "?>");
        } else if (s.compare(i, 2, "<!") == 0) {
            i = skipTo(i + 2, ">");
        } else if (s.compare(i, 2, "</") == 0) {
            // Closing tags without an open element leave the depth at 0, so they cannot offset
            // later openings.
            if (depth > 0) --depth;
            i = skipTo(i + 2, ">");
        } else {
            // A start tag: up to its '>', passing over quoted values.
            std::size_t j = i + 1;
            bool selfClosing = false;
            // Set while only blanks have followed an '='; a quote anywhere else is an ordinary
            // character and opens no value.
            char afterEquals = 0;
            while (j < n && s[j] != '>') {
                const char c = s[j];
                if ((c == '"' || c == '\'') && afterEquals) {
                    const std::size_t close = s.find(c, j + 1);
                    j = close == std::string::npos ? n : close + 1;
                    afterEquals = 0;
                    continue;
                }
                // CR is not among the blanks because Normalise has already removed it.
                if (c == '=') afterEquals = 1;
                else if (c != ' ' && c != '\t' && c != '\n') afterEquals = 0;
                // Stays true only if the slash is the last character before '>', as any later one
                // resets it.
                selfClosing = c == '/';
                ++j;
            }
            // The depth grows only for tags that stay open. With a limit of 2, the third open
            // level returns false at once.
            if (!selfClosing && ++depth > limit) return false;
            i = j < n ? j + 1 : n;
        }
    }
    return true;
}
}  // namespace

std::size_t AttrBytes(int field, const AttrRow& attr) {
    switch (attr.kind) {
    // `size` counts bits for this kind, so it must not be returned as bytes.
    case AttrKind::Bits: return 1;
    case AttrKind::Text: {
        const codec::TextFieldRow* text = codec::FindTextField(field, attr.offset);
        return text ? text->bytes : 0;
    }
    case AttrKind::Int:
    case AttrKind::IPv4: break;
    }
    return attr.size;
}

Range FieldRange(const AttrRow& attr) {
    // Spans both readings of 32 bits, signed and unsigned.
    constexpr Range k32 = {-2147483648LL, 4294967295LL};
    switch (attr.kind) {
    case AttrKind::Bits: return {0, (1LL << attr.size) - 1};
    // Two bytes give (1 << 16) - 1 = 65535.
    case AttrKind::Int: return attr.size >= 4 ? k32 : Range{0, (1LL << (8 * attr.size)) - 1};
    case AttrKind::IPv4: return k32;
    case AttrKind::Text: break;
    }
    return {0, 0};
}

bool ParseNumber(const char* text, Range range, long long& out) {
    long long value = 0;
    // A null text counts as 0, while an empty one fails below for want of a digit.
    if (text) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (blank(*text)) ++text;
        const bool negative = *text == '-';
        if (*text == '+' || *text == '-') ++text;
        if (*text < '0' || *text > '9') return false;
        constexpr long long kBeyond = 1LL << 40;  // held there: beyond every field
        // Clamping at each digit keeps a long run of digits from overflowing: no step exceeds ten
        // times 2^40 plus 9, and the clamped value still fails every FieldRange.
        for (; *text >= '0' && *text <= '9'; ++text) value = std::min(kBeyond, value * 10 + (*text - '0'));
        while (blank(*text)) ++text;
        if (*text) return false;
        if (negative) value = -value;
    }
    // `out` is written on success only, so the caller's value survives a failure.
    if (value < range.low || value > range.high) return false;
    out = value;
    return true;
}

std::uint32_t ApplyRule(ReadRule rule, long long number) {
    // Keeps the low 32 bits: -1 becomes 0xFFFFFFFF.
    const auto value = static_cast<std::uint32_t>(static_cast<unsigned long long>(number));
    const auto signedValue = static_cast<std::int32_t>(value);
    switch (rule) {
    case ReadRule::AsIs: return value;
    case ReadRule::Flag: return value != 0 ? 1 : 0;
    case ReadRule::AtMost2: return signedValue < 0 || signedValue > 2 ? 0 : value;
    case ReadRule::PinCode: break;  // a text
    }
    return value;
}

Block FieldBlock(SettingsImage& image, int id) { return {image.Field(id), image.FieldSize(id), id}; }

Block RecordBlock(SettingsImage& image, int id, long long index) {
    const ModelId model = image.Model();
    const int count = codec::ListEntryCount(model, id);
    const codec::ListRow* list = codec::FindListRow(model, id);
    // The index is tested while still signed; cast first, -1 would become a huge offset.
    if (!list || index < 0 || index >= count) return {};
    const std::size_t recordSize = codec::ListRecordSize(list->form);
    std::uint8_t* field = image.Field(id);
    const auto at = static_cast<std::size_t>(index) * recordSize;
    // The record has to lie wholly inside the field: with 20-byte records, index 3 needs bytes 60
    // to 79.
    if (!field || recordSize == 0 || at + recordSize > image.FieldSize(id)) return {};
    return {field + at, recordSize, id};
}

bool HoldsUnstorableByte(const TiXmlElement& e) {
    for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next()) {
        // A NUL in the value ends its text before the value's end.
        const char* text = a->Value();
        if (std::strchr(text, '\xFF') || std::strlen(text) != a->ValueStr().size()) return true;
    }
    return false;
}

bool TextFits(ModelId model, int field, const AttrRow& attr, const char* text) {
    // The limit depends on the model, so a text can fit one and not another; one of exactly the
    // limit fits.
    if (std::strlen(text) > codec::DecodedTextChars(model, field, attr.offset)) return false;
    return attr.rule != ReadRule::PinCode || IsValidPinCode(text);
}

// Rewrites numeric references above 255 and leaves the others. With `stand` '1', a reference to
// 8364 becomes a reference to 1, while one to 233 stays.
bool ReplaceWideReferences(const std::string& text, char stand, std::string& out) {
    out.clear();
    std::size_t copied = 0;
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
        const bool hex = at + 2 < text.size() && text[at + 2] == 'x';
        const std::size_t first = at + (hex ? 3 : 2);
        std::size_t end = first;
        unsigned value = 0;  // held at 0x100 once beyond a byte
        // The value saturates at 256, so long references cannot overflow: 8364 runs 8, 83, 256,
        // 256.
        for (int digit; end < text.size() && (digit = DigitValue(text[end], hex)) >= 0; ++end)
            value = std::min(0x100u, value * (hex ? 16 : 10) + static_cast<unsigned>(digit));
        if (end == first || end >= text.size() || text[end] != ';' || value <= 0xFF) continue;
        out.append(text, copied, at - copied);
        out += "&#";
        out += stand;
        out += ';';
        copied = end + 1;
    }
    // A replacement moves `copied` past its semicolon, so 0 means there was none; `out` is then
    // empty, not a copy of the text.
    if (copied == 0) return false;
    out.append(text, copied, std::string::npos);
    return true;
}

// Compares by position and ignores attribute names: the same values in another order, or a
// different count, make the elements differ.
bool SameValues(const TiXmlElement& a, const TiXmlElement& b) {
    const TiXmlAttribute* x = a.FirstAttribute();
    const TiXmlAttribute* y = b.FirstAttribute();
    for (; x && y; x = x->Next(), y = y->Next())
        if (x->ValueStr() != y->ValueStr()) return false;
    return !x && !y;
}

// `result` is set ahead of each test, so an early return already carries its code. The returned
// element belongs to `doc`.
const TiXmlElement* SettingsElement(const TiXmlDocument& doc, const std::string& rootName, int& result) {
    const TiXmlNode* root = doc.FirstChild(rootName.c_str());
    result = kLoadUnreadable;
    if (!root || !root->ToElement()) return nullptr;
    const TiXmlElement* settings = root->FirstChildElement();
    result = kLoadNoSettings;
    if (!settings || settings->ValueStr() != "Settings") return nullptr;
    result = kLoadOk;
    return settings;
}

bool Parse(const std::string& raw, TiXmlDocument& doc) {
    if (raw.size() > kMaxFileBytes) return false;
    const std::string text = Normalise(raw);
    // Has to come before doc.Parse, whose recursion would otherwise go as deep as the file nests.
    if (!NestingWithin(text, kMaxNesting)) return false;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // A text that yields no node at all also counts as a failure.
    return !doc.Error() && doc.FirstChild();
}

}  // namespace settingsfile
