// The emulator's per-model fixtures: device answers that a realistic device
// of each model gives. Decoding all of them succeeds and makes every setting
// they carry present, and the fixture holds every list and single setting
// the model's device sends.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "codec_rig.h"
#include "codec/SettingTables.h"

using namespace codectest;

namespace {

std::vector<Bytes> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/fixtures/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<Bytes> packets;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        packets.push_back(Hex(line));
    }
    return packets;
}

void CheckFixture(ModelId model, const std::string& name) {
    const std::vector<Bytes> packets = ReadFixture(name);
    ASSERT_GT(packets.size(), 50u);
    CodecRig rig(model);
    std::set<int> ids;
    for (const Bytes& p : packets) {
        ASSERT_FALSE(p.empty());
        ASSERT_LE(p.size(), 127u);
        rig.Decode(p);
        ids.insert(p[0]);
    }
    // Every list and every single setting the device sends is in the fixture.
    for (int id = 0; id < 256; ++id) {
        if (rig.codec.ListEntryCount(id) > 0) { EXPECT_TRUE(ids.count(id)) << "list " << id << " missing"; }
        const codec::ScalarRow* row = codec::FindScalarRow(model, id);
        if (row && row->form != codec::ScalarForm::Ignored && !(row->flags & codec::kEncodeOnly)) {
            EXPECT_TRUE(ids.count(id)) << "setting " << id << " missing";
        }
    }
    for (int id : ids) {
        if (id == 127) continue;  // the contrast is stored without a mark
        EXPECT_TRUE(rig.marks.IsSettingPresent(id)) << "setting " << id;
    }
    // Every entry of the lists marked per entry.
    for (int id : {58, 157, 172, 173, 181, 187}) {
        const codec::ListRow* row = codec::FindListRow(model, id);
        if (!row || row->mark != codec::ListMark::PerEntry) continue;
        for (int e = 0; e < rig.codec.ListEntryCount(id); ++e) { EXPECT_TRUE(rig.marks.IsEntryPresent(id, e)) << id << "/" << e; }
    }
    const int environments = codec::EnvironmentCount(model);
    EXPECT_EQ(rig.marks.IsSettingPresent(159), environments > 0);
    const bool secondFamily = ModelIn(model, models::kSecondFamily);
    EXPECT_EQ(rig.receivedEnvironments, secondFamily ? (1u << environments) - 1u : 0u);
    EXPECT_FALSE(rig.marks.HasPendingSettings());
    EXPECT_TRUE(rig.sender.sent.empty());
    EXPECT_EQ(rig.image.Text(3), "QUIB test");
}

}  // namespace

TEST(CodecFixtures, EveryModel) {
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        CheckFixture(m, std::string(ModelName(m)) + ".pkts");
    }
}
