// The gates of the positioning, server, RSLP, ManDown, amber-alert,
// environment, short-range and Wi-Fi items over features 0, 2, 3 and 6,
// variants E, A and S, the firmware references and the hardware code; the
// server count; and the value texts that read a value in a way of their own.
#include "TreeRig.h"

#include "listdialogs/ListEntryDialog.h"
#include "codec/Records.h"
#include "tree/TreeRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using treerig::TreeRig;
using namespace tree;

// Bit k stands for feature kind k, so this mask grants kinds 0 to 31.
constexpr std::uint32_t kAllFeatures = 0xFFFFFFFFu;
// Clears one bit and leaves the others: Without(2) is 0xFFFFFFFB. The kind has to lie between 0
// and 31, as a wider shift is undefined.
constexpr std::uint32_t Without(int kind) { return kAllFeatures & ~(1u << kind); }

const ModelId m01 = ModelId::qdm01, m03 = ModelId::qdm03, m04 = ModelId::qdm04, m92 = ModelId::qdm04_92,
              m93 = ModelId::qdm04_93, m94 = ModelId::qdm05_94;

// An item whose gate is closed leaves its slot invalid, so this tells whether the build made the
// item.
bool Slot(TreeRig& r, int slot) { return r.Slot(slot).IsOk(); }
// Gives an empty string for an item that was not built, so comparing with a label also fails when
// the item is missing.
wxString Text(TreeRig& r, int slot) { return r.Text(r.Slot(slot)); }
// Counts direct children only. Zero means either no group or an empty one.
size_t Entries(TreeRig& r, int list) { return r.Slot(list).IsOk() ? r.Children(r.Slot(list)).size() : 0; }
// A reference to the first byte of a setting in the model's image, for writing between the fixture
// and the build. The pointer is not checked, so the setting needs a field in that image.
std::uint8_t& Byte(TreeRig& r, int id) { return *r.model->Image().Field(id); }

// The environment entries' profile names, in order.
wxString Profiles(TreeRig& r) {
    // Each name is the text before the first colon, or the whole text without one, and gets a
    // semicolon behind it, the last one too. Without group 157 the result is empty.
    wxString out;
    if (!r.Slot(157).IsOk()) return out;
    for (const wxTreeItemId& entry : r.Children(r.Slot(157))) out << r.Text(entry).BeforeFirst(':') << ";";
    return out;
}

// The model, firmware and features decide which gates open, prepare alters the loaded values, and
// holds looks at the finished tree. A nullptr for prepare becomes an empty std::function, which
// tests as false.
struct GateCase {
    const char* what;
    ModelId model;
    const char* firmware;
    std::uint32_t features;
    std::function<void(TreeRig&)> prepare;  // after the fixture, before the build (may be null)
    std::function<bool(TreeRig&)> holds;
};

// The cases, one test each, named by what they show.
const std::vector<GateCase>& ItemGatesCases() {
    // The firmware for cases that test something else: the letter after KR4 is the variant, here
    // B, and 01.065 lies above the references 01.045 and 01.050 tried below. The table is a static
    // local, built once, so references into it stay valid for every test.
    const char* fw = "KR4B.01.065.0000";
    static const std::vector<GateCase> cases = {
        // Feature 0: the positioning groups and their items.
        {"GPS items with kind 0", m92, fw, kAllFeatures, nullptr,
         [](TreeRig& r) { return Slot(r, 13) && Slot(r, 12) && Slot(r, 170) && Slot(r, 184) && Slot(r, 120); }},
        {"no GPS item without kind 0", m92, fw, Without(0), nullptr,
         [](TreeRig& r) { return !Slot(r, 13) && !Slot(r, 12) && !Slot(r, 123) && !Slot(r, 120); }},
        {"qdm01 has no economy mode", m01, fw, kAllFeatures, nullptr, [](TreeRig& r) { return !Slot(r, 170); }},
        // Feature 2: motion items in the GPS group, the ManDown group and item 180.
        {"motion items with kind 2", m03, fw, kAllFeatures, nullptr, [](TreeRig& r) { return Slot(r, 123) && Slot(r, 124); }},
        {"no motion items without kind 2", m03, fw, Without(2), nullptr,
         [](TreeRig& r) { return Slot(r, 13) && !Slot(r, 123) && !Slot(r, 124); }},
        {"180 under ManDown in qdm05_94", m94, fw, kAllFeatures, nullptr,
         [](TreeRig& r) { return r.Children(r.Slot(kManDownGroupSlot)).back() == r.Slot(180); }},
        {"no 180 without kind 2", m94, fw, Without(2), nullptr, [](TreeRig& r) { return !Slot(r, 180); }},
        {"qdm04 has no 180", m04, fw, kAllFeatures, nullptr, [](TreeRig& r) { return !Slot(r, 180); }},
        {"amber alert without kind 2", m92, fw, Without(2), nullptr,
         [](TreeRig& r) { return !Slot(r, kManDownGroupSlot) && Slot(r, 131) && Slot(r, 228); }},
        // Feature 3: the short-range group, its buttons and switches, profile 3.
        {"SRD items with kind 3", m04, fw, kAllFeatures, nullptr,
         [](TreeRig& r) { return Entries(r, 28) == 5 && Slot(r, 235) && Slot(r, 236) && Slot(r, 143) && Slot(r, 192); }},
        {"no SRD item without kind 3", m04, fw, Without(3), nullptr,
         [](TreeRig& r) { return !Slot(r, 28) && !Slot(r, 235) && !Slot(r, 143) && Slot(r, 162); }},
        {"NFC without kind 3", m94, fw, Without(3), nullptr, [](TreeRig& r) { return Slot(r, 198); }},
        {"no SRD profile without kind 3", m03, fw, Without(3), nullptr,
         [](TreeRig& r) { return Profiles(r) == wxS("Normal;Hands free;SOS key;Alarm ManDown function;Amber alert;"); }},
        {"beacon items need 133", m01, fw, kAllFeatures,
         [](TreeRig& r) { r.model->ClearSettingMarks(); r.model->MarkSettingReceived(143, 0); r.model->MarkSettingReceived(28, 0); },
         [](TreeRig& r) { return Slot(r, 28) && !Slot(r, 235) && !Slot(r, 143); }},
        // Feature 6: Wi-Fi and BLE locations.
        {"Wi-Fi items with kind 6", m94, fw, kAllFeatures, nullptr,
         [](TreeRig& r) { return Slot(r, 194) && Slot(r, 195) && Slot(r, 196); }},
        {"no Wi-Fi item without kind 6", m94, fw, Without(6), nullptr,
         [](TreeRig& r) { return !Slot(r, kWifiGroupSlot) && !Slot(r, 194); }},
        // Variant E.
        {"qdm03 on E: sensor mode as on/off", m03, "KR4E.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return Text(r, 36) == wxS("Sensor mode = ON"); }},
        {"qdm04 on E: sensor mode by name", m04, "KR4E.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return Text(r, 36) == wxS("Sensor mode = Enabled ON"); }},
        {"qdm92 on E: amber mode alone, as on/off", m92, "KR4E.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return Text(r, 228) == wxS("Mode = ON") && !Slot(r, 229) && !Slot(r, 230); }},
        {"qdm92 on A: all three amber parts", m92, "KR4A.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return Slot(r, 228) && Slot(r, 229) && Slot(r, 230); }},
        {"qdm01 on E: all three amber parts", m01, "KR4E.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return Slot(r, 228) && Slot(r, 229) && Slot(r, 230); }},
        {"self-test on E in qdm03", m03, "KR4E.01.045.0000", kAllFeatures, nullptr, [](TreeRig& r) { return Slot(r, 146); }},
        {"no self-test on E in qdm04_93", m93, "KR4E.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return !Slot(r, 146) && !Slot(r, 231); }},
        {"no self-test on E in qdm01", m01, "KR4E.01.045.0000", kAllFeatures, nullptr, [](TreeRig& r) { return !Slot(r, 146); }},
        // Variant A.
        {"no self-test on A", m92, "KR4A.01.045.0000", kAllFeatures, nullptr, [](TreeRig& r) { return !Slot(r, 146); }},
        {"self-test on B", m04, "KR4B.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return Slot(r, 146) && Slot(r, 233); }},
        // Variant S.
        {"no amber group on S", m03, "KR4S.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return !Slot(r, 131) && !Slot(r, 228) && !Slot(r, 134); }},
        {"no SRD nor amber profile on S", m92, "KR4S.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return Profiles(r) == wxS("Normal;Hands free;SOS key;Alarm ManDown function;"); }},
        // Firmware references.
        {"qdm04 amber mode names from 01.050", m04, "KR4B.01.050.0000", kAllFeatures,
         [](TreeRig& r) { Byte(r, 131) = 1 << 2; }, [](TreeRig& r) { return Text(r, 228) == wxS("Mode = Interactive"); }},
        {"qdm04 amber mode on/off before 01.050", m93, "KR4B.01.049.0000", kAllFeatures,
         [](TreeRig& r) { Byte(r, 131) = 1 << 2; }, [](TreeRig& r) { return Text(r, 228) == wxS("Mode = ON"); }},
        {"server security shown from 01.045", m04, "KR4B.01.045.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return r.Text(r.Children(r.Slot(156))[3]).Contains(wxS("Security:")); }},
        {"no server security before 01.045", m04, "KR4B.01.044.0000", kAllFeatures, nullptr,
         [](TreeRig& r) { return !r.Text(r.Children(r.Slot(156))[3]).Contains(wxS("Security:")); }},
        // Hardware code (qdm01 AGNSS modes).
        {"qdm01 AGNSS modes on a matching code", m01, fw, kAllFeatures,
         [](TreeRig& r) {
             // The count takes the terminating NUL along. This code and the one in the next case
             // differ in the 1 among the zeros: with the same mode byte of 1, the item reads
             // Legacy AGNSS here and ON there.
             std::memcpy(r.model->hardwareCode, "QDMX3000000010000000000", 24);
             Byte(r, 120) = 1;
         },
         [](TreeRig& r) { return Text(r, 120) == wxS("AGNSS mode = Legacy AGNSS"); }},
        {"qdm01 AGNSS on/off on another code", m01, fw, kAllFeatures,
         [](TreeRig& r) {
             std::memcpy(r.model->hardwareCode, "QDMX3000000000000000000", 24);
             Byte(r, 120) = 1;
         },
         [](TreeRig& r) { return Text(r, 120) == wxS("AGNSS mode = ON"); }},
        {"qdm03 AGNSS modes by name", m03, fw, kAllFeatures, [](TreeRig& r) { Byte(r, 120) = 2; },
         [](TreeRig& r) { return Text(r, 120) == wxS("AGNSS mode = Long-Term AGNSS"); }},
        {"an AGNSS mode beyond the table shows its number", m03, fw, kAllFeatures, [](TreeRig& r) { Byte(r, 120) = 9; },
         [](TreeRig& r) { return Text(r, 120) == wxS("AGNSS mode = 9"); }},
        {"newer AGNSS mode beyond the table shows its number", m93, fw, kAllFeatures, [](TreeRig& r) { Byte(r, 120) = 3; },
         [](TreeRig& r) { return Text(r, 120) == wxS("AGNSS mode = 3"); }},
    };
    return cases;
}

// Turns the index into the case's description, so "no self-test on A" becomes no_self_test_on_A.
// Descriptions that differ only in punctuation would give the same name, and gtest demands unique
// ones.
std::string ItemGatesCaseName(const ::testing::TestParamInfo<std::size_t>& info) {
    return treerig::TestNameOf(ItemGatesCases().at(info.param).what);
}

// The parameter is an index into the table, not the case itself; the naming function and the test
// body look up the same row with it.
class ItemGates : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ItemGates, Matrix) {
    const GateCase& c = ItemGatesCases().at(GetParam());
    {
        SCOPED_TRACE(c.what);
        TreeRig rig(c.model);
        rig.SetIdentity(c.firmware);
        rig.SetFeatures(c.features);
        rig.LoadFixture();
        // Comes after the fixture, so that decoding does not overwrite the bytes it writes, and
        // before Build, so that the tree is made from them.
        if (c.prepare) c.prepare(rig);
        rig.Build();
        EXPECT_TRUE(c.holds(rig));
    }
}
// The range ends before size(), so a row added to the table becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, ItemGates, ::testing::Range(std::size_t{0}, ItemGatesCases().size()), ItemGatesCaseName);

// The newer models show the server slots below the count the device reports,
// never past the list, without the fourth; qdm03 always shows three.
TEST(ServerEntries, FollowTheReportedCount) {
    // Counts of 4 and 200 both give three entries on the newer models and 0 gives none, while
    // qdm03 gives three whatever the count.
    struct Case {
        ModelId model;
        std::uint8_t count;
        size_t entries;
        bool children;  // connection mode and reconnect interval under entry 0
    } cases[] = {
        {m04, 0, 0, false}, {m04, 1, 1, true}, {m92, 4, 3, true}, {m93, 200, 3, true}, {m03, 0, 3, false}, {m03, 200, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModelName(c.model)) + " count " + std::to_string(c.count));
        TreeRig rig(c.model);
        rig.SetIdentity("KR4B.01.065.0000");
        rig.LoadFixture();
        // The count for the whole list lies in index_max of the first server's record, so one
        // write is enough.
        rig.model->Image().Entry<MessageServerRecord>(156, 0)->index_max = c.count;
        rig.Build();
        // The group also holds items that are no servers, so only children with a ListEntryDialog
        // as their data are counted; an item without data casts to null and is left out.
        size_t entries = 0;
        for (const wxTreeItemId& child : rig.Children(rig.Slot(156)))
            if (dynamic_cast<ListEntryDialog*>(rig.tree->GetItemData(child))) ++entries;
        EXPECT_EQ(entries, c.entries);
        // qdm03 has both items too, but its children flag is false because they are not under
        // entry 0, so the model is named here.
        EXPECT_EQ(Slot(rig, 57) && Slot(rig, 56), c.children || c.model == m03);
        // Three other items come before the servers, so index 3 is entry 0; with a count of 0
        // there is no entry to look for.
        if (c.children) { EXPECT_EQ(rig.tree->GetItemParent(rig.Slot(57)), rig.Children(rig.Slot(156))[3]); }
    }
}

// Only the profiles the newer models received are shown.
TEST(EnvironmentEntries, NewerModelsShowTheReceivedProfiles) {
    TreeRig rig(m04);
    rig.SetIdentity("KR4B.01.065.0000");
    rig.LoadFixture();
    // Bits 0, 1 and 4 give the mask 0x13. The SOS key is profile 2 and the short-range one profile
    // 3, so both are missing from the expected names. Written after the fixture, the mask replaces
    // what the load left.
    rig.model->receivedEnvironments = (1u << 0) | (1u << 1) | (1u << 4);
    rig.Build();
    EXPECT_EQ(Profiles(rig), wxS("Normal;Hands free;Alarm ManDown function;"));
}

TEST(ValueTexts, ReadTheirValuesTheirOwnWay) {
    struct Case {
        ModelId model;
        int id;
        // Not every value has a name: 3 in setting 57 shows as the number, while 2 in setting 54
        // shows as ON.
        std::uint8_t value;
        // The item read back, which need not have the setting's own number, as one byte can fill
        // several items. In setting 133 the value 2, binary 10, gives OFF for the first switch and
        // ON for the second; in 146 the value 5, binary 101, gives OFF for the second part and ON
        // for the third.
        int slot;
        const char* text;
    } cases[] = {
        {m03, 9, '?', 9, "Header translation = OFF"},
        {m03, 9, 0, 9, "Header translation = ON"},
        {m04, 34, 1, kRslpSecondPartSlot, "Use Google format = OFF"},
        {m04, 34, 2, kRslpSecondPartSlot, "Use Google format = ON"},
        {m92, 44, 2, 44, "Mode = 2"},
        {m92, 54, 2, 54, "International roaming blocking = ON"},
        {m94, 57, 3, 57, "Connection mode = 3"},
        {m94, 186, 4, 186, "Beacon sort & send = 4"},
        {m01, 35, 3, 35, "Alerts when = No movement"},
        {m01, 35, 0, 35, "Alerts when = 0"},
        {m03, 133, 2, kBeaconSwitchSlot, "QUIB Beacon location enabled = OFF"},
        {m03, 133, 2, kBeaconSwitchSlot + 1, "Tag/Door Sensor enabled = ON"},
        {m01, 133, 2, kBeaconSwitchSlot + 1, "QUIB Tag enabled = ON"},
        {m92, 162, 3, kChargingPartSlot + 1, "Turn on when removed from charging station = ON"},
        {m03, 146, 5, kSelfTestPartSlot + 1, "Wait ACK = OFF"},
        {m03, 146, 5, kSelfTestPartSlot + 2, "Power off when docked = ON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModelName(c.model)) + " " + std::to_string(c.id));
        TreeRig rig(c.model);
        rig.SetIdentity("KR4B.01.065.0000");
        rig.LoadFixture();
        // Replaces only the first byte; any further bytes of the setting keep the fixture's
        // values.
        Byte(rig, c.id) = c.value;
        rig.Build();
        EXPECT_EQ(Text(rig, c.slot), wxString::FromUTF8(c.text));
    }
}

TEST(ValueTexts, MinutesDropTheRemainder) {
    TreeRig rig(m03);
    rig.LoadFixture();
    std::uint8_t* field = rig.model->Image().Field(136);
    // Clears all four bytes first, so no higher byte from the fixture adds to the value. With 119
    // in the lowest byte the setting is 119 seconds, and 119 / 60 gives 1 with 59 left over;
    // rounding would give 2.
    std::memset(field, 0, 4);
    field[0] = 119;
    rig.Build();
    EXPECT_EQ(Text(rig, 136), wxS("Pre-alarm time = 1"));
}

}  // namespace
