// Sleep mode (128), the ManDown sensor mode (36) and motion-sensitive
// positioning (123) exclude one another in the first family's tree: the first
// of them that is on locks the other two (a plain, not bold, item that opens
// nothing). With one of them not got, an item whose lock depends on it stays
// locked until it is got, and says why; an item whose look the settings got
// decide keeps that look.
#include "TreeRig.h"

#include <gtest/gtest.h>

#include <wx/intl.h>

#include <string>
#include <vector>

namespace {

constexpr int kSleep = 128, kSensor = 36, kMotion = 123;
constexpr int kTrio[] = {kSleep, kSensor, kMotion};
constexpr int kNotGot = -1;

struct LockCase {
    const char* name;
    int sleep, sensor, motion;  // 0 off, 1 on, kNotGot
    // The look of the items of 128, 36 and 123: 'E' editable, 'L' locked,
    // 'W' locked until a setting not got is got, saying so; '-' "not read".
    const char* looks;
};

const LockCase kCases[] = {
    // Every one got: the rule as it stands.
    {"SleepOnLocksTheOthers", 1, 1, 1, "ELL"},
    {"SensorOnLocksTheOthers", 0, 1, 1, "LEL"},
    {"MotionOnLocksTheOthers", 0, 0, 1, "LLE"},
    {"AllOffLockNothing", 0, 0, 0, "EEE"},
    // One not got: what the others decide stands, the rest waits.
    {"SensorNotGotWhileSleepIsOn", 1, kNotGot, 1, "E-L"},
    {"SensorNotGotWhileAllElseIsOff", 0, kNotGot, 0, "W-W"},
    {"SleepNotGotWhileSensorIsOn", kNotGot, 1, 1, "-WL"},
    {"SleepNotGotWhileAllElseIsOff", kNotGot, 0, 0, "-WW"},
    {"MotionNotGotWhileSensorIsOn", 0, 1, kNotGot, "LE-"},
    {"MotionNotGotWhileSleepIsOn", 1, 0, kNotGot, "EL-"},
    {"MotionNotGotWhileAllElseIsOff", 0, 0, kNotGot, "WW-"},
    // Two not got: the one left waits for both.
    {"SleepAndSensorNotGot", kNotGot, kNotGot, 1, "--W"},
};

int ValueOf(const LockCase& c, int id) { return id == kSleep ? c.sleep : id == kSensor ? c.sensor : c.motion; }
char LookOf(const LockCase& c, int id) { return c.looks[id == kSleep ? 0 : id == kSensor ? 1 : 2]; }

// A complete read of the fixture but the settings of the case not got (a
// read named them as not arrived), with the case's values in the others.
void ReadCase(QuibModel& model, const LockCase& c) {
    model.MarkNothingGot();
    for (const treerig::Bytes& p : treerig::FixturePackets(std::string(ModelName(model.Model())) + ".pkts"))
        if (ValueOf(c, p[0]) != kNotGot || (p[0] != kSleep && p[0] != kSensor && p[0] != kMotion))
            model.DecodePacket(p.data(), static_cast<int>(p.size()));
    model.ClearNotArrivedMarks();
    for (int id : kTrio) {
        if (ValueOf(c, id) == kNotGot)
            model.MarkSettingNotArrived(id, 0);
        else
            ASSERT_TRUE(model.Image().SetNumber(id, ValueOf(c, id) ? (id == kSleep ? 0x81 : 1) : 0));
    }
}

// What an item waiting for the settings not got adds to its text.
wxString WaitReason(QuibModel& model, const LockCase& c) {
    std::vector<wxString> names;
    for (int id : kTrio)
        if (ValueOf(c, id) == kNotGot) names.push_back(model.SettingName(id));
    if (names.empty()) return wxS(" (locked until");  // matches no item
    const wxString text = names.size() == 1 ? wxString::Format(_("locked until %s is read"), names[0])
                                            : wxString::Format(_("locked until %s and %s are read"), names[0], names[1]);
    return wxS(" (") + text + wxS(")");
}

class SleepSensorLock : public ::testing::TestWithParam<std::tuple<ModelId, LockCase>> {};

TEST_P(SleepSensorLock, ItemsTakeTheLookTheSettingsGotDecide) {
    const auto& [id, c] = GetParam();
    treerig::TreeRig rig(id);
    rig.SetIdentity("KR4A.01.065.0000");  // variant A: the qdm03 shows sleep mode
    QuibModel& model = *rig.model;
    ASSERT_NO_FATAL_FAILURE(ReadCase(model, c));
    rig.Build();
    const wxString reason = WaitReason(model, c);
    for (int setting : kTrio) {
        SCOPED_TRACE(model.SettingName(setting).utf8_string());
        const wxTreeItemId item = rig.Slot(setting);
        const char look = LookOf(c, setting);
        if (look == '-') {
            EXPECT_FALSE(item.IsOk()) << "a setting not got reads \"not read\" and keeps no slot";
            continue;
        }
        ASSERT_TRUE(item.IsOk());
        EXPECT_EQ(rig.tree->IsBold(item), look == 'E') << rig.Text(item);
        EXPECT_EQ(rig.Text(item).EndsWith(reason), look == 'W') << rig.Text(item);
        EXPECT_FALSE(rig.Text(item).Contains(wxS("locked until")) && look != 'W') << rig.Text(item);
    }

    // Once got (a load gives them), the rule of the values stands, and no item
    // says it waits.
    for (int setting : kTrio) {
        if (ValueOf(c, setting) != kNotGot) continue;
        ASSERT_TRUE(model.Image().SetNumber(setting, 0));
        model.MarkSettingChanged(setting, 0);
    }
    rig.Build();
    for (int setting : kTrio) {
        ASSERT_TRUE(rig.Slot(setting).IsOk());
        EXPECT_FALSE(rig.Text(rig.Slot(setting)).Contains(wxS("locked until"))) << rig.Text(rig.Slot(setting));
    }
    // A not-got setting taken as off leaves what the others decide.
    const bool anyOn = c.sleep == 1 || c.sensor == 1 || c.motion == 1;
    int editable = 0;
    for (int setting : kTrio) editable += rig.tree->IsBold(rig.Slot(setting)) ? 1 : 0;
    EXPECT_EQ(editable, anyOn ? 1 : 3);
}

INSTANTIATE_TEST_SUITE_P(FirstFamily, SleepSensorLock,
                         ::testing::Combine(::testing::Values(ModelId::qdm01, ModelId::qdm03), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<ModelId, LockCase>>& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
