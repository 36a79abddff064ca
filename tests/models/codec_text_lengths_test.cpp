// The two lengths of every text field: what the decoder keeps of a text the
// device sends (codec::DecodedTextChars) and what one write carries whole
// (codec::WrittenTextChars). The device's widths are written out here by
// hand, text by text and model by model, from how the device sends and takes
// each text; the codec's table is held against them, and the real decoder
// and encoder are held to them: a text of the decoding width arrives whole
// and no more of a longer one is kept; the encoder carries a text of the
// encoding width whole, and the writers send nothing of a longer one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "codec/Records.h"
#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"
#include "DeviceTexts.h"
#include "codec_rig.h"
#include "device/Latin1.h"

namespace {

using codectest::Bytes;
using codectest::CodecRig;
using models::kAllModels;

using testsupport::DeviceText;
using testsupport::kDeviceTexts;

std::string Where(ModelId model, const DeviceText& text) { return std::string(ModelName(model)) + " " + text.what; }

bool IsList(ModelId model, int id) { return codec::FindListRow(model, id) != nullptr; }

// The text's bytes in an image: of the field, or of record 0 of a list.
std::uint8_t* Place(SettingsImage& image, const DeviceText& text) {
    std::uint8_t* at = image.Field(text.field);
    return at ? at + text.offset : nullptr;
}

std::string TextIn(SettingsImage& image, const DeviceText& text, std::size_t bytes) {
    const std::uint8_t* at = Place(image, text);
    return at ? std::string(reinterpret_cast<const char*>(at), Latin1FieldLength(at, bytes)) : std::string();
}

// A text of `length` characters: no NUL, no 0xFF.
std::string Characters(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
    return text;
}

// The packet the encoder builds for the text's setting (entry 0 of a list).
Bytes Encoded(CodecRig& rig, ModelId model, const DeviceText& text) {
    return IsList(model, text.setting) ? rig.codec.EncodeListEntry(text.setting, 0)
                                       : rig.codec.EncodeScalar(text.setting);
}

// The header of the packet a write sends: [code, id(, index)].
std::size_t WriteHeader(ModelId model, const DeviceText& text) { return IsList(model, text.setting) ? 3 : 2; }

// The device's answer for the text's setting when it stores `written`, the
// packet it was written (entry 0 of a list): [id(, 0)] and what followed.
Bytes AsStored(ModelId model, const DeviceText& text, const Bytes& written) {
    Bytes answer{static_cast<std::uint8_t>(text.setting)};
    if (IsList(model, text.setting)) answer.push_back(0);
    const std::size_t header = WriteHeader(model, text);
    if (written.size() > header) answer.insert(answer.end(), written.begin() + static_cast<std::ptrdiff_t>(header), written.end());
    return answer;
}

// The device's answer for the text's setting, holding `chars` at the text's
// place (and what an empty image writes around it).
Bytes Answer(ModelId model, const DeviceText& text, const std::string& chars) {
    CodecRig empty(model);
    Bytes answer = AsStored(model, text, Encoded(empty, model, text));
    const std::size_t from = WriteHeader(model, text) - 1 + text.at;
    if (answer.size() < from + chars.size()) answer.resize(from + chars.size(), 0xFF);
    std::memcpy(answer.data() + from, chars.data(), chars.size());
    return answer;
}

// The codec's table gives every text the device's two widths, and no text
// the device does not have.
TEST(CodecTextLengths, EveryTextHasTheDevicesDecodingAndEncodingWidths) {
    const codec::TextFieldTable table = codec::AllTextFields();
    std::size_t matched = 0;
    for (const DeviceText& text : kDeviceTexts) {
        SCOPED_TRACE(text.what);
        const codec::TextFieldRow* row = codec::FindTextField(text.field, text.offset);
        ASSERT_NE(row, nullptr) << "no text field in the codec";
        EXPECT_EQ(row->setting, text.setting);
        ++matched;
        for (ModelId model : kAllModels) {
            EXPECT_EQ(codec::DecodedTextChars(model, text.field, text.offset), text.decoded.Of(model))
                << ModelName(model) << ": decoding";
            EXPECT_EQ(codec::WrittenTextChars(model, text.field, text.offset), text.written.Of(model))
                << ModelName(model) << ": encoding";
            EXPECT_EQ(codec::EditableTextChars(model, text.field, text.offset),
                      std::min(text.decoded.Of(model), text.written.Of(model)))
                << ModelName(model) << ": editors";
        }
    }
    EXPECT_EQ(matched, table.count) << "the codec has a text the device does not";
}

// A text of the decoding width that the device sends comes back whole; a
// packet that fills the text's field with characters gives no more.
TEST(CodecTextLengths, ATextOfTheDecodingWidthArrivesWholeAndNoMore) {
    int checked = 0;
    for (ModelId model : kAllModels) {
        for (const DeviceText& text : kDeviceTexts) {
            const std::size_t decoded = text.decoded.Of(model);
            if (decoded == 0 || !text.decodes) continue;
            SCOPED_TRACE(Where(model, text));
            const codec::TextFieldRow* row = codec::FindTextField(text.field, text.offset);
            ASSERT_NE(row, nullptr);
            CodecRig whole(model);
            whole.Decode(Answer(model, text, Characters(decoded)));
            EXPECT_EQ(TextIn(whole.image, text, row->bytes), Characters(decoded));
            CodecRig filled(model);
            filled.Decode(Answer(model, text, Characters(row->bytes)));
            EXPECT_EQ(TextIn(filled.image, text, row->bytes), Characters(decoded));
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

// The encoder carries a text of the encoding width whole, at its place in
// the packet, and a write sends it; a longer text (where its field has room
// for one) the writers do not send at all, and the packet would carry no
// more than the encoding width of it. A write leaves the image as it was.
TEST(CodecTextLengths, TheEncoderCarriesExactlyTheEncodingWidthAndNoLongerTextIsSent) {
    int checked = 0;
    for (ModelId model : kAllModels) {
        for (const DeviceText& text : kDeviceTexts) {
            const std::size_t written = text.written.Of(model);
            if (written == 0) continue;
            SCOPED_TRACE(Where(model, text));
            const codec::TextFieldRow* row = codec::FindTextField(text.field, text.offset);
            ASSERT_NE(row, nullptr);
            const bool list = IsList(model, text.setting);
            const std::size_t header = WriteHeader(model, text);
            const auto write = [&](CodecRig& rig) {
                return list ? rig.codec.WriteListEntry(text.setting, 0) : rig.codec.WriteScalarSetting(text.setting);
            };
            {
                CodecRig rig(model);
                std::uint8_t* at = Place(rig.image, text);
                ASSERT_NE(at, nullptr);
                std::memcpy(at, Characters(written).data(), written);
                const Bytes packet = Encoded(rig, model, text);
                ASSERT_GE(packet.size(), header + text.at + written);
                EXPECT_EQ(std::string(packet.begin() + static_cast<std::ptrdiff_t>(header + text.at),
                                      packet.begin() + static_cast<std::ptrdiff_t>(header + text.at + written)),
                          Characters(written));
                EXPECT_TRUE(rig.codec.WritesWhole(text.setting, 0));
                const std::vector<std::uint8_t> before(rig.image.Data(), rig.image.Data() + rig.image.Size());
                EXPECT_EQ(write(rig), 0);
                EXPECT_EQ(rig.sender.sent, std::vector<Bytes>{packet});
                EXPECT_TRUE(std::equal(before.begin(), before.end(), rig.image.Data())) << "a write changes no value";
            }
            if (written < row->bytes) {
                CodecRig rig(model);
                std::memcpy(Place(rig.image, text), Characters(written + 1).data(), written + 1);
                const std::vector<std::uint8_t> before(rig.image.Data(), rig.image.Data() + rig.image.Size());
                EXPECT_FALSE(rig.codec.WritesWhole(text.setting, 0));
                EXPECT_EQ(write(rig), kNotEncodable);
                EXPECT_TRUE(rig.sender.sent.empty()) << "a text is sent whole or not at all";
                EXPECT_TRUE(std::equal(before.begin(), before.end(), rig.image.Data()));
                const Bytes packet = Encoded(rig, model, text);
                ASSERT_GE(packet.size(), header + text.at + written);
                const std::size_t end = std::min(packet.size(), header + text.at + written + 1);
                EXPECT_NE(std::string(packet.begin() + static_cast<std::ptrdiff_t>(header + text.at),
                                      packet.begin() + static_cast<std::ptrdiff_t>(end)),
                          Characters(written + 1))
                    << "the packet carries more than a write does";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

// A text of as many characters as an editor takes (what a write carries and
// the device gives back) goes out through the encoder, is stored by the
// device as sent and comes back through the decoder whole.
TEST(CodecTextLengths, ATextAnEditorTakesGoesToTheDeviceAndBackWhole) {
    for (ModelId model : kAllModels) {
        for (const DeviceText& text : kDeviceTexts) {
            const std::size_t editable = codec::EditableTextChars(model, text.field, text.offset);
            if (editable == 0 || !text.decodes) continue;
            SCOPED_TRACE(Where(model, text));
            const codec::TextFieldRow* row = codec::FindTextField(text.field, text.offset);
            CodecRig writer(model), reader(model);
            std::memcpy(Place(writer.image, text), Characters(editable).data(), editable);
            const Bytes sent = Encoded(writer, model, text);
            ASSERT_GT(sent.size(), WriteHeader(model, text));
            reader.Decode(AsStored(model, text, sent));
            EXPECT_EQ(TextIn(reader.image, text, row->bytes), Characters(editable));
        }
    }
}

// Every text field lies within its image field (or record), neither length
// goes beyond its bytes, and a model has a row's text exactly when it has the
// field.
TEST(CodecTextLengths, EveryTextFieldLiesInItsModelsImage) {
    const codec::TextFieldTable table = codec::AllTextFields();
    for (ModelId model : kAllModels) {
        const SettingsImage image(model);
        for (std::size_t r = 0; r < table.count; ++r) {
            const codec::TextFieldRow& row = table.rows[r];
            SCOPED_TRACE(std::string(ModelName(model)) + " field " + std::to_string(row.field) + " at " +
                         std::to_string(row.offset));
            EXPECT_EQ(codec::FindTextField(row.field, row.offset), &row);
            const std::size_t decoded = codec::DecodedTextChars(model, row.field, row.offset);
            EXPECT_LE(decoded, row.bytes);
            EXPECT_LE(codec::WrittenTextChars(model, row.field, row.offset), row.bytes);
            if (decoded == 0) continue;
            ASSERT_TRUE(image.Layout().Has(row.field));
            EXPECT_TRUE(codec::IsSetting(model, row.setting));
            const codec::ListRow* list = codec::FindListRow(model, row.field);
            const std::size_t space = list ? codec::ListRecordSize(list->form) : image.FieldSize(row.field);
            EXPECT_LE(row.offset + row.bytes, space);
        }
        EXPECT_EQ(codec::DecodedTextChars(model, 3, 1), 0u) << "no text there";
        EXPECT_EQ(codec::WrittenTextChars(model, 3, 1), 0u) << "no text there";
        EXPECT_EQ(codec::FindTextField(300, 0), nullptr);
        EXPECT_EQ(codec::FindTextField(-1, 0), nullptr);
    }
}

const DeviceText& Named(const char* what) {
    for (const DeviceText& text : kDeviceTexts)
        if (std::string(text.what) == what) return text;
    ADD_FAILURE() << "no text " << what;
    return kDeviceTexts[0];
}

// A text the device sends filled to its packet field is kept whole, on
// every model and by either text rule, and holds its setting or entry back
// only where a write carries fewer characters (the SOS key text of 60): the
// terminated models' full fields, the second family's assistance numbers of
// 24 and 25 characters, an assistance text, a backup number and an SSID that
// fill their fields.
TEST(CodecTextLengths, ATextTheDeviceSendsFilledIsKeptWholeAndHeldBackOnlyWhereAWriteCarriesFewer) {
    struct Case {
        ModelId model;
        const char* what;
        std::size_t sent;  // characters the device's packet gives
    };
    const Case cases[] = {
        {ModelId::qdm05_94, "SOS key text", 60},         {ModelId::qdm05_94, "SOS key text", 59},
        {ModelId::qdm04_92, "service center", 25},       {ModelId::qdm04_92, "service center", 24},
        {ModelId::qdm05_94, "emergency number text", 4}, {ModelId::qdm04_92, "GPRS password", 32},
        {ModelId::qdm04, "assistance text", 60},         {ModelId::qdm03, "assistance text", 60},
        {ModelId::qdm05_94, "assistance text", 60},      {ModelId::qdm04, "server service number", 24},
        {ModelId::qdm04_92, "server service number", 24}, {ModelId::qdm04, "assistance call number", 25},
        {ModelId::qdm04, "assistance call number", 24},  {ModelId::qdm04_93, "assistance SMS number", 25},
        {ModelId::qdm04_92, "assistance call number", 25}, {ModelId::qdm05_94, "Wi-Fi SSID", 32},
        {ModelId::qdm04_92, "device name", 16},          {ModelId::qdm04, "SOS key text", 60},
    };
    for (const Case& c : cases) {
        const DeviceText& text = Named(c.what);
        SCOPED_TRACE(Where(c.model, text) + " of " + std::to_string(c.sent));
        const codec::TextFieldRow* row = codec::FindTextField(text.field, text.offset);
        ASSERT_NE(row, nullptr);
        CodecRig rig(c.model);
        rig.Decode(Answer(c.model, text, Characters(c.sent)));
        ASSERT_EQ(TextIn(rig.image, text, row->bytes), Characters(c.sent)) << "the device's text, whole";
        const std::vector<TextHeldBack> held = rig.codec.TextsHeldBack(text.setting, 0);
        const bool longer = c.sent > text.written.Of(c.model);
        ASSERT_EQ(held.size(), longer ? 1u : 0u);
        EXPECT_EQ(rig.codec.WritesWhole(text.setting, 0), !longer);
        if (held.empty()) {
            // Written back, the device gets the text it sent, whole.
            const Bytes sent = Encoded(rig, c.model, text);
            const std::size_t from = WriteHeader(c.model, text) + text.at;
            ASSERT_GE(sent.size(), from + c.sent);
            EXPECT_EQ(std::string(sent.begin() + static_cast<std::ptrdiff_t>(from),
                                  sent.begin() + static_cast<std::ptrdiff_t>(from + c.sent)),
                      Characters(c.sent));
            continue;
        }
        EXPECT_EQ(held[0].field, text.field);
        EXPECT_EQ(held[0].offset, text.offset);
        EXPECT_EQ(held[0].held, c.sent);
        EXPECT_EQ(held[0].carried, text.written.Of(c.model));
    }
}

// A text kept whole stays inside its image field: a list entry's texts that
// fill their packet fields change no byte of the entries beside it, nor a
// byte of their own record outside the texts the packet carries; a single
// setting's, no byte of the fields beside it.
TEST(CodecTextLengths, ATextKeptWholeChangesNothingOutsideItsField) {
    int checked = 0;
    for (ModelId model : kAllModels) {
        for (const DeviceText& text : kDeviceTexts) {
            if (text.decoded.Of(model) == 0 || !text.decodes) continue;
            SCOPED_TRACE(Where(model, text));
            const codec::TextFieldRow* row = codec::FindTextField(text.field, text.offset);
            ASSERT_NE(row, nullptr);
            CodecRig rig(model);
            std::memset(rig.image.Data(), 0x5A, rig.image.Size());
            const std::vector<std::uint8_t> before(rig.image.Data(), rig.image.Data() + rig.image.Size());
            Bytes answer = Answer(model, text, Characters(row->bytes));
            // Entry 1 of a list, so that entries lie on both sides.
            const codec::ListRow* list = codec::FindListRow(model, text.setting);
            const bool entries = list && codec::ListEntryCount(model, text.setting) > 2;
            if (entries) answer[1] = 1;
            rig.Decode(answer);
            const std::uint8_t* field = rig.image.Field(text.field);
            ASSERT_NE(field, nullptr);
            const codec::ListRow* holder = codec::FindListRow(model, text.field);
            const std::size_t record = holder ? codec::ListRecordSize(holder->form) : rig.image.FieldSize(text.field);
            const auto first = static_cast<std::size_t>(field - rig.image.Data()) + (entries ? record : 0);
            for (std::size_t i = 0; i < rig.image.Size(); ++i) {
                if (i >= first && i < first + record) continue;  // the record (or field) the packet gives
                if (rig.image.Data()[i] != before[i]) {
                    ADD_FAILURE() << "byte " << i << " changed, outside the record at " << first;
                    break;
                }
            }
            const std::uint8_t* at = rig.image.Data() + first + text.offset;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), Latin1FieldLength(at, row->bytes)),
                      Characters(text.decoded.Of(model)));
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
