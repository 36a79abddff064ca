// Packet forms end to end: every single setting decoded and encoded back,
// and one entry of each list in both directions, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "codec_rig.h"
#include "codec_samples.h"
#include "device/Latin1.h"
#include "codec/Records.h"

using namespace codectest;

namespace {

// Settings whose packets differ by design between the two directions (or
// that travel in one direction only).
std::set<int> NoRoundTrip(ModelId model) {
    std::set<int> ids = {
        130,                 // accepted and ignored, never sent
        134, 135, 193,       // 16 bytes received, 25 (24) sent
        151, 152, 153, 154,  // only ever sent
        164,                 // sent with two more bytes 0xFF
        175,                 // the pass phrase's last byte is not sent
        190,                 // the battery text's last byte is not sent
    };
    // The qdm04_92 twins receive four tones and send a zero byte after them.
    if (ModelIn(model, models::kQdm92Twins)) ids.insert(159);
    return ids;
}

}  // namespace

TEST(CodecForms, EverySingleSettingRoundTrips) {
    for (ModelId m : models::kAllModels) {
        const std::set<int> kNoRoundTrip = NoRoundTrip(m);
        const codec::ScalarTable t = codec::AllScalarRows();
        int checked = 0;
        for (std::size_t i = 0; i < t.count; ++i) {
            const codec::ScalarRow& row = t.rows[i];
            if (!ModelIn(m, row.models)) continue;
            SCOPED_TRACE(std::string(ModelName(m)) + " setting " + std::to_string(row.id));
            CodecRig rig(m);
            const Bytes sample = SampleScalarPacket(m, row);
            rig.Decode(sample);
            const Bytes sent = rig.codec.EncodeScalar(row.id);
            const Bytes expected = Cat({{1}, sample});
            if (kNoRoundTrip.count(row.id)) {
                EXPECT_NE(ToHex(sent), ToHex(expected)) << "listed as not round-tripping";
            } else {
                EXPECT_EQ(ToHex(sent), ToHex(expected));
                ++checked;
            }
        }
        EXPECT_GE(checked, 70);
    }
}

namespace {

struct ListCase {
    const char* what;
    Bytes fromDevice;   // [id, index, entry]
    Bytes toDevice;     // [0x02, id, index, entry] after decoding it into a fresh image
    std::function<void(const SettingsImage&)> check;
};

// One entry of every list of a model: the forms shared by all models, and
// where a model's form differs, its own bytes.
std::vector<ListCase> ListCases(ModelId m) {
    const Bytes call = Padded("+4930123", 25), sms = Padded("+4930999", 25);
    const auto environments = static_cast<std::uint8_t>(codec::EnvironmentCount(m));
    std::vector<ListCase> cases = {
        {"SOS event",
         Cat({{24, 3, 2}, Text("0123456789", 24), Text("Alice", 13), {3, 1}}),
         Cat({{2, 24, 3, 2}, Text("0123456789", 24), Text("Alice", 13), {3, 1}}),
         [](const SettingsImage& im) {
             const auto* r = im.Entry<SosEventRecord>(24, 3);
             EXPECT_EQ(r->eventType, 2);
             EXPECT_EQ(Latin1FieldToString(r->phoneNumber, 24), "0123456789");
             EXPECT_EQ(Latin1FieldToString(r->name, 13), "Alice");
             EXPECT_EQ(r->retries, 3);
             EXPECT_EQ(r->group, 1);
         }},
        {"internal command", Cat({{144, 0, 1}, Text("+4930555", 24), Text("?LOC", 60)}),
         Cat({{2, 144, 0, 1}, Text("+4930555", 24), Text("?LOC", 60)}),
         [](const SettingsImage& im) {
             const auto* r = im.Entry<InternalCommandRecord>(144, 0);
             EXPECT_EQ(r->mode, 1);
             EXPECT_EQ(Latin1FieldToString(r->command, 60), "?LOC");
         }},
        // Call mode 3, LOC set and TRG clear; bits 5 to 7 are dropped.
        {"white list", Cat({{59, 5}, Padded("+4917", 25), {0xED}}),
         Cat({{2, 59, 5}, Padded("+4917", 25), {0x0D, 0}}),
         [](const SettingsImage& im) {
             const auto* r = im.Entry<WhiteListRecord>(59, 5);
             EXPECT_EQ(r->callMode, 3);
             EXPECT_EQ(r->actions, 0x02);
         }},
    };
    if (m == ModelId::qdm01) {
        // Radio ids low byte first, sent with 14 zero bytes after them.
        cases.push_back({"wireless alert unit", {28, 2, 0x2B, 0x1A}, Cat({{2, 28, 2, 0x2B, 0x1A}, Fill(14, 0)}),
                         [](const SettingsImage& im) { EXPECT_EQ(im.Entry<WirelessAlertUnitId>(28, 2)->Get(), 0x1A2B); }});
    } else {
        cases.push_back({"wireless alert unit", {28, 2, 0x1A, 0x2B}, {2, 28, 2, 0x1A, 0x2B},
                         [](const SettingsImage& im) { EXPECT_EQ(im.Entry<WirelessAlertUnitId>(28, 2)->Get(), 0x1A2B); }});
    }
    if (ModelIn(m, models::kFirstFamily)) {
        // The whole record arrives unchanged; only the two numbers go back.
        cases.push_back({"assistance record", Cat({{58, 1}, call, sms, Padded("Help", 60), {2}}),
                         Cat({{2, 58, 1}, call, sms}),
                         [](const SettingsImage& im) {
                             const auto* r = im.Entry<AssistanceNumberRecord>(58, 1);
                             EXPECT_EQ(Latin1FieldToString(r->callNumber, 25), "+4930123");
                             EXPECT_EQ(static_cast<std::uint8_t>(r->callNumber[24]), 0xFF);
                             EXPECT_EQ(Latin1FieldToString(r->text, 60), "Help");
                             EXPECT_EQ(r->smsType, 2);
                         }});
    } else {
        cases.push_back({"assistance numbers", Cat({{58, 1}, call, sms}),
                         // Each number's 25 bytes are kept as they came, and go back so.
                         Cat({{2, 58, 1}, call, sms, Fill(61, 0)}),
                         [](const SettingsImage& im) {
                             const auto* r = im.Entry<AssistanceNumberRecord>(58, 1);
                             EXPECT_EQ(Latin1FieldToString(r->callNumber, 25), "+4930123");
                             EXPECT_EQ(Latin1FieldToString(r->smsNumber, 25), "+4930999");
                         }});
    }
    if (m == ModelId::qdm01) return cases;

    // qdm03 keeps the whole index byte of a message server, the second family
    // its low nibble as the count; both send the device's byte back.
    const std::uint8_t indexMax = m == ModelId::qdm03 ? 0x44 : 0x04;
    cases.push_back({"message server", Cat({{156, 2, 0x44, 1, 0, 0x1F, 0x90, 0, 0, 1, 2}, Text("srv.example.org", 60)}),
                     Cat({{2, 156, 2, 0x44, 1, 0, 0x1F, 0x90, 0, 0, 1, 2}, Text("srv.example.org", 60)}),
                     [indexMax](const SettingsImage& im) {
                         EXPECT_EQ(im.Entry<MessageServerRecord>(156, 2)->index_max, indexMax);
                         EXPECT_EQ(im.Entry<MessageServerRecord>(156, 2)->Port(), 8080);
                         EXPECT_EQ(im.Entry<MessageServerRecord>(156, 2)->Messages(), 0x102u);
                     }});
    cases.push_back({"environment", {157, 4, 10, 20, 0x01}, {2, 157, 4, 10, 20, 0x01},
                     [](const SettingsImage& im) {
                         EXPECT_EQ(im.Entry<EnvironmentRecord>(157, 4)->flags, EnvironmentRecord::kLightBit);
                     }});
    cases.push_back({"assistance text", Cat({{173, 1, 0xAA, 2}, Padded("Help me", 60)}),
                     Cat({{2, 173, 1, 0, 2}, Text("Help me", 60)}),
                     [](const SettingsImage& im) {
                         const auto* r = im.Entry<AssistanceNumberRecord>(173, 1);
                         EXPECT_EQ(r->smsType, 2);
                         EXPECT_EQ(Latin1FieldToString(r->text, 60), "Help me");
                     }});
    if (m == ModelId::qdm03) return cases;

    cases.push_back({"service number", Cat({{172, 2}, Padded("112", 24)}), Cat({{2, 172, 2}, Text("112", 24)}),
                     [](const SettingsImage& im) {
                         EXPECT_EQ(Latin1FieldToString(im.Entry<MessageServerRecord>(172, 2)->service_number, 25), "112");
                     }});
    // The count byte is the model's number of environments.
    cases.push_back({"mute button tone", {187, 5, environments, 1}, {2, 187, 5, environments, 1},
                     [](const SettingsImage& im) { EXPECT_TRUE(im.MuteButtonTone(5)); }});
    if (ModelIn(m, models::kQdm04Twins)) {
        cases.push_back({"UI key", {181, 1, 2, 5}, {2, 181, 1, 2, 5},
                         [](const SettingsImage& im) { EXPECT_EQ(im.UiKeys()[1], 5); }});
    }
    return cases;
}

}  // namespace

TEST(CodecForms, OneEntryOfEachListBothWays) {
    for (ModelId m : models::kAllModels) {
        std::set<int> covered;
        for (const ListCase& c : ListCases(m)) {
            SCOPED_TRACE(std::string(ModelName(m)) + ": " + c.what);
            covered.insert(c.fromDevice[0]);
            CodecRig rig(m);
            rig.Decode(c.fromDevice);
            c.check(rig.image);
            EXPECT_EQ(rig.codec.WriteListEntry(c.fromDevice[0], c.fromDevice[1]), 0);
            ASSERT_EQ(rig.sender.sent.size(), 1u);
            EXPECT_EQ(ToHex(rig.sender.sent[0]), ToHex(c.toDevice));
        }
        // Every list of the model has its case.
        for (const codec::ListRow* row : ListRowsOf(m)) {
            EXPECT_TRUE(covered.count(row->id)) << ModelName(m) << " list " << int(row->id);
        }
    }
}

// The forms' lengths the protocol fixes: the largest packet the tool sends is
// the assistance-number entry (114 bytes), every packet fits a frame.
TEST(CodecForms, PacketLengths) {
    CodecRig rig(ModelId::qdm04_93);
    ASSERT_TRUE(rig.image.CreateUiKeys(2));
    std::size_t largest = 0;
    for (int id = 0; id < 256; ++id) {
        const Bytes s = rig.codec.EncodeScalar(id);
        largest = std::max(largest, s.size());
        for (int i = 0; i < rig.codec.ListEntryCount(id); ++i) {
            const Bytes e = rig.codec.EncodeListEntry(id, i);
            ASSERT_FALSE(e.empty()) << id << "/" << i;
            largest = std::max(largest, e.size());
        }
    }
    EXPECT_EQ(largest, 114u);
    const std::pair<int, std::size_t> lengths[] = {
        {3, 18}, {25, 62}, {134, 27}, {159, 7}, {164, 22}, {170, 15}, {175, 98}, {182, 4}, {190, 73}, {196, 34},
    };
    for (auto [id, n] : lengths) EXPECT_EQ(rig.codec.EncodeScalar(id).size(), n) << id;
    const std::pair<int, std::size_t> entries[] = {
        {24, 43}, {28, 5}, {58, 114}, {59, 30}, {144, 88}, {156, 72}, {157, 6}, {172, 27}, {173, 65}, {181, 5}, {187, 5},
    };
    for (auto [id, n] : entries) EXPECT_EQ(rig.codec.EncodeListEntry(id, 0).size(), n) << id;
}
