// The codec's tables and image layouts hang together: every setting a model
// decodes or encodes has a field of the right size, fields never overlap,
// lists have rows and counts, and the twins differ only where they should.
#include <gtest/gtest.h>

#include <set>

#include "codec_rig.h"
#include "codec/Protocol.h"
#include "codec/Records.h"
#include "codec/SettingTables.h"
#include "codec/SettingsImage.h"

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
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        const ModelTraits& traits = TraitsOf(m);
        std::set<int> seen;
        const ScalarTable scalars = AllScalarRows();
        for (std::size_t i = 0; i < scalars.count; ++i) {
            const ScalarRow& row = scalars.rows[i];
            if (!ModelIn(m, row.models)) continue;
            EXPECT_TRUE(seen.insert(row.id).second) << "two rows for " << int(row.id);
            // Settings the device never sends may lie above the last id it does.
            if (!(row.flags & kEncodeOnly)) { EXPECT_LE(row.id, traits.lastId); }
            EXPECT_FALSE(proto::IsInformationCode(row.id)) << int(row.id);
            EXPECT_EQ(FindScalarRow(m, row.id), &row);
            if (row.form == ScalarForm::RawInPaddedOut) { EXPECT_LE(row.aux, row.width) << int(row.id); }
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
            if (ListEntryCount(m, id) > 0) { EXPECT_NE(FindListRow(m, id), nullptr) << int(id); }
        // Bit parts of one setting never overlap, in the image or the packet.
        const BitTable bits = AllBitRows();
        std::map<int, std::pair<unsigned, unsigned>> used;
        for (std::size_t i = 0; i < bits.count; ++i) {
            const BitRow& b = bits.rows[i];
            if (!ModelIn(m, b.models)) continue;
            ASSERT_NE(FindScalarRow(m, b.id), nullptr);
            // Parts belong to bit-field settings, or name the bits of a byte
            // that travels whole (133).
            const ScalarForm form = FindScalarRow(m, b.id)->form;
            EXPECT_TRUE(form == ScalarForm::Bits || (form == ScalarForm::U8 && b.imageShift == b.packetShift))
                << int(b.id);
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

// What each model's writers encode, as the device documentation lists it per
// model: single settings (WriteScalarSetting sends them) and lists
// (WriteListEntry sends their entries).
TEST(CodecTables, EncodedIdsPerModel) {
    auto range = [](std::set<int>& s, int from, int to) {
        for (int id = from; id <= to; ++id) s.insert(id);
    };
    std::set<int> q01, q03, q92;
    for (auto [from, to] : {std::pair{3, 23}, {25, 27}, {29, 46}, {48, 57}, {120, 124}, {127, 129},
                            {131, 131}, {133, 143}, {145, 146}, {151, 154}})
        range(q01, from, to);
    for (auto [from, to] : {std::pair{3, 4}, {6, 21}, {25, 27}, {29, 46}, {49, 57}, {120, 124}, {127, 129},
                            {131, 131}, {133, 138}, {140, 143}, {146, 146}, {151, 154}, {158, 159},
                            {161, 163}, {165, 165}})
        range(q03, from, to);
    for (auto [from, to] : {std::pair{3, 4}, {6, 21}, {25, 27}, {29, 46}, {49, 57}, {120, 124}, {127, 129},
                            {131, 131}, {133, 138}, {140, 143}, {146, 146}, {151, 154}, {158, 159},
                            {161, 163}, {165, 167}, {170, 170}, {174, 175}, {177, 178}, {180, 180},
                            {184, 186}, {188, 189}, {192, 192}, {194, 197}})
        range(q92, from, to);
    std::set<int> q94 = q92;
    q94.insert(198);
    const std::set<int> firstLists = {24, 28, 58, 59, 144};
    const std::set<int> q03Lists = {24, 28, 58, 59, 144, 156, 157, 173};
    const std::set<int> q92Lists = {24, 28, 58, 59, 144, 156, 157, 172, 173, 187};
    const struct {
        ModelId model;
        const std::set<int>& scalars;
        const std::set<int>& lists;
    } expected[] = {
        {ModelId::qdm01, q01, firstLists},
        {ModelId::qdm03, q03, q03Lists},
        {ModelId::qdm04_92, q92, q92Lists},
        {ModelId::qdm05_94, q94, q92Lists},
    };
    for (const auto& e : expected) {
        CodecRig rig(e.model);
        std::set<int> scalars, lists;
        for (int id = 0; id < 256; ++id) {
            if (!rig.codec.EncodeScalar(id).empty()) scalars.insert(id);
            if (!rig.codec.EncodeListEntry(id, 0).empty()) lists.insert(id);
        }
        EXPECT_EQ(scalars, e.scalars) << ModelName(e.model);
        EXPECT_EQ(lists, e.lists) << ModelName(e.model);
        EXPECT_EQ(ListIds(e.model), e.lists) << ModelName(e.model);
    }
}

TEST(CodecImage, LayoutOfEveryModel) {
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        const ImageLayout& layout = ImageLayout::For(m);
        // The device name is the first field, 16 bytes.
        EXPECT_EQ(layout.Offset(3), 0u);
        EXPECT_EQ(layout.Size(3), 16u);
        // Every setting with storage has a field of its row's size; fields
        // tile the image without overlap.
        std::vector<int> owner(layout.TotalSize(), -1);
        std::set<int> ordered;
        for (int id : ImageOrder(m)) {
            EXPECT_TRUE(ordered.insert(id).second) << "twice in the image: " << id;
            ASSERT_TRUE(layout.Has(id)) << id;
            for (std::size_t i = layout.Offset(id); i < layout.Offset(id) + layout.Size(id); ++i) {
                ASSERT_LT(i, owner.size());
                EXPECT_EQ(owner[i], -1) << "settings " << owner[i] << " and " << id << " overlap";
                owner[i] = id;
            }
            if (const ScalarRow* row = FindScalarRow(m, id)) { EXPECT_EQ(layout.Size(id), row->width) << id; }
        }
        for (std::size_t i = 0; i < owner.size(); ++i) EXPECT_NE(owner[i], -1) << "gap at " << i;
        for (int id : ScalarIds(m)) {
            const ScalarRow* row = FindScalarRow(m, id);
            if (row->form == ScalarForm::Ignored) { EXPECT_FALSE(layout.Has(id)); }
            else { EXPECT_TRUE(layout.Has(id)) << id; }
        }
        for (int id : ListIds(m)) {
            EXPECT_TRUE(layout.Has(id)) << id;
            const ListRow* row = FindListRow(m, id);
            if (row->storageId == id && row->form != ListForm::UiKey) {
                EXPECT_EQ(layout.Size(id), ListEntryCount(m, id) * ListRecordSize(row->form)) << id;
            }
        }
        // An id the model lacks has no field.
        for (int id = 0; id < 256; ++id) {
            if (!FindScalarRow(m, id) && !FindListRow(m, id)) { EXPECT_FALSE(layout.Has(id)) << id; }
        }
        // Settings sharing records point at them.
        for (auto [id, storage] : {std::pair{172, 156}, {173, 58}, {159, 157}, {187, 157}}) {
            if (layout.Has(id)) { EXPECT_EQ(layout.Offset(id), layout.Offset(storage)) << id; }
        }
    }
    const ImageLayout& l04 = ImageLayout::For(ModelId::qdm04);
    const ImageLayout& l93 = ImageLayout::For(ModelId::qdm04_93);
    EXPECT_EQ(l93.TotalSize(), l04.TotalSize() + 1 + 1 + 32);
    EXPECT_EQ(l04.Size(157), 7 * sizeof(EnvironmentRecord));
    EXPECT_EQ(l04.Size(181), 1u);  // the count byte; the keys live beside the image
    // Up to setting 193 the twins' images are the same.
    for (int id : ImageOrder(ModelId::qdm04))
        if (id != 197) { EXPECT_EQ(l04.Offset(id), l93.Offset(id)) << id; }
    // qdm05_94 is qdm04_92 with setting 198 at the end.
    const ImageLayout& l92 = ImageLayout::For(ModelId::qdm04_92);
    const ImageLayout& l94 = ImageLayout::For(ModelId::qdm05_94);
    EXPECT_EQ(l94.TotalSize(), l92.TotalSize() + 1);
    EXPECT_EQ(l94.Offset(198), l92.TotalSize());
    for (int id : ImageOrder(ModelId::qdm04_92)) { EXPECT_EQ(l92.Offset(id), l94.Offset(id)) << id; }
    EXPECT_EQ(l92.Size(157), 6 * sizeof(EnvironmentRecord));
    // The qdm04_92 twins place 185 before 184.
    EXPECT_LT(l92.Offset(185), l92.Offset(184));
    EXPECT_GT(l04.Offset(185), l04.Offset(184));
    // Up to the message servers qdm03 and the second family share the layout;
    // qdm01 has settings of its own among them.
    const ImageLayout& l03 = ImageLayout::For(ModelId::qdm03);
    for (int id : ImageOrder(ModelId::qdm03)) {
        if (id == 156) break;
        EXPECT_EQ(l03.Offset(id), l04.Offset(id)) << id;
    }
    EXPECT_EQ(l03.Size(156), 3 * sizeof(MessageServerRecord));
    EXPECT_EQ(l03.Size(157), 6 * sizeof(EnvironmentRecord));
    const ImageLayout& l01 = ImageLayout::For(ModelId::qdm01);
    EXPECT_EQ(l01.Offset(5), 20u);
    EXPECT_FALSE(l01.Has(156));
    EXPECT_FALSE(l01.Has(157));
    EXPECT_GT(l01.Offset(139), l01.Offset(144));
}

TEST(CodecImage, ConstructionOfEveryModel) {
    for (ModelId m : models::kAllModels) {
        SettingsImage image(m);
        const int environments = EnvironmentCount(m);
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < image.Size(); ++i) nonZero += image.Data()[i] != 0;
        EXPECT_EQ(nonZero, environments ? 2u : 0u) << ModelName(m);
        for (int env = 0; env < environments; ++env)
            EXPECT_EQ(image.Entry<EnvironmentRecord>(157, env)->tone, env < 2 ? 0xFF : 0x00);
        EXPECT_EQ(image.Entry<EnvironmentRecord>(157, environments), nullptr);
        EXPECT_EQ(image.Entry<MessageServerRecord>(156, ListEntryCount(m, 156)), nullptr);
    }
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
