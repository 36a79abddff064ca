// Field access by id on the settings image, over all six models: which
// settings are numbers, texts, byte fields and records (checked against the
// device documentation's lists, not against the codec's rows), round trips,
// width truncation, refusal of what a model lacks, and no write outside the
// field.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "codec/FieldAccess.h"
#include "codec/SettingsImage.h"

namespace {

using namespace models;
using Bytes = std::vector<std::uint8_t>;

// The bytes are copied out, so a snapshot stays as it was while the image it came from is written
// to.
Bytes Snapshot(const SettingsImage& image) { return Bytes(image.Data(), image.Data() + image.Size()); }

// Bytes of the image that differ from `before`, outside [from, from + size).
int ChangesOutside(const SettingsImage& image, const Bytes& before, std::size_t from, std::size_t size) {
    int changed = 0;
    // The range is half open: with from 10 and size 2, bytes 10 and 11 may change, while a change
    // at 9 or 12 is counted. `before` must come from an image of the same model, since it is
    // indexed up to this image's size.
    for (std::size_t i = 0; i < image.Size(); ++i)
        if ((i < from || i >= from + size) && image.Data()[i] != before[i]) ++changed;
    return changed;
}

// One row of an expectation table: the ids count for a model only when its bit is in the mask. The
// value they share, a width or a capacity, stands one level up in the group.
struct Ids {
    ModelMask models;
    std::vector<int> ids;
};

// Flattens the groups into id -> value for one model. Ids of rows whose mask leaves the model out
// stay absent, so a missing key means the model must not have that field. An id listed twice for
// the same model would silently take the later value, so keep each id in one group per model.
std::map<int, int> Expected(ModelId m, std::initializer_list<std::pair<int, std::vector<Ids>>> groups) {
    std::map<int, int> out;
    for (const auto& [value, rows] : groups)
        for (const Ids& r : rows)
            if (ModelIn(m, r.models))
                for (int id : r.ids) out[id] = value;
    return out;
}

constexpr ModelMask kNotQdm01 = kQdm03 | kSecondFamily;
constexpr ModelMask kBeaconScan = kQdm04_93 | kQdm92Twins;

// Width of every number field, per model.
std::map<int, int> ExpectedNumbers(ModelId m) {
    return Expected(
        m, {{1,
             {{kAll, {7,  9,  10, 11, 15, 16, 18, 19, 20, 21, 29, 31, 33, 35, 36, 37, 40, 42,
                      43, 44, 54, 57, 120, 121, 122, 123, 124, 128, 129, 133, 141, 142, 143}},
              {kAll, {14, 34, 131, 146, 127}},  // bit fields and the display contrast
              {kQdm01, {5, 22, 23, 145}},
              {kNotQdm01, {158, 165, 162}},
              {kSecondFamily, {166, 167, 174, 177, 178, 185, 186, 188, 189, 197}},
              {kQdm04Twins, {168, 169, 182, 191}},
              {kQdm92Twins, {180}},
              {kBeaconScan, {194, 195}},
              {kQdm05_94, {198}}}},
            {2,
             {{kAll, {6, 12, 13, 17, 30, 38, 39, 41, 140, 152}},
              {kQdm01, {48}},
              {kNotQdm01, {163}},
              {kSecondFamily, {192}}}},
            {4,
             {{kAll, {55, 56, 136, 137}},
              {kNotQdm01, {161}},
              {kSecondFamily, {184}},
              {kQdm04Twins, {183}}}}});
}

// Capacity of every text field (bytes of text it takes), per model.
std::map<int, int> ExpectedTexts(ModelId m) {
    // The value is what SetText accepts, which may be less than the field's size. Where it is
    // less, the byte after a full text has to be 0; a field whose capacity equals its size holds a
    // full text with no terminator.
    return Expected(m, {{59, {{kAll, {25, 26, 27, 138, 151, 153, 154}}, {kQdm01, {139}}, {kQdm04Twins, {171}}}},
                        {4, {{kAll, {4, 32}}}},  // full without a terminator
                        {32, {{kBeaconScan, {196}}}},
                        {24, {{kAll, {8, 45, 46, 134, 135}}}},
                        {23, {{kQdm04Twins, {193}}}},
                        {47, {{kAll, {49}}}},
                        {31, {{kAll, {50, 51}}}},
                        {15, {{kAll, {3}}}}});
}

}  // namespace

TEST(FieldAccess, KindsMatchTheDocumentedFields) {
    for (ModelId m : kAllModels) {
        SCOPED_TRACE(ModelName(m));
        SettingsImage image(m);
        std::map<int, int> numbers, texts;
        std::set<int> bytes, records, lists;
        // The loop starts below 0 and runs to 259, so ids that name no setting are asked about too
        // and have to come back as None.
        for (int id = -2; id < 260; ++id) {
            switch (image.KindOf(id)) {
            case FieldKind::Number: numbers[id] = image.NumberWidth(id); break;
            case FieldKind::Text: texts[id] = static_cast<int>(image.TextCapacity(id)); break;
            case FieldKind::Bytes: bytes.insert(id); break;
            case FieldKind::Record: records.insert(id); break;
            case FieldKind::List: lists.insert(id); break;
            // An id with no kind must also report width 0, so the two queries cannot disagree
            // about whether a number is there.
            case FieldKind::None: EXPECT_EQ(image.NumberWidth(id), 0) << id; break;
            }
        }
        // Whole maps are compared, so a field the codec has and the tables lack fails just as a
        // missing one or a wrong width does.
        EXPECT_EQ(numbers, ExpectedNumbers(m));
        EXPECT_EQ(texts, ExpectedTexts(m));
        EXPECT_EQ(bytes, (std::set<int>{52, 53}));
        std::set<int> expectedRecords;
        if (ModelIn(m, kQdm04Twins)) expectedRecords.insert({164, 190});
        if (ModelIn(m, kSecondFamily)) expectedRecords.insert({170, 175});
        EXPECT_EQ(records, expectedRecords);
        // Which ids are lists is not checked against a table here; each one found only has to have
        // at least one entry on this model.
        for (int id : lists) EXPECT_GT(codec::ListEntryCount(m, id), 0) << id;
    }
}

// Every number of every model: set then get, cut to its width, nothing
// written beside it.
TEST(FieldAccess, NumbersRoundTripWithinTheirWidth) {
    for (ModelId m : kAllModels) {
        SettingsImage image(m);
        for (const auto& [id, width] : ExpectedNumbers(m)) {
            SCOPED_TRACE(std::string(ModelName(m)) + " setting " + std::to_string(id));
            // Width 4 is taken apart because shifting a 32-bit 1 by 32 is undefined. For width 2
            // the mask is 0xFFFF, so 0xA1B2C3D4 has to read back as 0xC3D4; for width 1, as 0xD4.
            const std::uint32_t mask = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u;
            for (std::uint32_t value : {0u, 1u, 0xA1B2C3D4u, 0xFFFFFFFFu, 0x80u, 0x8000u}) {
                // Taken anew for every value, so a stray write is tied to the one SetNumber that
                // made it.
                const Bytes before = Snapshot(image);
                ASSERT_TRUE(image.SetNumber(id, value));
                EXPECT_EQ(image.Number(id), value & mask);
                // Starts at a value that none of the inputs gives at any width, so a GetNumber
                // that returns true without storing anything is noticed.
                std::uint32_t got = 0x5555;
                EXPECT_TRUE(image.GetNumber(id, got));
                EXPECT_EQ(got, value & mask);
                EXPECT_EQ(ChangesOutside(image, before, image.Layout().Offset(id), image.FieldSize(id)), 0);
            }
            // Stored low byte first.
            image.SetNumber(id, 0x04030201u);
            // A two-byte field must hold 01 02 and a four-byte one 01 02 03 04.
            for (int i = 0; i < width; ++i) EXPECT_EQ(image.Field(id)[i], i + 1);
        }
    }
}

TEST(FieldAccess, WhatAModelLacksIsRefused) {
    for (ModelId m : kAllModels) {
        SCOPED_TRACE(ModelName(m));
        SettingsImage image(m);
        // A non-zero fill makes a refused call that still clears bytes show up in the comparison
        // at the end.
        std::memset(image.Data(), 0x77, image.Size());
        const Bytes before = Snapshot(image);
        const auto numbers = ExpectedNumbers(m);
        const auto texts = ExpectedTexts(m);
        for (int id = -5; id < 300; ++id) {
            if (!numbers.count(id)) {
                // A refused GetNumber must leave the caller's variable alone, whereas Number has
                // no way to report failure and gives 0.
                std::uint32_t v = 9;
                EXPECT_FALSE(image.SetNumber(id, 1)) << id;
                EXPECT_FALSE(image.GetNumber(id, v)) << id;
                EXPECT_EQ(v, 9u);
                EXPECT_EQ(image.Number(id), 0u) << id;
                EXPECT_FALSE(image.SetBitPart(id, 0, 1)) << id;
            }
            if (!texts.count(id)) {
                EXPECT_FALSE(image.SetText(id, "1")) << id;
                EXPECT_TRUE(image.Text(id).empty()) << id;
            }
            std::uint8_t four[4] = {1, 2, 3, 4};
            // Four bytes is the right size for 4, 52 and 53, so these would be accepted. Four-byte
            // numbers such as 55 stay in the check: the matching size does not make them byte
            // fields.
            if (id != 4 && id != 52 && id != 53) { EXPECT_FALSE(image.SetBytes(id, four, 4)) << id; }
        }
        // Wrong sizes and missing parts.
        std::uint8_t big[8] = {};
        // Setting 52 takes exactly four bytes, so both a longer write and a shorter read are
        // refused rather than cut.
        EXPECT_FALSE(image.SetBytes(52, big, 8));
        EXPECT_FALSE(image.GetBytes(52, big, 3));
        EXPECT_FALSE(image.SetBitPart(14, 7, 1));
        EXPECT_FALSE(image.SetBitPart(14, -1, 1));
        EXPECT_FALSE(image.SetBitPart(7, 0, 1));  // a plain byte has no parts
        // One comparison covers every refused call above, on all ids, so the setters must not
        // write anything before they refuse.
        EXPECT_EQ(Snapshot(image), before);
        // On the second family 170 does exist but holds a RealtimeEconomyMode. Asking for it as
        // another record type must give null, not a pointer to bytes read with the wrong layout.
        EXPECT_EQ(image.Record<DisplaySettings>(170), nullptr);
        EXPECT_EQ(image.Record<RealtimeEconomyMode>(164), nullptr);
    }
}

// Parts by (id, part): the documented bits, each one alone, the rest kept.
TEST(FieldAccess, BitPartsByIdAndPart) {
    // One documented part: `part` is its index within the setting, `shift` its lowest bit and
    // `width` its number of bits.
    struct Part { int id; int part; int shift; int width; ModelMask models; };
    const Part parts[] = {
        {14, 0, 0, 1, kAll},  {14, 1, 1, 1, kAll},  {14, 2, 2, 1, kAll},  {14, 3, 3, 1, kAll},
        {14, 4, 4, 1, kAll},  {14, 5, 5, 2, kAll},  {14, 6, 7, 1, kSecondFamily},
        {34, 0, 0, 1, kAll},  {34, 1, 1, 1, kAll},
        {131, 0, 0, 1, kAll}, {131, 1, 1, 1, kAll}, {131, 2, 2, 4, kAll},
        {133, 0, 0, 1, kAll}, {133, 1, 1, 1, kAll},
        {145, 0, 0, 1, kQdm01}, {145, 1, 1, 1, kQdm01},
        {146, 0, 0, 1, kAll}, {146, 1, 1, 1, kAll}, {146, 2, 2, 1, kAll},
        {162, 0, 0, 1, kNotQdm01}, {162, 1, 1, 1, kNotQdm01},
    };
    for (ModelId m : kAllModels) {
        SettingsImage image(m);
        std::map<int, int> counts;
        for (const Part& p : parts) {
            SCOPED_TRACE(std::string(ModelName(m)) + " setting " + std::to_string(p.id) + " part " +
                         std::to_string(p.part));
            // A model can have the setting and still lack the part: 14 is a number on all models,
            // but its part 6 belongs to the second family alone.
            if (!ModelIn(m, p.models)) {
                EXPECT_FALSE(image.SetBitPart(p.id, p.part, 1));
                continue;
            }
            ++counts[p.id];
            // For part 5 of setting 14, two bits from bit 5, the mask is 0x60. With 0x5A around
            // it, setting the part gives 0x7A and clearing it gives 0x1A.
            const unsigned mask = ((1u << p.width) - 1u) << p.shift;
            // All clear, all set and mixed surroundings: a neighbouring bit wrongly set shows
            // against 0x00, one wrongly cleared against 0xFF.
            for (std::uint8_t around : {0x00, 0xFF, 0x5A}) {
                image.SetNumber(p.id, around);
                ASSERT_TRUE(image.SetBitPart(p.id, p.part, 0xFFFFFFFFu));  // cut to the part's width
                EXPECT_EQ(image.Number(p.id), (around | mask) & 0xFFu);
                EXPECT_EQ(image.BitPart(p.id, p.part), (1u << p.width) - 1u);
                ASSERT_TRUE(image.SetBitPart(p.id, p.part, 0));
                EXPECT_EQ(image.Number(p.id), around & ~mask & 0xFFu);
                EXPECT_EQ(image.BitPart(p.id, p.part), 0u);
            }
        }
        // The number of parts has to equal the rows that apply to this model, so a part the codec
        // has beyond this table is caught. Settings with no applicable row are not looked at.
        for (const auto& [id, count] : counts) EXPECT_EQ(image.BitPartCount(id), count) << id;
    }
    SettingsImage q04(ModelId::qdm04);
    q04.SetNumber(14, 0x40);  // low battery level 2
    // Bit 6 is the upper bit of the two-bit part that starts at bit 5, so 0x40 reads as 2.
    EXPECT_EQ(q04.BitPart(14, 5), 2u);
}

TEST(FieldAccess, TextsAreBoundedIso88591) {
    for (ModelId m : kAllModels) {
        SettingsImage image(m);
        for (const auto& [id, capacity] : ExpectedTexts(m)) {
            SCOPED_TRACE(std::string(ModelName(m)) + " setting " + std::to_string(id));
            // The size of the field in the image, which can be larger than the capacity; the
            // clearing checks below run to this end.
            const std::size_t width = image.FieldSize(id);
            // Neighbours filled, so that a stray write shows.
            std::memset(image.Data(), 0xEE, image.Size());
            const Bytes before = Snapshot(image);
            wxString full;
            // Letters and é alternate, with é at the odd places. A text stored as UTF-8 would need
            // two bytes for each é, so it would overrun the capacity and put another byte at index
            // 1.
            for (int i = 0; i < capacity; ++i) full += wxUniChar(i % 2 ? 0xE9 : 'a' + i % 26);  // é
            ASSERT_TRUE(image.SetText(id, full));
            EXPECT_EQ(image.Text(id), full);
            EXPECT_EQ(ChangesOutside(image, before, image.Layout().Offset(id), width), 0);
            EXPECT_EQ(image.Field(id)[1], 0xE9);  // one byte a character
            if (static_cast<std::size_t>(capacity) < width) { EXPECT_EQ(image.Field(id)[capacity], 0); }
            // Too long, not ISO-8859-1, a NUL inside: refused, field unchanged.
            const Bytes kept = Snapshot(image);
            // One character over the capacity. It has to be refused whole, since a cut text would
            // change the field and fail the comparison below.
            EXPECT_FALSE(image.SetText(id, full + "x"));
            EXPECT_FALSE(image.SetText(id, wxString::FromUTF8("\xE2\x82\xAC")));  // euro sign
            EXPECT_FALSE(image.SetText(id, wxString::FromUTF8("\xC3\xBF")));  // 0xFF, the padding byte
            // Built from pieces because a plain literal would end at the NUL. If it were stored,
            // it would read back as just "a".
            EXPECT_FALSE(image.SetText(id, wxString("a") + wxUniChar(0) + "b"));
            EXPECT_EQ(Snapshot(image), kept);
            // A shorter text clears what the longer one left.
            ASSERT_TRUE(image.SetText(id, "12"));
            EXPECT_EQ(image.Text(id), "12");
            // The zeros must reach the end of the field, not just the first byte after the text,
            // or the tail of the longer text would stay in the image.
            for (std::size_t i = 2; i < width; ++i) EXPECT_EQ(image.Field(id)[i], 0) << i;
            ASSERT_TRUE(image.SetText(id, ""));
            EXPECT_TRUE(image.Text(id).empty());
        }
    }
}

TEST(FieldAccess, ByteFieldsAndPinCode) {
    for (ModelId m : kAllModels) {
        SCOPED_TRACE(ModelName(m));
        SettingsImage image(m);
        const std::uint8_t dns[4] = {192, 168, 0, 255};
        ASSERT_TRUE(image.SetBytes(52, dns, 4));
        std::uint8_t out[4] = {};
        ASSERT_TRUE(image.GetBytes(52, out, 4));
        EXPECT_EQ(0, std::memcmp(out, dns, 4));
        // Four characters would fit the four bytes, so the refusal comes from the kind of the
        // field and not from the length.
        EXPECT_FALSE(image.SetText(53, "1.2."));  // an address is no text
        // The PIN code: four characters without a terminator, as text or bytes.
        ASSERT_TRUE(image.SetText(4, "1234"));
        // Setting 4 counts as text, yet its bytes can be read as well; all four are characters, so
        // there is no terminator to find in them.
        ASSERT_TRUE(image.GetBytes(4, out, 4));
        EXPECT_EQ(0, std::memcmp(out, "1234", 4));
        EXPECT_FALSE(image.SetText(4, "12345"));
        EXPECT_EQ(image.Text(4), "1234");
    }
}

TEST(FieldAccess, RecordFieldsByName) {
    for (ModelId m : kAllModels) {
        SCOPED_TRACE(ModelName(m));
        SettingsImage image(m);
        const bool display = ModelIn(m, kQdm04Twins);
        const bool economy = ModelIn(m, kSecondFamily);
        EXPECT_EQ(image.Record<DisplaySettings>(164) != nullptr, display);
        EXPECT_EQ(image.Record<RealtimeEconomyMode>(170) != nullptr, economy);
        // The return value must follow the model: true where the record exists, false elsewhere.
        // The offset travels as unsigned, -3600 becoming 0xFFFFF1F0, and has to come back negative
        // through both the record and the cast below.
        EXPECT_EQ(image.SetNumber(fields::kTimeOffset, static_cast<std::uint32_t>(-3600)), display);
        EXPECT_EQ(image.SetNumber(fields::kEconomyParam2, 0x01020304u), economy);
        if (display) {
            EXPECT_EQ(image.Record<DisplaySettings>(164)->TimeOffset(), -3600);
            EXPECT_EQ(static_cast<std::int32_t>(image.Number(fields::kTimeOffset)), -3600);
            // A record's field is cut to its own width like a plain number: 0x12345 loses its
            // upper bits and leaves 0x2345 in two bytes.
            image.SetNumber(fields::kTimezone, 0x12345);
            EXPECT_EQ(image.Record<DisplaySettings>(164)->Timezone(), 0x2345);
            image.SetNumber(fields::kDaylightSaving, 1);
            EXPECT_EQ(image.Record<DisplaySettings>(164)->dst, 1);
        }
        // Param counts from 0, so the field named kEconomyParam2 is Param(1).
        if (economy) { EXPECT_EQ(image.Record<RealtimeEconomyMode>(170)->Param(1), 0x01020304u); }
    }
}

TEST(FieldAccess, RecordTextsThroughTheSameRule) {
    SosEventRecord event{};
    // A known fill in the whole record lets the checks below tell a byte that was never written
    // from one that was cleared.
    std::memset(&event, 0x33, sizeof event);
    // A phone number of an SOS event may fill its 24 bytes.
    EXPECT_TRUE(StoreLatin1Text(event.phoneNumber, sizeof event.phoneNumber, wxString('1', 24), true));
    EXPECT_EQ(event.name[0], 0x33);  // the next field is untouched
    // Without the last argument a byte is kept for the terminator, so 13 characters are refused
    // and 12 are stored with a NUL at index 12. The refused call comes first, on a field that
    // still holds the fill.
    EXPECT_FALSE(StoreLatin1Text(event.name, sizeof event.name, wxString('n', 13)));
    EXPECT_TRUE(StoreLatin1Text(event.name, sizeof event.name, wxString('n', 12)));
    EXPECT_EQ(event.name[12], 0);
    EXPECT_EQ(event.retries, 0x33);
    // A null destination and a size of 0 must both be refused, the latter even for an empty text.
    EXPECT_FALSE(StoreLatin1Text(nullptr, 4, "a"));
    EXPECT_FALSE(StoreLatin1Text(event.name, 0, ""));
}
