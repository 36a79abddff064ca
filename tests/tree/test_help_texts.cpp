// The help table: first match wins, per family; slots that name no item
// match nothing; the children of the wireless group and of "IP Servers".
#include "TestCatalogue.h"
#include "TestSupport.h"
#include "TreeRig.h"
#include "listdialogs/DefaultServers.h"
#include "models/Models.h"
#include "tree/HelpTexts.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <memory>

namespace {

// A hand-made tree holding the items the table names, kept in the model's slots.
class HelpTextTest : public ::testing::Test {
protected:
    // The frame is never shown; it only serves as the parent window of the tree, which is
    // destroyed together with it.
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("help"));
        tree = new wxTreeCtrl(frame, wxID_ANY);
    }
    // The items go while the model still exists, and the model goes before the frame, because it
    // was built with pointers to the frame and the tree.
    void TearDown() override {
        tree->DeleteAllItems();
        model.reset();
        frame->Destroy();
    }
    // Throws away the last tree and model and sets up a new pair, so one test can walk through
    // several models. The returned reference and the ids in gsm, unit, server and rslp hold only
    // until the next call.
    QuibModel& Build(ModelId id) {
        tree->DeleteAllItems();
        model.reset();
        model = treerig::MakeModel(id, frame, tree, DeviceEntry{});
        QuibModel& m = *model;
        m.rootItem = tree->AddRoot(wxS("device"));
        gsm = tree->AppendItem(m.rootItem, wxS("GSM"));
        m.settingItem[4] = tree->AppendItem(gsm, wxS("PIN"));
        m.settingItem[199] = tree->AppendItem(gsm, wxS("ManDown on/off"));
        m.settingItem[205] = tree->AppendItem(gsm, wxS("ManDown pre-alarm"));
        m.settingItem[28] = tree->AppendItem(m.rootItem, wxS("buttons"));
        // Unit 1 gets no slot, so its help can only be found through its parent in slot 28; server
        // and RSLP below depend on slot 156 in the same way.
        unit = tree->AppendItem(m.settingItem[28], wxS("Unit 1"));
        m.settingItem[156] = tree->AppendItem(m.rootItem, wxS("IP Servers"));
        m.settingItem[45] = tree->AppendItem(m.settingItem[156], wxS("Id"));
        server = tree->AppendItem(m.settingItem[156], wxS("server"));
        rslp = tree->AppendItem(m.settingItem[156], wxS("RSLP"));
        // A grandchild of slot 156 with a slot of its own: its help has to come from slot 9, not
        // from the group above it.
        m.settingItem[9] = tree->AppendItem(rslp, wxS("Header translation"));
        return m;
    }
    wxString Help(const wxTreeItemId& item) { return tree::HelpText(*model, item); }

    // The wording has to equal the table's text character for character, host included, because it
    // serves both as the expected help and as the key of a catalogue.
    static wxString ServerText(const char* service, const char* host) {
        return wxString::Format(wxS("The IP address that is used in GPRS communication (For Quib %s '%s'). If "
                                    "www-format address is used, you may need to configure appropriate DNS server "
                                    "address of you ISP. Maximum length is 59 character."),
                                service, host);
    }

    wxFrame* frame = nullptr;
    wxTreeCtrl* tree = nullptr;
    std::unique_ptr<QuibModel> model;
    wxTreeItemId gsm, unit, server, rslp;
};

TEST_F(HelpTextTest, EachFamilyHasItsTexts) {
    // The cases hold pointers to these two strings, so they have to outlive the loop.
    const wxString trackdesk = ServerText("trackdesk", defaultservers::kTrackdeskHost);
    const wxString outpost = ServerText("Outpost", defaultservers::kOutpostHost);
    struct Case {
        ModelId model;
        const char* pin;
        const char* unit;
        const wxString* servers;  // null: no help
        const char* manDown;
    } cases[] = {
        {ModelId::qdm01, "SIM security code.", "QUIB Button ID", nullptr, "ManDown"},
        {ModelId::qdm03, "SIM security code.", "QUIB Button ID", &trackdesk, "mandown"},
        {ModelId::qdm04, "Sim security code.", "Wireless button ID.", &outpost, "mandown"},
        {ModelId::qdm04_92, "Sim security code.", "Wireless button ID.", &outpost, "mandown"},
        {ModelId::qdm04_93, "Sim security code.", "Wireless button ID.", &outpost, "mandown"},
        {ModelId::qdm05_94, "Sim security code.", "Wireless button ID.", &outpost, "mandown"},
    };
    for (const Case& c : cases) {
        QuibModel& m = Build(c.model);
        const char* name = ModelName(c.model);
        EXPECT_EQ(Help(m.rootItem), wxS("Double click to expand/collapse all.")) << name;
        EXPECT_EQ(Help(m.settingItem[4]), wxString::FromAscii(c.pin)) << name;
        EXPECT_EQ(Help(unit), wxString::FromAscii(c.unit)) << name;
        // The pointer is null for qdm01, so there both children of slot 156 without a slot are
        // expected to give an empty string.
        const wxString serverHelp = c.servers ? *c.servers : wxString();
        EXPECT_EQ(Help(server), serverHelp) << name;
        EXPECT_EQ(Help(rslp), serverHelp) << name << ": the RSLP group is a child of IP Servers";
        // Items under IP Servers with rows of their own keep their texts.
        EXPECT_EQ(Help(m.settingItem[45]), wxS("Defines the ID used in GPRS communications (0...24 character)"));
        // Contains minds the case of letters, so ManDown for qdm01 and mandown for the others are
        // told apart.
        EXPECT_TRUE(Help(m.settingItem[199]).Contains(wxString::FromAscii(c.manDown))) << name;
        EXPECT_TRUE(Help(m.settingItem[9]).StartsWith(wxS("Defines if RSLP command headers"))) << name;
        // Groups and items without a row have no help.
        EXPECT_TRUE(Help(gsm).empty()) << name;
        // Slot 28 has no text although its child does, and slot 205 shows that filling a slot is
        // not enough to get help.
        EXPECT_TRUE(Help(m.settingItem[28]).empty()) << name;
        EXPECT_TRUE(Help(m.settingItem[156]).empty()) << name;
        EXPECT_TRUE(Help(m.settingItem[205]).empty()) << name;
    }
}

TEST_F(HelpTextTest, EmptySlotsMatchNothing) {
    QuibModel& m = Build(ModelId::qdm04);
    // Two invalid ids compare equal, and Build leaves slots such as 139 empty, so a lookup by
    // plain comparison would take this id for an empty slot's item.
    EXPECT_TRUE(Help(wxTreeItemId()).empty());
    // Without a wireless group its former entries match nothing.
    m.settingItem[28] = wxTreeItemId();
    // The parent is still in the tree, but no slot points to it.
    EXPECT_TRUE(Help(unit).empty());
    m.rootItem = wxTreeItemId();
    // The root has no parent and slot 28 is empty by now, so comparing those two invalid ids would
    // give the root the text of a wireless button.
    EXPECT_TRUE(Help(tree->GetRootItem()).empty());
}

// Each server text is one catalogue key, host included: a catalogue keyed so
// is used for every item that shows it, in every model that has it, and the
// shipped German catalogue is such a one.
TEST_F(HelpTextTest, ServerTextsAreLookedUpWhole) {
    const wxString trackdesk = ServerText("trackdesk", defaultservers::kTrackdeskHost);
    const wxString outpost = ServerText("Outpost", defaultservers::kOutpostHost);
    struct Catalogue {
        const char* what;
        std::string bytes;
        const char* trackdeskStart;  // how the translations begin
        const char* outpostStart;
    } catalogues[] = {
        {"keyed by the whole texts",
         testsupport::CompiledCatalogue({{trackdesk.utf8_string(), "Hilfe trackdesk"},
                                         {outpost.utf8_string(), "Hilfe Outpost"}}),
         "Hilfe trackdesk", "Hilfe Outpost"},
        {"shipped German", testsupport::FileBytes(QUIB_BINARY_DIR "/de/quib_configure.mo"),
         "Die IP-Adresse", "Die IP-Adresse"},
    };
    for (const Catalogue& catalogue : catalogues) {
        SCOPED_TRACE(catalogue.what);
        testsupport::ScopedCatalogue installed(catalogue.bytes);
        ASSERT_TRUE(installed.loaded);
        const wxString germanTrackdesk = wxGetTranslation(trackdesk);
        const wxString germanOutpost = wxGetTranslation(outpost);
        // wxGetTranslation gives the source text back when the key is missing, so a German start
        // proves that the whole text was found.
        EXPECT_TRUE(germanTrackdesk.StartsWith(catalogue.trackdeskStart)) << germanTrackdesk.utf8_string();
        EXPECT_TRUE(germanOutpost.StartsWith(catalogue.outpostStart)) << germanOutpost.utf8_string();

        for (ModelId id : models::kAllModels) {
            QuibModel& m = Build(id);
            const char* name = ModelName(id);
            // For qdm01 the text belongs to the item in slot 139, which Build does not create;
            // server and RSLP have no help there, hence the continue.
            if (id == ModelId::qdm01) {
                m.settingItem[139] = tree->AppendItem(m.settingItem[156], wxS("Server"));
                EXPECT_EQ(Help(m.settingItem[139]).utf8_string(), germanTrackdesk.utf8_string()) << name;
                continue;
            }
            // Both shipped translations are checked for the same beginning, so only this
            // comparison of whole strings tells the two hosts apart.
            const wxString& expected = id == ModelId::qdm03 ? germanTrackdesk : germanOutpost;
            EXPECT_EQ(Help(server).utf8_string(), expected.utf8_string()) << name;
            EXPECT_EQ(Help(rslp).utf8_string(), expected.utf8_string()) << name;
        }
    }
}

}  // namespace
