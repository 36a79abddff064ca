// The tables hold together: every setting a model can mark pending (every
// setting it has a codec row for) can be encoded into a write packet and has
// a name, and every named setting has a codec row, unless it is one of the
// named exceptions below.
#include <gtest/gtest.h>

#include "codec_rig.h"
#include "codec_samples.h"
#include "device/SettingCatalogue.h"
#include "codec/SettingTables.h"

#include <set>

using namespace codectest;

namespace {

namespace codec = ::codec;
using F = codec::ScalarForm;

// Settings with a codec row but no name of their own: they share their data
// with a named list or setting (environment tones of 157, message-server
// URLs of 156, assistance texts of 58, the easy-mode texts), or are shown
// through another setting's item (169, 175).
const std::set<int> kRowWithoutName = {159, 169, 172, 173, 175, 190};
// Named settings no model reads or writes.
const std::set<int> kNameWithoutRow = {47, 150};
// The settings a model has a row for; `ignored`: rows of settings the model
// knows but never stores (the password, 130) too.
std::set<int> RowIds(ModelId m, bool ignored = false) {
    std::set<int> ids;
    const codec::ScalarTable scalars = codec::AllScalarRows();
    for (std::size_t i = 0; i < scalars.count; ++i)
        if (ModelIn(m, scalars.rows[i].models) && (ignored || scalars.rows[i].form != F::Ignored))
            ids.insert(scalars.rows[i].id);
    for (const codec::ListRow* row : ListRowsOf(m)) ids.insert(row->id);
    return ids;
}

TEST(CodecConsistency, EverySettingAModelCanMarkIsEncodedAndNamed) {
    SettingCatalogue catalogue;
    for (ModelId m : models::kAllModels) {
        SCOPED_TRACE(ModelName(m));
        CodecRig rig(m);
        for (int id : RowIds(m)) {
            SCOPED_TRACE(id);
            const codec::ListRow* list = codec::FindListRow(m, id);
            // A list entry is written once it is there (the UI keys only
            // after the device reported how many it has).
            if (list) rig.Decode(SampleListPacket(m, *list, 0));
            const Bytes packet = list ? rig.codec.EncodeListEntry(id, 0) : rig.codec.EncodeScalar(id);
            EXPECT_FALSE(packet.empty()) << "no write packet";
            ASSERT_LT(id, SettingCatalogue::kSettingCount);
            EXPECT_EQ(catalogue.settingNames[id].empty(), kRowWithoutName.count(id) == 1) << "name";
        }
    }
}

TEST(CodecConsistency, EveryNamedSettingHasARow) {
    SettingCatalogue catalogue;
    std::set<int> anyModel;
    for (ModelId m : models::kAllModels)
        for (int id : RowIds(m, true)) anyModel.insert(id);
    for (int id = 0; id < SettingCatalogue::kSettingCount; ++id) {
        if (catalogue.settingNames[id].empty()) continue;
        SCOPED_TRACE(id);
        EXPECT_EQ(anyModel.count(id) == 0, kNameWithoutRow.count(id) == 1);
    }
}

}  // namespace
