// What has arrived from the device during a read: every setting and list
// entry the decoder stored, whatever the marks say of it, so that a read can
// ask again for exactly what was lost on the way.
#include "ServerPlan.h"
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "DeviceVariants.h"
#include "codec_rig.h"
#include "codec/SettingTables.h"

using namespace codectest;

namespace {

std::vector<Bytes> FixturePackets(ModelId model) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/fixtures/" + ModelName(model) + ".pkts");
    EXPECT_TRUE(in.good()) << ModelName(model);
    std::vector<Bytes> packets;
    std::string line;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) packets.push_back(Hex(line));
    return packets;
}

using Ids = std::vector<std::uint8_t>;

// A device that sends every setting leaves nothing to ask for again: a
// complete read costs no request more.
TEST(CodecArrivals, EveryAnswerOfEachModelsDeviceLeavesNothingMissing) {
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        CodecRig rig(m);
        for (const Bytes& p : FixturePackets(m)) rig.Decode(p);
        EXPECT_EQ(rig.codec.SettingsNotArrived(), Ids{});
    }
}

// The arrival check follows the rules by which the marks call a list whole:
// a device of any model and any firmware variant that sends everything it
// holds leaves nothing to ask for again, and each of its lists is present.
TEST(CodecArrivals, ADeviceOfEveryModelAndVariantThatSendsWhatItHasLeavesNothingMissing) {
    for (ModelId m : models::kAllModels) {
        for (char variant : testsupport::kFirmwareVariants) {
            SCOPED_TRACE(std::string(ModelName(m)) + " variant " + variant);
            CodecRig rig(m);
            rig.Decode(testsupport::IdentityPacket(variant));
            ASSERT_EQ(std::string(rig.identity.firmwareVersion), testsupport::FirmwareOfVariant(variant));
            for (const Bytes& p : FixturePackets(m))
                if (!testsupport::VariantLacks(m, variant, p)) rig.Decode(p);
            EXPECT_EQ(rig.codec.SettingsNotArrived(), Ids{});
            for (int id = 0; id < 256; ++id) {
                if (codec::FindListRow(m, id)) {
                    EXPECT_TRUE(rig.marks.IsSettingPresent(id)) << id;
                }
            }
        }
    }
}

// Devices that hold fewer entries than the list has, and what is missing
// when one of the entries they hold is lost. Assistance numbers, their texts
// and service numbers a device may leave out: a missing entry is asked for
// again like any other (it may have been lost on the way), and the list is
// among those that arrived in part. The server list is whole once the
// servers in use arrived, as the low nibble of the index bytes counts them
// (at most the list's length), and an index byte gave its entry's count in
// both nibbles, as the marks call the list whole, or gave a count that form
// cannot give (above the list, or in the low nibble alone): then the servers
// the count names are whole once they all arrived. Counts in both nibbles
// that close nothing leave the list missing.
TEST(CodecArrivals, ListsTheDeviceHoldsOnlyInPartAreAskedForAgainUntilWhole) {
    struct Case {
        const char* what;
        ModelId model;
        char variant;
        std::function<bool(const Bytes&)> leftOut;  // packets the device does not send
        std::function<void(Bytes&)> edit;           // how the device's packets differ from the fixture
        Ids missing;
        Ids inPart;
        int list;          // a list whose present mark is checked
        bool listPresent;
    } cases[] = {
        {"a qdm03 of variant S with two assistance numbers and texts", ModelId::qdm03, 'S',
         [](const Bytes& p) { return (p[0] == 58 || p[0] == 173) && p[1] >= 2; }, nullptr, {}, {}, 58, true},
        {"the same losing its second", ModelId::qdm03, 'E',
         [](const Bytes& p) { return (p[0] == 58 && p[1] >= 1) || (p[0] == 173 && p[1] >= 2); }, nullptr, {58}, {},
         58, false},
        {"a qdm03 of variant B that sends two assistance numbers", ModelId::qdm03, 'B',
         [](const Bytes& p) { return p[0] == 58 && p[1] >= 2; }, nullptr, {58}, {}, 58, false},
        {"a qdm03 of variant B that sends two assistance texts", ModelId::qdm03, 'B',
         [](const Bytes& p) { return p[0] == 173 && p[1] >= 2; }, nullptr, {173}, {173}, 173, true},
        {"a qdm04 that leaves out assistance numbers 1 and 3", ModelId::qdm04, 'B',
         [](const Bytes& p) { return (p[0] == 58 || p[0] == 173) && (p[1] == 1 || p[1] == 3); }, nullptr, {58, 173},
         {58, 173}, 58, true},
        {"a qdm05_94 without assistance numbers", ModelId::qdm05_94, 'B',
         [](const Bytes& p) { return p[0] == 58 || p[0] == 173; }, nullptr, {58, 173}, {}, 58, false},
        {"a qdm04_92 with two message servers", ModelId::qdm04_92, 'B',
         [](const Bytes& p) { return (p[0] == 156 || p[0] == 172) && p[1] >= 2; },
         [](Bytes& p) { if (p[0] == 156) p[2] = 0x22; }, {172}, {172}, 156, true},
        {"the same losing its first server", ModelId::qdm04_92, 'B',
         [](const Bytes& p) { return (p[0] == 156 && p[1] != 1) || (p[0] == 172 && p[1] >= 2); },
         [](Bytes& p) { if (p[0] == 156) p[2] = 0x22; }, {156, 172}, {172}, 156, true},
        {"a qdm04_93 whose server entries give the count in the low nibble and another high nibble", ModelId::qdm04_93,
         'B', nullptr, [](Bytes& p) { if (p[0] == 156) p[2] = 0x42; }, {}, {}, 156, true},
        {"the same losing its second server", ModelId::qdm04_93, 'B',
         [](const Bytes& p) { return p[0] == 156 && p[1] == 1; }, [](Bytes& p) { if (p[0] == 156) p[2] = 0x42; },
         {156}, {}, 156, false},
        {"a qdm04 holding the index bytes an older write left (low nibble only)", ModelId::qdm04, 'B', nullptr,
         [](Bytes& p) { if (p[0] == 156) p[2] = 0x04; }, {}, {}, 156, true},
        {"the same losing its fourth server", ModelId::qdm04, 'B', [](const Bytes& p) { return p[0] == 156 && p[1] == 3; },
         [](Bytes& p) { if (p[0] == 156) p[2] = 0x04; }, {156}, {}, 156, false},
        {"a qdm04_92 counting five servers", ModelId::qdm04_92, 'B', nullptr,
         [](Bytes& p) { if (p[0] == 156) p[2] = 0x55; }, {}, {}, 156, true},
        {"the same losing its fourth server", ModelId::qdm04_92, 'B',
         [](const Bytes& p) { return p[0] == 156 && p[1] == 3; }, [](Bytes& p) { if (p[0] == 156) p[2] = 0x55; },
         {156}, {}, 156, false},
        {"a qdm05_94 counting fifteen servers in the low nibble only", ModelId::qdm05_94, 'B', nullptr,
         [](Bytes& p) { if (p[0] == 156) p[2] = 0x0F; }, {}, {}, 156, true},
        {"a qdm04 whose records give different counts (an odd form: whole once the servers counted arrived)",
         ModelId::qdm04, 'B', nullptr, [](Bytes& p) { if (p[0] == 156) p[2] = p[1] == 2 ? 0x22 : 0x33; }, {}, {}, 156,
         true},
        {"a qdm05_94 with no server in use", ModelId::qdm05_94, 'B', nullptr,
         [](Bytes& p) { if (p[0] == 156) p[2] = 0x00; }, {}, {}, 156, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodecRig rig(c.model);
        rig.Decode(testsupport::IdentityPacket(c.variant));
        for (Bytes p : FixturePackets(c.model)) {
            if (p.size() < 2 || (c.leftOut && c.leftOut(p))) continue;
            if (c.edit) c.edit(p);
            rig.Decode(p);
        }
        EXPECT_EQ(rig.codec.SettingsNotArrived(), c.missing);
        EXPECT_EQ(rig.codec.ListsArrivedInPart(), c.inPart);
        EXPECT_EQ(rig.marks.IsSettingPresent(c.list), c.listPresent);
    }
}

// Before anything arrived, the missing settings are those the model decodes:
// not the ignored password, not the encode-only file-server settings, not
// information packets, nothing beyond the model's last id.
TEST(CodecArrivals, NothingArrivedYetMeansEveryDecodedSetting) {
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        CodecRig rig(m);
        const Ids missing = rig.codec.SettingsNotArrived();
        Ids expected;
        for (int id = 0; id <= codec::TraitsOf(m).lastId; ++id) {
            const codec::ScalarRow* row = codec::FindScalarRow(m, id);
            const bool decoded = row && row->form != codec::ScalarForm::Ignored && !(row->flags & codec::kEncodeOnly);
            if (codec::ListEntryCount(m, id) > 0 || decoded) expected.push_back(static_cast<std::uint8_t>(id));
        }
        EXPECT_EQ(missing, expected);
        for (int id : {130, 151, 152, 153, 154, 61, 63, 76}) {
            EXPECT_EQ(std::count(missing.begin(), missing.end(), id), 0) << id;
        }
    }
}

// Cases of one qdm04 read that lost one answer.
TEST(CodecArrivals, OneLostAnswerIsMissingEvenWhereTheMarksLookComplete) {
    struct Case {
        const char* what;
        int id, index;  // the lost answer (index -1: a single setting)
        Ids missing;
    } cases[] = {
        {"a single setting", 20, -1, {20}},
        {"a middle entry of a list marked on its last entry", 59, 3, {59}},
        {"the contrast, stored without a mark", 127, -1, {127}},
        {"the environment tones", 159, -1, {159}},
        {"an entry of the mute-button tones", 187, 4, {187}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodecRig rig(ModelId::qdm04);
        for (const Bytes& p : FixturePackets(ModelId::qdm04)) {
            const bool lost = p[0] == c.id && (c.index < 0 || (p.size() > 1 && p[1] == c.index));
            if (!lost) rig.Decode(p);
        }
        EXPECT_EQ(rig.codec.SettingsNotArrived(), c.missing);
        if (c.id == 59) {
            EXPECT_TRUE(rig.marks.IsSettingPresent(59)) << "the mark alone would not tell";
        }
    }
}

TEST(CodecArrivals, APacketTooShortForItsFormAndForgettingDoNotCount) {
    CodecRig rig(ModelId::qdm04);
    for (const Bytes& p : FixturePackets(ModelId::qdm04)) rig.Decode(p);
    rig.codec.ForgetArrivals();
    EXPECT_FALSE(rig.codec.HasArrived(12, 0));
    rig.Decode(Hex("0C 05"));        // setting 12 has two bytes
    rig.Decode(Hex("3B 02 2B 34"));  // a white-list entry without its action byte
    rig.Decode(Cat({Hex("18 0A"), Bytes(40, 0)}));  // an SOS event beyond the list
    EXPECT_FALSE(rig.codec.HasArrived(12, 0));
    EXPECT_FALSE(rig.codec.HasArrived(59, 2));
    EXPECT_FALSE(rig.codec.HasArrived(24, 10));
    rig.Decode(Hex("0C 05 00"));
    EXPECT_TRUE(rig.codec.HasArrived(12, 0));
    EXPECT_FALSE(rig.codec.HasArrived(-1, 0));
    EXPECT_FALSE(rig.codec.HasArrived(12, 32));
}


// The count of servers in use that the second family's index bytes give: the
// records hold it up to the list's length, whatever the device counts; a
// count above the list, or not in both nibbles, is what is odd about it, and
// the servers that arrived with it are those a write repairs, each until an
// acknowledged write gave the device its count in both nibbles. qdm03 keeps
// its byte whole and has nothing to repair.
TEST(CodecArrivals, AServerCountTheDevicesFormCannotGiveIsTakenUpToTheListAndRepairedByAWrite) {
    struct Case {
        int byte;
        int recordCount;  // the records' index_max after the decode
        int counted;      // OddServerCount: 0 when nothing is odd
        bool lowOnly;     // the count in the low nibble alone
        bool differ;      // two nibbles that name different counts
    } cases[] = {
        {0x44, 4, 0, false, false}, {0x22, 2, 0, false, false}, {0x00, 0, 0, false, false},
        {0x55, 4, 5, false, false}, {0x05, 4, 5, true, false},  {0xFF, 4, 15, false, false},
        {0x04, 4, 4, true, false},  {0x02, 2, 2, true, false},  {0x24, 4, 4, false, true},
    };
    const auto server = [](int index, int byte) {
        return Cat({{156, static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(byte), 1, 0, 0x1F, 0x90, 0, 0, 0,
                     0},
                    Padded("srv", 60)});
    };
    for (ModelId m : {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ModelName(m) << ", index byte " << std::hex << c.byte);
            CodecRig rig(m);
            for (int i = 0; i < 4; ++i) rig.Decode(server(i, c.byte));
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(rig.image.Entry<MessageServerRecord>(156, i)->index_max, c.recordCount) << i;
                EXPECT_EQ(rig.image.DeviceIndexByte(i), c.byte) << i;
            }
            const ServerCountSeen seen = rig.codec.OddServerCount();
            EXPECT_EQ(seen.Odd(), c.counted != 0);
            EXPECT_EQ(seen.counted, c.counted);
            EXPECT_EQ(seen.lowOnly, c.lowOnly);
            EXPECT_EQ(seen.halvesDiffer, c.differ);
            EXPECT_EQ(seen.held, c.counted != 0 ? 4 : 0);
            const bool repaired = c.byte != (c.recordCount << 4 | c.recordCount);
            EXPECT_EQ(testsupport::RecordsChanged(rig.codec.PlanServerWrite()),
                      (repaired ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{}));
            if (!repaired) continue;

            // A server the window has not got goes too, with the device's own contents.
            rig.marks.MarkSettingNotArrived(156, 2);
            EXPECT_EQ(testsupport::RecordsChanged(rig.codec.PlanServerWrite()), (std::vector<int>{0, 1, 2, 3}));
            // Written: acknowledged, the device holds the byte sent; not, its own.
            rig.sender.results = {0, -1};
            EXPECT_EQ(rig.codec.WriteListEntry(156, 1), 0);
            EXPECT_EQ(rig.codec.WriteListEntry(156, 3), -1);
            const int sent = c.recordCount << 4 | c.recordCount;
            EXPECT_EQ(rig.sender.sent.at(0).at(3), sent);
            EXPECT_EQ(rig.image.DeviceIndexByte(1), sent);
            EXPECT_EQ(rig.image.DeviceIndexByte(3), c.byte);
            EXPECT_EQ(testsupport::RecordsChanged(rig.codec.PlanServerWrite()), (std::vector<int>{0, 2, 3}));
            // A new read forgets what the last one saw.
            rig.codec.ForgetArrivals();
            EXPECT_FALSE(rig.codec.OddServerCount().Odd());
        }
    }
    CodecRig qdm03(ModelId::qdm03);
    for (int i = 0; i < 4; ++i) qdm03.Decode(server(i, 0x55));
    EXPECT_EQ(qdm03.image.Entry<MessageServerRecord>(156, 0)->index_max, 0x55);
    EXPECT_FALSE(qdm03.codec.OddServerCount().Odd());
    EXPECT_EQ(qdm03.codec.PlanServerWrite().changes, 0u);
}

}  // namespace
