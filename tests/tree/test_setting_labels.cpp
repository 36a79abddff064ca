// What windows call a setting (tree::SettingLabels) is what the tree shows:
// the text before " = " of the setting's item, or the whole text of an item
// without a value (a list's group, a heading); where two items share that
// text, it goes with the text of the item that holds it.
#include "TreeRig.h"

#include "tree/SettingLabel.h"
#include "tree/TreeRows.h"

#include <gtest/gtest.h>

namespace {

using treerig::TreeRig;

// The label part of an item's text: the text before " = ", without the
// spaces a caption may carry.
wxString LabelPartOf(wxString text) {
    const int equals = text.Find(wxS(" = "));
    if (equals != wxNOT_FOUND) text = text.Left(equals);
    return text.Trim(false).Trim(true);
}

TEST(SettingLabels, AreWhatTheTreeShowsForEverySettingItemOfEveryModel) {
    for (ModelId id : models::kAllModels) {
        SCOPED_TRACE(ModelName(id));
        TreeRig rig(id);
        rig.SetIdentity("KR4B.01.065.0000");
        rig.LoadFixture();
        rig.Build();
        const tree::SettingLabels labels(*rig.model);
        int compared = 0;
        for (int setting = 0; setting < SettingCatalogue::kSettingCount; ++setting) {
            const wxTreeItemId item = rig.Slot(setting);
            if (!item.IsOk()) continue;
            const wxString label = LabelPartOf(rig.Text(item));
            const wxString held = label + wxS(" in ") + LabelPartOf(rig.Text(rig.tree->GetItemParent(item)));
            EXPECT_TRUE(labels.Shown(setting) == label || labels.Shown(setting) == held)
                << "setting " << setting << ": " << rig.Text(item).utf8_string() << " named "
                << labels.Shown(setting).utf8_string();
            ++compared;
        }
        EXPECT_GT(compared, 40);
        // A setting shown only as a part of another's item goes by the part's name.
        if (rig.Slot(tree::kRipcordReplugSlot).IsOk()) {
            EXPECT_EQ(labels.Shown(169), LabelPartOf(rig.Text(rig.Slot(tree::kRipcordReplugSlot))));
        }
    }
}

TEST(SettingLabels, NameListsByTheirGroupPartsByTheirNameAndFollowTheModelsCatalogue) {
    struct Case {
        ModelId model;
        int setting;
        const char* label;
    };
    const Case cases[] = {
        {ModelId::qdm04, 29, "Event start delay"},
        {ModelId::qdm04, 24, "SOS Events"},            // a list: its group's caption
        {ModelId::qdm04, 58, "Assistance Numbers"},
        {ModelId::qdm04, 59, "White List"},
        {ModelId::qdm04, 156, "IP Servers"},
        {ModelId::qdm04, 157, "Environment"},
        {ModelId::qdm04, 144, "Internal RSLP Commands"},
        {ModelId::qdm01, 144, "Internal RSLP Commands"},
        {ModelId::qdm01, 28, "QUIB Button wireless alarms"},  // the caption's leading space dropped
        {ModelId::qdm04, 28, "Wireless remote unit"},         // the second family's own name
        {ModelId::qdm01, 157, ""},                            // no group in qdm01: no label
        {ModelId::qdm04_92, 164, ""},                         // its parts hang on an item the model lacks
        {ModelId::qdm04, 34, "Use Google format"},            // its one part the tree shows
        {ModelId::qdm04, 133, "QUIB Beacon location enabled"},
        {ModelId::qdm04, 159, "Environment, tones"},          // shown in the environments' entries
        {ModelId::qdm01, 159, ""},
        {ModelId::qdm04, 190, "Display date, easy mode status texts"},  // edited from the date format
        {ModelId::qdm04_92, 190, ""},
        {ModelId::qdm04, 10, "Header translation, response headers"},  // set with setting 9
        {ModelId::qdm04, 9, "Header translation"},
        {ModelId::qdm04, 124, "Motion sensitivity in GPS/GNSS"},        // two items of one text
        {ModelId::qdm04, 41, "Motion sensitivity in ManDown Alarm"},
        {ModelId::qdm04, 3, "Name at the tree's root"},       // the root's whole text
        {ModelId::qdm04, 55, ""},                             // no item in any model
        {ModelId::qdm04, 169, "Replug cancellation enabled"},
        {ModelId::qdm04, 131, "Amber alert"},
        {ModelId::qdm04, 60, ""},                             // no item, no name
        {ModelId::qdm04, 199, ""},
        {ModelId::qdm04, -1, ""},
    };
    for (const Case& c : cases) {
        TreeRig rig(c.model);
        EXPECT_EQ(tree::SettingLabels(*rig.model).Shown(c.setting), wxString::FromUTF8(c.label))
            << ModelName(c.model) << " " << c.setting;
    }
}

}  // namespace
