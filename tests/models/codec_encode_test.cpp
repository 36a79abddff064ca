// Encoding settings of qdm04 and qdm04_93 into packets, the writers' results
// and what WriteSetting does to the marks.
#include <gtest/gtest.h>

#include <cstring>

#include "codec_rig.h"
#include "device/Latin1.h"
#include "codec/Records.h"

using namespace codectest;

namespace {

void Put(SettingsImage& image, int id, const Bytes& bytes) {
    ASSERT_LE(bytes.size(), image.FieldSize(id)) << id;
    std::memcpy(image.Field(id), bytes.data(), bytes.size());
}

struct EncodeCase {
    const char* what;
    int id;
    Bytes field;   // image field contents before writing (from the start of the field)
    Bytes packet;  // what is sent
};

std::vector<EncodeCase> GoldenScalarCases() {
    return {
        {"device name", 3, Text("AB", 16), Cat({{1, 3, 'A', 'B', 0}, Fill(13, 0xFF)})},
        {"device name of 16 letters, no NUL", 3, Text("ABCDEFGHIJKLMNOP", 16),
         Cat({{1, 3}, Text("ABCDEFGHIJKLMNOP", 16)})},
        {"device name holding 0xFF padding", 3, Padded("AB", 16), Cat({{1, 3, 'A', 'B', 0}, Fill(13, 0xFF)})},
        {"PIN code unchanged", 4, Hex("31 32 33 34"), Hex("01 04 31 32 33 34")},
        {"16 bits low first", 6, Hex("34 12"), Hex("01 06 34 12")},
        {"one byte", 7, {9}, Hex("01 07 09")},
        {"32 bits low first", 55, Hex("80 51 01 00"), Hex("01 37 80 51 01 00")},
        {"32 bits high first", 183, Hex("80 51 01 00"), Hex("01 B7 00 01 51 80")},
        {"32 bits high first (184)", 184, Hex("80 51 01 00"), Hex("01 B8 00 01 51 80")},
        {"16 bits high first", 192, Hex("34 12"), Hex("01 C0 12 34")},
        {"file server port, high first", 152, Hex("90 1F"), Hex("01 98 1F 90")},
        {"status messages", 14, Hex("21"), Hex("01 0E 41")},
        {"amber alert", 131, Hex("3D"), Hex("01 83 8F")},
        {"RSLP settings: other bits 0", 34, Hex("FE"), Hex("01 22 02")},
        {"self-test: other bits 0", 146, Hex("F8"), Hex("01 92 00")},
        {"charging station", 162, Hex("FF"), Hex("01 A2 03")},
        {"freefall sent as 1", 166, {5}, Hex("01 A6 01")},
        {"impact sent as 0", 167, {0}, Hex("01 A7 00")},
        {"flag sent as stored", 143, {7}, Hex("01 8F 07")},
        {"low battery mode as stored", 197, {2}, Hex("01 C5 02")},
        {"contrast", 127, {60}, Hex("01 7F 3C")},
        {"UI key mode: count 7", 182, {3}, Hex("01 B6 07 03")},
        {"emergency number text", 32, Text("112", 4), Hex("01 20 31 31 32 00")},
        {"emergency number text of 4", 32, Text("1122", 4), Hex("01 20 31 31 32 32")},
        {"activation number: padded to 25", 134, Text("1234567890123456", 25),
         Cat({{1, 134}, Text("1234567890123456", 16), {0}, Fill(8, 0xFF)})},
        {"activation number received with 0xFF", 134, Padded("0171", 16),
         Cat({{1, 134}, Padded("0171", 25)})},
        {"amber alert text padded", 138, Padded("alert", 60), Cat({{1, 138}, Padded("alert", 60)})},
        {"amber call number padded to 24", 193, Text("0123456789ABCDEF", 24),
         Cat({{1, 193}, Padded("0123456789ABCDEF", 24)})},
        {"file server URL unchanged", 151, Padded("u", 60), Cat({{1, 151}, Padded("u", 60)})},
        {"server pass unchanged", 154, Text("pw", 60), Cat({{1, 154}, Text("pw", 60)})},
        {"display settings", 164, Hex("1E 00 00 00 21 2C 01 00 00 F0 F1 FF FF 3C 00 32 03 05"),
         Hex("01 A4 21 32 00 3C FF FF F1 F0 00 00 00 1E 00 00 01 2C 03 01 FF FF")},
        {"realtime economy mode", 170, Hex("05 01 00 00 00 00 01 00 00 00 00 00 01"),
         Hex("01 AA 05 00 00 00 01 00 00 01 00 01 00 00 00")},
        {"Wi-Fi network: NUL-filled, 63 pass-phrase bytes", 175,
         Cat({Padded("home", 32), {3}, Text(std::string(63, 'p'), 64)}),
         Cat({{1, 175}, Text("home", 32), {3}, Text(std::string(63, 'p'), 63)})},
        {"easy-mode texts: the battery text in 23 bytes", 190,
         Cat({Padded("GSM", 24), Text("GPS", 24), Text(std::string(23, 'b'), 24)}),
         Cat({{1, 190}, Text("GSM", 24), Text("GPS", 24), Text(std::string(23, 'b'), 23)})},
    };
}

}  // namespace

TEST(CodecEncode, GoldenSingleSettings) {
    for (ModelId m : kTwins) {
        for (const EncodeCase& c : GoldenScalarCases()) {
            SCOPED_TRACE(std::string(ModelName(m)) + ": " + c.what);
            CodecRig rig(m);
            Put(rig.image, c.id, c.field);
            const Bytes before = rig.ImageBytes();
            EXPECT_EQ(rig.codec.WriteScalarSetting(c.id), 0);
            ASSERT_EQ(rig.sender.sent.size(), 1u);
            EXPECT_EQ(ToHex(rig.sender.sent[0]), ToHex(c.packet));
            EXPECT_EQ(rig.ImageBytes(), before);
            EXPECT_FALSE(rig.marks.IsSettingPresent(c.id));
        }
    }
}

TEST(CodecEncode, EnvironmentTones) {
    CodecRig rig(ModelId::qdm04);
    for (int env = 0; env < 7; ++env) rig.image.Entry<EnvironmentRecord>(157, env)->tone = static_cast<std::uint8_t>(env);
    EXPECT_EQ(rig.codec.EncodeScalar(159), Hex("01 9F 02 03 04 05 06"));
}

// The SOS, ManDown, wireless button and ripcord texts go out with their last
// byte as NUL, so a write carries 59 characters of them. A text of 60, as a
// device sends it, is not written at all (a write would cut it); the image
// keeps its 60 characters either way.
TEST(CodecEncode, RawTextsAreTerminatedWithoutTouchingTheImage) {
    for (ModelId m : kTwins) {
        for (int id : {25, 26, 27, 171}) {
            SCOPED_TRACE(id);
            CodecRig rig(m);
            const std::string fiftyNine(59, 'S');
            Put(rig.image, id, Text(fiftyNine, 60));
            ASSERT_EQ(rig.codec.WriteScalarSetting(id), 0);
            EXPECT_EQ(rig.sender.sent.at(0), Cat({{1, static_cast<std::uint8_t>(id)}, Text(fiftyNine, 60)}));

            const std::string sixty(60, 'S');
            Put(rig.image, id, Text(sixty, 60));
            const Bytes before = rig.ImageBytes();
            EXPECT_EQ(rig.codec.WriteScalarSetting(id), kNotEncodable);
            EXPECT_EQ(rig.sender.sent.size(), 1u) << "nothing more sent";
            EXPECT_EQ(rig.codec.EncodeScalar(id), Cat({{1, static_cast<std::uint8_t>(id)}, Text(fiftyNine, 60)}))
                << "the packet form carries what a write does";
            EXPECT_EQ(rig.ImageBytes(), before);
            EXPECT_EQ(rig.image.Text(id), wxString(sixty));
        }
    }
}

TEST(CodecEncode, IdsWithoutEncoding) {
    for (ModelId m : kTwins) {
        CodecRig rig(m);
        for (int id : {0, 1, 2, 5, 22, 24, 28, 58, 60, 130, 157, 181, 187, 198, 255, -1, 1000})
            EXPECT_EQ(rig.codec.WriteScalarSetting(id), kNotEncodable) << id;
        for (int id : {3, 7, 60, 130, 159, 190, 0, -1})
            EXPECT_EQ(rig.codec.WriteListEntry(id, 0), kNotEncodable) << id;
        EXPECT_TRUE(rig.sender.sent.empty());
    }
    CodecRig q04(ModelId::qdm04);
    for (int id : {194, 195, 196}) EXPECT_EQ(q04.codec.WriteScalarSetting(id), kNotEncodable);
    // Nothing sent is nothing written: the mark stays.
    q04.marks.MarkSettingChanged(194, 0);
    EXPECT_EQ(q04.codec.WriteSetting(194, 0), -1);
    EXPECT_TRUE(q04.marks.IsSettingPending(194, 0));
    EXPECT_TRUE(q04.sender.sent.empty());
    CodecRig q93(ModelId::qdm04_93);
    *q93.image.Field(194) = 1;
    Put(q93.image, 196, Text("beacon", 32));
    q93.codec.WriteScalarSetting(194);
    q93.codec.WriteScalarSetting(196);
    ASSERT_EQ(q93.sender.sent.size(), 2u);
    EXPECT_EQ(q93.sender.sent[0], Hex("01 C2 01"));
    EXPECT_EQ(q93.sender.sent[1], Cat({{1, 196}, Padded("beacon", 32)}));
}

TEST(CodecEncode, ListEntryIndexIsChecked) {
    for (ModelId m : kTwins) {
        CodecRig rig(m);
        ASSERT_TRUE(rig.image.CreateUiKeys(2));
        for (int id : {24, 28, 58, 59, 144, 156, 157, 172, 173, 181, 187}) {
            const int count = rig.codec.ListEntryCount(id);
            for (int index : {count, count + 1, 255, 256, -1})
                EXPECT_EQ(rig.codec.WriteListEntry(id, index), kNotEncodable) << id << "/" << index;
            EXPECT_EQ(rig.codec.WriteListEntry(id, count - 1), 0) << id;
        }
        EXPECT_EQ(rig.sender.sent.size(), 11u);
    }
}

TEST(CodecEncode, UiKeysOnlyWhileTheArrayExists) {
    CodecRig rig(ModelId::qdm04);
    EXPECT_EQ(rig.codec.WriteListEntry(181, 0), kNotEncodable);
    EXPECT_TRUE(rig.sender.sent.empty());
    // A settings file made the array with three keys; only the model's two
    // entries are written, each with the stored count.
    ASSERT_TRUE(rig.image.CreateUiKeys(3));
    rig.image.UiKeys()[1] = 4;
    EXPECT_EQ(rig.codec.WriteListEntry(181, 1), 0);
    EXPECT_EQ(rig.codec.WriteListEntry(181, 2), kNotEncodable);
    ASSERT_EQ(rig.sender.sent.size(), 1u);
    EXPECT_EQ(rig.sender.sent[0], Hex("02 B5 01 03 04"));
}

TEST(CodecEncode, MuteButtonToneFromTheEnvironmentFlag) {
    CodecRig rig(ModelId::qdm04_93);
    rig.image.SetMuteButtonTone(4, true);
    rig.image.Entry<EnvironmentRecord>(157, 5)->flags = 0xF7;  // every bit but the tone's
    EXPECT_EQ(rig.codec.EncodeListEntry(187, 4), Hex("02 BB 04 07 01"));
    EXPECT_EQ(rig.codec.EncodeListEntry(187, 5), Hex("02 BB 05 07 00"));
}

// A message server's index byte goes back as the device sent it when the
// device gave its count in both nibbles, within the model's list: the second
// family keeps the count (its low nibble) in the record and sends it in both
// nibbles, as a device sends it. No write sends a count above the list: a
// device counting more servers, or a record a file gave a larger count, goes
// with the list's length; a count in the low nibble alone (as older writes of
// this tool left it) or with another high nibble goes in both nibbles, which
// repairs the device. A server that never came from the device, or came from
// a file since, goes the same way. qdm03 keeps and sends the whole byte, as
// before.
TEST(CodecEncode, AServersIndexByteGoesBackAsTheDeviceSentIt) {
    constexpr int kNone = -1;
    struct Case {
        const char* what;
        int fromDevice;  // the index byte the device sent (kNone: no packet)
        int count;       // the record's count set afterwards, as a load does (kNone: left)
        bool forgotten;  // a file gave the server since
        int sent;        // second family
        int sentByQdm03;
    } cases[] = {
        {"four servers", 0x44, kNone, false, 0x44, 0x44},
        {"two servers", 0x22, kNone, false, 0x22, 0x22},
        {"no server in use", 0x00, kNone, false, 0x00, 0x00},
        {"the count in the low nibble only", 0x04, kNone, false, 0x44, 0x04},
        {"nibbles that disagree", 0x24, kNone, false, 0x44, 0x24},
        {"a device counting five", 0x55, kNone, false, 0x44, 0x55},
        {"a device counting five in the low nibble only", 0x05, kNone, false, 0x44, 0x05},
        {"a device counting fifteen", 0xFF, kNone, false, 0x44, 0xFF},
        {"a file's count of four", kNone, 4, false, 0x44, 0x04},
        {"a file's count of one", kNone, 1, false, 0x11, 0x01},
        {"a file's count of five", kNone, 5, false, 0x44, 0x05},
        {"a file's count of fifteen", kNone, 15, false, 0x44, 0x0F},
        {"a file's count beyond a nibble", kNone, 16, false, 0x44, 0x10},
        {"a file's count of 200", kNone, 200, false, 0x44, 200},
        {"the device's five, then a file's five", 0x55, 5, false, 0x44, 0x05},
        {"the device's server, its count changed by a load", 0x44, 3, false, 0x33, 0x03},
        {"the device's server, given by a file since", 0x04, kNone, true, 0x44, 0x04},
        {"the device's server, given by a file with another count", 0x44, 2, true, 0x22, 0x02},
    };
    for (ModelId m : {ModelId::qdm03, ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ModelName(m)) + ": " + c.what);
            CodecRig rig(m);
            if (c.fromDevice != kNone)
                rig.Decode(Cat({{156, 2, static_cast<std::uint8_t>(c.fromDevice), 1, 0, 0x1F, 0x90, 0, 0, 0, 0},
                                Padded("srv", 60)}));
            auto* server = rig.image.Entry<MessageServerRecord>(156, 2);
            ASSERT_NE(server, nullptr);
            if (c.count != kNone) server->index_max = static_cast<std::uint8_t>(c.count);
            if (c.forgotten) {
                ASSERT_TRUE(rig.image.SetDeviceIndexByte(2, -1));
            }
            const Bytes packet = rig.codec.EncodeListEntry(156, 2);
            ASSERT_EQ(packet.size(), 72u);
            EXPECT_EQ(packet[3], m == ModelId::qdm03 ? c.sentByQdm03 : c.sent);
        }
    }
    // The bytes are kept for the servers of the model's list only.
    SettingsImage q04(ModelId::qdm04), q01(ModelId::qdm01);
    for (int server : {-1, 4, 255}) EXPECT_FALSE(q04.SetDeviceIndexByte(server, 0x44)) << server;
    for (int byte : {-2, 256}) EXPECT_FALSE(q04.SetDeviceIndexByte(3, byte)) << byte;
    EXPECT_FALSE(q01.SetDeviceIndexByte(0, 0x44));
    EXPECT_EQ(q04.DeviceIndexByte(3), -1);
    EXPECT_EQ(q04.DeviceIndexByte(4), -1);
    EXPECT_EQ(q01.DeviceIndexByte(0), -1);
}

TEST(CodecEncode, WriterResultsPassThrough) {
    CodecRig rig(ModelId::qdm04);
    rig.sender.results = {-1, 0, -1};
    EXPECT_EQ(rig.codec.WriteScalarSetting(7), -1);
    EXPECT_EQ(rig.codec.WriteListEntry(28, 2), 0);
    EXPECT_EQ(rig.codec.WriteListEntry(28, 2), -1);
    EXPECT_EQ(rig.sender.sent.size(), 3u);
    for (int id = 0; id < 255; ++id) EXPECT_FALSE(rig.marks.IsSettingPresent(id)) << id;
    // No sender: nothing can be written.
    CodecBindings b = rig.Bind();
    b.sender = nullptr;
    SettingsCodec silent(b);
    EXPECT_EQ(silent.WriteScalarSetting(7), -1);
    EXPECT_EQ(silent.WriteListEntry(28, 2), -1);
}

// --- WriteSetting ---

TEST(CodecWriteSetting, SingleSetting) {
    CodecRig rig(ModelId::qdm04);
    rig.marks.MarkSettingChanged(3, 0);
    rig.sender.results = {-1};
    EXPECT_EQ(rig.codec.WriteSetting(3, 0), -1);
    EXPECT_TRUE(rig.marks.IsSettingPending(3, 0));
    EXPECT_EQ(rig.codec.WriteSetting(3, 0), 0);
    EXPECT_FALSE(rig.marks.IsSettingPending(3, 0));
    EXPECT_TRUE(rig.marks.IsSettingPresent(3));
    EXPECT_EQ(rig.sender.sent.size(), 2u);
    // Never known, never pending: a failed write leaves it unknown.
    rig.sender.results = {-1};
    EXPECT_EQ(rig.codec.WriteSetting(127, 0), -1);
    EXPECT_FALSE(rig.marks.IsSettingPresent(127));
}

TEST(CodecWriteSetting, OnlyPendingEntriesAreSent) {
    CodecRig rig(ModelId::qdm04);
    rig.marks.MarkSettingChanged(59, 3);
    EXPECT_EQ(rig.codec.WriteSetting(59, 16), 0);
    ASSERT_EQ(rig.sender.sent.size(), 1u);
    EXPECT_EQ(rig.sender.sent[0][2], 3);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(rig.marks.IsEntryPresent(59, i)) << i;
        EXPECT_FALSE(rig.marks.IsSettingPending(59, i)) << i;
    }
    EXPECT_FALSE(rig.marks.IsEntryPresent(59, 16));
}

TEST(CodecWriteSetting, AFailureStopsAndLeavesTheRestUnmarked) {
    CodecRig rig(ModelId::qdm04_93);
    rig.marks.MarkSettingChanged(24, 1);
    rig.marks.MarkSettingChanged(24, 4);
    rig.marks.MarkSettingChanged(24, 7);
    rig.sender.results = {0, -1};
    EXPECT_EQ(rig.codec.WriteSetting(24, 10), -1);
    EXPECT_EQ(rig.sender.sent.size(), 2u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(rig.marks.IsEntryPresent(24, i)) << i;
    EXPECT_FALSE(rig.marks.IsSettingPending(24, 1));
    EXPECT_TRUE(rig.marks.IsSettingPending(24, 4));
    EXPECT_TRUE(rig.marks.IsSettingPending(24, 7));
    EXPECT_FALSE(rig.marks.IsEntryPresent(24, 5));
    EXPECT_FALSE(rig.marks.IsEntryPresent(24, 8));
    EXPECT_EQ(rig.marks.GetPendingCount(), 2);
}

TEST(CodecWriteSetting, CountsBeyondTheList) {
    CodecRig rig(ModelId::qdm04);
    // A count larger than the list stops at the list's end.
    EXPECT_EQ(rig.codec.WriteSetting(157, 32), 0);
    EXPECT_TRUE(rig.marks.IsEntryPresent(157, 6));
    EXPECT_FALSE(rig.marks.IsEntryPresent(157, 7));
    // A count for a single setting, or a negative one, fails without sending.
    EXPECT_EQ(rig.codec.WriteSetting(3, 2), -1);
    EXPECT_EQ(rig.codec.WriteSetting(3, -1), -1);
    EXPECT_FALSE(rig.marks.IsSettingPresent(3));
    // A pending UI key without an array cannot be written.
    rig.marks.MarkSettingChanged(181, 0);
    EXPECT_EQ(rig.codec.WriteSetting(181, 2), -1);
    EXPECT_TRUE(rig.marks.IsSettingPending(181, 0));
    EXPECT_TRUE(rig.sender.sent.empty());
}
