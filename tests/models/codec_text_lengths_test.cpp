// The one length of every text field (codec::TextChars) is what the codec
// and a device keep of it: a text of that length goes out through the
// encoder, is stored by the device as sent and comes back through the
// decoder whole; one character more does not (where the image field has room
// for it). The table holds together with the image and the codec's rows.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "codec/Records.h"
#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"
#include "codec_rig.h"
#include "device/Latin1.h"

namespace {

using codectest::Bytes;
using codectest::CodecRig;
using models::kAllModels;

std::string Where(ModelId model, const codec::TextFieldRow& row) {
    return std::string(ModelName(model)) + " field " + std::to_string(row.field) + " at " +
           std::to_string(row.offset);
}

// The text field's bytes in an image: the field of a single setting, or in
// record 0 of a list.
std::uint8_t* Place(SettingsImage& image, const codec::TextFieldRow& row) {
    std::uint8_t* at = image.Field(row.field);
    if (!at || row.offset + row.bytes > image.FieldSize(row.field)) return nullptr;
    return at + row.offset;
}

std::string TextAt(SettingsImage& image, const codec::TextFieldRow& row) {
    const std::uint8_t* at = Place(image, row);
    return at ? std::string(reinterpret_cast<const char*>(at), Latin1FieldLength(at, row.bytes)) : std::string();
}

// The settings whose packets carry field `field`: the single setting, or the
// lists that keep their entries in its records.
std::vector<int> Carriers(ModelId model, int field) {
    std::vector<int> ids;
    if (const codec::ScalarRow* row = codec::FindScalarRow(model, field))
        if (row->form != codec::ScalarForm::Ignored) ids.push_back(field);
    const codec::ListTable lists = codec::AllListRows();
    for (std::size_t i = 0; i < lists.count; ++i)
        if (ModelIn(model, lists.rows[i].models) && lists.rows[i].storageId == field) ids.push_back(lists.rows[i].id);
    return ids;
}

// The text at the row's place after `text` was written to a device (the
// encoder's packet, stored as sent) and read back (the device's answer, the
// stored payload, decoded into a fresh image), through setting `id`; the
// packet's bytes in `sent`.
std::string ThroughTheDevice(ModelId model, const codec::TextFieldRow& row, int id, const std::string& text,
                             Bytes& sent) {
    CodecRig writer(model), reader(model);
    std::uint8_t* at = Place(writer.image, row);
    if (!at) return "(no field)";
    std::memset(at, 0, row.bytes);
    std::memcpy(at, text.data(), text.size());
    const bool list = codec::FindListRow(model, id) != nullptr;
    sent = list ? writer.codec.EncodeListEntry(id, 0) : writer.codec.EncodeScalar(id);
    const std::size_t header = list ? 3 : 2;  // [code, id(, index)]
    if (sent.size() <= header) return "(nothing sent)";
    Bytes answer{static_cast<std::uint8_t>(id)};
    if (list) answer.push_back(0);
    answer.insert(answer.end(), sent.begin() + static_cast<std::ptrdiff_t>(header), sent.end());
    reader.Decode(answer);
    return TextAt(reader.image, row);
}

// A text of `length` characters: no NUL, no 0xFF.
std::string Characters(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
    return text;
}

TEST(CodecTextLengths, ATextOfItsLengthSurvivesTheDeviceAndOneMoreDoesNot) {
    const codec::TextFieldTable table = codec::AllTextFields();
    int checked = 0;
    for (ModelId model : kAllModels) {
        for (std::size_t r = 0; r < table.count; ++r) {
            const codec::TextFieldRow& row = table.rows[r];
            const std::size_t kept = codec::TextChars(model, row.field, row.offset);
            if (kept == 0) continue;
            SCOPED_TRACE(Where(model, row));
            const std::vector<int> carriers = Carriers(model, row.field);
            ASSERT_FALSE(carriers.empty()) << "no setting carries the field";
            const codec::ScalarRow* scalar = codec::FindScalarRow(model, row.field);
            if (scalar && (scalar->flags & codec::kEncodeOnly)) {
                // Never decoded: the device keeps what the packet carries.
                Bytes sent;
                ThroughTheDevice(model, row, row.field, Characters(kept), sent);
                ASSERT_GE(sent.size(), 2 + row.offset + kept);
                EXPECT_EQ(std::string(sent.begin() + 2 + row.offset, sent.begin() + 2 + row.offset + kept),
                          Characters(kept));
                EXPECT_EQ(kept, row.bytes);
                continue;
            }
            // Some setting carries the text whole.
            bool whole = false;
            for (int id : carriers) {
                Bytes sent;
                whole = whole || ThroughTheDevice(model, row, id, Characters(kept), sent) == Characters(kept);
            }
            EXPECT_TRUE(whole) << "a text of " << kept << " characters does not come back whole";
            // None carries one character more, and none comes back longer than kept.
            if (kept < row.bytes) {
                for (int id : carriers) {
                    Bytes sent;
                    const std::string back = ThroughTheDevice(model, row, id, Characters(kept + 1), sent);
                    EXPECT_LE(back.size(), kept) << "through setting " << id;
                }
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// A packet that fills a text field beyond what the device keeps is stored no
// longer than that: the decoder keeps the one length too.
TEST(CodecTextLengths, TheDecoderStoresNoMoreThanTheDeviceKeeps) {
    const codec::TextFieldTable table = codec::AllTextFields();
    for (ModelId model : kAllModels) {
        for (std::size_t r = 0; r < table.count; ++r) {
            const codec::TextFieldRow& row = table.rows[r];
            const std::size_t kept = codec::TextChars(model, row.field, row.offset);
            if (kept == 0) continue;
            SCOPED_TRACE(Where(model, row));
            for (int id : Carriers(model, row.field)) {
                // Every byte of the answer a letter: each text of it as long as its packet field.
                const bool list = codec::FindListRow(model, id) != nullptr;
                Bytes answer{static_cast<std::uint8_t>(id)};
                if (list) answer.push_back(0);
                answer.resize(answer.size() + 120, 'x');
                CodecRig reader(model);
                reader.Decode(answer);
                EXPECT_LE(TextAt(reader.image, row).size(), kept) << "through setting " << id;
            }
        }
    }
}

// Every text field lies within its image field (or record), no model keeps
// more than its bytes, and a model has a row's text exactly when it has the
// field.
TEST(CodecTextLengths, EveryTextFieldLiesInItsModelsImage) {
    const codec::TextFieldTable table = codec::AllTextFields();
    for (ModelId model : kAllModels) {
        const SettingsImage image(model);
        for (std::size_t r = 0; r < table.count; ++r) {
            const codec::TextFieldRow& row = table.rows[r];
            SCOPED_TRACE(Where(model, row));
            EXPECT_EQ(codec::FindTextField(row.field, row.offset), &row);
            const std::size_t kept = codec::TextChars(model, row.field, row.offset);
            EXPECT_LE(kept, row.bytes);
            if (kept == 0) continue;
            ASSERT_TRUE(image.Layout().Has(row.field));
            const codec::ListRow* list = codec::FindListRow(model, row.field);
            const std::size_t space = list ? codec::ListRecordSize(list->form) : image.FieldSize(row.field);
            EXPECT_LE(row.offset + row.bytes, space);
        }
        EXPECT_EQ(codec::TextChars(model, 3, 1), 0u) << "no text there";
        EXPECT_EQ(codec::FindTextField(300, 0), nullptr);
        EXPECT_EQ(codec::FindTextField(-1, 0), nullptr);
    }
}

}  // namespace
