// The model-info table: each model's identity columns, the lookups by product
// id and root name, the orders of the file-type test and of the device list,
// what each model imports, and the factories that read the table.
#include <gtest/gtest.h>
#include "OwnerFrame.h"
#include <wx/frame.h>

#include <fstream>
#include <string>

#include "TestSupport.h"
#include "link/Discovery.h"
#include "codec/ModelInfo.h"
#include "models/Models.h"

namespace {

// A minimal settings file with the given root element.
wxString WriteFile(const std::string& name, const std::string& root) {
    const std::string path = testsupport::TempDir() + "/" + name;
    std::ofstream(path) << "<?xml version=\"1.0\" ?>\n<" << root << ">\n    <Settings />\n</" << root << ">\n";
    return wxString::FromUTF8(path);
}

}  // namespace

TEST(ModelInfoTable, IdentityColumns) {
    struct Row {
        ModelId model;
        const char* name;
        int productId;
        const char* root;
        const char* code;
        bool second;
    };
    const Row rows[] = {
        {ModelId::qdm01, "qdm01", 4, "QDM01", "KXW90EU", false},
        {ModelId::qdm03, "qdm03", 7, "QDM03", "KXV90EU", false},
        {ModelId::qdm04, "qdm04", 8, "QDM04", "KXV91EU", true},
        {ModelId::qdm04_92, "qdm04_92", 9, "QDM04_92", "KXV92EU", true},
        {ModelId::qdm04_93, "qdm04_93", 10, "QDM04_93", "KXV93EU", true},
        {ModelId::qdm05_94, "qdm05_94", 11, "QDM05_94", "KXV94EU", true},
    };
    for (const Row& r : rows) {
        const ModelInfo& info = InfoOf(r.model);
        EXPECT_EQ(info.model, r.model);
        EXPECT_STREQ(info.className, r.name);
        EXPECT_STREQ(ModelName(r.model), r.name);
        EXPECT_EQ(info.productId, r.productId);
        EXPECT_EQ(ProductIdOf(r.model), r.productId);
        EXPECT_STREQ(info.rootName, r.root);
        EXPECT_STREQ(ProductCodeOf(r.productId), r.code);
        EXPECT_EQ(info.secondFamily, r.second);
        EXPECT_EQ(info.secondFamily, ModelIn(r.model, models::kSecondFamily));
        ASSERT_EQ(InfoForProductId(r.productId), &info);
        ASSERT_EQ(InfoForRootName(r.root), &info);
    }
    for (int pid : {0, 1, 3, 5, 6, 12, 255, 0x10004, -4}) {
        EXPECT_EQ(InfoForProductId(pid), nullptr) << pid;
        EXPECT_STREQ(ProductCodeOf(pid), "KXW90EU") << pid;
        ModelId m;
        EXPECT_FALSE(ModelForProductId(pid, m)) << pid;
    }
    for (const char* root : {"qdm04", "QDM04 ", "QDM", "", "Settings"}) EXPECT_EQ(InfoForRootName(root), nullptr) << root;
    EXPECT_EQ(InfoForRootName(nullptr), nullptr);
}

TEST(ModelInfoTable, WindowColumnsAndImports) {
    // Only the oldest model asks its name at once; the second family offers "Import".
    for (ModelId m : models::kAllModels) {
        const ModelInfo& info = InfoOf(m);
        EXPECT_EQ(info.asksDeviceName, m == ModelId::qdm01) << info.className;
        EXPECT_EQ(info.offersImport, info.productId >= 8 && info.productId <= 11) << info.className;
    }
    using M = ModelId;
    const std::pair<M, M> imports[] = {
        {M::qdm04, M::qdm01},    {M::qdm04, M::qdm03},    {M::qdm04_92, M::qdm01}, {M::qdm04_92, M::qdm03},
        {M::qdm04_93, M::qdm01}, {M::qdm04_93, M::qdm03}, {M::qdm04_93, M::qdm04}, {M::qdm04_93, M::qdm04_92},
    };
    for (M importer : models::kAllModels)
        for (M older : models::kAllModels) {
            bool expected = false;
            for (const auto& [i, o] : imports) expected = expected || (i == importer && o == older);
            EXPECT_EQ(ImportsFrom(importer, older), expected) << ModelName(importer) << " <- " << ModelName(older);
        }
}

TEST(ModelInfoTable, OrdersOfFileTestAndDeviceList) {
    const ModelId fileOrder[] = {ModelId::qdm03, ModelId::qdm01, ModelId::qdm04,
                                 ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94};
    for (int i = 0; i < kModelCount; ++i) EXPECT_EQ(modelinfo::kSettingsFileTestOrder[i], fileOrder[i]) << i;
    // The device list enumerates the product ids in the table's listing order.
    ASSERT_EQ(std::size(kListedProductIds), static_cast<std::size_t>(kModelCount));
    for (int i = 0; i < kModelCount; ++i)
        EXPECT_EQ(kListedProductIds[i], InfoOf(modelinfo::kListingOrder[i]).productId) << i;
}

TEST(ModelInfoTable, FactoriesFollowTheTable) {
    OwnerFrame owner;
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        auto model = CreateModel(m, owner, nullptr, DeviceEntry{});
        auto* quib = dynamic_cast<QuibModel*>(model.get());
        ASSERT_NE(quib, nullptr);
        EXPECT_EQ(quib->Model(), m);
        // A file of each root opens as its model; a second family model
        // imports exactly the roots of its column.
        const wxString path = WriteFile(std::string("info_") + InfoOf(m).className + ".quib", InfoOf(m).rootName);
        for (ModelId other : models::kAllModels) EXPECT_EQ(IsSettingsFileOf(other, path), other == m);
        auto fromFile = CreateModelForFile(owner, nullptr, path);
        auto* fileQuib = dynamic_cast<QuibModel*>(fromFile.get());
        ASSERT_NE(fileQuib, nullptr);
        EXPECT_EQ(fileQuib->Model(), m);
        for (ModelId importer : models::kAllModels) {
            const char* root = ImportableRootName(importer, path);
            if (ImportsFrom(importer, m))
                EXPECT_STREQ(root, InfoOf(m).rootName) << ModelName(importer);
            else
                EXPECT_EQ(root, nullptr) << ModelName(importer);
        }
    }
    EXPECT_EQ(CreateModelForFile(owner, nullptr, WriteFile("info_other.quib", "QDM02")), nullptr);
}

// A document with two model roots is taken for the first in the test order,
// and imported under the first root in model order.
TEST(ModelInfoTable, TwoRootsInOneFile) {
    const std::string path = testsupport::TempDir() + "/info_two_roots.quib";
    std::ofstream(path) << "<?xml version=\"1.0\" ?>\n<QDM01><Settings /></QDM01>\n<QDM03><Settings /></QDM03>\n";
    OwnerFrame owner;
    auto model = CreateModelForFile(owner, nullptr, wxString::FromUTF8(path));
    ASSERT_TRUE(model);
    EXPECT_EQ(dynamic_cast<QuibModel&>(*model).Model(), ModelId::qdm03);
    EXPECT_STREQ(ImportableRootName(ModelId::qdm04, wxString::FromUTF8(path)), "QDM01");
}
