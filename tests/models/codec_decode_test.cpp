// Decoding device packets into the image and the marks, for qdm04 and
// qdm04_93 (which decode alike but for settings 194 to 196).
#include <gtest/gtest.h>

#include <cstring>

#include "codec_rig.h"
#include "codec_samples.h"
#include "device/Latin1.h"
#include "codec/Protocol.h"
#include "codec/Records.h"

using namespace codectest;

namespace {

// One row of the table: `packet` goes into a fresh rig and `field` is then compared with the whole
// stored field, so bits and bytes the packet does not carry have to be listed as zero. `marked` is
// separate from the bytes because a value can be stored without a mark, as setting 127 shows.
struct DecodeCase {
    const char* what;
    Bytes packet;
    int id;          // field looked at
    Bytes field;     // its bytes afterwards (from a fresh image)
    bool marked;     // (id, 0) present afterwards
};

// Expected bytes are in the image's layout, not the packet's. Setting 14 moves packet bit 6 to bit
// 5, so 0x41 becomes 0x21. Setting 131 shifts its mode up by two and puts the acknowledge bit into
// bit 0: 0x8F gives 15 << 2 | 1 = 0x3D. Numbers sent high byte first are turned round: in setting
// 164 the bytes 00 00 01 2C (300) are stored as 2C 01 00 00.
std::vector<DecodeCase> GoldenScalarCases() {
    return {
        {"16 bits, low byte first", {6, 0x34, 0x12}, 6, Hex("34 12"), true},
        {"one byte", {7, 3}, 7, Hex("03"), true},
        {"PIN code: four bytes unchanged", {4, '1', '2', '3', 0xFF}, 4, Hex("31 32 33 FF"), true},
        {"IPv4 address, first number first", {52, 10, 1, 2, 250}, 52, Hex("0A 01 02 FA"), true},
        {"32 bits, low byte first", {55, 0x80, 0x51, 0x01, 0x00}, 55, Hex("80 51 01 00"), true},
        {"32 bits, high byte first (183)", {183, 0x00, 0x01, 0x51, 0x80}, 183, Hex("80 51 01 00"), true},
        {"32 bits, high byte first (184)", {184, 0x00, 0x01, 0x51, 0x80}, 184, Hex("80 51 01 00"), true},
        {"16 bits, high byte first", {192, 0x01, 0x02}, 192, Hex("02 01"), true},
        {"status messages: packet bits 0 and 6", {14, 0x41}, 14, Hex("21"), true},
        {"status messages: every bit", {14, 0xFF}, 14, Hex("FF"), true},
        {"amber alert: mode 15, ack needed", {131, 0x8F}, 131, Hex("3D"), true},
        {"RSLP settings: only bits 0 and 1", {34, 0xFF}, 34, Hex("03"), true},
        {"self-test: bits 0 to 2", {146, 0xFF}, 146, Hex("07"), true},
        {"charging station: bits 0 and 1", {162, 0xFE}, 162, Hex("02"), true},
        {"flag stored as 1", {143, 5}, 143, Hex("01"), true},
        {"flag stored as 1 (169)", {169, 0x80}, 169, Hex("01"), true},
        {"flag stored as 0", {174, 0}, 174, Hex("00"), true},
        {"freefall stored as sent", {166, 5}, 166, Hex("05"), true},
        {"low battery mode above 2 stored as 0", {197, 7}, 197, Hex("00"), true},
        {"low battery mode 2", {197, 2}, 197, Hex("02"), true},
        {"contrast stored without a mark", {127, 60}, 127, Hex("3C"), false},
        {"UI key mode below its count", {182, 3, 2}, 182, Hex("02"), true},
        {"UI key mode not below its count", {182, 2, 2}, 182, Hex("00"), false},
        {"file server port is never decoded", {152, 0x1F, 0x90}, 152, Hex("00 00"), false},
        {"file name is never decoded", Cat({{153}, Text("x", 60)}), 153, Fill(60, 0), false},
        {"device name ends at 0xFF", Cat({{3}, Padded("AB", 16)}), 3, Text("AB", 16), true},
        {"device name alone: empty", {3}, 3, Fill(16, 0), true},
        {"device name filled to its width", Cat({{3}, Text("ABCDEFGHIJKLMNOP", 16)}), 3,
         Text("ABCDEFGHIJKLMNOP", 16), true},
        {"NUL inside a text is copied like any byte", Cat({{8}, Hex("31 00 32 FF 33")}), 8,
         Cat({Hex("31 00 32"), Fill(22, 0)}), true},
        {"text cut by the packet's end", {49, 'a', 'p', 'n'}, 49, Text("apn", 48), true},
        {"activation number: 16 bytes unchanged, the field ends after them",
         Cat({{134}, Text("12345678901234567890", 20), Fill(4, 0xFF)}), 134,
         Text("1234567890123456", 25), true},
        {"activation number ends at the device's padding", Cat({{134}, Padded("0171", 16)}), 134,
         Text("0171", 25), true},
        {"activation number ends at a NUL", Cat({{134}, Hex("31 32 00 33 FF")}), 134, Text("12", 25), true},
        {"deactivation number ends at the device's padding", Cat({{135}, Padded("99", 16)}), 135,
         Text("99", 25), true},
        {"amber alert text: 60 bytes unchanged", Cat({{138}, Padded("alert", 60)}), 138, Padded("alert", 60),
         true},
        {"display settings",
         Hex("A4 21 32 00 3C FF FF F1 F0 00 00 00 1E 00 00 01 2C 07 03"), 164,
         Hex("1E 00 00 00 21 2C 01 00 00 F0 F1 FF FF 3C 00 32 03 01"), true},
        {"realtime economy mode", Hex("AA 05 00 00 00 01 00 00 01 00 01 00 00 00"), 170,
         Hex("01 01 00 00 00 00 01 00 00 00 00 00 01"), true},
        {"Wi-Fi network", Cat({{175}, Padded("home", 32), {3}, Padded("secret", 64)}), 175,
         Cat({Text("home", 32), {3}, Text("secret", 64)}), true},
        {"Wi-Fi network cut inside its pass phrase", Cat({{175}, Padded("home", 32), {3}, Hex("73 65")}), 175,
         Cat({Text("home", 32), {3}, Text("se", 64)}), true},
        {"easy-mode texts unchanged", Cat({{190}, Padded("G", 24), Padded("P", 24), Text("B", 24)}), 190,
         Cat({Padded("G", 24), Padded("P", 24), Text("B", 24)}), true},
    };
}

}  // namespace

// Each case gets its own rig, since the expected bytes count from an untouched image and a mark
// left by an earlier case would hide a lost one.
TEST(CodecDecode, GoldenSingleSettings) {
    for (ModelId m : kTwins) {
        for (const DecodeCase& c : GoldenScalarCases()) {
            SCOPED_TRACE(std::string(ModelName(m)) + ": " + c.what);
            CodecRig rig(m);
            rig.Decode(c.packet);
            EXPECT_EQ(ToHex(rig.Field(c.id)), ToHex(c.field));
            EXPECT_EQ(rig.marks.IsSettingPresent(c.id), c.marked);
            // A value that came from the device must not be queued for writing back to it.
            EXPECT_FALSE(rig.marks.HasPendingSettings());
        }
    }
}

// The local change is marked first and the packet arrives second: the device's value wins, the
// setting stays present and nothing is left to write.
TEST(CodecDecode, ReceivedValueClearsThePendingMark) {
    CodecRig rig(ModelId::qdm04);
    rig.marks.MarkSettingChanged(7, 0);
    rig.Decode({7, 1});
    EXPECT_TRUE(rig.marks.IsSettingPresent(7));
    EXPECT_FALSE(rig.marks.IsSettingPending(7, 0));
    EXPECT_EQ(rig.marks.GetPendingCount(), 0);
}

// Bit-field decoding keeps the image bits that the packet does not carry.
TEST(CodecDecode, BitFieldsKeepUncarriedBits) {
    CodecRig rig(ModelId::qdm04);
    *rig.image.Field(34) = 0xF0;
    // Only bits 0 and 1 come from the packet: 0xF0 with 0x01 gives 0xF1, the upper six bits
    // staying as they were.
    rig.Decode({34, 0x01});
    EXPECT_EQ(*rig.image.Field(34), 0xF1);
    *rig.image.Field(162) = 0xFF;
    // The reverse direction: two clear bits in the packet take 0xFF to 0xFC, so carried bits are
    // really overwritten and not just ORed in.
    rig.Decode({162, 0x00});
    EXPECT_EQ(*rig.image.Field(162), 0xFC);
}

// Packet 159 has five tones, for environments 2 to 6, and stores them in the records of list 157.
// Environments 0 and 1 have no tone in it and are set to 0xFF, which is why environment 0 starts
// with a 4 that has to disappear.
TEST(CodecDecode, EnvironmentTones) {
    CodecRig rig(ModelId::qdm04);
    auto tone = [&](int env) { return rig.image.Entry<EnvironmentRecord>(157, env)->tone; };
    rig.image.Entry<EnvironmentRecord>(157, 0)->tone = 4;
    rig.Decode({159, 1, 2, 3, 4, 11});
    EXPECT_EQ(tone(0), 0xFF);
    EXPECT_EQ(tone(1), 0xFF);
    // The tones 1, 2, 3, 4 and 11 go to environments 2 to 6 in order, so environment 2 reads 1,
    // environment 5 reads 4 and environment 6 reads 11, the highest tone accepted.
    for (int env = 2; env < 7; ++env) EXPECT_EQ(tone(env), env == 6 ? 11 : env - 1);
    EXPECT_TRUE(rig.marks.IsSettingPresent(159));

    // A tone above 11, a short packet or none at all stores no tone, but
    // still resets 0 and 1 and marks.
    for (const Bytes& packet : {Bytes{159, 1, 2, 3, 4, 12}, Bytes{159, 1, 2}, Bytes{159}}) {
        // The three packets have 6, 3 and 1 bytes, so the size alone tells which one failed.
        SCOPED_TRACE(packet.size());
        CodecRig bad(ModelId::qdm04_93);
        bad.image.Entry<EnvironmentRecord>(157, 0)->tone = 2;
        bad.image.Entry<EnvironmentRecord>(157, 1)->tone = 3;
        bad.Decode(packet);
        EXPECT_EQ(bad.image.Entry<EnvironmentRecord>(157, 0)->tone, 0xFF);
        EXPECT_EQ(bad.image.Entry<EnvironmentRecord>(157, 1)->tone, 0xFF);
        // The tones are taken all together or not at all: in the first packet 1 to 4 are valid,
        // yet the 12 at the end keeps them out too.
        for (int env = 2; env < 7; ++env) EXPECT_EQ(bad.image.Entry<EnvironmentRecord>(157, env)->tone, 0);
        EXPECT_TRUE(bad.marks.IsSettingPresent(159));
    }
}

// --- list entries and their marks ---

TEST(CodecDecode, SosEventsMarkedOnceTheLastEntryArrives) {
    // The list counts as received only when its last index, 9, arrives, and the mark then stands
    // on entry 0 for the whole list.
    CodecRig rig(ModelId::qdm04);
    // Entry i is filled with 0x20 + i, so entry 8 can be recognised by 0x28 in its event type.
    for (int i = 0; i < 9; ++i) rig.Decode(Cat({{24, static_cast<std::uint8_t>(i)}, Fill(40, 0x20 + i)}));
    EXPECT_FALSE(rig.marks.IsSettingPresent(24));
    // The entries are stored as they come, before the list has its mark; only the mark waits for
    // the last one.
    EXPECT_EQ(rig.image.Entry<SosEventRecord>(24, 8)->eventType, 0x28);
    rig.Decode(Cat({{24, 9}, Fill(40, 0x29)}));
    EXPECT_TRUE(rig.marks.IsEntryPresent(24, 0));
    EXPECT_FALSE(rig.marks.IsEntryPresent(24, 9));
}

// Lists are marked in different ways: per entry, as a whole on entry 0 once the last index
// arrives, or as a whole on any index (144). For message servers the byte after the index gives
// the count in both nibbles: 0x44 marks at index 3, 0x22 at index 1, and 0x24 not at all because
// its halves differ. An environment entry marks the tones (159) as well, even when its index is
// too high to be stored.
TEST(CodecDecode, ListMarkingRules) {
    // `present` and `absent` hold pairs of setting and entry. Most `absent` pairs name the entry a
    // wrong rule would mark, such as the packet's own index in a list that is marked as a whole.
    struct Case { const char* what; std::vector<Bytes> packets; std::vector<std::pair<int, int>> present; std::vector<std::pair<int, int>> absent; };
    const Case cases[] = {
        {"wireless units: whole list after index 4",
         {{28, 0, 0, 1}, {28, 3, 0, 2}}, {}, {{28, 0}}},
        {"wireless units complete", {{28, 4, 0, 1}}, {{28, 0}}, {{28, 4}}},
        {"white list: after index 15", {Cat({{59, 15}, Fill(26, 0)})}, {{59, 0}}, {{59, 15}}},
        {"white list index 14 only", {Cat({{59, 14}, Fill(26, 0)})}, {}, {{59, 0}}},
        {"assistance numbers per entry", {Cat({{58, 2}, Fill(50, 0x31)})}, {{58, 2}}, {{58, 0}}},
        {"internal commands: whole list on every entry", {Cat({{144, 2}, Fill(85, 0x31)})}, {{144, 0}}, {{144, 2}}},
        {"message servers 0x44: marked at index 3",
         {Cat({{156, 0, 0x44}, Fill(68, 0)}), Cat({{156, 3, 0x44}, Fill(68, 0)})}, {{156, 0}}, {}},
        {"message servers 0x44: not at index 1", {Cat({{156, 1, 0x44}, Fill(68, 0)})}, {}, {{156, 0}}},
        {"message servers 0x22: marked at index 1", {Cat({{156, 1, 0x22}, Fill(68, 0)})}, {{156, 0}}, {}},
        {"message servers 0x24: nibbles disagree", {Cat({{156, 1, 0x24}, Fill(68, 0)}), Cat({{156, 3, 0x24}, Fill(68, 0)})}, {}, {{156, 0}}},
        {"service numbers per entry", {Cat({{172, 3}, Padded("110", 24)})}, {{172, 3}}, {{172, 0}}},
        {"assistance texts per entry", {Cat({{173, 1, 0, 1}, Padded("hi", 60)})}, {{173, 1}}, {{173, 0}}},
        {"environment: entry and tones", {{157, 6, 1, 2, 3}}, {{157, 6}, {159, 0}}, {{157, 0}}},
        {"environment beyond the model: tones only", {{157, 9, 1, 2, 3}}, {{159, 0}}, {{157, 0}}},
        {"UI keys per entry", {{181, 1, 2, 9}}, {{181, 1}}, {{181, 0}}},
        {"mute button tone per entry", {{187, 5, 7, 1}}, {{187, 5}}, {{187, 0}}},
    };
    for (ModelId m : kTwins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ModelName(m)) + ": " + c.what);
            CodecRig rig(m);
            // All packets of a case are decoded before the marks are looked at, so a case that has
            // to show that an early packet sets no mark needs a row of its own, as index 1 of 0x44
            // has.
            for (const Bytes& p : c.packets) rig.Decode(p);
            for (auto [id, e] : c.present) EXPECT_TRUE(rig.marks.IsEntryPresent(id, e)) << id << "/" << e;
            for (auto [id, e] : c.absent) EXPECT_FALSE(rig.marks.IsEntryPresent(id, e)) << id << "/" << e;
        }
    }
}

TEST(CodecDecode, MessageServerKeepsLowNibbleAndPort) {
    CodecRig rig(ModelId::qdm04);
    // Of 0x44 only the low nibble, 4, is stored. The numbers come high byte first: 0x1F 0x90 is
    // 0x1F90 = 8080, and the next four bytes make 0x01020304.
    rig.Decode(Cat({{156, 3, 0x44, 1, 1, 0x1F, 0x90, 0x01, 0x02, 0x03, 0x04}, Padded("example.org", 60)}));
    const auto* s = rig.image.Entry<MessageServerRecord>(156, 3);
    EXPECT_EQ(s->index_max, 4);
    EXPECT_EQ(s->format, 1);
    EXPECT_EQ(s->protocol, 1);
    EXPECT_EQ(s->Port(), 8080);
    EXPECT_EQ(s->Messages(), 0x01020304u);
    EXPECT_EQ(Latin1FieldToString(s->server_url, 60), "example.org");
}

// An environment packet holds the index, two volumes and a flag byte of which only bits 0 and 1
// are taken. The stored flag byte also has bits that arrive in other packets, so it must be merged
// and not replaced.
TEST(CodecDecode, EnvironmentEntry) {
    CodecRig rig(ModelId::qdm04_93);
    auto* env = rig.image.Entry<EnvironmentRecord>(157, 5);
    env->flags = 0xF8;  // bits the packet does not carry stay (bit 3: mute button tone)
    rig.Decode({157, 5, 10, 20, 0x01});
    EXPECT_EQ(env->earp_volume, 10);
    EXPECT_EQ(env->tone_volume, 20);
    EXPECT_EQ(env->flags, 0xF8 | EnvironmentRecord::kLightBit);
    // `receivedEnvironments` collects one bit per environment index: 1 << 5 = 32 here, and 36 once
    // environment 2 has come too.
    EXPECT_EQ(rig.receivedEnvironments, 1u << 5);
    // 0xFE has bit 0 clear and bit 1 set; its six upper bits are dropped, which leaves just the
    // vibration flag in a record that started at zero.
    rig.Decode({157, 2, 1, 1, 0xFE});
    EXPECT_EQ(rig.image.Entry<EnvironmentRecord>(157, 2)->flags, EnvironmentRecord::kVibraBit);
    EXPECT_EQ(rig.receivedEnvironments, (1u << 5) | (1u << 2));
}

TEST(CodecDecode, WhiteListActionByte) {
    CodecRig rig(ModelId::qdm04);
    auto* w = rig.image.Entry<WhiteListRecord>(59, 4);
    w->capability = 1;
    w->actions = 0xF0;
    // 0xED is 1110 1101. Without the top three bits 0 1101 is left: bits 2 and 3 give mode 3 and
    // bit 0 is LOC. The image keeps the two flags in the opposite order to the packet, so LOC ends
    // in bit 1 and 0xF0 becomes 0xF2, with the upper bits untouched.
    rig.Decode(Cat({{59, 4}, Padded("+4917", 25), {0xED}}));  // bits 5-7 ignored; LOC, mode 3
    EXPECT_EQ(w->capability, 1);  // never touched by the codec
    EXPECT_EQ(w->callMode, 3);
    EXPECT_EQ(w->actions, 0xF2);  // LOC into bit 1, TRG (clear) into bit 0
    EXPECT_EQ(Latin1FieldToString(w->number, 25), "+4917");
}

// The second family keeps each assistance number's 25-byte field whole, as
// the device holds it: a number that fills it keeps all 25 characters.
TEST(CodecDecode, AssistanceNumbersKeepTheirWholeField) {
    for (ModelId model : {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94}) {
        SCOPED_TRACE(ModelName(model));
        CodecRig rig(model);
        auto* a = rig.image.Entry<AssistanceNumberRecord>(58, 1);
        // The first number uses all 25 bytes and has no terminator, so a reader has to stop at the
        // field's width; a search for NUL alone would run on into the SMS number.
        rig.Decode(Cat({{58, 1}, Text("1234567890123456789012345", 25), Padded("5555", 25)}));
        EXPECT_EQ(Latin1FieldToString(a->callNumber, 25), "1234567890123456789012345");
        EXPECT_EQ(Latin1FieldToString(a->smsNumber, 25), "5555");
        EXPECT_TRUE(rig.marks.IsEntryPresent(58, 1));
        // One character fewer than before: byte 24 still holds the old '5' unless decoding clears
        // the rest of the field.
        rig.Decode(Cat({{58, 1}, Text("123456789012345678901234", 25), Padded("5555", 25)}));
        EXPECT_EQ(Latin1FieldToString(a->callNumber, 25), "123456789012345678901234");
        EXPECT_EQ(a->callNumber[24], 0) << "nothing of the longer number stays";
    }
}

TEST(CodecDecode, UiKeys) {
    CodecRig rig(ModelId::qdm04);
    // The bytes after the id are index 0, count 2 and key 5. The first accepted entry creates the
    // array with two keys, and field 181 then holds that count.
    rig.Decode({181, 0, 2, 5});
    ASSERT_EQ(rig.image.UiKeyCount(), 2);
    EXPECT_EQ(rig.image.UiKeys()[0], 5);
    EXPECT_EQ(*rig.image.Field(181), 2);
    rig.Decode({181, 1, 3, 7});  // count other than 2: ignored
    EXPECT_EQ(rig.image.UiKeys()[1], 0);
    EXPECT_FALSE(rig.marks.IsEntryPresent(181, 1));

    // An array that a settings file created with three keys takes no device entries.
    CodecRig loaded(ModelId::qdm04_93);
    // The existing array has three keys and the device speaks of two, so the entry is refused
    // whole: no key is stored and no mark is set.
    ASSERT_TRUE(loaded.image.CreateUiKeys(3));
    loaded.Decode({181, 0, 2, 5});
    EXPECT_EQ(loaded.image.UiKeys()[0], 0);
    EXPECT_FALSE(loaded.marks.IsSettingPresent(181));
}

// The mute button tone has no storage of its own; it is bit 3 of the environment's flags in list
// 157. Any value but zero sets it, so 9 takes 0x03 to 0x0B, and 0 takes it back to 0x03 with bits
// 0 and 1 kept.
TEST(CodecDecode, MuteButtonToneSetsTheEnvironmentFlag) {
    CodecRig rig(ModelId::qdm04);
    rig.image.Entry<EnvironmentRecord>(157, 2)->flags = 0x03;
    rig.Decode({187, 2, 7, 9});
    EXPECT_TRUE(rig.image.MuteButtonTone(2));
    EXPECT_EQ(rig.image.Entry<EnvironmentRecord>(157, 2)->flags, 0x0B);
    rig.Decode({187, 2, 7, 0});
    EXPECT_EQ(rig.image.Entry<EnvironmentRecord>(157, 2)->flags, 0x03);
    EXPECT_TRUE(rig.marks.IsEntryPresent(187, 2));
}

// --- bad input ---

TEST(CodecDecode, IgnoredIds) {
    const Bytes packets[] = {
        {1, 5}, {2, 24, 0}, {5, 1}, {22, 1}, {23, 1}, {47, 1}, {48, 1}, {60, 1}, {62, 1, 2},
        {66, 1}, {80, 1}, {100, 1}, {119, 1}, {125, 1}, {126, 1}, {130, 1, 2, 3}, {132, 1},
        {139, 1}, {145, 1}, {147, 1}, {150, 1}, {155, 1}, {160, 1}, {176, 1}, {179, 1}, {180, 1},
        {198, 1}, {199, 1}, {0xFF, 0xFF}, {0xFF},
    };
    // One rig takes all the packets in turn, so the single image comparison at the end covers them
    // together; a failure names the model but not the packet.
    for (ModelId m : kTwins) {
        CodecRig rig(m);
        const Bytes before = rig.ImageBytes();
        for (const Bytes& p : packets) rig.Decode(p);
        EXPECT_EQ(rig.ImageBytes(), before) << ModelName(m);
        for (int id = 0; id < 255; ++id) EXPECT_FALSE(rig.marks.IsSettingPresent(id)) << id;
        EXPECT_TRUE(rig.sender.sent.empty());
    }
}

TEST(CodecDecode, Settings194To196OnlyInQdm04_93) {
    CodecRig q04(ModelId::qdm04), q93(ModelId::qdm04_93);
    // Both models get the same three packets, so a difference in the marks can come only from the
    // rows each model has.
    for (CodecRig* rig : {&q04, &q93}) {
        rig->Decode({194, 1});
        rig->Decode({195, 1});
        rig->Decode(Cat({{196}, Padded("beacon", 32)}));
    }
    for (int id : {194, 195, 196}) {
        EXPECT_FALSE(q04.marks.IsSettingPresent(id));
        EXPECT_TRUE(q93.marks.IsSettingPresent(id));
    }
    EXPECT_EQ(q93.image.Text(196), "beacon");
    EXPECT_EQ(*q93.image.Field(194), 1);
}

// Every single-setting form one byte short, in every model: forms of numbers
// are ignored; forms that end in a text take the text up to the packet's end.
TEST(CodecDecode, EverySingleFormOneByteShort) {
    using F = codec::ScalarForm;
    for (ModelId m : models::kAllModels) {
        const codec::ScalarTable t = codec::AllScalarRows();
        for (std::size_t i = 0; i < t.count; ++i) {
            const codec::ScalarRow& row = t.rows[i];
            // Rows of other models, ignored rows and encode-only rows are left out, because
            // decoding is not expected to take a value for them.
            if (!ModelIn(m, row.models) || row.form == F::Ignored || (row.flags & codec::kEncodeOnly)) continue;
            SCOPED_TRACE(std::string(ModelName(m)) + " setting " + std::to_string(row.id));
            Bytes packet = SampleScalarPacket(m, row);
            // Two bytes at least, so that the id is still there after one is removed; an empty
            // packet would test nothing about this form.
            ASSERT_GE(packet.size(), 2u);
            packet.pop_back();
            CodecRig rig(m);
            const Bytes before = rig.ImageBytes();
            rig.Decode(packet);
            // A new form that ends in a text has to be added here, otherwise the test holds it to
            // the rule for numbers and expects the short packet to be refused.
            const bool endsInText = row.form == F::Text || row.form == F::TextRawOut ||
                                    row.form == F::RawInPaddedOut || row.form == F::WifiNetwork ||
                                    row.form == F::EasyMode;
            if (endsInText || row.form == F::EnvironmentTones) {
                // A text takes what arrived; the tones are reset and marked.
                EXPECT_TRUE(rig.marks.IsSettingPresent(row.id));
            } else {
                // A number that is cut short must leave no half-written bytes behind: the whole
                // image is compared, not just this setting's field.
                EXPECT_EQ(rig.ImageBytes(), before);
                EXPECT_FALSE(rig.marks.IsSettingPresent(row.id));
            }
        }
    }
}

// Every list-entry form of every model one byte short: entries that end in
// numbers are ignored; entries that end in a text take it up to the packet's
// end. The id and index alone, and the id alone, likewise.
TEST(CodecDecode, EveryListFormOneByteShort) {
    for (ModelId m : models::kAllModels) {
        for (const codec::ListRow* row : ListRowsOf(m)) {
            const int id = row->id;
            // The last index is used because some lists set their mark only when the last entry
            // arrives; with a lower index even the full packet would leave them unmarked.
            const int last = codec::ListEntryCount(m, id) - 1;
            SCOPED_TRACE(std::string(ModelName(m)) + " list " + std::to_string(id));
            const Bytes full = SampleListPacket(m, *row, last);
            {   // the full packet is accepted
                // This shows that the sample is valid. Without it, a malformed sample would be
                // refused at full length too, and the short packet's refusal would prove nothing.
                CodecRig rig(m);
                rig.Decode(full);
                EXPECT_TRUE(rig.marks.IsSettingPresent(id));
            }
            Bytes shortPacket = full;
            shortPacket.pop_back();
            CodecRig rig(m);
            const Bytes before = rig.ImageBytes();
            rig.Decode(shortPacket);
            EXPECT_EQ(rig.marks.IsSettingPresent(id), EndsInText(row->form));
            if (!EndsInText(row->form)) {
                EXPECT_EQ(rig.ImageBytes(), before);
                // A refused entry must not leave side effects either: an environment entry could
                // mark the tones, set its bit in `receivedEnvironments`, or a UI key could create
                // the array.
                EXPECT_FALSE(rig.marks.IsSettingPresent(159));
                EXPECT_EQ(rig.receivedEnvironments, 0u);
                EXPECT_EQ(rig.image.UiKeyCount(), 0);
            }
            // Id and index alone: only the forms that begin with a text take it (as empty).
            CodecRig bare(m);
            bare.Decode(Bytes{full[0], full[1]});
            // These forms have their text straight after the index, so a packet that ends there
            // carries an empty text and is accepted. The other forms need at least one more byte
            // before any text begins.
            const bool startsWithText = row->form == codec::ListForm::AssistanceNumbers ||
                                        row->form == codec::ListForm::AssistanceRecord ||
                                        row->form == codec::ListForm::ServiceNumber;
            EXPECT_EQ(bare.marks.IsSettingPresent(id), startsWithText);
            // Id alone.
            CodecRig idOnly(m);
            idOnly.Decode(Bytes{full[0]});
            // `before` was taken from another rig; the comparison holds because fresh rigs of one
            // model start with the same image.
            EXPECT_EQ(idOnly.ImageBytes(), before);
            EXPECT_FALSE(idOnly.marks.IsSettingPresent(id));
        }
    }
}

// Entry indexes at and beyond a list's count change nothing, in every model;
// only an environment beyond the second family's list marks the tones (159).
TEST(CodecDecode, EntryIndexesAtAndBeyondTheCount) {
    for (ModelId m : models::kAllModels) {
        for (const codec::ListRow* row : ListRowsOf(m)) {
            const int count = codec::ListEntryCount(m, row->id);
            const bool tonesOnly = row->mark == codec::ListMark::EnvironmentAndTones;
            // `count` is the first index that is too high. 31 and 32 lie on either side of the
            // point where a shift in a 32-bit mask stops being defined, and 255 is the most an
            // index byte can hold.
            for (int index : {count, count + 1, 31, 32, 255}) {
                SCOPED_TRACE(std::string(ModelName(m)) + " list " + std::to_string(row->id) + " index " +
                             std::to_string(index));
                CodecRig rig(m);
                const Bytes before = rig.ImageBytes();
                rig.Decode(SampleListPacket(m, *row, index));
                EXPECT_EQ(rig.ImageBytes(), before);
                // The expected marks are made by hand in a second rig and all presence bits are
                // compared, so a mark on an unrelated setting fails the test as well.
                CodecRig expected(m);
                if (tonesOnly) expected.marks.MarkSettingReceived(159, 0);
                EXPECT_EQ(rig.PresentBits(), expected.PresentBits());
                EXPECT_EQ(rig.image.UiKeyCount(), 0);
                EXPECT_EQ(rig.receivedEnvironments, 0u);
            }
        }
    }
}

TEST(CodecDecode, CountsThatDisagreeWithTheModel) {
    for (ModelId m : kTwins) {
        CodecRig rig(m);
        // These models have seven environments, so a count one below and one above must both be
        // refused although index 1 itself would fit.
        rig.Decode({187, 1, 6, 1});  // six environments: another model's count
        rig.Decode({187, 1, 8, 1});
        rig.Decode({181, 0, 1, 4});
        rig.Decode({181, 0, 0, 4});
        // With a count of 0 no value is below it, so even 0 is refused.
        rig.Decode({182, 0, 0});     // value not below its count
        EXPECT_FALSE(rig.image.MuteButtonTone(1));
        EXPECT_EQ(rig.image.UiKeyCount(), 0);
        for (int id : {181, 182, 187}) EXPECT_FALSE(rig.marks.IsSettingPresent(id)) << id;
    }
}

// Texts with and without terminators at full width: every reader stops at
// the width, and a field filled to its width keeps every byte.
TEST(CodecDecode, TextsAtFullWidth) {
    CodecRig rig(ModelId::qdm04);
    // A device that holds an SOS key text filling its field sends all 60
    // characters, and the window keeps them (a write carries 59).
    const std::string sixty(60, 'x');
    rig.Decode(Cat({{25}, Text(sixty, 60)}));
    // No terminator arrived, so all 60 characters are the text.
    EXPECT_EQ(rig.image.Text(25), wxString(sixty));
    rig.Decode(Cat({{25}, Padded(sixty.substr(0, 59), 60)}));
    EXPECT_EQ(rig.image.Text(25), wxString(sixty, 59));
    rig.Decode(Cat({{25}, Padded("short", 60)}));
    EXPECT_EQ(rig.image.Text(25), "short");
    rig.Decode(Cat({{32}, Text("1122", 4)}));
    EXPECT_EQ(rig.image.Text(32), "1122");
    rig.Decode(Cat({{32}, Padded("11", 4)}));
    EXPECT_EQ(rig.image.Text(32), "11");
    // Texts kept unchanged keep the device's 0xFF padding, which no reader shows.
    rig.Decode(Cat({{138}, Padded("amber", 60)}));
    // "amber" takes bytes 0 to 4, so byte 6 is padding that was stored as sent; reading the text
    // has to stop ahead of it.
    EXPECT_EQ(rig.image.Field(138)[6], 0xFF);
    EXPECT_EQ(rig.image.Text(138), "amber");
    rig.Decode(Cat({{193}, Text("0123456789ABCDEF", 16, 0xFF)}));
    EXPECT_EQ(rig.image.Text(193), "0123456789ABCDEF");
    // A longer earlier value leaves nothing behind a shorter received one.
    std::memcpy(rig.image.Field(135), "1234567890123456789012345", 25);
    rig.Decode(Cat({{135}, Text("98765", 16, 0xFF)}));
    EXPECT_EQ(rig.image.Text(135), "98765");
    std::memcpy(rig.image.Field(135), "1234567890123456789012345", 25);
    // Sixteen digits arrive without padding for a field of 25 bytes. If the nine bytes behind them
    // were not cleared, the old digits would be read on as "9876543210987654789012345".
    rig.Decode(Cat({{135}, Text("9876543210987654", 16)}));
    EXPECT_EQ(rig.image.Text(135), "9876543210987654");
}

// --- information packets ---

TEST(CodecDecode, AccessAnswerAndResponseValue) {
    CodecRig rig(ModelId::qdm04);
    rig.Decode({76, 0xFF});
    EXPECT_EQ(rig.sessionState, kSessionGranted);
    rig.Decode({76, 0x00});
    EXPECT_EQ(rig.sessionState, kSessionPassword);
    // A 1 is put in so that the next packet, which has no answer byte, can be seen to leave the
    // state alone.
    rig.sessionState = 1;
    rig.Decode({76});
    EXPECT_EQ(rig.sessionState, 1);
    rig.Decode({71, 0x12, 0x34});
    EXPECT_EQ(rig.responseValue, 0x1234);
    rig.Decode({71, 0xFF, 0xFF});
    EXPECT_EQ(rig.responseValue, 65535);
    // One byte is too short for the 16-bit value, so the earlier 65535 stays; it is not replaced
    // by a half-read number.
    rig.Decode({71, 0x01});
    EXPECT_EQ(rig.responseValue, 65535);
    EXPECT_TRUE(rig.sender.sent.empty());
}

TEST(CodecDecode, IdentityHardwareImeiRevisionGps) {
    CodecRig rig(ModelId::qdm04_93);
    // The first NUL is the packet's id, 0, and more NULs separate the texts. The length must
    // therefore come from `sizeof`, less the terminator the compiler adds; building the string
    // from the pointer alone would give an empty one.
    static const char kIdentity[] = "\0KXV94EU\0\0\0\0KR4B.01.045.0000\0x";
    const std::string identity(kIdentity, sizeof kIdentity - 1);
    rig.Decode(Bytes(identity.begin(), identity.end()));
    EXPECT_EQ(rig.sink.texts[InfoLabel::DeviceFirmware], "KR4B.01.045.0000");
    // There is no firmware text after the first name, so the label shows the failure instead of
    // keeping the earlier version.
    rig.Decode(Bytes{0, 'K', 0});
    EXPECT_EQ(rig.sink.texts[InfoLabel::DeviceFirmware], "Parse failed");

    const std::string code = "ABCDEF0123456789GHIJKLMN";
    rig.Decode(Cat({{61}, Bytes(code.begin(), code.end())}));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rig.identity.hardwareCode), 24), code);
    // The serial number is picked out of the 24 characters: positions 0 to 5 (ABCDEF), 14 and 15
    // (89) and 18 to 23 (IJKLMN), counted from 0.
    EXPECT_EQ(rig.sink.texts[InfoLabel::SerialNumber], "ABCDEF89IJKLMN");
    rig.Decode(Cat({{61}, Fill(23, 'Z')}));  // short: ignored
    EXPECT_EQ(rig.identity.hardwareCode[0], 'A');

    rig.Decode(Cat({{63}, Text("356938035643809", 16)}));
    EXPECT_EQ(rig.sink.texts[InfoLabel::Imei], "356938035643809");
    // At most 16 characters are shown, so the last four of these twenty are cut off.
    rig.Decode(Cat({{63}, Text("12345678901234567890", 20)}));
    EXPECT_EQ(rig.sink.texts[InfoLabel::Imei], "1234567890123456");

    rig.Decode(Cat({{64}, Text("REVISION 01.002", 26)}));
    // "REVISION" is shortened to "Rev " and the space that followed it stays, hence the two
    // spaces.
    EXPECT_EQ(rig.sink.texts[InfoLabel::GsmFirmware], "Rev  01.002");

    // The GPS text is shown only while `features` is set and the text does not begin with 0xFF; in
    // the other cases the label gets "-". The same packet is sent again below with the flag
    // cleared to show this.
    rig.identity.features = true;
    rig.Decode(Cat({{65, 0}, Text("GPS 1.2", 26)}));
    EXPECT_EQ(rig.sink.texts[InfoLabel::GpsFirmware], "GPS 1.2");
    rig.Decode(Cat({{65, 0, 0xFF}, Text("x", 25)}));
    EXPECT_EQ(rig.sink.texts[InfoLabel::GpsFirmware], "-");
    rig.identity.features = false;
    rig.Decode(Cat({{65, 0}, Text("GPS 1.2", 26)}));
    EXPECT_EQ(rig.sink.texts[InfoLabel::GpsFirmware], "-");
}

TEST(CodecDecode, ModuleInformation) {
    CodecRig rig(ModelId::qdm04);
    // Hardware without a module (character 5 not a module code).
    std::memcpy(rig.identity.hardwareCode, "0000070000000000000000000", 24);
    const Bytes module = Cat({{77, 0x02, 0x01}, Text("KELV", 4), {0x04, 0x03}, Text("1.2.3", 7),
                              {1, 0, 0, 0, 2, 0, 0, 0}});
    ASSERT_EQ(module.size(), 24u);
    rig.Decode(module);
    EXPECT_EQ(rig.sink.texts[InfoLabel::SrdFirmware], "No module");
    EXPECT_EQ(std::string(rig.identity.moduleInfo.moduleTag, 4), "KELV");
    // The word that comes first in the packet goes to `secondWord` and the later one to
    // `firstWord`. Both are low byte first: 02 01 is 0x0102 and 04 03 is 0x0304.
    EXPECT_EQ(rig.identity.moduleInfo.secondWord, 0x0102);
    EXPECT_EQ(rig.identity.moduleInfo.firstWord, 0x0304);
    EXPECT_EQ(rig.identity.moduleInfo.firstLong, 1u);
    EXPECT_EQ(rig.identity.moduleInfo.secondLong, 2u);
    // A module, version character 10 '0': tag and version.
    std::memcpy(rig.identity.hardwareCode, "0000080000000000000000000", 24);
    // The same packet now gives another label, because the decision rests on the hardware code
    // held at that moment. The module fields above were filled even when the label said there was
    // no module.
    rig.Decode(module);
    EXPECT_EQ(rig.sink.texts[InfoLabel::SrdFirmware], "KELV.1.2.3");
    // The labels are emptied so that a short packet that still set one would show up.
    rig.sink.texts.clear();
    Bytes shortModule = module;
    shortModule.pop_back();
    rig.Decode(shortModule);
    EXPECT_TRUE(rig.sink.texts.empty());
}

TEST(CodecDecode, FileServiceRequestsGoToTheService) {
    CodecRig rig(ModelId::qdm04);
    rig.Decode({79, 3, 0, 0, 0, 1});
    ASSERT_EQ(rig.fileRequests.size(), 1u);
    // The service gets the packet whole, with the id 79 in front.
    EXPECT_EQ(rig.fileRequests[0], (Bytes{79, 3, 0, 0, 0, 1}));
    // Without a service bound, the packet is dropped.
    CodecBindings b = rig.Bind();
    b.fileService = nullptr;
    SettingsCodec plain(b);
    const std::uint8_t p[] = {79, 0, 1, 'a', 1, 'w'};
    plain.DecodePacket(p, sizeof p);
    // The second codec shares the rig's bindings apart from the service, so a request that still
    // got through would raise this count to 2.
    EXPECT_EQ(rig.fileRequests.size(), 1u);
}

namespace {
// Stands in for the scan dialog and keeps a copy of each record, so the test can look at them
// after decoding.
class ScanWindow : public wxEvtHandler, public WifiApReceiver {
public:
    std::vector<WifiApRecord> records;
    void PostApRecord(const WifiApRecord& r) override { records.push_back(r); }
};
}  // namespace

TEST(CodecDecode, WifiAccessPointRecords) {
    CodecRig rig(ModelId::qdm04_93);
    const Bytes packet = Cat({{81}, Text("CafeNet", 34), Hex("01 02 03 04 05 06"), {6, 0xC4, 3, 1}});
    ASSERT_EQ(packet.size(), 45u);
    rig.Decode(packet);  // no window registered: dropped
    ScanWindow window;
    rig.identity.scanResultWindow = &window;
    rig.Decode(packet);
    Bytes shortPacket = packet;
    shortPacket.pop_back();
    rig.Decode(shortPacket);
    // The rig holds a plain pointer, and `window` was declared later and so is destroyed first;
    // clearing the pointer keeps it from outliving the window.
    rig.identity.scanResultWindow = nullptr;
    // Three packets were decoded, but one came before the window was set and one was a byte short,
    // so exactly one record is left.
    ASSERT_EQ(window.records.size(), 1u);
    const WifiApRecord& r = window.records[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.ssid)), "CafeNet");
    EXPECT_EQ(r.mac[5], 6);
    EXPECT_EQ(r.channel, 6);
    // The signal strength is a signed byte: 0xC4 is 196, and 196 - 256 = -60.
    EXPECT_EQ(r.rssi, -60);
    EXPECT_EQ(r.authentication, 3);
    EXPECT_EQ(r.moreFollows, 1);
}

TEST(CodecDecode, NothingWithoutAnImage) {
    CodecRig rig(ModelId::qdm04);
    CodecBindings b = rig.Bind();
    b.image = nullptr;
    SettingsCodec codec(b);
    const std::uint8_t p[] = {7, 1};
    codec.DecodePacket(p, 2);
    // A null packet, a length of zero and a negative length must each return before a byte is
    // read, whatever the other argument is.
    codec.DecodePacket(nullptr, 5);
    codec.DecodePacket(p, 0);
    codec.DecodePacket(p, -3);
    EXPECT_FALSE(rig.marks.IsSettingPresent(7));
    // Without an image there is nothing to encode from, and writing reports that through its
    // return value.
    EXPECT_EQ(codec.WriteScalarSetting(7), kNotEncodable);
    EXPECT_EQ(codec.WriteListEntry(24, 0), kNotEncodable);
}

// Arbitrary bytes of every length for every id each model looks at: nothing is
// read or written outside the packet or the image (the sanitizer build
// checks), nothing is sent, and the UI-key array never grows past two keys.
TEST(CodecDecode, ArbitraryPacketsStayInBounds) {
    // The start value is fixed, so a failure comes back with the same packets on the next run. The
    // unsigned arithmetic wraps by definition, and bits 16 to 23 are taken because the lowest bits
    // of such a generator repeat after a few steps.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(state >> 16);
    };
    for (ModelId m : models::kAllModels) {
        // One rig lasts for all rounds of a model, so packets also meet the state that earlier
        // ones left, such as an existing UI-key array.
        CodecRig rig(m);
        ScanWindow window;
        rig.identity.scanResultWindow = &window;
        for (int round = 0; round < 20000; ++round) {
            const int length = 1 + next() % 127;
            Bytes packet(static_cast<std::size_t>(length));
            for (auto& b : packet) b = next();
            // The ids run through 0 to 199 in turn, so each gets 100 packets in the 20000 rounds.
            packet[0] = static_cast<std::uint8_t>(round % 200);
            // A random index would mostly lie beyond a list's end. In every third round it is kept
            // below 20, and since 3 and 200 have no common factor, each id gets its share of these
            // rounds.
            if (round % 3 == 0 && length > 1) packet[1] = static_cast<std::uint8_t>(next() % 20);
            rig.Decode(packet);
        }
        rig.identity.scanResultWindow = nullptr;
        EXPECT_TRUE(rig.sender.sent.empty());
        EXPECT_LE(rig.image.UiKeyCount(), 2);
        const bool tracked = codec::FindListRow(m, 157) &&
                             codec::FindListRow(m, 157)->mark == codec::ListMark::EnvironmentAndTones;
        // For a model whose environment entries are tracked, the allowed bits are those below its
        // count: seven environments give (1 << 7) - 1 = 0x7F. Other models may set none. Only
        // stray bits fail, since random packets need not reach each environment.
        const std::uint32_t environments = tracked ? (1u << codec::EnvironmentCount(m)) - 1u : 0u;
        EXPECT_EQ(rig.receivedEnvironments & ~environments, 0u) << ModelName(m);
    }
}
