// The codec in qdm04_92, qdm05_94, qdm01 and qdm03, where they differ from
// qdm04: their own text rule, settings, list forms, marking rules and
// information packets. What they share with qdm04 is covered by the tests
// that run over every model.
#include <gtest/gtest.h>

#include <cstring>

#include "codec_rig.h"
#include "device/Latin1.h"
#include "device/WifiApRecord.h"
#include "codec/Protocol.h"
#include "codec/Records.h"

using namespace codectest;
using namespace models;

namespace {

// Expands a mask into its models in kAllModels order, so that one table row runs once for each
// model it names. A mask that matches no model gives an empty list, and the loops over it then
// check nothing.
std::vector<ModelId> ModelsIn(ModelMask mask) {
    std::vector<ModelId> out;
    for (ModelId m : kAllModels)
        if (ModelIn(m, mask)) out.push_back(m);
    return out;
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// One received packet and the state it must leave. `after` is compared with the whole field, so a
// row that shows bytes staying put has to list those too, as the 13 'x' behind "AB" and its NUL
// do.
struct DecodeCase {
    ModelMask models;
    const char* what;
    // Copied to the start of the field without a size check, so it must not be longer than the
    // field of `id`.
    Bytes before;  // the field's bytes before (empty: as constructed)
    Bytes packet;
    int id;        // field looked at
    Bytes after;   // its bytes afterwards
    // False does not mean that the value was dropped: the contrast row expects 50 in the image and
    // still no mark.
    bool marked;   // (id, 0) present afterwards
};

// Fields are filled with 'x' where a row must tell "left alone" from "cleared". Bit rows can be
// traced by hand: 0xC1 for setting 14 has bits 7, 6 and 0 set; bit 6 lands in image bit 5, bit 0
// stays, and bit 7 is dropped, giving 0x21, or 0xA1 when image bit 7 was set before. For setting
// 184 the bytes 00 01 51 80 are reversed into 80 51 01 00.
std::vector<DecodeCase> GoldenDecodeCases() {
    return {
        // The qdm04_92 twins end a received text at its first NUL or 0xFF;
        // a text that fills its field keeps every character, as the device
        // holds it.
        {kQdm92Twins, "device name of 16 letters keeps 16", {}, Cat({{3}, Text("ABCDEFGHIJKLMNOP", 16)}), 3,
         Text("ABCDEFGHIJKLMNOP", 16), true},
        {kQdm92Twins, "a NUL ends the device name, the rest stays", Fill(16, 'x'),
         Cat({{3, 'A', 'B', 0, 'C', 'D'}, Fill(11, 0xFF)}), 3, Cat({Text("AB", 3), Fill(13, 'x')}), true},
        {kQdm92Twins, "0xFF ends the device name as a NUL", Fill(16, 'x'), Cat({{3}, Padded("ABC", 16)}), 3,
         Cat({Text("ABC", 4), Fill(12, 'x')}), true},
        {kQdm92Twins, "emergency number of four digits keeps four", {}, Cat({{32}, Text("1122", 4)}), 32,
         Text("1122", 4), true},
        {kQdm92Twins, "service center number at full width keeps 25", {}, Cat({{8}, Text(Repeat('1', 25), 25)}), 8,
         Text(Repeat('1', 25), 25), true},
        {kQdm92Twins, "SOS key text of 60 keeps 60", {}, Cat({{25}, Text(Repeat('s', 60), 60)}), 25,
         Text(Repeat('s', 60), 60), true},
        {kQdm92Twins, "GPRS password of 32 keeps 32", Fill(32, 'x'), Cat({{51}, Text(Repeat('p', 32), 32)}), 51,
         Text(Repeat('p', 32), 32), true},
        {kQdm92Twins, "Wi-Fi network keeps 32 and 64 letters", {},
         Cat({{175}, Text(Repeat('S', 32), 32), {3}, Text(Repeat('p', 64), 64)}), 175,
         Cat({Text(Repeat('S', 32), 32), {3}, Text(Repeat('p', 64), 64)}), true},
        // ... but fields copied unchanged stay unchanged.
        {kQdm92Twins, "PIN code unchanged", {}, {4, '1', '2', '3', 0xFF}, 4, Hex("31 32 33 FF"), true},
        {kQdm92Twins, "beacon filter: 32 bytes unchanged", {}, Cat({{196}, Padded("beacon", 32)}), 196,
         Padded("beacon", 32), true},
        {kQdm92Twins, "amber alert text unchanged", {}, Cat({{138}, Text(Repeat('a', 60), 60)}), 138,
         Text(Repeat('a', 60), 60), true},
        {kQdm92Twins, "pre-alarm cancel stored as 1", {}, {180, 9}, 180, {1}, true},
        {kQdm92Twins, "position validity, high byte first", {}, {184, 0x00, 0x01, 0x51, 0x80}, 184,
         Hex("80 51 01 00"), true},
        {kQdm92Twins, "BLE beacon scan", {}, {194, 1}, 194, {1}, true},
        {kQdm05_94, "NFC enable stored as it comes", {}, {198, 7}, 198, {7}, true},

        // The first family carries no bit 7 in the status messages: image bit 7 stays.
        {kFirstFamily, "status messages keep image bit 7 (set)", {0x80}, {14, 0xC1}, 14, {0xA1}, true},
        {kFirstFamily, "status messages keep image bit 7 (clear)", {0x00}, {14, 0xC1}, 14, {0x21}, true},
        {kFirstFamily, "amber alert: ack needed, mode 1", {}, {131, 0x81}, 131, {0x05}, true},
        {kQdm01, "generic sound level", {}, {5, 3}, 5, {3}, true},
        {kQdm01, "application sound level", {}, {22, 4}, 22, {4}, true},
        {kQdm01, "speaker level", {}, {23, 5}, 23, {5}, true},
        {kQdm01, "GPRS port, low byte first", {}, {48, 0x50, 0x1F}, 48, Hex("50 1F"), true},
        {kQdm01, "address: 60 bytes unchanged", {}, Cat({{139}, Padded("Main St 1", 60)}), 139,
         Padded("Main St 1", 60), true},
        {kQdm01, "vibra mode: packet bit 0 is the light", {}, {145, 0x01}, 145, {0x02}, true},
        {kQdm01, "vibra mode: packet bit 1 is the vibra", {}, {145, 0x02}, 145, {0x01}, true},
        {kQdm01, "vibra mode keeps the other image bits", {0xFC}, {145, 0x00}, 145, {0xFC}, true},
        {kQdm01, "contrast in the device's scale, unmarked", {}, {127, 50}, 127, {50}, false},
        {kQdm03, "OSM message tone", {}, {158, 4}, 158, {4}, true},
        {kQdm03, "no movement duration", {}, {163, 0x2C, 0x01}, 163, Hex("2C 01"), true},
        {kFirstFamily, "a full text keeps every byte", {}, Cat({{45}, Text(Repeat('i', 25), 25)}), 45,
         Text(Repeat('i', 25), 25), true},
    };
}

// The opposite direction: a prepared image field and the exact packet that writing it must
// produce.
struct EncodeCase {
    ModelMask models;
    const char* what;
    int id;
    // May be shorter than the field, in which case the remaining bytes keep their constructed
    // values.
    Bytes field;   // image field contents before writing
    // Begins with 1 and the setting's id, followed by the value; list entries begin with 2 instead
    // and carry an index after the id.
    Bytes packet;  // what is sent
};

// Bit rows set more image bits than the packet has room for, to show which ones are left out. In
// setting 145 image bits 0 and 1 trade places, so 0xFE (bit 1 set, bit 0 clear) is sent as 01, and
// bits 2 to 7 go nowhere. In setting 162 0xFF is sent as 03, the two low bits alone.
std::vector<EncodeCase> GoldenEncodeCases() {
    return {
        {kQdm92Twins, "three digits, a NUL, no 0xFF", 32, Text("112", 4), Hex("01 20 31 31 32 00")},
        {kQdm92Twins, "pre-alarm cancel as stored", 180, {1}, Hex("01 B4 01")},
        {kQdm92Twins, "position validity, high byte first", 184, Hex("80 51 01 00"), Hex("01 B8 00 01 51 80")},
        {kQdm92Twins, "beacon filter padded to 32", 196, Text("beacon", 32), Cat({{1, 196}, Padded("beacon", 32)})},
        {kQdm05_94, "NFC enable", 198, {1}, Hex("01 C6 01")},
        {kFirstFamily, "status messages never send bit 7", 14, {0xA1}, Hex("01 0E 41")},
        {kFirstFamily, "amber alert", 131, {0x05}, Hex("01 83 81")},
        {kFirstFamily, "server pass: the 60 bytes as they stand", 154, Cat({Text("abc", 3), Fill(57, 0x5A)}),
         Cat({{1, 154, 'a', 'b', 'c'}, Fill(57, 0x5A)})},
        {kQdm01, "generic sound level", 5, {3}, Hex("01 05 03")},
        {kQdm01, "speaker level", 23, {5}, Hex("01 17 05")},
        {kQdm01, "GPRS port, low byte first", 48, Hex("50 1F"), Hex("01 30 50 1F")},
        {kQdm01, "address padded to 60", 139, Text("Main", 60), Cat({{1, 139}, Padded("Main", 60)})},
        {kQdm01, "vibra mode: image bit 0 into packet bit 1", 145, {0x01}, Hex("01 91 02")},
        {kQdm01, "vibra mode: other image bits are not sent", 145, {0xFE}, Hex("01 91 01")},
        {kQdm03, "charging station actions", 162, {0xFF}, Hex("01 A2 03")},
    };
}

}  // namespace

TEST(CodecModels, GoldenDecode) {
    for (const DecodeCase& c : GoldenDecodeCases()) {
        for (ModelId m : ModelsIn(c.models)) {
            SCOPED_TRACE(std::string(ModelName(m)) + ": " + c.what);
            // A fresh rig for each case and model keeps marks and image bytes of one case from
            // satisfying the next.
            CodecRig rig(m);
            // Runs before Decode, because these bytes are what the packet has to overwrite or
            // spare. An empty `before` leaves the field as the image's constructor made it.
            if (!c.before.empty()) std::memcpy(rig.image.Field(c.id), c.before.data(), c.before.size());
            rig.Decode(c.packet);
            // Compared as hex text so that a failure prints the bytes of both sides.
            EXPECT_EQ(ToHex(rig.Field(c.id)), ToHex(c.after));
            EXPECT_EQ(rig.marks.IsSettingPresent(c.id), c.marked);
        }
    }
}

TEST(CodecModels, GoldenEncode) {
    for (const EncodeCase& c : GoldenEncodeCases()) {
        for (ModelId m : ModelsIn(c.models)) {
            SCOPED_TRACE(std::string(ModelName(m)) + ": " + c.what);
            CodecRig rig(m);
            // Guards the memcpy below: a row too long for its field ends the test here instead of
            // writing into the neighbouring field.
            ASSERT_LE(c.field.size(), rig.image.FieldSize(c.id));
            std::memcpy(rig.image.Field(c.id), c.field.data(), c.field.size());
            EXPECT_EQ(rig.codec.WriteScalarSetting(c.id), 0);
            // Must be an ASSERT, since the next line reads sent[0]. It also shows that one write
            // gives exactly one packet.
            ASSERT_EQ(rig.sender.sent.size(), 1u);
            EXPECT_EQ(ToHex(rig.sender.sent[0]), ToHex(c.packet));
        }
    }
}

// Ids a model has no row for change nothing, whatever follows them.
TEST(CodecModels, IdsWithoutARowAreIgnored) {
    // One rig takes all the unknown ids of a model in turn, so a change made by any of them is
    // still there when the image is compared after the loop.
    for (ModelId m : kAllModels) {
        CodecRig rig(m);
        const Bytes before = rig.ImageBytes();
        for (int id = 1; id < 256; ++id) {
            // Information codes are left out because they have no table row and yet have effects
            // of their own, such as packet 71 setting responseValue.
            if (proto::IsInformationCode(static_cast<std::uint8_t>(id)) || codec::FindScalarRow(m, id) ||
                codec::FindListRow(m, id))
                continue;
            // The bytes after the id look like a valid list entry (index 2, count 6, value 1), and
            // 100 more follow. An id taken by mistake would therefore have enough data to store
            // something, and not be dropped merely for being short.
            rig.Decode(Cat({{static_cast<std::uint8_t>(id), 2, 6, 1}, Fill(100, 0x31)}));
        }
        EXPECT_EQ(rig.ImageBytes(), before) << ModelName(m);
        // The marks are compared with those of an untouched rig, so the check does not depend on
        // which bits a new rig starts with.
        EXPECT_EQ(rig.PresentBits(), CodecRig(m).PresentBits()) << ModelName(m);
        EXPECT_EQ(rig.receivedEnvironments, 0u);
        EXPECT_TRUE(rig.sender.sent.empty());
    }
    // A few that matter: what qdm04 has and these models lack, and ids past the last.
    const std::pair<ModelMask, std::vector<int>> lacking[] = {
        {kQdm92Twins, {164, 168, 169, 171, 181, 182, 183, 190, 191, 193}},
        {kQdm04_92, {198}},
        {kQdm03, {164, 166, 170, 172, 175, 180, 187}},
        {kQdm01, {156, 157, 158, 159, 173}},
    };
    // Both lookups must fail, because an id may be handled as a single setting or as a list.
    for (const auto& [mask, ids] : lacking)
        for (ModelId m : ModelsIn(mask))
            for (int id : ids) {
                EXPECT_EQ(codec::FindScalarRow(m, id), nullptr) << ModelName(m) << " " << id;
                EXPECT_EQ(codec::FindListRow(m, id), nullptr) << ModelName(m) << " " << id;
            }
    for (ModelId m : ModelsIn(kQdm92Twins)) {
        CodecRig rig(m);
        EXPECT_EQ(rig.codec.WriteListEntry(181, 0), kNotEncodable);
        // qdm04_92 cannot encode 198: nothing is sent, and it is not written.
        EXPECT_EQ(rig.codec.WriteScalarSetting(198), m == ModelId::qdm05_94 ? 0 : kNotEncodable);
        // The attempt on 181 must not have sent anything either, so the single packet of qdm05_94
        // can only be that of 198.
        EXPECT_EQ(rig.sender.sent.size(), m == ModelId::qdm05_94 ? 1u : 0u);
    }
    // 47 and 5 are holes inside the id ranges of these models, not ids past the end, so a plain
    // comparison with the last id would not refuse them.
    CodecRig q01(ModelId::qdm01), q03(ModelId::qdm03);
    EXPECT_EQ(q01.codec.WriteScalarSetting(47), kNotEncodable);
    EXPECT_EQ(q03.codec.WriteScalarSetting(5), kNotEncodable);
    EXPECT_TRUE(q01.sender.sent.empty());
    EXPECT_TRUE(q03.sender.sent.empty());
}

// --- the qdm04_92 twins ---

TEST(CodecModels, SixEnvironmentsAndTheirTones) {
    for (ModelId m : ModelsIn(kQdm92Twins)) {
        SCOPED_TRACE(ModelName(m));
        CodecRig rig(m);
        // Looks the entry up in the rig's image at each call, so the checks below see what the
        // latest packet stored.
        auto env = [&](int i) { return rig.image.Entry<EnvironmentRecord>(157, i); };
        rig.Decode({157, 5, 10, 20, 0x01});
        EXPECT_EQ(env(5)->earp_volume, 10);
        EXPECT_EQ(env(5)->tone_volume, 20);
        EXPECT_EQ(env(5)->flags, EnvironmentRecord::kLightBit);
        // One bit for each environment received: index 5 gives 1 << 5, which is 0x20.
        EXPECT_EQ(rig.receivedEnvironments, 1u << 5);
        EXPECT_TRUE(rig.marks.IsEntryPresent(157, 5));
        EXPECT_TRUE(rig.marks.IsSettingPresent(159));

        // Index 6 is the first one past the six environments. Nothing is stored, and neither 157
        // nor the received bits change, yet 159 is expected to be marked all the same.
        CodecRig beyond(m);
        const Bytes before = beyond.ImageBytes();
        beyond.Decode({157, 6, 10, 20, 0x01});
        EXPECT_EQ(beyond.ImageBytes(), before);
        EXPECT_FALSE(beyond.marks.IsSettingPresent(157));
        EXPECT_TRUE(beyond.marks.IsSettingPresent(159));
        EXPECT_EQ(beyond.receivedEnvironments, 0u);

        // Four tones from the device; four and a zero byte back.
        env(0)->tone = 3;
        rig.Decode({159, 1, 2, 3, 4});
        // The four tones belong to environments 2 to 5, so environment i holds tone i - 1: number
        // 2 gets 1 and number 5 gets 4. Environments 0 and 1 have no tone in the packet and are
        // set to 0xFF, which also replaces the 3 put into number 0 above.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(env(i)->tone, i < 2 ? 0xFF : i - 1) << i;
        EXPECT_EQ(rig.codec.WriteScalarSetting(159), 0);
        EXPECT_EQ(ToHex(rig.sender.sent.back()), "01 9F 01 02 03 04 00");
        // A tone above 11 stores none; 0 and 1 still become none and 159 is marked.
        CodecRig bad(m);
        // A new image already holds 0xFF here, so without the 5 the check could not tell a reset
        // from no action.
        bad.image.Entry<EnvironmentRecord>(157, 1)->tone = 5;
        bad.Decode({159, 1, 2, 3, 12});
        EXPECT_EQ(bad.image.Entry<EnvironmentRecord>(157, 1)->tone, 0xFF);
        // The first three tones were in range, but the packet is taken or refused as a whole, so
        // these entries keep the 0 they were constructed with.
        for (int i = 2; i < 6; ++i) EXPECT_EQ(bad.image.Entry<EnvironmentRecord>(157, i)->tone, 0);
        EXPECT_TRUE(bad.marks.IsSettingPresent(159));
        // Three tones are too few: none is stored, but 0 and 1 become none
        // and 159 is marked all the same.
        CodecRig few(m);
        // Set for the same reason as the 5 above: the 0xFF expected below must come from the
        // packet, not from construction.
        few.image.Entry<EnvironmentRecord>(157, 0)->tone = 5;
        few.Decode({159, 1, 2, 3});
        EXPECT_TRUE(few.marks.IsSettingPresent(159));
        EXPECT_EQ(few.image.Entry<EnvironmentRecord>(157, 0)->tone, 0xFF);
        EXPECT_EQ(few.image.Entry<EnvironmentRecord>(157, 2)->tone, 0);
    }
}

TEST(CodecModels, MuteButtonToneCountsSixEnvironments) {
    for (ModelId m : ModelsIn(kQdm92Twins)) {
        SCOPED_TRACE(ModelName(m));
        CodecRig rig(m);
        // Two other flag bits are set first to show that they survive: 0x03 with bit 3 added is
        // 0x0B.
        rig.image.Entry<EnvironmentRecord>(157, 2)->flags = 0x03;
        // The bytes are the id, the environment's index, the number of environments and the value.
        // The number has to match the model's own, which is 6 here.
        rig.Decode({187, 2, 6, 1});
        EXPECT_EQ(rig.image.Entry<EnvironmentRecord>(157, 2)->flags, 0x0B);
        EXPECT_TRUE(rig.marks.IsEntryPresent(187, 2));
        EXPECT_EQ(rig.codec.WriteListEntry(187, 2), 0);
        EXPECT_EQ(ToHex(rig.sender.sent.back()), "02 BB 02 06 01");
        CodecRig ignored(m);
        const Bytes before = ignored.ImageBytes();
        ignored.Decode({187, 2, 7, 1});  // qdm04's count
        ignored.Decode({187, 6, 6, 1});  // no seventh environment
        EXPECT_EQ(ignored.ImageBytes(), before);
        EXPECT_FALSE(ignored.marks.IsSettingPresent(187));
        // The model can encode 187 but has no entry 6, so the call returns 1 where an id without a
        // row gives kNotEncodable.
        EXPECT_EQ(ignored.codec.WriteListEntry(187, 6), 1);
    }
}

TEST(CodecModels, ScanRecordsOfTheTwins) {
    // Collects the records as they are handed over. The test reads them straight after Decode
    // without running an event loop.
    class Window : public wxEvtHandler, public WifiApReceiver {
    public:
        std::vector<WifiApRecord> records;
        void PostApRecord(const WifiApRecord& r) override { records.push_back(r); }
    };
    // 34 bytes of network name, six more bytes, then channel 11, the signal level and two last
    // bytes: 44 in all. The level is a signed byte, so 0xC4 (196) reads as 196 - 256 = -60.
    const Bytes record = Cat({Text("CafeNet", 34), Hex("01 02 03 04 05 06"), {11, 0xC4, 3, 0}});
    ASSERT_EQ(record.size(), 44u);
    // qdm05_94 has one more byte between the id and the record: with 0 the record is passed on,
    // with 1 it is not. The first family passes no record on, even in the form qdm04_92 accepts.
    struct Case { ModelId model; Bytes packet; bool passed; } cases[] = {
        {ModelId::qdm04_92, Cat({{81}, record}), true},
        {ModelId::qdm05_94, Cat({{81, 0}, record}), true},
        {ModelId::qdm05_94, Cat({{81, 1}, record}), false},
        {ModelId::qdm05_94, Cat({{81}, record}), false},   // one byte short of its form
        {ModelId::qdm01, Cat({{81}, record}), false},
        {ModelId::qdm03, Cat({{81}, record}), false},
    };
    for (const Case& c : cases) {
        CodecRig rig(c.model);
        Window window;
        rig.identity.scanResultWindow = &window;
        rig.Decode(c.packet);
        // The window is declared after the rig and so destroyed before it; clearing the pointer
        // keeps the rig from holding the address of a dead object.
        rig.identity.scanResultWindow = nullptr;
        // Stops here on a wrong count, because the checks below read records[0].
        ASSERT_EQ(window.records.size(), c.passed ? 1u : 0u) << ModelName(c.model) << " " << ToHex(c.packet);
        if (c.passed) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(window.records[0].ssid)), "CafeNet");
            EXPECT_EQ(window.records[0].channel, 11);
            EXPECT_EQ(window.records[0].rssi, -60);
        }
    }
}

// --- the first family ---

TEST(CodecModels, RadioIdsInTheModelsByteOrder) {
    // The same id 0x1A2B is sent as 2B 1A to qdm01, low byte first, and as 1A 2B to qdm03, high
    // byte first. Both images must give back the same number.
    CodecRig q01(ModelId::qdm01), q03(ModelId::qdm03);
    q01.Decode({28, 2, 0x2B, 0x1A});
    q03.Decode({28, 2, 0x1A, 0x2B});
    EXPECT_EQ(q01.image.Entry<WirelessAlertUnitId>(28, 2)->Get(), 0x1A2B);
    EXPECT_EQ(q03.image.Entry<WirelessAlertUnitId>(28, 2)->Get(), 0x1A2B);
    // The learned radio id (packet 71) travels like the units' ids.
    q01.Decode({71, 0x34, 0x12});
    q03.Decode({71, 0x12, 0x34});
    EXPECT_EQ(q01.responseValue, 0x1234);
    EXPECT_EQ(q03.responseValue, 0x1234);
    q01.Decode({71, 0x34});
    EXPECT_EQ(q01.responseValue, 0x1234) << "a short packet 71 is ignored";
    // Wireless units are marked as a whole once index 4 is stored.
    q01.Decode({28, 3, 1, 0});
    EXPECT_FALSE(q01.marks.IsSettingPresent(28));
    // Units 0 and 1 were not sent at all: it is the arrival of the last index that marks the list,
    // not a count of the entries received. The mark for the whole list is read at entry 0.
    q01.Decode({28, 4, 1, 0});
    EXPECT_TRUE(q01.marks.IsEntryPresent(28, 0));
}

TEST(CodecModels, FirstFamilyTakesWholeAssistanceRecords) {
    for (ModelId m : ModelsIn(kFirstFamily)) {
        SCOPED_TRACE(ModelName(m));
        CodecRig rig(m);
        auto* r = rig.image.Entry<AssistanceNumberRecord>(58, 0);
        // Nine bytes, so that the terminating NUL is copied with the eight letters.
        std::memcpy(r->text, "old text", 9);
        r->smsType = 7;
        // The two number fields only: copied unchanged, the text and type stay.
        const Bytes numbers = Cat({Text(Repeat('1', 25), 25), Padded("+4930", 25)});
        rig.Decode(Cat({{58, 0}, numbers}));
        // Relies on the two 25-byte number fields standing first in the record with no gap between
        // them, so that its first 50 bytes are what the packet carried.
        EXPECT_EQ(ToHex(Bytes(reinterpret_cast<std::uint8_t*>(r), reinterpret_cast<std::uint8_t*>(r) + 50)),
                  ToHex(numbers));
        EXPECT_EQ(Latin1FieldToString(r->text, 60), "old text");
        EXPECT_EQ(r->smsType, 7);
        EXPECT_FALSE(rig.marks.IsSettingPresent(58));
        // A whole record (and bytes beyond it) fills the record and no more.
        const Bytes whole = Cat({numbers, Padded("Help", 60), {2}, {0xEE, 0xEE}});
        // 50 bytes of numbers, 60 of text and the type make 111; the two 0xEE after them belong to
        // no field of the record.
        rig.Decode(Cat({{58, 2}, whole}));
        EXPECT_EQ(rig.image.Entry<AssistanceNumberRecord>(58, 2)->smsType, 2);
        // The next record must still begin with 0. A copy by packet length instead of record size
        // would have put an 0xEE there.
        EXPECT_EQ(static_cast<std::uint8_t>(rig.image.Entry<AssistanceNumberRecord>(58, 3)->callNumber[0]), 0);
        // The id and index alone suffice; the last index marks the list.
        rig.Decode({58, 3});
        EXPECT_TRUE(rig.marks.IsEntryPresent(58, 0));
        EXPECT_FALSE(rig.marks.IsEntryPresent(58, 3));
        // Writing sends the two number fields unchanged (53 bytes).
        EXPECT_EQ(rig.codec.WriteListEntry(58, 0), 0);
        EXPECT_EQ(ToHex(rig.sender.sent.back()), ToHex(Cat({{2, 58, 0}, numbers})));
    }
}

// qdm03 devices of the variants E and S have two assistance numbers: the
// list is complete once index 1 arrives.
TEST(CodecModels, Qdm03AssistanceNumbersByVariant) {
    // The firmware texts differ only in their fourth character, which tells the variant. An empty
    // text counts as neither E nor S, so the list stays open until index 3, and on qdm01 the same
    // letter changes nothing.
    struct Case { const char* firmware; ModelId model; bool markedAfterIndex1; } cases[] = {
        {"KR4S.01.045.0000", ModelId::qdm03, true},
        {"KR4E.01.045.0000", ModelId::qdm03, true},
        {"KR4B.01.045.0000", ModelId::qdm03, false},
        {"", ModelId::qdm03, false},
        {"KR4S.01.045.0000", ModelId::qdm01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModelName(c.model)) + " " + c.firmware);
        CodecRig rig(c.model);
        // Must be set before the packets arrive, since the variant decides at index 1 whether the
        // list is marked. The buffer has to hold 16 characters and a NUL.
        std::strcpy(rig.identity.firmwareVersion, c.firmware);
        rig.Decode(Cat({{58, 0}, Fill(50, 0x31)}));
        rig.Decode(Cat({{58, 1}, Fill(50, 0x32)}));
        EXPECT_EQ(rig.marks.IsEntryPresent(58, 0), c.markedAfterIndex1);
        // The last index completes the list in all cases, even though index 2 was skipped.
        rig.Decode(Cat({{58, 3}, Fill(50, 0x33)}));
        EXPECT_TRUE(rig.marks.IsEntryPresent(58, 0));
    }
}

TEST(CodecModels, WhiteListCallModeInTwoBits) {
    for (ModelId m : kAllModels) {
        CodecRig rig(m);
        // 0x1D is 0001 1101. The second family takes the call mode from bits 2 to 4, which gives
        // 7; the first family takes only bits 2 and 3, which gives 3.
        rig.Decode(Cat({{59, 0}, Padded("+49", 25), {0x1D}}));  // packet bit 4 set
        const auto* w = rig.image.Entry<WhiteListRecord>(59, 0);
        const bool first = ModelIn(m, kFirstFamily);
        EXPECT_EQ(w->callMode, first ? 3 : 7) << ModelName(m);
        EXPECT_EQ(rig.codec.WriteListEntry(59, 0), 0);
        // Byte 28 follows the leading 2, the id, the index and the 25 bytes of the number. The
        // first family leaves bit 4 clear, so 0x1D comes back as 0x0D.
        EXPECT_EQ(rig.sender.sent.back()[28], first ? 0x0D : 0x1D) << ModelName(m);
    }
}

TEST(CodecModels, Qdm03MessageServersAndEnvironments) {
    CodecRig rig(ModelId::qdm03);
    // Builds an entry of setting 156. `indexByte` is separate from `index` because it is stored as
    // it comes in index_max and must not decide the marking on qdm03.
    auto server = [](std::uint8_t index, std::uint8_t indexByte) {
        return Cat({{156, index, indexByte, 0, 0, 0x1F, 0x90, 0, 0, 0, 0}, Padded("srv", 60)});
    };
    rig.Decode(server(1, 0x22));  // the second family would mark here
    EXPECT_FALSE(rig.marks.IsSettingPresent(156));
    EXPECT_EQ(rig.image.Entry<MessageServerRecord>(156, 1)->index_max, 0x22);
    // Index 2 is the last of the three servers this model has, and its arrival marks the list.
    rig.Decode(server(2, 0x44));
    EXPECT_TRUE(rig.marks.IsEntryPresent(156, 0));
    EXPECT_EQ(rig.image.Entry<MessageServerRecord>(156, 2)->index_max, 0x44);
    const Bytes before = rig.ImageBytes();
    // Index 3 exists in the second family but not here, so the packet must leave the image as it
    // is.
    rig.Decode(server(3, 0x44));
    EXPECT_EQ(rig.ImageBytes(), before);

    // Environments: marked as a whole at index 5; never the tones, never received bits.
    for (std::uint8_t i = 0; i < 5; ++i) rig.Decode({157, i, 1, 2, 0x02});
    EXPECT_FALSE(rig.marks.IsSettingPresent(157));
    rig.Decode({157, 5, 10, 20, 0x01});
    // The mark for the whole list sits at entry 0. In the second family the same packet marks the
    // entry that arrived, here number 5.
    EXPECT_TRUE(rig.marks.IsEntryPresent(157, 0));
    EXPECT_FALSE(rig.marks.IsEntryPresent(157, 5));
    EXPECT_FALSE(rig.marks.IsSettingPresent(159));
    EXPECT_EQ(rig.receivedEnvironments, 0u);
    EXPECT_EQ(rig.image.Entry<EnvironmentRecord>(157, 4)->flags, EnvironmentRecord::kVibraBit);
    CodecRig beyond(ModelId::qdm03);
    const Bytes fresh = beyond.ImageBytes();
    beyond.Decode({157, 6, 10, 20, 1});
    EXPECT_EQ(beyond.ImageBytes(), fresh);
    EXPECT_EQ(beyond.PresentBits(), CodecRig(ModelId::qdm03).PresentBits());

    // Four tones both ways.
    rig.Decode({159, 1, 2, 3, 4});
    EXPECT_EQ(rig.image.Entry<EnvironmentRecord>(157, 5)->tone, 4);
    EXPECT_EQ(rig.codec.WriteScalarSetting(159), 0);
    // Four tones and nothing after them, where the qdm04_92 twins add a zero byte.
    EXPECT_EQ(ToHex(rig.sender.sent.back()), "01 9F 01 02 03 04");
    CodecRig bad(ModelId::qdm03);
    bad.image.Entry<EnvironmentRecord>(157, 0)->tone = 2;
    bad.Decode({159, 1, 2, 3, 12});
    EXPECT_EQ(bad.image.Entry<EnvironmentRecord>(157, 0)->tone, 0xFF);
    EXPECT_EQ(bad.image.Entry<EnvironmentRecord>(157, 2)->tone, 0);
    EXPECT_TRUE(bad.marks.IsSettingPresent(159));
}

TEST(CodecModels, FirstFamilyInformationPackets) {
    for (ModelId m : ModelsIn(kFirstFamily)) {
        SCOPED_TRACE(ModelName(m));
        CodecRig rig(m);
        rig.Decode(Cat({{64}, Text("A12", 26)}));
        EXPECT_EQ(rig.sink.texts[InfoLabel::GsmFirmware], "A12");
        // 0xFF as the first byte after the id means that there is no text, so "-" is shown
        // although 25 letters follow.
        rig.Decode(Cat({{64, 0xFF}, Fill(25, 0x41)}));
        EXPECT_EQ(rig.sink.texts[InfoLabel::GsmFirmware], "-");
        EXPECT_STREQ(rig.identity.revisionText, "A12") << "the revision text is kept";
    }
    // The second family stores whatever arrives.
    CodecRig q92(ModelId::qdm04_92);
    q92.Decode(Cat({{64, 0xFF}, Text("B", 25)}));
    EXPECT_NE(q92.sink.texts[InfoLabel::GsmFirmware], "-");

    // qdm03 shows the GPS text as qdm04 does; qdm01 does not ask for the GPS feature.
    CodecRig q03(ModelId::qdm03);
    q03.identity.features = false;
    // Without a hardware code the feature would count as unknown and not as missing, so the code
    // has to be there before the packet for "-" to be right. The 24 characters are copied without
    // a NUL.
    std::memcpy(q03.identity.hardwareCode, "QDMX000A0021000012345678", 24);
    q03.Decode(Cat({{65, 0}, Text("GSD4e 4.1", 26)}));
    EXPECT_EQ(q03.sink.texts[InfoLabel::GpsFirmware], "-");
}

// The GPS and module texts go by the device's features, which its hardware
// code tells: before it has arrived they are not known ("N/A", never "-" or
// "No module"), and once it arrives they are shown as they are.
TEST(CodecModels, TextsThatGoByTheHardwareCodeWaitForIt) {
    // The parts of the text shown later are the four letters "KELV" and the version "1.2.3",
    // joined with a dot into "KELV.1.2.3".
    const Bytes module = Cat({{77, 0x02, 0x01}, Text("KELV", 4), {0x04, 0x03}, Text("1.2.3", 7),
                              {1, 0, 0, 0, 2, 0, 0, 0}});
    const Bytes gps = Cat({{65, 0}, Text("GSD4e 4.1", 26)});
    struct Case {
        const char* what;
        const char* code;  // the hardware code that arrives last
        bool gpsFeature;
        const char* gpsShown;
        const char* moduleShown;
    } cases[] = {
        {"no GPS, no module", "QDMX000A0021000012345678", false, "-", "No module"},
        {"GPS and a module", "QDMX080A0001000012345678", true, "GSD4e 4.1", "KELV.1.2.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodecRig rig(ModelId::qdm04);
        // Set from the start, and the texts must still read "N/A" below: the feature is not to be
        // consulted until the code has arrived.
        rig.identity.features = c.gpsFeature;
        rig.Decode(gps);
        rig.Decode(module);
        EXPECT_EQ(rig.sink.texts[InfoLabel::GpsFirmware], "N/A");
        EXPECT_EQ(rig.sink.texts[InfoLabel::SrdFirmware], "N/A");
        // Neither text packet is sent again, so what they carried must have been kept and is shown
        // once the code is known.
        rig.Decode(Cat({{61}, Text(c.code, 24)}));
        EXPECT_EQ(rig.sink.texts[InfoLabel::GpsFirmware], c.gpsShown);
        EXPECT_EQ(rig.sink.texts[InfoLabel::SrdFirmware], c.moduleShown);
    }
    // A device that says it has no GPS text needs no hardware code to say so.
    CodecRig rig(ModelId::qdm04);
    // Here the 0xFF stands after the flag byte. On qdm01, in the next test, it stands in the flag
    // byte's own place.
    rig.Decode(Cat({{65, 0, 0xFF}, Text("x", 25)}));
    EXPECT_EQ(rig.sink.texts[InfoLabel::GpsFirmware], "-");
}

// qdm01's GPS text: after 0xFF "-"; else from where the chip tag "GSD4"
// begins when it stands among the first 20 positions, else from byte 2; at
// most 20 characters.
TEST(CodecModels, Qdm01GpsFirmwareText) {
    const std::string version = "GSD4e_4.1.2-P1 R+ 11/15/2011";
    // The search counts positions from byte 2. In the row with 21 letters the tag begins at
    // position 21, too late to be found, so the text starts at byte 2 and ends after 20 letters,
    // at 't'. A packet that ends early limits the text as well: "GSD4e" is all that arrived.
    struct Case { const char* what; Bytes packet; const char* shown; } cases[] = {
        {"tag at byte 4", Cat({{65, 0, 0, 0}, Text(version, 26)}), "GSD4e_4.1.2-P1 R+ 11"},
        {"tag at byte 2: shown whole, from the tag", Cat({{65, 0}, Text(version, 26)}), "GSD4e_4.1.2-P1 R+ 11"},
        {"tag at byte 9", Cat({{65, 0, 'x', 'x', 'x', 'x', 'x', 'x', 'x'}, Text(version, 26)}),
         "GSD4e_4.1.2-P1 R+ 11"},
        {"no tag: from byte 2", Cat({{65, 0}, Text("5xp__ROM 1.2", 26)}), "5xp__ROM 1.2"},
        {"a tag beyond 20 positions is not looked for",
         Cat({{65, 0}, Text("abcdefghijklmnopqrstu", 21), Text("GSD4", 5)}), "abcdefghijklmnopqrst"},
        {"no GPS", Cat({{65, 0xFF}, Text(version, 26)}), "-"},
        {"cut by the packet's end", {65, 0, 'G', 'S', 'D', '4', 'e'}, "GSD4e"},
        {"flag byte alone", {65, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodecRig rig(ModelId::qdm01);
        rig.identity.features = false;  // not consulted
        rig.Decode(c.packet);
        EXPECT_EQ(rig.sink.texts[InfoLabel::GpsFirmware], wxString(c.shown));
    }
    CodecRig rig(ModelId::qdm01);
    // The id without even its flag byte shows nothing at all, unlike the flag byte alone, whose
    // row expects an empty text.
    rig.Decode({65});
    EXPECT_TRUE(rig.sink.texts.empty());
}

TEST(CodecModels, FileServiceOnlyWhereTheModelHasIt) {
    for (ModelId m : kAllModels) {
        CodecRig rig(m);
        // The same bytes go to each model. On qdm01 packet 79 must be dropped without a request;
        // on the others it gives exactly one.
        rig.Decode({79, 3, 0, 0, 0, 1});
        EXPECT_EQ(rig.fileRequests.size(), m == ModelId::qdm01 ? 0u : 1u) << ModelName(m);
    }
}
