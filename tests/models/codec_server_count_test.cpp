// The second family's count of message servers in use, as each server's
// index byte gives it: which servers a read takes for each byte, what it
// calls odd about the byte, and what a write sends back. The read and the
// repair follow one rule (device/ServerCount.h): a byte is odd exactly when
// a write sends another byte for it, and the write sends the count of the
// servers the read took, in both nibbles.
#include "ServerPlan.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codec_rig.h"
#include "codec/SettingTables.h"

using namespace codectest;

namespace {

constexpr int kServers = 156;
constexpr ModelId kSecondFamily[] = {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94};

Bytes Server(int index, int indexByte) {
    return Cat({{kServers, static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(indexByte), 1, 0, 0x1F, 0x90,
                 0, 0, 0, 0},
                Padded("srv" + std::to_string(index), 60)});
}

// The servers are among the settings that have not arrived whole.
bool ServersMissing(const CodecRig& rig) {
    const std::vector<std::uint8_t> missing = rig.codec.SettingsNotArrived();
    return std::find(missing.begin(), missing.end(), kServers) != missing.end();
}

// A rig of `model` that received its four servers, each with `indexByte`.
struct FourServers {
    FourServers(ModelId model, int indexByte) : rig(model) {
        for (int i = 0; i < 4; ++i) rig.Decode(Server(i, indexByte));
    }
    // The index byte a write of server `index` sends, and whether the write
    // was made (acknowledged).
    int Sent(int index) {
        rig.sender.sent.clear();
        if (rig.codec.WriteListEntry(kServers, index) != 0 || rig.sender.sent.empty()) return -1;
        return rig.sender.sent.back().at(3);
    }
    CodecRig rig;
};

struct Form {
    int byte;
    int taken;       // servers the read takes (the records' count)
    int counted;     // the count the odd byte gave (0: nothing odd)
    bool lowOnly;    // the low nibble alone (older releases)
    bool highOnly;   // the high nibble alone
    bool differ;     // two nibbles that name different counts
    int sent;        // the byte a write sends
};

// The device's own form and its neighbours, each byte given to all four
// servers.
constexpr Form kForms[] = {
    {0x44, 4, 0, false, false, false, 0x44},  // the device's own form
    {0x22, 2, 0, false, false, false, 0x22},
    {0x11, 1, 0, false, false, false, 0x11},
    {0x00, 0, 0, false, false, false, 0x00},  // no server in use
    {0x40, 4, 4, false, true, false, 0x44},   // the high nibble alone
    {0x30, 3, 3, false, true, false, 0x33},
    {0x10, 1, 1, false, true, false, 0x11},
    {0x50, 4, 5, false, true, false, 0x44},   // the high nibble alone, above the list
    {0xF0, 4, 15, false, true, false, 0x44},
    {0x04, 4, 4, true, false, false, 0x44},   // the low nibble alone (older releases)
    {0x02, 2, 2, true, false, false, 0x22},
    {0x05, 4, 5, true, false, false, 0x44},   // the low nibble alone, above the list
    {0x24, 4, 4, false, false, true, 0x44},   // the low nibble beside another high one
    {0x42, 2, 2, false, false, true, 0x22},
    {0x45, 4, 5, false, false, true, 0x44},  // halves that differ, the low one above the list
    {0x54, 4, 4, false, false, true, 0x44},  // halves that differ, the high one above the list
    {0x55, 4, 5, false, false, false, 0x44},  // both nibbles, above the list
    {0xFF, 4, 15, false, false, false, 0x44},
};

class ServerCountForms : public ::testing::TestWithParam<ModelId> {};

// Each form: the servers the read takes, what it calls odd (the read's box
// says it), whether the list is whole, and what a write sends; the servers
// a write repairs are exactly those of an odd byte.
TEST_P(ServerCountForms, TheReadTakesTheServersAByteNamesAndTheRepairSendsTheirCount) {
    for (const Form& f : kForms) {
        SCOPED_TRACE(testing::Message() << ModelName(GetParam()) << ", index byte 0x" << std::hex << f.byte);
        FourServers device(GetParam(), f.byte);
        CodecRig& rig = device.rig;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rig.image.Entry<MessageServerRecord>(kServers, i)->index_max, f.taken) << "server " << i;
        EXPECT_FALSE(ServersMissing(rig)) << "nothing left to ask for";
        EXPECT_EQ(rig.marks.IsSettingPresent(kServers), f.taken > 0) << "the servers taken are shown";

        const ServerCountSeen seen = rig.codec.OddServerCount();
        EXPECT_EQ(seen.Odd(), f.counted != 0);
        EXPECT_EQ(seen.counted, f.counted);
        EXPECT_EQ(seen.lowOnly, f.lowOnly);
        EXPECT_EQ(seen.highOnly, f.highOnly);
        EXPECT_EQ(seen.halvesDiffer, f.differ);
        if (f.differ) {
            EXPECT_EQ(seen.lowNamed, f.byte & 0x0F);
            EXPECT_EQ(seen.highNamed, f.byte >> 4);
        }
        EXPECT_EQ(seen.AboveList(), f.counted > 4);

        EXPECT_EQ(testsupport::RecordsChanged(rig.codec.PlanServerWrite()),
                  (f.counted != 0 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{}));
        EXPECT_EQ(device.Sent(0), f.sent);
        EXPECT_EQ(rig.image.DeviceIndexByte(0), f.sent) << "the device holds what the write sent";
    }
}

// Every byte a device may hold: the read calls it odd exactly when the write
// sends another byte; the write sends the count of the servers the read
// took, at most the list's, in both nibbles; a server the read took is one
// the byte names. After the repair the device's bytes read clean: the same
// servers, nothing odd, nothing to repair.
TEST_P(ServerCountForms, TheReadAndTheRepairAgreeOnEveryByte) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(testing::Message() << ModelName(GetParam()) << ", index byte 0x" << std::hex << byte);
        FourServers device(GetParam(), byte);
        CodecRig& rig = device.rig;
        const int taken = rig.image.Entry<MessageServerRecord>(kServers, 0)->index_max;
        const int named = (byte & 0x0F) != 0 ? (byte & 0x0F) : byte >> 4;
        EXPECT_EQ(taken, std::min(named, 4));
        const bool odd = rig.codec.OddServerCount().Odd();
        EXPECT_EQ(odd, rig.codec.PlanServerWrite().changes != 0);
        std::vector<int> sent;
        for (int i = 0; i < 4; ++i) sent.push_back(device.Sent(i));
        EXPECT_EQ(sent, std::vector<int>(4, taken << 4 | taken));
        EXPECT_EQ(odd, sent[0] != byte) << "odd exactly when the write sends another byte";
        EXPECT_EQ(rig.codec.PlanServerWrite().changes, 0u);

        FourServers repaired(GetParam(), sent[0]);
        EXPECT_FALSE(repaired.rig.codec.OddServerCount().Odd());
        EXPECT_EQ(repaired.rig.codec.PlanServerWrite().changes, 0u);
        EXPECT_EQ(repaired.rig.image.Entry<MessageServerRecord>(kServers, 0)->index_max, taken);
        EXPECT_FALSE(ServersMissing(repaired.rig));
    }
}

// A byte with the count in the high nibble alone, from a device that lost a
// server on the way: the servers that count names are whole only once they
// have all arrived; until then the list is missing (asked for again), and
// what is odd about the count is known from the servers that came.
TEST_P(ServerCountForms, ServersCountedInTheHighNibbleAloneAreWholeOnceTheyAllArrived) {
    CodecRig rig(GetParam());
    for (int i : {0, 1, 3}) rig.Decode(Server(i, 0x40));
    EXPECT_TRUE(ServersMissing(rig));
    EXPECT_FALSE(rig.marks.IsSettingPresent(kServers));
    EXPECT_TRUE(rig.codec.OddServerCount().highOnly);
    rig.Decode(Server(2, 0x40));
    EXPECT_FALSE(ServersMissing(rig));
    EXPECT_TRUE(rig.marks.IsSettingPresent(kServers));
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, ServerCountForms, ::testing::ValuesIn(kSecondFamily),
                         [](const auto& info) { return std::string(ModelName(info.param)); });

// qdm03 keeps its index byte whole and counts nothing in it: no byte is odd
// and a write sends it back as it came.
TEST(ServerCountForms, Qdm03KeepsItsIndexByteWhole) {
    for (int byte : {0x40, 0x04, 0x55, 0x00}) {
        SCOPED_TRACE(testing::Message() << "index byte 0x" << std::hex << byte);
        FourServers device(ModelId::qdm03, byte);
        EXPECT_EQ(device.rig.image.Entry<MessageServerRecord>(kServers, 0)->index_max, byte);
        EXPECT_FALSE(device.rig.codec.OddServerCount().Odd());
        EXPECT_EQ(device.rig.codec.PlanServerWrite().changes, 0u);
        EXPECT_EQ(device.Sent(0), byte);
    }
}

// What a write of servers does with the count: from the bytes the device's
// records hold, the records the window has got, and the count it holds.
TEST(ServerWritePlan, DecidesOneCountThatPutsIntoUseNoRecordTheWindowDidNotGet) {
    struct Case {
        const char* what;
        std::uint8_t device[4];
        std::uint32_t given;
        int windowCounts;
        bool ok;
        int count;
        bool repaired;
        std::uint32_t changes;
    } cases[] = {
        {"the device's own backup", {0x44, 0x44, 0x44, 0x44}, 0b0011, 4, true, 4, false, 0},
        {"a device with two in use", {0x22, 0x22, 0x22, 0x22}, 0b0011, 4, true, 2, false, 0},
        {"a device with three in use", {0x33, 0x33, 0x33, 0x33}, 0b0011, 4, true, 3, false, 0},
        {"a device with one in use, three given", {0x11, 0x11, 0x11, 0x11}, 0b0111, 4, true, 3, false, 0b1111},
        {"the mirror", {0x44, 0x44, 0x44, 0x44}, 0b0011, 2, true, 2, false, 0b1111},
        {"a gap no device server fills", {0x11, 0x11, 0x11, 0x11}, 0b0101, 4, false, 3, false, 0b1111},
        {"a gap a device server fills", {0x22, 0x22, 0x22, 0x22}, 0b0101, 4, true, 3, false, 0b1111},
        {"above the list", {0x55, 0x55, 0x55, 0x55}, 0b1111, 4, true, 4, true, 0b1111},
        {"the low half alone", {0x04, 0x04, 0x04, 0x04}, 0b1111, 4, true, 4, true, 0b1111},
        {"records of different counts", {0x44, 0x44, 0x22, 0x22}, 0b1111, 4, true, 4, true, 0b1100},
        {"records of different counts, fewer first", {0x22, 0x22, 0x44, 0x44}, 0b1111, 2, true, 2, true, 0b1100},
        {"none in use, none counted", {0x00, 0x00, 0x00, 0x00}, 0b0001, 0, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ServerWritePlan plan = PlanServerWrite(4, c.device, c.given, c.windowCounts);
        EXPECT_EQ(plan.ok, c.ok);
        EXPECT_EQ(plan.count, c.count);
        EXPECT_EQ(plan.repaired, c.repaired);
        EXPECT_EQ(plan.changes, c.changes);
    }
}

}  // namespace
