// Golden outlines: the whole tree of each model after a full read of its
// fixture, every feature present, firmware and product code of the newest
// kind. The golden files were checked by hand against the item tables.
#include "TreeRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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

INSTANTIATE_TEST_SUITE_P(Models, TreeOutlineGolden, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return std::string(ModelName(info.param)); });

}  // namespace
