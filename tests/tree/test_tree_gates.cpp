// Which groups and items a tree has, by model, hardware features, firmware
// variant and version, and product code; and the frame's edge cases: empty
// models, the device name, the voice-call pass, pending paint, rebuilds and
// random settings images.
#include "TreeRig.h"

#include "tree/ItemMarks.h"
#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"
#include "tree/TreeRows.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <random>

namespace {

using testsupport::Answer;
using treerig::TreeRig;
using namespace tree;

constexpr std::uint32_t kAllFeatures = 0xFFFFFFFFu;
// Clears the bit of one kind and leaves the others set: Without(3) is 0xFFFFFFF7. The kind must be
// 0 to 31, as a wider shift of a 32-bit value is undefined.
constexpr std::uint32_t Without(int kind) { return kAllFeatures & ~(1u << kind); }

// One build of the tree and one question about it. The model, identity and features go in before
// the build; shown then looks at the result and must return expected. Where shown itself states
// the wanted outcome, such as a count or a text, expected is true.
struct GateCase {
    const char* what;
    ModelId model;
    const char* firmware;
    const char* productCode;
    std::uint32_t features;
    std::function<bool(TreeRig&)> shown;
    bool expected;
};

// The index goes into the model's own groupItems, not the slots that Slot() asks; in both, an item
// that was not built has an id that is not Ok.
bool Group(TreeRig& r, int index) { return r.model->groupItems[index].IsOk(); }
bool Slot(TreeRig& r, int slot) { return r.Slot(slot).IsOk(); }
// A list without an item counts as 0, so children are not asked of an invalid id.
size_t Entries(TreeRig& r, int list) { return r.Slot(list).IsOk() ? r.Children(r.Slot(list)).size() : 0; }

// The cases, one test each, named by what they show.
const std::vector<GateCase>& TreeGatesCases() {
    const auto m01 = ModelId::qdm01, m03 = ModelId::qdm03, m04 = ModelId::qdm04, m92 = ModelId::qdm04_92,
               m93 = ModelId::qdm04_93, m94 = ModelId::qdm05_94;
    // The identity of the cases that do not turn on it. The letter after KR4 is the variant, and
    // 01.065 is the lowest version at which the pre-alarm cases expect their part.
    const char* fw = "KR4B.01.065.0000";
    const char* code = "KXV94EU";
    // Filled on the first call and kept: the suite's range, the test names and the test body index
    // this one vector. The text pointers in it are to string literals, so they stay valid after fw
    // and code are gone.
    static const std::vector<GateCase> cases = {
        {"GPS group with kind 0", m04, fw, code, kAllFeatures, [](TreeRig& r) { return Group(r, kGpsIndex); }, true},
        {"no GPS group without kind 0", m04, fw, code, Without(0), [](TreeRig& r) { return Group(r, kGpsIndex); }, false},
        {"no AGNSS group without GPS", m01, fw, code, Without(0), [](TreeRig& r) { return Slot(r, kAgnssGroupSlot); }, false},
        {"GPS on time with kind 0", m03, fw, code, kAllFeatures, [](TreeRig& r) { return Slot(r, 17); }, true},
        {"no GPS on time without kind 0", m03, fw, code, Without(0), [](TreeRig& r) { return Slot(r, 17); }, false},
        {"ManDown group with kind 2", m92, fw, code, kAllFeatures, [](TreeRig& r) { return Slot(r, kManDownGroupSlot); }, true},
        {"no ManDown group without kind 2", m92, fw, code, Without(2), [](TreeRig& r) { return Slot(r, kManDownGroupSlot); }, false},
        {"no ManDown+ without ManDown", m92, fw, code, Without(2), [](TreeRig& r) { return Slot(r, kManDownPlusGroupSlot); }, false},
        {"SRD group with kind 3", m01, fw, code, kAllFeatures, [](TreeRig& r) { return Slot(r, kSrdGroupSlot); }, true},
        {"no SRD group without kind 3", m01, fw, code, Without(3), [](TreeRig& r) { return Slot(r, kSrdGroupSlot); }, false},
        {"qdm01 button text without kind 3", m01, fw, code, Without(3), [](TreeRig& r) { return Slot(r, 27); }, true},
        {"qdm03 button text needs kind 3", m03, fw, code, Without(3), [](TreeRig& r) { return Slot(r, 27); }, false},
        {"qdm05_94 button text with kind 3", m94, fw, code, kAllFeatures, [](TreeRig& r) { return Slot(r, 27); }, true},
        {"Wi-Fi group with kind 6", m93, fw, code, kAllFeatures, [](TreeRig& r) { return Slot(r, kWifiGroupSlot); }, true},
        {"no Wi-Fi group without kind 6", m93, fw, code, Without(6), [](TreeRig& r) { return Slot(r, kWifiGroupSlot); }, false},
        {"qdm04 has no Wi-Fi group", m04, fw, code, kAllFeatures, [](TreeRig& r) { return Slot(r, kWifiGroupSlot); }, false},
        {"pre-alarm part from 01.065", m04, "KR4B.01.065.0000", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 205); }, true},
        {"no pre-alarm part before 01.065", m04, "KR4B.01.064.9999", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 205); }, false},
        {"pre-alarm part on a later major", m92, "KR4B.02.000.0000", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 205); }, true},
        {"qdm05_94 has no pre-alarm part", m94, fw, code, kAllFeatures, [](TreeRig& r) { return Slot(r, 205); }, false},
        {"no pre-alarm part without firmware", m04, "", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 205); }, false},
        {"qdm03 sleep mode on variant A", m03, "KR4A.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 128); }, true},
        {"qdm03 no sleep mode on variant E", m03, "KR4E.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 128); }, false},
        {"qdm04 sleep mode on variant E", m04, "KR4E.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 128); }, true},
        {"amber alert unless variant S", m04, "KR4A.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 131); }, true},
        {"no amber alert on variant S", m04, "KR4S.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 131); }, false},
        {"qdm01 amber alert on variant S", m01, "KR4S.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Slot(r, 131); }, true},
        {"qdm03 four assistance numbers on A", m03, "KR4A.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Entries(r, 58) == 4; }, true},
        {"qdm03 one assistance number on S", m03, "KR4S.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Entries(r, 58) == 1; }, true},
        {"qdm03 one assistance number on E", m03, "KR4E.01.045.0000", code, kAllFeatures, [](TreeRig& r) { return Entries(r, 58) == 1; }, true},
        {"white-list capability from 01.043", m04, "KR4B.01.043.0000", code, kAllFeatures,
         [](TreeRig& r) { return r.model->Image().Entry<WhiteListRecord>(59, 7)->capability == 1; }, true},
        {"no white-list capability before 01.043", m94, "KR4B.01.042.0000", code, kAllFeatures,
         [](TreeRig& r) { return r.model->Image().Entry<WhiteListRecord>(59, 7)->capability == 0; }, true},
        {"qdm01 leaves the capability byte", m01, "KR4B.01.065.0000", code, kAllFeatures,
         [](TreeRig& r) { return r.model->Image().Entry<WhiteListRecord>(59, 7)->capability == 0; }, true},
        {"SOS key as a switch with UI keys", m04, fw, code, kAllFeatures,
         [](TreeRig& r) { return r.Text(r.Slot(15)) == wxS("SOS key activation mode = ON"); }, true},
        {"SOS key presses without UI keys", m94, fw, code, kAllFeatures,
         [](TreeRig& r) { return r.Text(r.Slot(15)).StartsWith(wxS("SOS key activation mode = ")) &&
                                 r.Text(r.Slot(15)) != wxS("SOS key activation mode = ON"); }, true},
        {"hybrid SOS types on KXV93EU", m04, "KR4B.01.052.0000", "KXV93EU", kAllFeatures,
         [](TreeRig& r) {
             // The entry must carry a ListEntryDialog as its item data; otherwise the cast gives
             // null and the case fails without looking at the text.
             auto* d = dynamic_cast<ListEntryDialog*>(r.tree->GetItemData(r.Children(r.Slot(24))[0]));
             return d && r.tree->GetItemText(r.Children(r.Slot(24))[0]).Contains(wxS("Type:Call"));
         }, true},
    };
    return cases;
}

// gtest takes letters, digits and underscores in a test name and wants each name once in a suite,
// so the free text of a case goes through TestNameOf. Two cases must not come out with the same
// name.
std::string TreeGatesCaseName(const ::testing::TestParamInfo<std::size_t>& info) {
    return treerig::TestNameOf(TreeGatesCases().at(info.param).what);
}

// The parameter is the case's index in TreeGatesCases(). A case put in the middle shifts the
// indexes after it but not the test names, which come from the text.
class TreeGates : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TreeGates, Matrix) {
    const GateCase& c = TreeGatesCases().at(GetParam());
    {
        SCOPED_TRACE(c.what);
        TreeRig rig(c.model);
        // Build makes the tree from what the model holds at that moment, so identity, features and
        // fixture must all be in place before it; a later change would not show in the items
        // checked.
        rig.SetIdentity(c.firmware, c.productCode);
        rig.SetFeatures(c.features);
        rig.LoadFixture();
        rig.Build();
        EXPECT_EQ(c.shown(rig), c.expected);
    }
}
// Range leaves out its end, so the parameters run from 0 to size() - 1 and at() finds a case for
// each.
INSTANTIATE_TEST_SUITE_P(Cases, TreeGates, ::testing::Range(std::size_t{0}, TreeGatesCases().size()), TreeGatesCaseName);

// No fixture is loaded, so the groups stand without settings under them. An outline line begins
// with the item's depth: the device name at 0, its groups at 1, and groups inside those, such as
// SOS Texts, at 2.
TEST(TreeFrame, ModelWithoutSettingsShowsTheSkeleton) {
    const char* expected[] = {
        // qdm01
        "0 B- FILE\n1 B- General Settings\n1 B- GSM\n1 B- GPS/GNSS\n2 B- QUIB AGNSS\n1 B- QUIB SOS Settings\n"
        "2 B- SOS Texts\n1 B- GPRS Settings\n1 B- IP Servers\n2 B- RSLP\n1 B- ManDown Alarm\n1 B- Amber alert\n"
        "1 B- Short Range Devices (SRD)\n",
        // qdm04_93: ManDown+ and Wi-Fi as well
        "0 B- FILE\n1 B- General Settings\n1 B- GSM\n1 B- GPS/GNSS\n2 B- QUIB AGNSS\n1 B- QUIB SOS Settings\n"
        "2 B- SOS Texts\n1 B- GPRS Settings\n1 B- IP Servers\n2 B- RSLP\n1 B- ManDown Alarm\n2 B- ManDown+\n"
        "1 B- Amber alert\n1 B- Short Range Devices (SRD)\n1 B- Wi-Fi and BLE locations\n",
    };
    // In the order of expected, as the loop pairs the two by index; another model needs its
    // outline at the same place and a higher loop bound.
    const ModelId models[] = {ModelId::qdm01, ModelId::qdm04_93};
    for (int i = 0; i < 2; ++i) {
        TreeRig rig(models[i]);
        rig.model->SetDeviceName(wxS("FILE"));
        rig.Build();
        EXPECT_EQ(rig.Outline(), expected[i]);
        EXPECT_EQ(rig.tree->GetSelection(), rig.model->rootItem);
    }
}

TEST(TreeFrame, EmptyDeviceNameTakesTheProductNameCutToFifteen) {
    DeviceEntry entry{};
    const std::u16string product = u"QUIB Device 1234567890";
    // Copies 22 characters and no terminator; the zeros of the entry's initialization end the
    // string.
    std::copy(product.begin(), product.end(), entry.productName);
    TreeRig rig(ModelId::qdm04, entry);
    std::uint8_t* image = rig.model->Image().Data();
    const std::size_t size = rig.model->Image().Size();
    // The build writes the name into the image itself, so the bytes are copied beforehand to have
    // something to compare with.
    std::vector<std::uint8_t> before(image, image + size);
    rig.Build();
    EXPECT_EQ(rig.Text(rig.model->rootItem), wxS("QUIB Device 123"));
    // The 22 characters are cut to 15, which with the closing zero fill the first 16 bytes of the
    // image. The 64 bytes after them must be as before, which shows that the longer name did not
    // run on.
    EXPECT_EQ(std::memcmp(image, "QUIB Device 123\0", 16), 0);
    EXPECT_TRUE(std::equal(image + 16, image + 16 + 64, before.begin() + 16)) << "the next fields are untouched";
    // The name filled in by the build must not count as a change waiting to be sent or saved.
    EXPECT_FALSE(rig.model->HasPendingSettings());
}

TEST(TreeFrame, VoiceCallPassKeepsFourCallsAndNotifies) {
    for (bool limited : {false, true}) {
        SCOPED_TRACE(limited);
        TreeRig rig(ModelId::qdm04);
        rig.LoadFixture();
        rig.SetCallLimit(limited);
        for (int i = 0; i < 10; ++i) {
            SosEventRecord* e = rig.model->Image().Entry<SosEventRecord>(24, i);
            // Clears what the fixture put in the entry, so that type and number are the only
            // fields that are not zero.
            std::memset(e, 0, sizeof *e);
            // Six calls among ten entries, with gaps, so that the pass has to count calls and not
            // positions: the first four are 0, 2, 3 and 5, which leaves 6 and 8 over the limit.
            const bool call = i == 0 || i == 2 || i == 3 || i == 5 || i == 6 || i == 8;
            e->eventType = call ? 2 : 1;
            std::snprintf(e->phoneNumber, sizeof e->phoneNumber, "11%d", i);
        }
        // The notice comes up during the build, so its answer must be queued first. That no answer
        // is left afterwards shows that the notice did appear.
        if (limited)
            testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog*) {
                EXPECT_EQ(testsupport::LastModalMessage(), wxS("A total amount of voice call numbers is limited to 6!"));
                EXPECT_EQ(testsupport::LastModalCaption(), wxS("Notice!"));
            }));
        rig.Build();
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        // The first four calls keep their type in both rounds, with the limit and without it.
        for (int i : {0, 2, 3, 5}) EXPECT_EQ(rig.model->Image().Entry<SosEventRecord>(24, i)->eventType, 2) << i;
        for (int i : {6, 8}) {
            const SosEventRecord* e = rig.model->Image().Entry<SosEventRecord>(24, i);
            EXPECT_EQ(e->eventType, limited ? 1 : 2) << i;
            // With the limit, an entry turned from call to type 1 also loses its number; without
            // it, the number still starts with the 1 of "11".
            EXPECT_EQ(e->phoneNumber[0] == 0, limited) << i;
        }
        EXPECT_EQ(rig.model->voiceCallNoticePending != 0, limited);
        EXPECT_FALSE(rig.model->HasPendingSettings()) << "the downgrade is not marked";
    }
    // qdm01 has no such pass.
    TreeRig old(ModelId::qdm01);
    old.LoadFixture();
    old.SetCallLimit(true);
    // All six entries are calls here, so the last one, index 5, is past the fourth and would
    // become type 1 if the pass ran for this model.
    for (int i = 0; i < 6; ++i) {
        SosEventRecord* e = old.model->Image().Entry<SosEventRecord>(24, i);
        e->eventType = 2;
        std::snprintf(e->phoneNumber, sizeof e->phoneNumber, "11%d", i);
    }
    old.Build();
    EXPECT_EQ(old.model->Image().Entry<SosEventRecord>(24, 5)->eventType, 2);
}

TEST(TreeFrame, PendingItemsArePaintedInTheNewerModelsOnly) {
    for (ModelId id : {ModelId::qdm03, ModelId::qdm04}) {
        SCOPED_TRACE(ModelName(id));
        TreeRig rig(id);
        rig.LoadFixture();
        // Marked after the fixture is loaded and before the build, since the build does the
        // painting.
        rig.model->MarkSettingChanged(59, 3);
        rig.model->MarkSettingChanged(14, 0);
        rig.Build();
        const bool paints = id == ModelId::qdm04;
        const wxColour red = ModifiedItemColour();
        // In qdm04 the colour goes up from the changed entry to its list's item and on to the
        // root, while entry 2 beside it stays as it was. In qdm03 the same marks paint nothing.
        EXPECT_EQ(rig.tree->GetItemTextColour(rig.Slot(kWhiteListEntrySlot + 3)) == red, paints);
        EXPECT_EQ(rig.tree->GetItemTextColour(rig.Slot(59)) == red, paints);
        EXPECT_EQ(rig.tree->GetItemTextColour(rig.model->rootItem) == red, paints);
        EXPECT_NE(rig.tree->GetItemTextColour(rig.Slot(kWhiteListEntrySlot + 2)), red);
        EXPECT_EQ(rig.tree->GetItemTextColour(rig.Slot(200)) == red, paints) << "parts follow setting 14";
        EXPECT_NE(rig.tree->GetItemTextColour(rig.Slot(4)), red) << "a setting that is not pending";
    }
}

TEST(TreeFrame, RebuildDeletesTheOldDialogsAndForgetsGoneSettings) {
    TreeRig rig(ModelId::qdm04);
    rig.LoadFixture();
    rig.Build();
    // A weak reference becomes null when its window is destroyed, so the dialog can be asked about
    // after the rebuild without touching freed memory.
    wxWeakRef<wxDialog> old(dynamic_cast<wxDialog*>(
        dynamic_cast<ListEntryDialog*>(rig.tree->GetItemData(rig.Slot(kWhiteListEntrySlot)))));
    // Without this check a failed cast would leave the reference null from the start, and the test
    // for deletion below would pass without proving anything.
    ASSERT_TRUE(old);
    ASSERT_TRUE(rig.Slot(24).IsOk());
    // With the marks cleared no setting counts as got, so the second build makes no item for list
    // 24 or the white list, and their slots from the first build must not linger.
    rig.model->ClearSettingMarks();
    rig.Build();
    EXPECT_FALSE(old) << "deleted with its item";
    EXPECT_FALSE(rig.Slot(24).IsOk());
    EXPECT_FALSE(rig.Slot(kWhiteListEntrySlot).IsOk());
}

TEST(TreeFrame, ValuesPastTheirLabelsShowTheirNumber) {
    TreeRig rig(ModelId::qdm04_93);
    rig.LoadFixture();
    // Set after the fixture, which would otherwise overwrite them, and before the build, which
    // turns the values into text.
    rig.model->Image().SetNumber(11, 9);
    rig.model->Image().SetNumber(7, 200);
    rig.model->Image().SetNumber(197, 3);
    rig.Build();
    EXPECT_EQ(rig.Text(rig.Slot(11)), wxS("Automatic answer = 9"));
    EXPECT_EQ(rig.Text(rig.Slot(7)), wxS("White list mode = 200"));
    EXPECT_EQ(rig.Text(rig.Slot(197)), wxS("Low battery warning mode = 3"));
}

TEST(TreeFrame, RandomImagesBuildWithoutFault) {
    // A fixed seed gives the same images and marks on each run, so a failing round can be
    // repeated. Adding or removing a draw changes what comes after it.
    std::mt19937 random(12);
    for (ModelId id : models::kAllModels) {
        SCOPED_TRACE(ModelName(id));
        TreeRig rig(id);
        for (int round = 0; round < 4; ++round) {
            std::uint8_t* data = rig.model->Image().Data();
            for (std::size_t i = 0; i < rig.model->Image().Size(); ++i) data[i] = static_cast<std::uint8_t>(random());
            // Marks about half of the setting and entry pairs as got, so items are built from
            // random bytes beside settings that are missing.
            for (int s = 0; s < 199; ++s)
                for (int e = 0; e < 32; ++e)
                    if (random() & 1) rig.model->MarkSettingReceived(s, e);
            // The two bits of round give the four combinations: 0 has neither firmware nor product
            // code, 1 the firmware, 2 the product code, 3 both.
            rig.SetIdentity(round & 1 ? "KR4S.01.070.0000" : "", round & 2 ? "KXV93EU" : "");
            rig.Build();
            EXPECT_TRUE(rig.model->rootItem.IsOk());
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        }
    }
}

}  // namespace

namespace {

TEST(TreeFrame, FunctionKeysFollowTheKeyCountUpToTheirSlots) {
    // No keys, one, exactly as many as there are slots, and far more than that.
    for (int count : {0, 1, 6, 200}) {
        SCOPED_TRACE(count);
        TreeRig rig(ModelId::qdm04_93);
        // Marks the setting as got, so its item exists even with a count of 0, where no key
        // storage is created.
        rig.model->MarkSettingReceived(181, 0);
        if (count > 0) {
            ASSERT_TRUE(rig.model->Image().CreateUiKeys(count));
            // Key k holds three times its index, so key 0 holds 0 and key 3 holds 9, the values
            // behind the two names checked below. From key 86 on the product wraps in a byte, far
            // past the six keys shown.
            for (int k = 0; k < count; ++k) rig.model->Image().UiKeys()[k] = static_cast<std::uint8_t>(k * 3);
        }
        rig.Build();
        // A count of 200 still gives six children, and a count of 1 gives one.
        EXPECT_EQ(rig.Children(rig.Slot(181)).size(), static_cast<std::size_t>(std::min(count, 6)));
        // The fourth key has an item only when the count is above 3, so its text is not asked for
        // with 0 or 1 keys.
        if (count > 3) { EXPECT_EQ(rig.Text(rig.Slot(kFunctionKeySlot + 3)), wxS("Function key 4 = Ripcord ON/OFF")); }
        if (count > 0) { EXPECT_EQ(rig.Text(rig.Slot(kFunctionKeySlot)), wxS("Function key 1 = Primary function")); }
    }
}

}  // namespace
