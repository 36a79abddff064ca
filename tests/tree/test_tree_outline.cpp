// Golden outlines: the whole tree of each model after a full read of its
// fixture, every feature present, firmware and product code of the newest
// kind. The golden files were checked by hand against the item tables.
#include "TreeRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string GoldenPath(ModelId id) {
    return std::string(QUIB_TEST_DATA_DIR) + "/tree/" + ModelName(id) + ".outline";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TreeOutlineGolden : public ::testing::TestWithParam<ModelId> {};

TEST_P(TreeOutlineGolden, FullReadMatchesTheGoldenOutline) {
    treerig::TreeRig rig(GetParam());
    rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
    rig.LoadFixture();
    rig.Build();
    const std::string outline = rig.Outline();
    const std::string path = GoldenPath(GetParam());
    if (std::getenv("QUIB_UPDATE_GOLDEN")) {
        std::ofstream(path) << outline;
        GTEST_SKIP() << "golden outline written: " << path;
    }
    EXPECT_EQ(outline, ReadFile(path));
    // A second build gives the same tree.
    rig.Build();
    EXPECT_EQ(rig.Outline(), outline);
}

// The lines of an outline.
std::multiset<std::string> Lines(const std::string& outline) {
    std::multiset<std::string> lines;
    std::istringstream in(outline);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

// A tree built after a read that named values as not arrived differs from
// the golden outline only in the items that show them, and each of those
// items reads "not read" for what the window has not got: an entry in place
// of its values, a value shown in another's entry in place of that value.
TEST(TreeOutlineNotGot, WhatTheWindowHasNotGotReadsNotReadAndNothingElseChanges) {
    treerig::TreeRig rig(ModelId::qdm04);
    rig.SetIdentity("KR4B.01.065.0000", "KXV93EU");
    rig.LoadFixture();
    const std::pair<int, int> notArrived[] = {
        {24, 1}, {28, 0}, {58, 3}, {59, 3}, {144, 2}, {156, 1}, {157, 3},  // entries
        {159, 0}, {172, 0}, {173, 0}, {187, 1},                           // values shown in other entries
    };
    for (const auto& [id, entry] : notArrived) rig.model->MarkSettingNotArrived(id, entry);
    rig.Build();
    const std::multiset<std::string> golden = Lines(ReadFile(GoldenPath(ModelId::qdm04)));
    const std::multiset<std::string> built = Lines(rig.Outline());
    std::vector<std::string> gone, added;
    std::set_difference(golden.begin(), golden.end(), built.begin(), built.end(), std::back_inserter(gone));
    std::set_difference(built.begin(), built.end(), golden.begin(), golden.end(), std::back_inserter(added));
    for (const std::string& line : added) EXPECT_NE(line.find("not read"), std::string::npos) << line;
    // One item per entry and per value, but the tones: environments 2, 4, 5 and 6 (3 reads
    // "not read" whole); server 0's backup number and assistance number 1's text.
    EXPECT_EQ(added.size(), 7u + 4u + 1u + 1u + 1u);
    EXPECT_EQ(gone.size(), added.size());
}

INSTANTIATE_TEST_SUITE_P(Models, TreeOutlineGolden, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return std::string(ModelName(info.param)); });

}  // namespace
