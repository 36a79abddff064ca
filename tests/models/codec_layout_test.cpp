// The codec's tables and image layouts hang together: every setting a model
// decodes or encodes has a field of the right size, fields never overlap,
// lists have rows and counts, and the twins differ only where they should.
#include <gtest/gtest.h>

#include <set>

#include "codec_rig.h"
#include "models/codec/Protocol.h"
#include "models/codec/Records.h"
#include "models/codec/SettingTables.h"
#include "models/codec/SettingsImage.h"

using namespace codectest;
using namespace codec;

namespace {

// Ids a model handles by its rows.
std::set<int> ScalarIds(ModelId model) {
    std::set<int> ids;
    for (int id = 0; id < 256; ++id)
        if (FindScalarRow(model, id)) ids.insert(id);
    return ids;
}
std::set<int> ListIds(ModelId model) {
    std::set<int> ids;
    for (int id = 0; id < 256; ++id)
        if (FindListRow(model, id)) ids.insert(id);
    return ids;
}

}  // namespace

TEST(CodecTables, EntryCountsPerModel) {
    struct Row { int id; int counts[kModelCount]; };
    // Columns: qdm01, qdm03, qdm04, qdm04_92, qdm04_93, qdm05_94.
    const Row rows[] = {
        {24, {10, 10, 10, 10, 10, 10}}, {28, {5, 5, 5, 5, 5, 5}},   {58, {4, 4, 4, 4, 4, 4}},
        {59, {16, 16, 16, 16, 16, 16}}, {144, {4, 4, 4, 4, 4, 4}},  {156, {0, 3, 4, 4, 4, 4}},
        {157, {0, 6, 7, 6, 7, 6}},      {172, {0, 0, 4, 4, 4, 4}},  {173, {0, 4, 4, 4, 4, 4}},
        {181, {0, 0, 2, 0, 2, 0}},      {187, {0, 0, 7, 6, 7, 6}},  {3, {0, 0, 0, 0, 0, 0}},
        {159, {0, 0, 0, 0, 0, 0}},      {255, {0, 0, 0, 0, 0, 0}},  {-1, {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows)
        for (ModelId m : models::kAllModels)
            EXPECT_EQ(ListEntryCount(m, r.id), r.counts[static_cast<int>(m)])
                << ModelName(m) << " setting " << r.id;
}

TEST(CodecTables, ModelsAndProductIds) {
    const int pids[] = {4, 7, 8, 9, 10, 11};
    for (ModelId m : models::kAllModels) {
        EXPECT_EQ(ProductIdOf(m), pids[static_cast<int>(m)]);
        ModelId back;
        ASSERT_TRUE(ModelForProductId(ProductIdOf(m), back));
        EXPECT_EQ(back, m);
    }
    ModelId none;
    EXPECT_FALSE(ModelForProductId(5, none));
    EXPECT_STREQ(ModelName(ModelId::qdm04_93), "qdm04_93");
}

// Every row of a model is reachable, fits its id range and is unique.
TEST(CodecTables, RowsAreConsistent) {
    for (ModelId m : kTwins) {
        const ModelTraits& traits = TraitsOf(m);
        std::set<int> seen;
        const ScalarTable scalars = AllScalarRows();
        for (std::size_t i = 0; i < scalars.count; ++i) {
            const ScalarRow& row = scalars.rows[i];
            if (!ModelIn(m, row.models)) continue;
            EXPECT_TRUE(seen.insert(row.id).second) << "two rows for " << int(row.id);
            EXPECT_LE(row.id, traits.lastId);
            EXPECT_FALSE(proto::IsInformationCode(row.id)) << int(row.id);
            EXPECT_EQ(FindScalarRow(m, row.id), &row);
            if (row.form == ScalarForm::RawInPaddedOut) EXPECT_LE(row.aux, row.width) << int(row.id);
        }
        const ListTable lists = AllListRows();
        for (std::size_t i = 0; i < lists.count; ++i) {
            const ListRow& row = lists.rows[i];
            if (!ModelIn(m, row.models)) continue;
            EXPECT_TRUE(seen.insert(row.id).second) << "two rows for " << int(row.id);
            EXPECT_GT(ListEntryCount(m, row.id), 0) << int(row.id);
            EXPECT_LE(ListEntryCount(m, row.id), 32) << "marks hold 32 entries";
            EXPECT_EQ(ListEntryCount(m, row.id), ListEntryCount(m, row.storageId)) << int(row.id);
            EXPECT_FALSE(proto::IsInformationCode(row.id)) << int(row.id);
        }
        // Every list the counts name has a row.
        for (int id = 0; id < 256; ++id)
            if (ListEntryCount(m, id) > 0) EXPECT_NE(FindListRow(m, id), nullptr) << int(id);
        // Bit parts of one setting never overlap, in the image or the packet.
        const BitTable bits = AllBitRows();
        std::map<int, std::pair<unsigned, unsigned>> used;
        for (std::size_t i = 0; i < bits.count; ++i) {
            const BitRow& b = bits.rows[i];
            if (!ModelIn(m, b.models)) continue;
            ASSERT_NE(FindScalarRow(m, b.id), nullptr);
            EXPECT_EQ(FindScalarRow(m, b.id)->form, ScalarForm::Bits);
            const unsigned mask = (1u << b.width) - 1u;
            auto& u = used[b.id];
            EXPECT_EQ(u.first & (mask << b.imageShift), 0u) << int(b.id);
            EXPECT_EQ(u.second & (mask << b.packetShift), 0u) << int(b.id);
            u.first |= mask << b.imageShift;
            u.second |= mask << b.packetShift;
            EXPECT_LE((mask << b.imageShift) | (mask << b.packetShift), 0xFFu);
        }
    }
}

// The ids each twin handles: qdm04_93 has 194 to 196 on top of qdm04.
TEST(CodecTables, TwinsDifferOnlyBySettings194To196) {
    std::set<int> ids04 = ScalarIds(ModelId::qdm04), ids93 = ScalarIds(ModelId::qdm04_93);
    for (int id : {194, 195, 196}) {
        EXPECT_EQ(ids04.count(id), 0u);
        EXPECT_EQ(ids93.erase(id), 1u);
    }
    EXPECT_EQ(ids04, ids93);
    EXPECT_EQ(ListIds(ModelId::qdm04), ListIds(ModelId::qdm04_93));
    EXPECT_EQ(ListIds(ModelId::qdm04), (std::set<int>{24, 28, 58, 59, 144, 156, 157, 172, 173, 181, 187}));
    // Single settings of the twins, as encoded by their writers.
    std::set<int> expected = {3, 4, 127, 128, 129, 130, 131, 143, 146, 158, 159, 174, 175, 177, 178, 197};
    for (int id = 6; id <= 21; ++id) expected.insert(id);
    for (int id : {25, 26, 27}) expected.insert(id);
    for (int id = 29; id <= 46; ++id) expected.insert(id);
    for (int id = 49; id <= 57; ++id) expected.insert(id);
    for (int id = 120; id <= 124; ++id) expected.insert(id);
    for (int id = 133; id <= 138; ++id) expected.insert(id);
    for (int id = 140; id <= 142; ++id) expected.insert(id);
    for (int id = 151; id <= 154; ++id) expected.insert(id);
    for (int id = 161; id <= 171; ++id) expected.insert(id);
    for (int id = 182; id <= 186; ++id) expected.insert(id);
    for (int id = 188; id <= 193; ++id) expected.insert(id);
    EXPECT_EQ(ids04, expected);
}

TEST(CodecImage, LayoutOfTheTwins) {
    for (ModelId m : kTwins) {
        const ImageLayout& layout = ImageLayout::For(m);
        // The device name is the first field, 16 bytes.
        EXPECT_EQ(layout.Offset(3), 0u);
        EXPECT_EQ(layout.Size(3), 16u);
        // Every setting with storage has a field of its row's size; fields
        // tile the image without overlap.
        std::vector<int> owner(layout.TotalSize(), -1);
        for (int id : ImageOrder(m)) {
            ASSERT_TRUE(layout.Has(id)) << id;
            for (std::size_t i = layout.Offset(id); i < layout.Offset(id) + layout.Size(id); ++i) {
                ASSERT_LT(i, owner.size());
                EXPECT_EQ(owner[i], -1) << "settings " << owner[i] << " and " << id << " overlap";
                owner[i] = id;
            }
            if (const ScalarRow* row = FindScalarRow(m, id)) EXPECT_EQ(layout.Size(id), row->width) << id;
        }
        for (std::size_t i = 0; i < owner.size(); ++i) EXPECT_NE(owner[i], -1) << "gap at " << i;
        for (int id : ScalarIds(m)) {
            const ScalarRow* row = FindScalarRow(m, id);
            if (row->form == ScalarForm::Ignored) EXPECT_FALSE(layout.Has(id));
            else EXPECT_TRUE(layout.Has(id)) << id;
        }
        // Settings sharing records point at them.
        EXPECT_EQ(layout.Offset(172), layout.Offset(156));
        EXPECT_EQ(layout.Offset(173), layout.Offset(58));
        EXPECT_EQ(layout.Offset(159), layout.Offset(157));
        EXPECT_EQ(layout.Offset(187), layout.Offset(157));
        EXPECT_EQ(layout.Size(24), 10 * sizeof(SosEventRecord));
        EXPECT_EQ(layout.Size(156), 4 * sizeof(MessageServerRecord));
        EXPECT_EQ(layout.Size(157), 7 * sizeof(EnvironmentRecord));
        EXPECT_EQ(layout.Size(181), 1u);  // the count byte; the keys live beside the image
    }
    const ImageLayout& l04 = ImageLayout::For(ModelId::qdm04);
    const ImageLayout& l93 = ImageLayout::For(ModelId::qdm04_93);
    EXPECT_EQ(l93.TotalSize(), l04.TotalSize() + 1 + 1 + 32);
    // Up to setting 193 the twins' images are the same.
    for (int id : ImageOrder(ModelId::qdm04))
        if (id != 197) EXPECT_EQ(l04.Offset(id), l93.Offset(id)) << id;
    // Models whose tables are still to come have no fields yet.
    EXPECT_EQ(ImageLayout::For(ModelId::qdm01).TotalSize(), 0u);
}

TEST(CodecImage, ConstructionAndEntryAccess) {
    for (ModelId m : kTwins) {
        SettingsImage image(m);
        for (int env = 0; env < 7; ++env) {
            const auto* e = image.Entry<EnvironmentRecord>(157, env);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->tone, env < 2 ? 0xFF : 0x00);
        }
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < image.Size(); ++i) nonZero += image.Data()[i] != 0;
        EXPECT_EQ(nonZero, 2u);
        // Bounds and types are checked.
        EXPECT_EQ(image.Entry<EnvironmentRecord>(157, 7), nullptr);
        EXPECT_EQ(image.Entry<EnvironmentRecord>(157, -1), nullptr);
        EXPECT_EQ(image.Entry<SosEventRecord>(157, 0), nullptr);
        EXPECT_EQ(image.Entry<SosEventRecord>(3, 0), nullptr);
        EXPECT_NE(image.Entry<SosEventRecord>(24, 9), nullptr);
        EXPECT_EQ(image.Entry<SosEventRecord>(24, 10), nullptr);
        EXPECT_EQ(image.Entry<MessageServerRecord>(172, 3), image.Entry<MessageServerRecord>(156, 3));
        EXPECT_EQ(image.Field(60), nullptr);
        EXPECT_EQ(image.Field(130), nullptr);
        // The UI-key array exists only once created, and only once.
        EXPECT_EQ(image.UiKeyCount(), 0);
        EXPECT_EQ(image.UiKeys(), nullptr);
        EXPECT_FALSE(image.CreateUiKeys(0));
        EXPECT_FALSE(image.CreateUiKeys(256));
        EXPECT_TRUE(image.CreateUiKeys(3));
        EXPECT_EQ(image.UiKeyCount(), 3);
        EXPECT_EQ(*image.Field(181), 3);
        EXPECT_FALSE(image.CreateUiKeys(2));
        EXPECT_EQ(image.UiKeyCount(), 3);
    }
}

// Setting 187 has one store: the environment's flag bit 3. The accessor the
// settings files use and the record the environment dialog edits see the same
// bit, and the other flag bits stay as they are.
TEST(CodecImage, MuteButtonToneHasOneStore) {
    SettingsImage image(ModelId::qdm04);
    auto* env = image.Entry<EnvironmentRecord>(157, 3);
    env->flags = 0x03;
    EXPECT_FALSE(image.MuteButtonTone(3));
    EXPECT_TRUE(image.SetMuteButtonTone(3, true));
    EXPECT_EQ(env->flags, 0x0B);
    EXPECT_TRUE(env->MuteButtonTone());
    env->SetMuteButtonTone(false);
    EXPECT_FALSE(image.MuteButtonTone(3));
    EXPECT_EQ(env->flags, 0x03);
    EXPECT_FALSE(image.SetMuteButtonTone(7, true));
    EXPECT_FALSE(image.MuteButtonTone(7));
}
