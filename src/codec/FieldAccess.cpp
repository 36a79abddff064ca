// Field access by id on the settings image (declared in SettingsImage.h).
#include <cstring>
#include <string>

#include "device/Latin1.h"
#include "codec/ByteOrder.h"
#include "codec/SettingsImage.h"

using codec::ScalarForm;
using codec::ScalarRow;

namespace {

// Gives checked access by setting id to the bytes of a settings image. KindOf classifies an id
// from the image's layout and the model's codec rows, and the accessors refuse an id whose kind
// does not suit them before they touch the field. Numbers, whether whole settings or parts of a
// record, pass through ReadStoredNumber and WriteStoredNumber, so the stored byte order is decided
// in one place. Getters with an out parameter and setters report refusal as false, while the
// shorter value getters turn it into 0 or an empty string.
FieldKind KindOfRow(const ScalarRow& row) {
    switch (row.form) {
    case ScalarForm::U8:
    case ScalarForm::U8Flag:
    case ScalarForm::U8FlagOut:
    case ScalarForm::U8Max2:
    case ScalarForm::U16LE:
    case ScalarForm::U16BE:
    case ScalarForm::U32LE:
    case ScalarForm::U32BE:
    case ScalarForm::Bits:
    case ScalarForm::UiKeyMode: return FieldKind::Number;
    // Without kRawBytes the field counts as Text, yet GetBytes and SetBytes still accept it
    // because they test the row's form as well as the kind.
    case ScalarForm::Bytes: return (row.flags & codec::kRawBytes) ? FieldKind::Bytes : FieldKind::Text;
    case ScalarForm::Text:
    case ScalarForm::TextRawOut:
    case ScalarForm::RawInPaddedOut: return FieldKind::Text;
    case ScalarForm::Display:
    case ScalarForm::Economy:
    case ScalarForm::WifiNetwork:
    case ScalarForm::EasyMode: return FieldKind::Record;
    case ScalarForm::Ignored:
    case ScalarForm::EnvironmentTones: return FieldKind::None;
    }
    return FieldKind::None;
}

bool IsNumberWidth(std::size_t width) { return width == 1 || width == 2 || width == 4; }

}  // namespace

std::uint32_t ReadStoredNumber(const std::uint8_t* field, std::size_t width) {
    switch (width) {
    case 1: return field[0];
    case 2: return bytes::GetLE16(field);
    case 4: return bytes::GetLE32(field);
    default: return 0;
    }
}

void WriteStoredNumber(std::uint8_t* field, std::size_t width, std::uint32_t value) {
    switch (width) {
    case 1: field[0] = static_cast<std::uint8_t>(value); break;
    case 2: bytes::PutLE16(field, static_cast<std::uint16_t>(value)); break;
    case 4: bytes::PutLE32(field, value); break;
    default: break;
    }
}

bool StoreLatin1Text(void* field, std::size_t width, const wxString& text, bool mayBeFull) {
    if (!field || width == 0) return false;
    std::string bytes;
    const std::size_t limit = mayBeFull ? width : width - 1;
    // The text is converted into a local string and checked in full before the field is cleared,
    // so a refusal cannot leave it half written. With width 4 the limit is 3 bytes, or 4 when
    // `mayBeFull`.
    if (!TypedTextToLatin1(text, bytes) || bytes.size() > limit || bytes.find('\0') != std::string::npos) return false;
    auto* out = static_cast<std::uint8_t*>(field);
    // Clearing the whole width first supplies the NUL padding and removes the tail of a longer
    // earlier text.
    std::memset(out, 0, width);
    std::memcpy(out, bytes.data(), bytes.size());
    return true;
}

FieldKind SettingsImage::KindOf(int id) const {
    if (!layout_->Has(id)) return FieldKind::None;
    if (codec::FindListRow(model_, id)) return FieldKind::List;
    const ScalarRow* row = codec::FindScalarRow(model_, id);
    // The row's width must equal the field's size in this image. Other accessors rely on this: a
    // Number, Text, Bytes or Record field is never empty, and its row exists.
    if (!row || row->width == 0 || row->width != FieldSize(id)) return FieldKind::None;
    return KindOfRow(*row);
}

int SettingsImage::NumberWidth(int id) const {
    // A number row of another width, such as 3, yields 0, which callers take as "not a number".
    if (KindOf(id) != FieldKind::Number || !IsNumberWidth(FieldSize(id))) return 0;
    return static_cast<int>(FieldSize(id));
}

bool SettingsImage::GetNumber(int id, std::uint32_t& value) const {
    const int width = NumberWidth(id);
    if (width == 0) return false;
    value = ReadStoredNumber(Field(id), static_cast<std::size_t>(width));
    return true;
}

// A result of 0 can mean a stored zero or a refused id; GetNumber tells them apart.
std::uint32_t SettingsImage::Number(int id) const {
    std::uint32_t value = 0;
    return GetNumber(id, value) ? value : 0;
}

bool SettingsImage::SetNumber(int id, std::uint32_t value) {
    const int width = NumberWidth(id);
    if (width == 0) return false;
    // A value too large for the field is cut, not refused: 0x1234 in a one-byte field stores 0x34
    // and still returns true.
    WriteStoredNumber(Field(id), static_cast<std::size_t>(width), value);
    return true;
}

bool SettingsImage::GetBitPart(int id, int part, std::uint32_t& value) const {
    const codec::BitRow* bits = codec::FindBitPart(model_, id, part);
    // Parts are reached only in one-byte Number settings. Record settings fail here because
    // NumberWidth returns 0 for them.
    if (!bits || NumberWidth(id) != 1) return false;
    const unsigned mask = (1u << bits->width) - 1u;
    value = (Field(id)[0] >> bits->imageShift) & mask;
    return true;
}

std::uint32_t SettingsImage::BitPart(int id, int part) const {
    std::uint32_t value = 0;
    return GetBitPart(id, part, value) ? value : 0;
}

bool SettingsImage::SetBitPart(int id, int part, std::uint32_t value) {
    const codec::BitRow* bits = codec::FindBitPart(model_, id, part);
    if (!bits || NumberWidth(id) != 1) return false;
    const unsigned mask = ((1u << bits->width) - 1u) << bits->imageShift;
    std::uint8_t* field = Field(id);
    // Clears the part's bits, then merges the new ones, keeping its neighbours. For width 2 at
    // shift 5 the mask is 0x60, so writing 1 over 0xFF gives 0x9F | 0x20 = 0xBF. Excess high bits
    // of `value` are masked off and cannot spill into other parts.
    field[0] = static_cast<std::uint8_t>((field[0] & ~mask) | ((value << bits->imageShift) & mask));
    return true;
}

wxString SettingsImage::Text(int id) const {
    if (KindOf(id) != FieldKind::Text) return wxString();
    return Latin1FieldToString(Field(id), FieldSize(id));
}

std::size_t SettingsImage::TextCapacity(int id) const {
    if (KindOf(id) != FieldKind::Text) return 0;
    const ScalarRow* row = codec::FindScalarRow(model_, id);
    // Must match the limit SetText passes to StoreLatin1Text. The subtraction cannot wrap, since
    // KindOf rejects zero widths.
    return (row->flags & codec::kFullText) ? FieldSize(id) : FieldSize(id) - 1;
}

bool SettingsImage::SetText(int id, const wxString& text) {
    if (KindOf(id) != FieldKind::Text) return false;
    const ScalarRow* row = codec::FindScalarRow(model_, id);
    return StoreLatin1Text(Field(id), FieldSize(id), text, (row->flags & codec::kFullText) != 0);
}

bool SettingsImage::GetBytes(int id, std::uint8_t* out, std::size_t size) const {
    const FieldKind kind = KindOf(id);
    const ScalarRow* row = codec::FindScalarRow(model_, id);
    // The kind test has to come before `row->form`: a Text or Bytes kind proves that the row was
    // found, while for other ids it may be null.
    if (!out || (kind != FieldKind::Bytes && kind != FieldKind::Text) || row->form != ScalarForm::Bytes ||
        size != FieldSize(id))
        return false;
    std::memcpy(out, Field(id), size);
    return true;
}

bool SettingsImage::SetBytes(int id, const std::uint8_t* in, std::size_t size) {
    const FieldKind kind = KindOf(id);
    const ScalarRow* row = codec::FindScalarRow(model_, id);
    if (!in || (kind != FieldKind::Bytes && kind != FieldKind::Text) || row->form != ScalarForm::Bytes ||
        size != FieldSize(id))
        return false;
    // Copies the bytes as given, without the character, NUL and length checks SetText applies.
    std::memcpy(Field(id), in, size);
    return true;
}

bool SettingsImage::GetNumber(const RecordField& f, std::uint32_t& value) const {
    if (KindOf(f.id) != FieldKind::Record || !IsNumberWidth(f.width) ||
        static_cast<std::size_t>(f.offset) + f.width > FieldSize(f.id))
        return false;
    value = ReadStoredNumber(Field(f.id) + f.offset, f.width);
    return true;
}

std::uint32_t SettingsImage::Number(const RecordField& f) const {
    std::uint32_t value = 0;
    return GetNumber(f, value) ? value : 0;
}

bool SettingsImage::SetNumber(const RecordField& f, std::uint32_t value) {
    if (KindOf(f.id) != FieldKind::Record || !IsNumberWidth(f.width) ||
        static_cast<std::size_t>(f.offset) + f.width > FieldSize(f.id))
        return false;
    // Only the named bytes change; the rest of the record stays as it was.
    WriteStoredNumber(Field(f.id) + f.offset, f.width, value);
    return true;
}
