// Every model has its row in every per-model table, and the files a model
// needs beside the code: a model left out of one fails here by name. (The
// tables declared with one row per model also refuse to build without it.)
#include "TreeRig.h"
#include "editing/EditTable.h"
#include "files/SettingsFileFormat.h"
#include "files/SettingsFileKeys.h"
#include "codec/ModelInfo.h"
#include "models/Models.h"
#include "codec/SettingTables.h"
#include "tree/HelpTexts.h"
#include "tree/TreeRows.h"
#include "tree/TreeTraits.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace models;

bool Lists(const ModelId (&order)[kModelCount], ModelId model) {
    return std::find(std::begin(order), std::end(order), model) != std::end(order);
}

template <class Table, class Row>
int RowsOf(ModelId model, const Table& table, ModelMask Row::*models) {
    int count = 0;
    for (std::size_t i = 0; i < table.count; ++i)
        if (ModelIn(model, table.rows[i].*models)) ++count;
    return count;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ModelRows, EveryModelHasItsRowInEveryTable) {
    std::set<int> productIds;
    std::set<std::string> rootNames;
    for (ModelId model : kAllModels) {
        const std::string name = ModelName(model);
        SCOPED_TRACE(name);
        // The model-info table and its orders (codec/ModelInfo.h).
        const ModelInfo& info = InfoOf(model);
        EXPECT_EQ(info.model, model);
        EXPECT_TRUE(productIds.insert(info.productId).second) << "product id " << info.productId << " twice";
        EXPECT_TRUE(rootNames.insert(info.rootName).second) << "file root " << info.rootName << " twice";
        ModelId found{};
        EXPECT_TRUE(ModelForProductId(info.productId, found) && found == model) << "product id";
        EXPECT_TRUE(InfoForRootName(info.rootName) && InfoForRootName(info.rootName)->model == model) << "root";
        EXPECT_TRUE(Lists(modelinfo::kSettingsFileTestOrder, model)) << "file-type test order";
        EXPECT_TRUE(Lists(modelinfo::kListingOrder, model)) << "listing order";
        // The codec (codec/SettingTables.cpp).
        EXPECT_EQ(codec::TraitsOf(model).model, model) << "codec traits";
        EXPECT_GT(codec::TraitsOf(model).lastId, 0) << "codec traits";
        EXPECT_GT(RowsOf(model, codec::AllScalarRows(), &codec::ScalarRow::models), 0) << "codec rows";
        EXPECT_GT(RowsOf(model, codec::AllListRows(), &codec::ListRow::models), 0) << "list rows";
        EXPECT_FALSE(codec::ImageOrder(model).empty()) << "image order";
        EXPECT_GT(codec::ListEntryCount(model, 24), 0) << "entry counts";
        // The model class and its behaviours (models/Models.cpp, models/QuibModel.cpp).
        EXPECT_EQ(BehaviourOf(model).model, model) << "model behaviours";
        treerig::TreeRig rig(model);
        EXPECT_EQ(rig.model->Model(), model) << "model class";
        // The tree (tree/TreeTraits.cpp, the row stretches, the help texts).
        EXPECT_EQ(tree::TreeTraitsOf(model).model, model) << "tree traits";
        rig.Build();
        EXPECT_GT(rig.tree->GetChildrenCount(rig.model->rootItem, true), 10u) << "tree rows";
        bool help = false;
        for (const tree::HelpTextItem& item : tree::HelpTextItems())
            help = help || (item.slot >= 0 && ModelIn(model, item.models));
        EXPECT_TRUE(help) << "help texts";
        // The editors and the settings files (editing/EditTable.cpp, files/SettingsFileKeys.cpp).
        EXPECT_GT(RowsOf(model, editing::AllEditRows(), &editing::EditRow::models), 0) << "edit rows";
        EXPECT_GT(RowsOf(model, settingsfile::AllKeys(), &settingsfile::KeyRow::models), 0) << "file keys";
        const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/rows_" + name + ".quib");
        ASSERT_EQ(rig.model->SaveSettingsFile(path), 0);
        EXPECT_TRUE(IsSettingsFileOf(model, path)) << "file-type test";
        const auto opened = CreateModelForFile(nullptr, nullptr, path);
        EXPECT_TRUE(opened && dynamic_cast<QuibModel*>(opened.get())->Model() == model) << "opening its file";
        // What the model needs beside the code: a golden tree outline, a
        // device fixture, and a line of the emulated-device script.
        const std::string source = QUIB_SOURCE_DIR;
        EXPECT_TRUE(wxFileName::FileExists(source + "/tests/data/tree/" + name + ".outline")) << "tree outline";
        EXPECT_TRUE(wxFileName::FileExists(source + "/tests/data/fixtures/" + name + ".pkts")) << "device fixture";
        EXPECT_NE(ReadText(source + "/scripts/emulated-env.sh").find("  " + name + ")"), std::string::npos)
            << "scripts/emulated-env.sh";
    }
}

}  // namespace
