// "Save to file" after "Read from device", in a settings window on an
// emulated device of every model: a complete read's file, and a file window's
// save of it, stay as they have always been printed; a read that names
// settings as not arrived gives a file that holds no value for them, and the
// save names them; an edit, a load, an arrival or a later complete read give
// them again.
#include "../e2e/e2e_fixture.h"

#include "FixturePackets.h"
#include "ListBoxAnswer.h"
#include "ServerCountBox.h"
#include "files_support.h"
#include "files/SettingsFileKeys.h"
#include "files/SettingsFileTravel.h"
#include "editing/EasyModeTextsDialog.h"
#include "editing/GetLimitedOnOffSetting.h"
#include "editing/GetTimeFromUserDialog.h"
#include "listdialogs/EnvironmentDialog.h"
#include "listdialogs/MessageServerDialog.h"
#include "listdialogs/WhiteListDialog.h"
#include "tree/TreeRows.h"
#include "session/ListMessageBox.h"
#include "session/SettingNames.h"

#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {


using D = SettingsDialog;
using settingsrig::Bytes;

using filestest::CaseNames;
using filestest::Contents;
using filestest::ModelParamName;

std::string GoldenPath(ModelId model) {
    return std::string(QUIB_TEST_DATA_DIR) + "/files/" + ModelName(model) + "_read.quib";
}

// The elements of a saved file by name and index ("white_list[3]"; "[]" for
// an element without one), each with its attributes by name.
using Attributes = std::map<std::string, std::string>;
using Elements = std::map<std::string, Attributes>;

Elements ElementsOf(const std::string& text) {
    Elements elements;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t open = line.find('<');
        if (line.compare(0, 9, "        <") != 0 || open != 8) continue;
        std::size_t at = line.find_first_of(" /", open);
        const std::string name = line.substr(open + 1, at - open - 1);
        Attributes attributes;
        for (at = line.find_first_not_of(' ', at); at != std::string::npos && line[at] != '/';
             at = line.find_first_not_of(' ', at)) {
            const std::size_t equals = line.find('=', at);
            const char quote = line[equals + 1];
            const std::size_t close = line.find(quote, equals + 2);
            attributes[line.substr(at, equals - at)] = line.substr(equals + 2, close - equals - 2);
            at = close + 1;
        }
        const auto index = attributes.find("index");
        elements[name + "[" + (index == attributes.end() ? std::string() : index->second) + "]"] = attributes;
    }
    return elements;
}

// The setting number a box gives a name: "White List (59)" is 59.
int NumberOf(const wxString& name) {
    long number = -1;
    const int open = name.Find('(', true);
    return open != wxNOT_FOUND && name.Mid(open + 1).BeforeFirst(')').ToLong(&number) ? static_cast<int>(number) : -1;
}

std::set<int> NumbersOf(const wxArrayString& names) {
    std::set<int> numbers;
    for (const wxString& name : names) numbers.insert(NumberOf(name));
    return numbers;
}

// What the emulated device does not answer: a single setting, one list
// entry, or every entry of a list; and the element (or the attribute of it)
// that a file saved after the read lacks for it.
constexpr int kSingle = -1;
constexpr int kEvery = -2;
struct Withheld {
    int id;
    int entry;
    const char* element;
    const char* attribute = nullptr;
    int fromEntry = 0;  // for an attribute of every entry: the entries from this one on
};
// The environments' tones: each environment's element gives its own, from
// the first environment that has one.
const Withheld kEveryTone = {159, kSingle, "environment", "value.tone", 2};

// The read's box for servers that count five where the list holds four
// (`aboveList`), or four in the low nibble only.
wxString OddServerCountBox(bool aboveList) { return testsupport::OddServerCountBox(aboveList ? 0x55 : 0x04); }

using testsupport::IsWithheld;

// True when the file gives nothing of `w`: no element, or no attribute.
bool Lacks(const Elements& file, const Withheld& w) {
    for (const auto& [key, attributes] : file) {
        if (key.compare(0, key.find('['), w.element) != 0) continue;
        const auto index = attributes.find("index");
        if (w.entry >= 0 && (index == attributes.end() || index->second != std::to_string(w.entry))) continue;
        if (w.fromEntry > 0 && index != attributes.end() && std::stoi(index->second) < w.fromEntry) continue;
        if (!w.attribute || attributes.count(w.attribute)) return false;
    }
    return true;
}

std::vector<std::uint8_t> IdsOf(const std::vector<Withheld>& withheld, std::vector<std::uint8_t> more = {}) {
    for (const Withheld& w : withheld) more.push_back(static_cast<std::uint8_t>(w.id));
    std::sort(more.begin(), more.end());
    more.erase(std::unique(more.begin(), more.end()), more.end());
    return more;
}

// An entry the window has not got, whose item reads "not read" and whose
// window does not edit it, is one of a list the read's box named; a value an
// item reads "not read" for is one of a setting it named. Every other entry
// the window has got.
void ExpectNotReadOnlyForWhatWasNamed(QuibModel& model, const wxTreeItemId& item, const std::set<int>& named) {
    wxTreeCtrl& tree = *model.GetTree();
    if (const auto* entry = dynamic_cast<const ListEntryDialog*>(tree.GetItemData(item))) {
        const std::vector<int> ids = entry->MarkedSettings();
        const bool anyNamed = std::any_of(ids.begin(), ids.end(), [&named](int id) { return named.count(id) > 0; });
        if (tree.GetItemText(item).Contains(wxS("not read"))) {
            EXPECT_TRUE(anyNamed) << tree.GetItemText(item);
        }
        if (!named.count(ids.front())) {
            EXPECT_FALSE(model.IsEntryNotGot(ids.front(), entry->GetIndex())) << tree.GetItemText(item);
        }
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        ExpectNotReadOnlyForWhatWasNamed(model, child, named);
}

class SaveAfterRead : public e2e::EndToEndTest {
protected:
    void TearDown() override {
        if (fileWindow) fileWindow->Destroy();
        testsupport::PumpUntil([this] { return !fileWindow; }, 3000);
        e2e::EndToEndTest::TearDown();
    }

    // The second family's four message servers: as the device stores them,
    // and shown in the tree.
    static constexpr int kServers = 4;
    std::vector<Bytes> StoredServers() {
        std::vector<Bytes> servers;
        for (int i = 0; i < kServers; ++i) servers.push_back(StoredEntry(156, i));
        return servers;
    }
    void EveryServerShown() {
        EXPECT_TRUE(Model().IsSettingPresent(156));
        for (int i = 0; i < kServers - 1; ++i) EXPECT_TRUE(EntryItem(156, i).IsOk()) << "server " << i;
    }

    // "Save to file" of `on` into the test's folder; the file's bytes.
    std::string Save(D& on, const std::string& name) { return filestest::SaveToFile(on, dialogs, name); }


    // Plugs a device of `model` that withholds `common` and `more`, opens its
    // window and reads, the box naming them; what is withheld.
    std::vector<Withheld> ReadWithout(ModelId model, std::vector<Withheld> common, const std::vector<Withheld>& more) {
        common.insert(common.end(), more.begin(), more.end());
        PlugWithout(model, common);
        ReadNaming(IdsOf(common));
        return common;
    }

    // Plugs a device of `model` that holds the model's fixture but what is
    // withheld (it never answers for that), and opens its window, ready.
    // A hardware code, when given, names the device's features.
    void PlugWithout(ModelId model, const std::vector<Withheld>& withheld,
                     const std::string& hardwareCode = std::string()) {
        fixture = testsupport::FixturePackets(e2e::Fixture(e2e::FixtureName(model)));
        PlugKeeping(
            model, [&withheld](const Bytes& packet) { return !IsWithheld(packet, withheld); }, hardwareCode);
    }

    std::vector<wxString> Names(const std::vector<std::uint8_t>& ids) {
        const wxArrayString names = NamedSettings(Model(), ids);
        return std::vector<wxString>(names.begin(), names.end());
    }

    // The text of the root of `w`'s tree.
    static wxString RootText(D& w) { return w.GetTree()->GetItemText(w.GetTree()->GetRootItem()); }

    // "Save to file", after which the window names `ids` as left out (no
    // box without any); the file's elements.
    Elements SaveNaming(const std::vector<std::uint8_t>& ids, const std::string& name) {
        if (!ids.empty())
            testsupport::ExpectModal(testsupport::ListBox(kLeftOut, Names(ids), wxS("Notice!"), kLeftOutNote));
        saved = Save(*window, name);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        return ElementsOf(saved);
    }

    // The device's answer packet for the setting or entry of a fixture's
    // `packet`, as it stores it now.
    Bytes StoredAs(const Bytes& packet) {
        const bool entry = codec::ListEntryCount(Model().Model(), packet[0]) > 0;
        Bytes value;
        if (entry) emu::GetEntry(device, packet[0], packet[1], value);
        else emu::GetScalar(device, packet[0], value);
        value.insert(value.begin(), packet.begin(), packet.begin() + (entry ? 2 : 1));
        return value;
    }

    // The device's answer packets for what is withheld, as it stores them now.
    std::vector<Bytes> StoredWithheld(const std::vector<Withheld>& withheld) {
        std::vector<Bytes> stored;
        for (const Bytes& packet : fixture)
            if (IsWithheld(packet, withheld)) stored.push_back(StoredAs(packet));
        return stored;
    }

    // The device holds, for what it withheld, `packets` (ids and entries as the fixture's).
    void Store(const std::vector<Bytes>& packets) {
        for (const Bytes& packet : packets) {
            if (codec::ListEntryCount(Model().Model(), packet[0]) > 0)
                emu::SetEntry(device, packet[0], packet[1], Bytes(packet.begin() + 2, packet.end()));
            else
                emu::SetScalar(device, packet[0], Bytes(packet.begin() + 1, packet.end()));
        }
    }

    // The fixture's packets for what is withheld, each with another value:
    // a single setting's bytes one higher, a list entry another entry's.
    std::vector<Bytes> OtherValues(const std::vector<Withheld>& withheld) {
        std::vector<Bytes> others;
        for (const Bytes& packet : fixture) {
            if (!IsWithheld(packet, withheld)) continue;
            Bytes other = packet;
            if (codec::ListEntryCount(Model().Model(), packet[0]) == 0) {
                for (std::size_t i = 1; i < other.size(); ++i) ++other[i];
            } else {
                for (const Bytes& sibling : fixture)
                    if (sibling[0] == packet[0] && sibling[1] != packet[1] &&
                        !std::equal(sibling.begin() + 2, sibling.end(), packet.begin() + 2, packet.end())) {
                        other.assign(packet.begin(), packet.begin() + 2);
                        other.insert(other.end(), sibling.begin() + 2, sibling.end());
                        break;
                    }
            }
            others.push_back(other);
        }
        return others;
    }

    // The fixture's own packets for what is withheld.
    std::vector<Bytes> OwnValues(const std::vector<Withheld>& withheld) const {
        std::vector<Bytes> own;
        for (const Bytes& packet : fixture)
            if (IsWithheld(packet, withheld)) own.push_back(packet);
        return own;
    }

    // True when the device was sent the tones since its packets were last cleared.
    bool TonesSent() const { return WritesOf(kTones) > 0; }

    // How often the device was sent setting `id` since its packets were last cleared.
    int WritesOf(int id) const {
        int writes = 0;
        for (const Bytes& sent : Sent())
            if (sent.size() >= 2 && sent[0] == 0x01 && sent[1] == id) ++writes;
        return writes;
    }

    // A new folder `name` among the test's files that holds the qdm03 golden
    // file as "qdm03.quib", for an import to choose.
    static wxString FolderWithTheQdm03File(const char* name) {
        const wxString folder = wxString::FromUTF8(testsupport::TempDir() + "/" + name);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        EXPECT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
        std::ofstream(wxString(folder + wxS("/qdm03.quib")).fn_str(), std::ios::binary) << Golden(ModelId::qdm03);
        return folder;
    }

    // Opens environment `entry`'s window from the tree, in which `act` works
    // and ends it; true when its tone choice was off, and said why, as it opened.
    bool ToneChoiceOff(int entry, std::function<void(EnvironmentDialog&)> act) {
        bool off = false;
        AnswerWith<EnvironmentDialog>([&off, act](EnvironmentDialog& d) {
            off = d.HasToneRow() && !d.CanChangeTone() && !d.ToneControl()->IsEnabled() && d.ToneNote()->IsShown();
            act(d);
        });
        const wxTreeItemId environment = EntryItem(kEnvironments, entry);
        EXPECT_TRUE(environment.IsOk());
        if (environment.IsOk()) Activate(environment);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        return off;
    }

    // Plugs the model's device and reads it while the device damages each of
    // its answers at the rate `damaged`, at random from `seed` (the access and
    // the information before the read lose nothing); `prepare`, when given,
    // works on the device before the window opens. From then on every list box is noted in
    // `shown`, by its caption with its message and the numbers its lines
    // name, and closed.
    struct ShownBox {
        wxString caption, message;
        std::set<int> numbers;
    };
    void LossyRead(ModelId model, std::uint32_t seed, double damaged = 0.35,
                   const std::function<void()>& prepare = {}) {
        shown.clear();
        AllowLossyRead(damaged, [this](ListMessageDialog& box) {
            shown.push_back({box.GetTitle(), box.GetMessage(), NumbersOf(box.GetLines())});
        });
        emu::SetSeed(seed);
        ASSERT_NO_FATAL_FAILURE(PlugModel(model));
        fixture = testsupport::FixturePackets(e2e::Fixture(e2e::FixtureName(model)));
        if (prepare) prepare();
        OpenReady(model);
        ReadAll();
        emu::SetFaultRates(device, emu::FaultRates());
    }

    // True when, after a read, the file the window saves gives the tones of
    // some environments and not of all that have one (a load of it names
    // the tones): the window got the tones, and got some of those
    // environments and not all.
    bool SavesSomeTonesNotAll(ModelId model) {
        if (Model().IsEntryNotGot(kTones, 0)) return false;
        bool some = false, every = true;
        for (int i = 2; i < codec::EnvironmentCount(model); ++i) {
            const bool got = (Model().receivedEnvironments >> i & 1u) && !Model().IsEntryNotGot(kEnvironments, i);
            some = some || got;
            every = every && got;
        }
        return some && !every;
    }

    // The boxes of `caption` shown so far.
    std::vector<ShownBox> Shown(const wxString& caption) const {
        std::vector<ShownBox> boxes;
        for (const ShownBox& box : shown)
            if (box.caption == caption) boxes.push_back(box);
        return boxes;
    }

    // The numbers that the one box of `caption` named; none without such a box.
    std::set<int> NamedBy(const wxString& caption) const {
        const std::vector<ShownBox> boxes = Shown(caption);
        EXPECT_LE(boxes.size(), 1u) << caption.utf8_string();
        return boxes.empty() ? std::set<int>() : boxes.front().numbers;
    }

    // What the device stores for the environments and their tones (each
    // tone: a write sends the qdm04_92 twins' four with a zero byte after them).
    std::vector<Bytes> StoredEnvironments() {
        std::vector<Bytes> stored = StoredWithheld({{kEnvironments, kEvery, "environment"}, {kTones, kSingle, "environment"}});
        const std::size_t tones = static_cast<std::size_t>(codec::EnvironmentCount(Model().Model()) - 2);
        for (Bytes& packet : stored)
            if (packet[0] == kTones && packet.size() > 1 + tones) packet.resize(1 + tones);
        return stored;
    }

public:
    static std::string Golden(ModelId model) { return Contents(wxString::FromUTF8(GoldenPath(model))); }

protected:

    const wxString kLeftOut = wxS("These settings were left out of the file, whole or in part, as values of theirs "
                                  "did not arrive from the device:");
    const wxString kLeftOutNote = wxS("A load of the file leaves them as they are.");

    const wxString kTonesInPart = wxS("These settings were left as they were: the file gives only some of the "
                                      "environments whose tones travel to the device together, and this window has "
                                      "not got the tones of the others.");
    const wxString kTonesName = wxS("Environment, tones (159)");
    // The save of a window that never got some values (a file window, a new window).
    const wxString kWindowNeverGot = wxS("These settings were left out of the file, whole or in part, as this window "
                                         "never got values of theirs from a read of the device, a file or an edit:");
    const wxString kGivenInPart = wxS("These settings were left as they were: the file gives only part of their "
                                      "values, and this window has not got the rest.");
    static constexpr int kTones = 159;
    static constexpr int kEnvironments = 157;

    filestest::ScriptedFileDialogs dialogs;
    wxWeakRef<D> fileWindow;
    std::vector<Bytes> fixture;  // the device's fixture, whole
    std::string saved;           // the file of the last SaveNaming
    std::vector<ShownBox> shown; // the boxes since LossyRead began
};

// The tests below that read, write or load a device whole several times take
// one model, one model and seed, or one case of their table a test, so that
// each stays far below its time limit on a loaded machine. A suite per test
// (a name for one of these classes) gives each test its own instances.
class SaveAfterReadOfModel : public SaveAfterRead, public ::testing::WithParamInterface<ModelId> {};
class SaveAfterReadOfModelAnd : public SaveAfterRead,
                                public ::testing::WithParamInterface<std::tuple<ModelId, std::uint32_t>> {};
// A case of a table the test holds: its place in the table. The test checks
// that the table holds as many cases as the instances name, so none is left.
class SaveAfterReadCase : public SaveAfterRead, public ::testing::WithParamInterface<int> {};

// The model and the second value, this named by `name` ("seed_3", "index_55").
auto ModelAndName(std::function<std::string(std::uint32_t)> name) {
    return [name](const ::testing::TestParamInfo<std::tuple<ModelId, std::uint32_t>>& info) {
        return std::string(ModelName(std::get<0>(info.param))) + "_" + name(std::get<1>(info.param));
    };
}
std::string SeedName(std::uint32_t seed) { return "seed_" + std::to_string(seed); }

const ModelId kSecondFamily[] = {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94};


// The files of tests/data/files/<model>_read.quib are what the program saved
// after a complete read of the model's fixture; QUIB_WRITE_GOLDEN=1 rewrites
// them (check the difference before committing it). The tree's root names
// the device in the window that read it, the file and its model in a file
// window, and says that the device name was not read in a device window
// that has only the file.
using SaveAfterReadOfEachModel = SaveAfterReadOfModel;
TEST_P(SaveAfterReadOfEachModel, ACompleteReadsFileAndAFileWindowsSaveOfItAreTheGoldenFiles) {
    {
        const ModelId model = GetParam();
        SCOPED_TRACE(ModelName(model));
        {
            ASSERT_NO_FATAL_FAILURE(PlugAndRead(model));
            const std::string read = Save(*window, std::string(ModelName(model)) + "-read.quib");
            if (std::getenv("QUIB_WRITE_GOLDEN")) std::ofstream(GoldenPath(model), std::ios::binary) << read;
            EXPECT_EQ(read, Contents(wxString::FromUTF8(GoldenPath(model))));

            fileWindow = new D(nullptr, wxString::FromUTF8(GoldenPath(model)), NoDeviceEntry());
            fileWindow->Show();
            ASSERT_NE(fileWindow->GetModel(), nullptr);
            // A file carries no device name: the file window's root names its file and model instead.
            EXPECT_EQ(RootText(*fileWindow), wxS("FILE: ") + wxString::FromAscii(ModelName(model)) +
                                                 wxS("_read.quib, model ") + wxString::FromAscii(ModelName(model)));
            EXPECT_EQ(Save(*fileWindow, std::string(ModelName(model)) + "-file.quib"), read);
            fileWindow->Destroy();
            ASSERT_TRUE(testsupport::PumpUntil([this] { return !fileWindow; }));

            // A device window that has the file and not the device's name says it was not read
            // (the oldest model's window asks the device its name as it opens).
            const wxString deviceName = RootText(*window);
            EXPECT_EQ(deviceName.Find(wxS("not read")), wxNOT_FOUND) << "the read got the name";
            window->Destroy();
            ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));
            OpenReady(model);
            dialogs.Choose(wxString::FromUTF8(GoldenPath(model)));
            // qdm05_94's files carry no pre-alarm bit of the status messages, which a new window leaves.
            if (model == ModelId::qdm05_94)
                testsupport::ExpectModal(testsupport::ListBox(kGivenInPart, Names({14}), wxS("Notice!")));
            e2e::Press(*window, D::ID_BUTTON6);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_EQ(RootText(*window), model == ModelId::qdm01 ? deviceName : wxString(wxS("Device name = not read")));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterReadOfEachModel, ::testing::ValuesIn(models::kAllModels),
                         ModelParamName);

// A device that never answers for some settings and list entries: the
// read names them; the file saved after it holds no element or attribute for
// them, and the save names them (an environment goes with the tones, which
// it gives); loaded into the window of a complete read of a device that
// holds other values for them and written, the file leaves that device's own.
// A file that counts a server it does not give, between servers it gives,
// names the servers as it loads.
using SaveAfterReadOfNoValue = SaveAfterReadCase;
const CaseNames kNoValueCases{{"qdm01", "qdm03", "qdm04", "qdm04_92", "qdm04_93", "qdm05_94"}};
TEST_P(SaveAfterReadOfNoValue, AFileGivesNoValueForWhatTheReadNamedAndALoadLeavesTheDevicesOwn) {
    const std::vector<Withheld> common = {
        {20, kSingle, "QS_displays"},         {34, kSingle, "rslp_settings"},  {141, kSingle, "rfmodule_sleep_time"},
        {28, 2, "wireless_alert_unit"},       {59, 3, "white_list"},
    };
    const struct {
        ModelId model;
        std::vector<Withheld> more;
        std::vector<std::uint8_t> alsoLeftOut;  // left out with them
        bool serverGap = false;                 // the file counts server 1 and does not give it
    } cases[] = {
        {ModelId::qdm01, {{58, 1, "ass_number"}}, {}},
        {ModelId::qdm03, {{58, 1, "ass_number"}, {156, 1, "message_servers"}, kEveryTone}, {}},
        {ModelId::qdm04,
         {{58, kEvery, "ass_number"}, {156, 1, "message_servers"}, {181, 1, "ui_button_function.button_function"}},
         {},
         true},
        {ModelId::qdm04_92, {{58, kEvery, "ass_number"}, kEveryTone}, {}},
        {ModelId::qdm04_93,
         {{156, 1, "message_servers"}, {173, kEvery, "ass_number", "value.ASS_text"},
          {173, kEvery, "ass_number", "value.type"}},
         {},
         true},
        {ModelId::qdm05_94, {{58, kEvery, "ass_number"}, {187, 2, "environment_button_tone_mute"}}, {}},
    };
    ASSERT_EQ(std::size(cases), kNoValueCases.names.size()) << "one test per case";
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(ModelName(c.model));
        {
            const std::vector<Withheld> withheld = ReadWithout(c.model, common, c.more);
            if (HasFatalFailure()) return;
            const std::string name = std::string(ModelName(c.model)) + "-not-arrived.quib";
            const Elements file = SaveNaming(IdsOf(withheld, c.alsoLeftOut), name);
            ASSERT_FALSE(file.empty());
            for (const Withheld& w : withheld)
                EXPECT_TRUE(Lacks(file, w)) << w.element << " " << w.entry << " " << (w.attribute ? w.attribute : "");

            // The device holds other values now, and reads whole.
            Store(OtherValues(withheld));
            const std::vector<Bytes> own = StoredWithheld(withheld);
            ReadAll();
            dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + name));
            if (c.serverGap)
                testsupport::ExpectModal(testsupport::ListBox(
                    wxS("These settings were left as they were: the file counts them but does not give them."),
                    Names({156}), wxS("Notice!")));
            e2e::Press(*window, D::ID_BUTTON6);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            emu::ClearReceivedPackets(device);
            WriteAll();
            for (const Bytes& sent : Sent()) {
                const bool write = sent.size() >= 2 && (sent[0] == 0x01 || (sent[0] == 0x02 && sent.size() >= 3));
                if (write) {
                    EXPECT_FALSE(IsWithheld(Bytes(sent.begin() + 1, sent.end()), withheld)) << int(sent[1]);
                }
            }
            EXPECT_EQ(StoredWithheld(withheld), own);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterReadOfNoValue, kNoValueCases.Cases(),
                         kNoValueCases);

// The file of a read that named settings, opened in a file window and
// saved again, gives no value the first file did not: the window has only
// what its file gave, and names what it left out. Loaded into the window of
// a device that holds other values and written, that file leaves the
// device's own. A device window that loaded the file without a read saves
// no value the file did not give either.
using SaveAfterReadOfWindowsFile = SaveAfterReadCase;
const CaseNames kWindowsFileCases{{"qdm01", "qdm03", "qdm04", "qdm04_92", "qdm04_93", "qdm05_94"}};
TEST_P(SaveAfterReadOfWindowsFile, AWindowSavesOnlyWhatItsFileGaveAndAWriteLeavesTheDevicesOwn) {
    const std::vector<Withheld> common = {
        {20, kSingle, "QS_displays"}, {141, kSingle, "rfmodule_sleep_time"}, {59, 3, "white_list"},
        {28, 2, "wireless_alert_unit"}, {39, kSingle, "QS_MD_pre_alarm_duration"}, {16, kSingle, "QS_activation_method_timeout"},
        {34, kSingle, "rslp_settings"},
    };
    const struct {
        ModelId model;
        std::vector<Withheld> more;
        std::vector<std::uint8_t> alsoLeftOut;
        std::vector<std::uint8_t> alsoLeftOutOfTheWindowsFile;  // what went with an element the read lacked
        // What a new window on the device leaves of the file: elements that give
        // only part of a value, such as qdm05_94's status messages, whose files
        // carry no pre-alarm bit.
        std::vector<std::uint8_t> leftInPartByANewWindow = {};
    } cases[] = {
        {ModelId::qdm01, {}, {}, {}},
        {ModelId::qdm03, {{156, 0, "message_servers"}, kEveryTone}, {}, {}},
        {ModelId::qdm04, {{164, kSingle, "display_settings"}}, {}, {}},
        // The servers go with server 0, which counts them, and their backup numbers with them: the
        // servers' name covers those, in the window that read the device as in the file window.
        {ModelId::qdm04_92, {{156, 0, "message_servers"}, {187, 2, "environment_button_tone_mute"}}, {}, {}},
        {ModelId::qdm04_93, {{164, kSingle, "display_settings"}, kEveryTone}, {}, {}},
        {ModelId::qdm05_94, {{170, kSingle, "GPS_realtimepowermode"}}, {}, {}, {14}},
    };
    const wxString kNeverGot = wxS("These settings were left out of the file, whole or in part, as this window never "
                                   "got values of theirs from a read of the device, a file or an edit:");
    ASSERT_EQ(std::size(cases), kWindowsFileCases.names.size()) << "one test per case";
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(ModelName(c.model));
        {
            const std::vector<Withheld> withheld = ReadWithout(c.model, common, c.more);
            if (HasFatalFailure()) return;
            const std::vector<std::uint8_t> leftOut = IdsOf(withheld, c.alsoLeftOut);
            const std::string name = std::string(ModelName(c.model)) + "-first.quib";
            const Elements first = SaveNaming(leftOut, name);
            const std::string firstText = saved;

            // "Open File" of it, and "Save to file" again.
            fileWindow = new D(nullptr, wxString::FromUTF8(testsupport::TempDir() + "/" + name), NoDeviceEntry());
            fileWindow->Show();
            ASSERT_NE(fileWindow->GetModel(), nullptr);
            std::vector<std::uint8_t> windowLeftOut = leftOut;
            windowLeftOut.insert(windowLeftOut.end(), c.alsoLeftOutOfTheWindowsFile.begin(),
                                 c.alsoLeftOutOfTheWindowsFile.end());
            std::sort(windowLeftOut.begin(), windowLeftOut.end());
            const wxArrayString fileNames = NamedSettings(*fileWindow->GetModel(), windowLeftOut);
            testsupport::ExpectModal(testsupport::ListBox(kNeverGot, std::vector<wxString>(fileNames.begin(), fileNames.end()),
                                                          wxS("Notice!"), kLeftOutNote));
            const std::string second = Save(*fileWindow, std::string(ModelName(c.model)) + "-second.quib");
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_EQ(second, firstText) << "the file window gives what its file gave, and nothing else";
            fileWindow->Destroy();
            ASSERT_TRUE(testsupport::PumpUntil([this] { return !fileWindow; }));

            // The device holds other values now, reads whole, loads the second file and writes.
            Store(OtherValues(withheld));
            const std::vector<Bytes> own = StoredWithheld(withheld);
            ReadAll();
            dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(c.model) + "-second.quib"));
            e2e::Press(*window, D::ID_BUTTON6);
            WriteAll();
            EXPECT_EQ(StoredWithheld(withheld), own) << "the device keeps its own values";

            // A new window on the device, without a read, loads the file and saves it.
            window->Destroy();
            ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));
            OpenReady(c.model);
            dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(c.model) + "-second.quib"));
            if (!c.leftInPartByANewWindow.empty())
                testsupport::ExpectModal(testsupport::ListBox(kGivenInPart, Names(c.leftInPartByANewWindow), wxS("Notice!")));
            e2e::Press(*window, D::ID_BUTTON6);
            std::vector<std::uint8_t> thirdLeftOut = windowLeftOut;
            thirdLeftOut.insert(thirdLeftOut.end(), c.leftInPartByANewWindow.begin(), c.leftInPartByANewWindow.end());
            std::sort(thirdLeftOut.begin(), thirdLeftOut.end());
            testsupport::ExpectModal(testsupport::ListBox(kNeverGot, Names(thirdLeftOut), wxS("Notice!"), kLeftOutNote));
            const std::string third = Save(*window, std::string(ModelName(c.model)) + "-third.quib");
            if (c.leftInPartByANewWindow.empty()) {
                EXPECT_EQ(third, firstText);
            } else {
                Elements expected = ElementsOf(firstText);
                expected.erase("status_messages[]");
                EXPECT_EQ(ElementsOf(third), expected);
            }
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            (void)first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterReadOfWindowsFile, kWindowsFileCases.Cases(),
                         kWindowsFileCases);

// An edit of one server's port through the server's own dialog, and a
// backup of a device of the second family restored to it ("Read from file",
// "Write to device"), give the device its servers' index bytes as it sent
// them, the count in both nibbles, and the next read shows every server. A
// device whose servers give the count in the low nibble only (as an older
// write left them) shows them too, and the read says what is odd about the
// count; the backup restored to it gives them their count in both nibbles,
// as a device sends it, and says it repaired the count; the next read is
// clean and shows every server. (The backup goes to the device that gave
// it, or to it once its count is in the low nibble only, a test each.)
using SaveAfterReadOfServerBackup = SaveAfterReadOfModelAnd;
TEST_P(SaveAfterReadOfServerBackup, ABackupRestoredAndAServerEditedGiveTheDeviceItsServersIndexBytesAsItSentThem) {
    const auto stored = [this] { return StoredServers(); };
    const auto everyServerShown = [this] { EveryServerShown(); };
    // "Read from file" of the backup and "Write to device", which sends every
    // server; one that repairs the count the read found odd says so.
    const auto restore = [this](const std::string& backup, bool repairs = false) {
        dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + backup));
        e2e::Press(*window, D::ID_BUTTON6);
        emu::ClearReceivedPackets(device);
        if (repairs) {
            ASSERT_NO_FATAL_FAILURE(WriteRepairingTheCount());
        } else {
            WriteAll();
        }
        int written = 0;
        for (const Bytes& p : emu::ReceivedPackets(device)) written += p.size() > 3 && p[0] == 2 && p[1] == 156;
        EXPECT_EQ(written, kServers);
    };
    {
        const ModelId model = std::get<0>(GetParam());
        const bool lowNibble = std::get<1>(GetParam()) != 0;
        SCOPED_TRACE(ModelName(model));
        {
            ASSERT_NO_FATAL_FAILURE(PlugAndRead(model));
            const std::vector<Bytes> read = stored();
            for (const Bytes& server : read) ASSERT_EQ(server.at(0), 0x44);
            everyServerShown();

            const wxTreeItemId server = EntryItem(156, 1);
            ASSERT_TRUE(server.IsOk());
            AnswerWith<MessageServerDialogEx>([](MessageServerDialogEx& d) {
                d.PortControl()->SetValue(9100);
                d.ClickOk();
            });
            Activate(server);
            WriteAll();
            std::vector<Bytes> before = read;
            before[1].at(3) = 9100 >> 8;  // the port, high byte first
            before[1].at(4) = 9100 & 0xFF;
            EXPECT_EQ(stored(), before);
            ReadAll();
            everyServerShown();

            const std::string backup = std::string(ModelName(model)) + "-backup.quib";
            Save(*window, backup);
            if (!lowNibble) {
                restore(backup);
                EXPECT_EQ(stored(), before);
                ReadAll();
                everyServerShown();
                return;
            }

            // The count in the low nibble only.
            for (int i = 0; i < kServers; ++i) {
                Bytes entry = before[static_cast<std::size_t>(i)];
                entry[0] = 0x04;
                emu::SetEntry(device, 156, static_cast<std::uint8_t>(i), entry);
            }
            testsupport::ExpectModal(e2e::Box(OddServerCountBox(false), wxS("Notice!")));
            ReadAll();
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            everyServerShown();
            restore(backup, true);
            EXPECT_EQ(stored(), before);
            ReadAll();
            everyServerShown();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, SaveAfterReadOfServerBackup,
                         ::testing::Combine(::testing::ValuesIn(kSecondFamily), ::testing::Values(0u, 1u)),
                         ModelAndName([](std::uint32_t lowNibble) {
                             return std::string(lowNibble ? "count_in_the_low_nibble" : "count_in_both_nibbles");
                         }));

// A device of the second family whose servers count five (index bytes 0x55,
// where the list holds four), or give their count of four in the low nibble
// only (0x04, as older releases of this tool wrote it): the read says what
// is odd about the count, and the tree shows the servers, "Save to file"
// gives them with the count of four, and an edit of one server's port
// written gives the device every server with the count in both nibbles (no
// count above four), saying that the count was repaired. The next read is
// clean and shows every server.
using SaveAfterReadOfOddServerCount = SaveAfterReadOfModelAnd;
TEST_P(SaveAfterReadOfOddServerCount, ServersCountedBeyondTheListOrInTheLowNibbleOnlyAreShownSavedAndRepairedByTheNextWrite) {
    const auto stored = [this] { return StoredServers(); };
    const auto everyServerShown = [this] { EveryServerShown(); };
    {
        const ModelId model = std::get<0>(GetParam());
        {
            const std::uint8_t indexByte = static_cast<std::uint8_t>(std::get<1>(GetParam()));
            SCOPED_TRACE(testing::Message() << ModelName(model) << ", index bytes " << std::hex << int(indexByte));
            {
                ASSERT_NO_FATAL_FAILURE(PlugModel(model));
                std::vector<Bytes> own = stored();
                for (int i = 0; i < kServers; ++i) {
                    own[static_cast<std::size_t>(i)].at(0) = indexByte;
                    emu::SetEntry(device, 156, static_cast<std::uint8_t>(i), own[static_cast<std::size_t>(i)]);
                }
                OpenReady(model);
                testsupport::ExpectModal(e2e::Box(OddServerCountBox(indexByte == 0x55), wxS("Notice!")));
                ReadAll();
                EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
                everyServerShown();

                const Elements file = SaveNaming({}, std::string(ModelName(model)) + "-odd-count.quib");
                for (int i = 0; i < kServers; ++i) {
                    const auto server = file.find("message_servers[" + std::to_string(i) + "]");
                    ASSERT_NE(server, file.end()) << "server " << i << " saved";
                    EXPECT_EQ(server->second.at("value.index_max"), "4");
                    EXPECT_EQ(server->second.at("value.server_portnum"),
                              std::to_string(own[static_cast<std::size_t>(i)].at(3) << 8 |
                                             own[static_cast<std::size_t>(i)].at(4)));
                }

                AnswerWith<MessageServerDialogEx>([](MessageServerDialogEx& d) {
                    d.PortControl()->SetValue(9100);
                    d.ClickOk();
                });
                Activate(EntryItem(156, 1));
                emu::ClearReceivedPackets(device);
                ASSERT_NO_FATAL_FAILURE(WriteRepairingTheCount());
                std::vector<Bytes> repaired = own;
                for (Bytes& server : repaired) server.at(0) = 0x44;
                repaired[1].at(3) = 9100 >> 8;
                repaired[1].at(4) = 9100 & 0xFF;
                EXPECT_EQ(stored(), repaired) << "every server in both nibbles, the port edited";

                ReadAll();
                EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "a clean read";
                everyServerShown();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, SaveAfterReadOfOddServerCount,
                         ::testing::Combine(::testing::ValuesIn(kSecondFamily), ::testing::Values(0x55u, 0x04u)),
                         ModelAndName([](std::uint32_t indexByte) {
                             char hex[16];
                             std::snprintf(hex, sizeof hex, "index_%02X", indexByte);
                             return std::string(hex);
                         }));

// A backup whose servers count 5, where the list holds 4 (as earlier
// releases saved a device that counted 5), restored with "Read from file"
// and "Write to device": the load takes the list's length and says so, the
// device's index bytes hold no count above 4, and the next read finds the
// servers whole.
using SaveAfterReadOfSecondFamily = SaveAfterReadOfModel;
TEST_P(SaveAfterReadOfSecondFamily, ABackupCountingMoreServersThanTheListRestoresTheListsLength) {
    {
        const ModelId model = GetParam();
        SCOPED_TRACE(ModelName(model));
        {
            ASSERT_NO_FATAL_FAILURE(PlugModel(model));
            for (int i = 0; i < kServers; ++i) {
                Bytes server = StoredEntry(156, i);
                server.at(0) = 0x44;
                emu::SetEntry(device, 156, static_cast<std::uint8_t>(i), server);
            }
            OpenReady(model);
            ReadAll();
            std::string text = Save(*window, std::string(ModelName(model)) + "-four.quib");
            std::size_t counts = 0;
            for (std::size_t at = text.find("value.index_max=\"4\""); at != std::string::npos;
                 at = text.find("value.index_max=\"4\"", at + 1), ++counts)
                text[at + std::strlen("value.index_max=\"")] = '5';
            ASSERT_EQ(counts, static_cast<std::size_t>(kServers));
            const std::string five = testsupport::TempDir() + "/" + ModelName(model) + "-five.quib";
            std::ofstream(five, std::ios::binary) << text;

            testsupport::ExpectModal(testsupport::ListBox(
                wxS("The file counts more entries in use than this model's list holds, so the count was taken as "
                    "the list's length:"),
                {wxS("IP Servers (156): the file counts 5, taken as 4")}, wxS("Notice!")));
            dialogs.Choose(wxString::FromUTF8(five));
            e2e::Press(*window, D::ID_BUTTON6);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            WriteAll();
            for (int i = 0; i < kServers; ++i) EXPECT_EQ(StoredEntry(156, i).at(0), 0x44) << "server " << i;

            ReadAll();
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "a clean read";
            EveryServerShown();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, SaveAfterReadOfSecondFamily,
                         ::testing::ValuesIn(kSecondFamily), ModelParamName);

// After a read that named the environments' tones as not arrived, the tree
// reads "Tone = not read", and an edit of one environment's volume marks no
// tone: the tone choice is off and says why, "Save to file" gives no tone
// and names the tones, and "Write to device" sends no tone, so the device
// keeps its own.
using SaveAfterReadOfModelWithTones = SaveAfterReadOfModel;
TEST_P(SaveAfterReadOfModelWithTones, AnEditOfAnEnvironmentLeavesTheTonesTheWindowNeverGot) {
    {
        const ModelId model = GetParam();
        SCOPED_TRACE(ModelName(model));
        {
            const std::vector<Withheld> withheld = {kEveryTone, {20, kSingle, "QS_displays"}};
            ASSERT_NO_FATAL_FAILURE(PlugWithout(model, withheld));
            ReadNaming({20, 159});
            const std::vector<Bytes> own = StoredWithheld(withheld);

            const wxTreeItemId environment = EntryItem(157, 2);
            ASSERT_TRUE(environment.IsOk());
            EXPECT_TRUE(Tree().GetItemText(environment).EndsWith(wxS(", Tone = not read")))
                << Tree().GetItemText(environment);
            EXPECT_TRUE(ToneChoiceOff(2, [](EnvironmentDialog& d) {
                d.EarpieceControl()->SetValue((d.EarpieceControl()->GetValue() + 1) % (EnvironmentDialog::kMaxVolume + 1));
                d.ClickOk();
            }));
            EXPECT_TRUE(Model().IsSettingPending(157, 2));
            EXPECT_FALSE(Model().IsSettingPending(159, 0));

            // The environments go with their values, the edit's too, and without tones.
            const Elements file = SaveNaming({20, 159}, std::string(ModelName(model)) + "-tones.quib");
            EXPECT_TRUE(Lacks(file, kEveryTone));
            EXPECT_FALSE(Lacks(file, {157, 2, "environment", "value.earp_volume"}));
            emu::ClearReceivedPackets(device);
            WriteAll();
            for (const Bytes& sent : Sent()) {
                if (sent.size() >= 2 && sent[0] == 0x01) {
                    EXPECT_NE(sent[1], 159) << "no tone is sent";
                }
            }
            EXPECT_EQ(StoredWithheld(withheld), own) << "the device keeps its tones";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterReadOfModelWithTones,
                         ::testing::Values(ModelId::qdm03, ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93,
                                           ModelId::qdm05_94),
                         ModelParamName);

// "Display date" -> easy mode, in the real prompts: after a read that named
// the easy-mode status texts (190) as not arrived, the texts are off, empty,
// with a line saying why, and OK writes none of them, so "Write to device"
// sends the date format and leaves the device's three texts; after a
// complete read the texts show the device's, and one changed text is written
// with the other two as they were.
using SaveAfterReadOfEasyModeTexts = SaveAfterReadOfModelAnd;
TEST_P(SaveAfterReadOfEasyModeTexts, TheEasyModeTextsTheWindowNeverGotAreLeftAndAfterACompleteReadTheyEdit) {
    const auto Texts = [](const char* gsm, const char* gnss, const char* battery) {
        Bytes texts(3 * 24, 0);
        for (const auto& [at, text] : {std::pair{0, gsm}, {24, gnss}, {48, battery}})
            std::copy(text, text + std::strlen(text), texts.begin() + at);
        return texts;
    };
    constexpr int kEasyMode = 8;
    {
        const ModelId model = std::get<0>(GetParam());
        {
            const bool complete = std::get<1>(GetParam()) != 0;
            SCOPED_TRACE(std::string(ModelName(model)) + (complete ? " complete read" : " texts not arrived"));
            {
                if (complete) {
                    ASSERT_NO_FATAL_FAILURE(PlugAndRead(model));
                } else {
                    ASSERT_NO_FATAL_FAILURE(PlugWithout(model, {{190, kSingle, "easy_mode_texts"}}));
                    ReadNaming({190});
                    // The device holds texts of its own, which the window never got.
                    emu::SetScalar(device, 190, Texts("devGSM", "devGNSS", "devBAT"));
                }
                const Bytes before = Stored(190);
                testsupport::ExpectModal(e2e::Answer(wxID_OK, [](wxDialog* d) {
                    auto* choice = dynamic_cast<wxSingleChoiceDialog*>(d);
                    ASSERT_NE(choice, nullptr) << d->GetTitle().utf8_string();
                    ASSERT_GT(choice->GetSelection(), -1);
                    choice->SetSelection(kEasyMode);
                }));
                wxString shown[3];
                bool on = true, noteShown = true;
                AnswerWith<EasyModeTextsDialog>([&](EasyModeTextsDialog& d) {
                    for (int i = 0; i < 3; ++i) shown[i] = d.TextField(i)->GetValue();
                    on = d.TextField(0)->IsEnabled() && d.TextField(1)->IsEnabled() && d.TextField(2)->IsEnabled();
                    noteShown = d.NotGotNote()->IsShown();
                    d.TextField(0)->ChangeValue(wxS("newGSM"));
                    e2e::Press(d.OkButton());
                });
                Activate(tree::kDisplayDateSlot);
                ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
                EXPECT_EQ(on, complete);
                EXPECT_EQ(noteShown, !complete);
                EXPECT_EQ(shown[0], complete ? wxS("GSM") : wxS(""));
                EXPECT_EQ(shown[2], complete ? wxS("BAT") : wxS(""));
                EXPECT_EQ(Model().IsSettingPending(190, 0), complete);

                WriteAll();
                // The device's display value starts with the clock and date formats.
                EXPECT_EQ(Stored(164).at(0) >> 4, kEasyMode) << "the date format is written";
                const Bytes after = Stored(190);
                if (complete) {
                    EXPECT_EQ(TextAt(after, 0), "newGSM");
                    EXPECT_EQ(TextAt(after, 24), TextAt(before, 24));
                    EXPECT_EQ(TextAt(after, 48), TextAt(before, 48));
                    EXPECT_EQ(TextAt(before, 24), "GPS");
                } else {
                    EXPECT_EQ(after, before) << "the device keeps its three texts";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterReadOfEasyModeTexts,
                         ::testing::Combine(::testing::Values(ModelId::qdm04, ModelId::qdm04_93), ::testing::Values(0u, 1u)),
                         ModelAndName([](std::uint32_t complete) {
                             return std::string(complete ? "complete_read" : "texts_not_arrived");
                         }));

// The tones are one value on the device, which holds 7 8 9 10 11 for its
// environments 2 to 6. An import of a qdm03 file, which gives six
// environments (tones 1 to 4), into a window that has not got the tones,
// after a read that named them or without a read (the window shows a file
// that gives no environment, so that its tree offers "Import"), leaves
// them: the notice names them (without a read, beside the status messages,
// which the file gives without the pre-alarm bit), the tone choice stays off
// with its line, a save names them, and "Write to device" sends no tone, so
// the device keeps its own. After a complete read the same import writes the
// file's tones, the last environment keeping the device's.
using SaveAfterReadOfToneImport = SaveAfterReadOfModelAnd;
TEST_P(SaveAfterReadOfToneImport, AnImportOfSomeEnvironmentsGivesTheTonesOnlyToAWindowThatHasThem) {
    const wxString folder = FolderWithTheQdm03File("tones-import");
    const Bytes deviceTones = {7, 8, 9, 10, 11};
    enum class Before { ReadNamingTheTones, NoRead, CompleteRead };
    {
        const ModelId model = std::get<0>(GetParam());
        {
            const Before before = static_cast<Before>(std::get<1>(GetParam()));
            SCOPED_TRACE(std::string(ModelName(model)) + ", case " + std::to_string(static_cast<int>(before)));
            {
                const bool named = before == Before::ReadNamingTheTones;
                ASSERT_NO_FATAL_FAILURE(PlugWithout(model, named ? std::vector<Withheld>{{kTones, kSingle, "environment"}}
                                                                 : std::vector<Withheld>{}));
                if (named) ReadNaming({kTones});
                emu::SetScalar(device, kTones, deviceTones);
                if (before == Before::CompleteRead) ReadAll();
                if (before == Before::NoRead) {
                    const wxString displays = folder + wxS("/displays.quib");
                    std::ofstream(displays.fn_str(), std::ios::binary) << filestest::Document(
                        settingsfile::RootName(model), filestest::Line("QS_displays value=\"7\""));
                    dialogs.Choose(displays);
                    e2e::Press(*window, D::ID_BUTTON6);
                }
                const bool got = before == Before::CompleteRead;

                std::vector<testsupport::ModalAnswer> notice;
                if (named) notice.push_back(testsupport::ListBox(kTonesInPart, {kTonesName}, wxS("Notice!")));
                if (before == Before::NoRead)
                    notice.push_back(testsupport::ListBox(
                        wxS("These settings were left as they were, for the reasons given above their names:"),
                        {wxS("The file gives only some of the environments whose tones travel to the device "
                             "together, and this window has not got the tones of the others:"),
                         wxS("    ") + kTonesName,
                         wxS("The file gives only part of their values, and this window has not got the rest:"),
                         wxS("    ") + Names({14}).front()},
                        wxS("Notice!")));
                ASSERT_NO_FATAL_FAILURE(Import(folder, wxS("qdm03.quib"), notice));
                EXPECT_EQ(Model().IsSettingPending(kTones, 0), got);
                EXPECT_TRUE(Model().IsSettingPending(kEnvironments, 2)) << "the environments are taken";
                EXPECT_EQ(ToneChoiceOff(2, [](EnvironmentDialog& d) { d.ClickOk(); }), !got);
                if (named) {
                    // The environments the import gave are saved, without the tones.
                    const Elements file = SaveNaming({kTones}, std::string(ModelName(model)) + "-imported.quib");
                    EXPECT_TRUE(Lacks(file, kEveryTone));
                    EXPECT_FALSE(Lacks(file, {kEnvironments, 2, "environment"}));
                }

                emu::ClearReceivedPackets(device);
                WriteAllSaying(e2e::kThreeServersOfFour);
                EXPECT_EQ(TonesSent(), got);
                EXPECT_EQ(Stored(kTones), (got ? Bytes{1, 2, 3, 4, 11} : deviceTones));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterReadOfToneImport,
                         ::testing::Combine(::testing::Values(ModelId::qdm04, ModelId::qdm04_93),
                                            ::testing::Values(0u, 1u, 2u)),
                         ModelAndName([](std::uint32_t before) {
                             return std::string(before == 0 ? "read_naming_the_tones"
                                                            : before == 1 ? "no_read" : "complete_read");
                         }));

// A qdm03 file gives the status messages without the ManDown pre-alarm bit,
// which a qdm04 keeps as its window holds it. The device holds a status
// byte of its own (the pre-alarm bit set). An import of the qdm03 file into
// the window of a device that never answered for the status messages, which
// the read named: the notice names them, and "Write to device" sends no
// status messages, so the device keeps its byte. After a complete read the
// same import writes the file's status messages with the device's
// pre-alarm bit.
using SaveAfterReadOfPreAlarmImport = SaveAfterReadCase;
const CaseNames kPreAlarmImportCases{{"status_not_arrived", "complete_read"}};
TEST_P(SaveAfterReadOfPreAlarmImport, AnImportWithoutThePreAlarmBitLeavesTheStatusMessagesAWindowNeverGot) {
    const wxString folder = FolderWithTheQdm03File("status-import");
    ASSERT_NE(Golden(ModelId::qdm03).find("<status_messages value.mandownOnOff=\"1\" value.power_off=\"0\" "
                                          "value.power_on=\"0\" value.undocked=\"0\" value.docked=\"0\" "
                                          "value.low_battery=\"1\" />"),
              std::string::npos);
    constexpr int kStatus = 14;
    // As the device sends it: the pre-alarm bit (7), power off (5), undocked (3), low battery 2 (bits 0-1).
    const Bytes deviceStatus = {0xAA};
    {
        const bool complete = GetParam() != 0;
        SCOPED_TRACE(complete ? "complete read" : "the read named the status messages");
        {
            if (complete) {
                ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm04, {}));
                emu::SetScalar(device, kStatus, deviceStatus);
                ReadAll();
            } else {
                ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm04, {{kStatus, kSingle, "status_messages"}}));
                ReadNaming({kStatus});
                emu::SetScalar(device, kStatus, deviceStatus);
            }

            std::vector<testsupport::ModalAnswer> notice;
            if (!complete) notice.push_back(testsupport::ListBox(kGivenInPart, Names({kStatus}), wxS("Notice!")));
            ASSERT_NO_FATAL_FAILURE(Import(folder, wxS("qdm03.quib"), notice));
            EXPECT_EQ(Model().IsSettingPending(kStatus, 0), complete);
            EXPECT_EQ(Model().IsEntryNotGot(kStatus, 0), !complete);
            EXPECT_TRUE(Model().IsSettingPending(24, 0)) << "the rest of the file is taken";

            emu::ClearReceivedPackets(device);
            WriteAllSaying(e2e::kThreeServersOfFour);
            EXPECT_EQ(WritesOf(kStatus), complete ? 1 : 0);
            // The file's ManDown (6) and low battery 1, and the device's pre-alarm bit.
            EXPECT_EQ(Stored(kStatus), complete ? Bytes{0xC1} : deviceStatus);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, SaveAfterReadOfPreAlarmImport, kPreAlarmImportCases.Cases(),
                         kPreAlarmImportCases);

// qdm05_94's packets carry the ManDown pre-alarm bit of the status
// messages, its files do not. A device holds the bit set (0xC1); its file,
// taken by a new window without a read or by the window of a device whose
// read named the status messages, is left and named, and "Write to device"
// leaves the device's byte. After a complete read the same restore writes
// the file's other bits beside the device's pre-alarm bit.
using SaveAfterReadOfQdmFiveStatus = SaveAfterReadCase;
const CaseNames kQdmFiveStatusCases{{"new_window", "read_named", "complete_read"}};
TEST_P(SaveAfterReadOfQdmFiveStatus, QdmFiveStatusMessagesFromAFileKeepTheDevicesPreAlarmBit) {
    constexpr int kStatus = 14;
    const Bytes deviceStatus = {0xC1};  // pre-alarm (7), ManDown (6), low battery 1
    const std::string name = "qdm05_94-status.quib";
    enum class Window { New, ReadNamed, CompleteRead };
    {
        const Window before = static_cast<Window>(GetParam());
        SCOPED_TRACE("case " + std::to_string(static_cast<int>(before)));
        {
            ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm05_94, {}));
            emu::SetScalar(device, kStatus, deviceStatus);
            ReadAll();
            const Elements file = ElementsOf(Save(*window, name));
            ASSERT_TRUE(file.count("status_messages[]"));
            EXPECT_FALSE(file.at("status_messages[]").count("value.mandown_prealarm"));
        }
        TearDown();
        SetUp();
        {
            const bool got = before == Window::CompleteRead;
            if (before == Window::ReadNamed) {
                ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm05_94, {{kStatus, kSingle, "status_messages"}}));
                ReadNaming({kStatus});
                emu::SetScalar(device, kStatus, deviceStatus);
            } else {
                ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm05_94, {}));
                // After a complete read the device holds the pre-alarm bit alone.
                emu::SetScalar(device, kStatus, got ? Bytes{0x80} : deviceStatus);
                if (got) ReadAll();
            }
            dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + name));
            if (!got) testsupport::ExpectModal(testsupport::ListBox(kGivenInPart, Names({kStatus}), wxS("Notice!")));
            e2e::Press(*window, D::ID_BUTTON6);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_EQ(Model().IsSettingPending(kStatus, 0), got);

            emu::ClearReceivedPackets(device);
            WriteAll();
            EXPECT_EQ(WritesOf(kStatus), got ? 1 : 0);
            EXPECT_EQ(Stored(kStatus), deviceStatus);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SaveAfterReadOfQdmFiveStatus, kQdmFiveStatusCases.Cases(),
                         kQdmFiveStatusCases);

// A read that named an environment (the device never answers for its last)
// is saved; "Open File" of that file, then "Save to file", gives the same
// environments with the same values and tones. The file window names the
// tones as it opens (the file gives only some environments' tones); both
// saves name them (the file gives them in part, without the last
// environment's), and the file window never writes a device.
using SaveAfterReadOfEnvironments = SaveAfterReadOfModel;
TEST_P(SaveAfterReadOfEnvironments, AFileWindowSavesTheEnvironmentsAndTonesOfTheProgramsOwnFile) {
    {
        const ModelId model = GetParam();
        SCOPED_TRACE(ModelName(model));
        {
            const int last = codec::EnvironmentCount(model) - 1;
            const std::vector<Withheld> withheld = {{kEnvironments, last, "environment"}};
            ASSERT_NO_FATAL_FAILURE(PlugWithout(model, withheld));
            ReadNaming({kEnvironments});
            const std::string name = std::string(ModelName(model)) + "-no-last.quib";
            const Elements first = SaveNaming({kEnvironments, kTones}, name);
            int environments = 0;
            for (const auto& [key, attributes] : first)
                if (key.rfind("environment[", 0) == 0) {
                    ++environments;
                    EXPECT_TRUE(attributes.count("value.tone")) << key;
                }
            EXPECT_EQ(environments, last);

            testsupport::ExpectModal(testsupport::ListBox(kTonesInPart, {kTonesName}, wxS("Notice!")));
            fileWindow = new D(nullptr, wxString::FromUTF8(testsupport::TempDir() + "/" + name), NoDeviceEntry());
            fileWindow->Show();
            ASSERT_NE(fileWindow->GetModel(), nullptr);
            ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }));
            const wxArrayString left = NamedSettings(*fileWindow->GetModel(), {kEnvironments, kTones});
            testsupport::ExpectModal(testsupport::ListBox(kWindowNeverGot, std::vector<wxString>(left.begin(), left.end()),
                                                          wxS("Notice!"), kLeftOutNote));
            const Elements second = ElementsOf(Save(*fileWindow, std::string(ModelName(model)) + "-no-last-again.quib"));
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            for (int i = 0; i <= last; ++i) {
                const std::string key = "environment[" + std::to_string(i) + "]";
                EXPECT_EQ(second.count(key), first.count(key)) << key;
                if (first.count(key) && second.count(key)) {
                    EXPECT_EQ(second.at(key), first.at(key)) << key;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterReadOfEnvironments, ::testing::Values(ModelId::qdm04, ModelId::qdm04_92),
                         ModelParamName);

// A change that ties other settings to it ("Alerts when", "Motion
// sensitivity", "No movement duration") leaves a tied setting that the read
// did not get as the device has it, and a box names it; the edit itself is
// written.
using SaveAfterReadOfTiedSetting = SaveAfterReadCase;
const CaseNames kTiedSettingCases{{"alerts_when_no_movement", "motion_sensitivity_off", "no_movement_duration"}};
TEST_P(SaveAfterReadOfTiedSetting, ATiedSettingTheReadDidNotGetIsLeftAsTheDeviceHasIt) {
    const auto Left = [](const std::vector<const char*>& names) {
        wxString message;
        for (const char* name : names) {
            if (!message.empty()) message += "\n\n";
            message += wxString::Format("\"%s\" goes with the value just set, but this window has not got it from the "
                                        "device or a file, so it was left as it is.\n\"Read from device\" or \"Read "
                                        "from file\" gives it.",
                                        name);
        }
        return message;
    };
    const struct {
        const char* what;
        int slot;
        std::vector<Withheld> withheld;
        std::function<void(wxDialog&)> edit;  // in the item's prompt
        std::vector<const char*> left;
        Bytes stored;  // what the device then holds for the edited setting
    } cases[] = {
        {"Alerts when: No movement", 35,
         {{41, kSingle, "QS_MD_motion_sensibility"}, {163, kSingle, "QS_MD_no_movement_duration"}},
         [](wxDialog& d) {
             auto* choice = dynamic_cast<wxSingleChoiceDialog*>(&d);
             ASSERT_NE(choice, nullptr) << d.GetTitle().utf8_string();
             choice->SetSelection(2);
             choice->EndModal(wxID_OK);
         },
         {"No movement duration", "Motion sensitivity"}, {3}},
        {"Motion sensitivity off", 41, {{163, kSingle, "QS_MD_no_movement_duration"}},
         [](wxDialog& d) {
             auto* prompt = dynamic_cast<GetLimitedOnOffSetting*>(&d);
             ASSERT_NE(prompt, nullptr) << d.GetTitle().utf8_string();
             prompt->EnableBox()->SetValue(false);
             prompt->OnEnableClick();
             e2e::Press(prompt->OkButton());
         },
         {"No movement duration"}, {0, 0}},
        {"a no-movement duration", 163, {{35, kSingle, "QS_MD_alerts_when"}, {41, kSingle, "QS_MD_motion_sensibility"}},
         [](wxDialog& d) {
             auto* prompt = dynamic_cast<GetTimeFromUserDialog*>(&d);
             ASSERT_NE(prompt, nullptr) << d.GetTitle().utf8_string();
             prompt->MinutesField()->SetValue(1);
             prompt->SecondsField()->SetValue(0);
             e2e::Press(prompt->OkButton());
         },
         {"Motion sensitivity", "Alerts when"}, {60, 0}},
    };
    ASSERT_EQ(std::size(cases), kTiedSettingCases.names.size()) << "one test per case";
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(c.what);
        {
            ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm04, c.withheld, e2e::kAllGroups));
            ReadNaming(IdsOf(c.withheld));
            // The device holds them, and the window never got them.
            Store(OwnValues(c.withheld));
            const std::vector<Bytes> own = StoredWithheld(c.withheld);
            AnswerWith<wxDialog>(c.edit);
            testsupport::ExpectModal(e2e::Box(Left(c.left), wxS("Notice!")));
            Activate(c.slot);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "no box named what was left";
            testsupport::ClearModalAnswers();
            for (const Withheld& w : c.withheld) {
                EXPECT_FALSE(Model().IsSettingPending(w.id, 0)) << w.id;
            }

            WriteAll();
            const Bytes stored = Stored(c.slot);
            EXPECT_EQ(Bytes(stored.begin(), stored.begin() + std::min(stored.size(), c.stored.size())), c.stored);
            EXPECT_EQ(StoredWithheld(c.withheld), own) << "the device keeps what the window never got";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, SaveAfterReadOfTiedSetting, kTiedSettingCases.Cases(),
                         kTiedSettingCases);

// A list entry that a read named as not arrived is not edited until the
// window has it: its item reads "not read"; its window says so in a line and
// keeps its controls off, and what is typed there all the same reaches neither
// the entry nor the device, whose own entry a write leaves as it is. Once a
// read or a file gives the entry, its window edits it as before.
using SaveAfterReadOfEntryNotGot = SaveAfterReadCase;
const CaseNames kEntryNotGotCases{{"qdm04_white_list", "qdm04_sos_event", "qdm03_server", "qdm03_environment",
                                   "qdm01_assistance_number", "qdm04_93_rslp_command", "qdm05_94_white_list"}};
TEST_P(SaveAfterReadOfEntryNotGot, AnEntryTheWindowNeverGotIsNotEditedUntilAReadOrAFileGivesIt) {
    const struct {
        ModelId model;
        Withheld entry;
        const char* shown;  // the entry's item, not got
        bool byFile;        // "Read from file" gives the entry, else a read
    } cases[] = {
        {ModelId::qdm04, {59, 3, "white_list"}, "4: not read", false},
        {ModelId::qdm04, {24, 2, "quib_sos_event"}, "Event 3: not read", true},
        {ModelId::qdm03, {156, 1, "message_servers"}, "IP Servers EMG: not read", false},
        {ModelId::qdm03, {157, 2, "environment"}, "SOS key: not read", true},
        {ModelId::qdm01, {58, 1, "ass_number"}, "Assistance Number 2 : not read", false},
        {ModelId::qdm04_93, {144, 0, "internal_rslp_command"}, "Internal RSLP command 1: not read", true},
        {ModelId::qdm05_94, {59, 0, "white_list"}, "1: not read", false},
    };
    ASSERT_EQ(std::size(cases), kEntryNotGotCases.names.size()) << "one test per case";
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(testing::Message() << ModelName(c.model) << " " << c.entry.id << "/" << c.entry.entry);
        {
            ASSERT_NO_FATAL_FAILURE(PlugWithout(c.model, {c.entry}));
            ReadNaming({static_cast<std::uint8_t>(c.entry.id)});
            // The device holds its entry now; the window has not got it.
            Store(OwnValues({c.entry}));
            const std::vector<Bytes> own = StoredWithheld({c.entry});
            const wxTreeItemId item = EntryItem(c.entry.id, c.entry.entry);
            ASSERT_TRUE(item.IsOk());
            EXPECT_EQ(Tree().GetItemText(item), wxString::FromUTF8(c.shown));

            bool off = false;
            AnswerWith<ListEntryDialog>([&off](ListEntryDialog& d) {
                off = !d.EntryGot() && d.NotGotNote()->IsShown() && testsupport::AllSwitched(testsupport::InputControls(d), false);
                testsupport::TypeIntoFirstField(d);
                d.ClickOk();
            });
            Activate(item);
            ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_TRUE(off) << "the line shows and the controls are off";
            EXPECT_FALSE(Model().HasPendingSettings());
            EXPECT_EQ(Tree().GetItemText(item), wxString::FromUTF8(c.shown));
            WriteAll();
            EXPECT_EQ(StoredWithheld({c.entry}), own) << "the device keeps its own entry";

            if (c.byFile) {
                dialogs.Choose(wxString::FromUTF8(GoldenPath(c.model)));
                e2e::Press(*window, D::ID_BUTTON6);
            } else {
                ReadAll();
            }
            const wxTreeItemId given = EntryItem(c.entry.id, c.entry.entry);
            ASSERT_TRUE(given.IsOk());
            EXPECT_EQ(Tree().GetItemText(given).Find(wxS("not read")), wxNOT_FOUND) << Tree().GetItemText(given);
            bool on = false;
            AnswerWith<ListEntryDialog>([&on](ListEntryDialog& d) {
                on = d.EntryGot() && !d.NotGotNote()->IsShown() && testsupport::AllSwitched(testsupport::InputControls(d), true);
                testsupport::TypeIntoFirstField(d);
                d.ClickOk();
            });
            Activate(given);
            ASSERT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_TRUE(on);
            EXPECT_TRUE(Model().IsSettingPending(c.entry.id, c.entry.entry));
            WriteAll();
            EXPECT_NE(StoredWithheld({c.entry}), own) << "the edit reached the device";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, SaveAfterReadOfEntryNotGot, kEntryNotGotCases.Cases(),
                         kEntryNotGotCases);

// A device that never answers for its last environment: the read names it,
// and the save leaves it out, and names the tones, which it gives in part. A new window on the device, without a read,
// takes that file ("Read from file"), which gives the tones of some
// environments only: the notice names the tones, the tone choice stays off
// with its line, and "Write to device" sends no tone. The device keeps every
// tone, the last environment's too, and its environments.
using SaveAfterReadOfLastEnvironment = SaveAfterReadCase;
const CaseNames kLastEnvironmentCases{{"qdm04", "qdm04_92"}};
TEST_P(SaveAfterReadOfLastEnvironment, AFileWithoutTheLastEnvironmentLeavesTheTonesOfANewWindow) {
    const struct {
        ModelId model;
        Bytes tones;  // the device's
    } cases[] = {{ModelId::qdm04, {7, 8, 9, 10, 11}}, {ModelId::qdm04_92, {8, 9, 10, 11}}};
    ASSERT_EQ(std::size(cases), kLastEnvironmentCases.names.size()) << "one test per case";
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(ModelName(c.model));
        {
            const int last = codec::EnvironmentCount(c.model) - 1;
            const std::vector<Withheld> withheld = {{kEnvironments, last, "environment"}};
            ASSERT_NO_FATAL_FAILURE(PlugWithout(c.model, withheld));
            emu::SetScalar(device, kTones, c.tones);
            ReadNaming({kEnvironments});
            const std::string name = std::string(ModelName(c.model)) + "-no-last-environment.quib";
            EXPECT_TRUE(Lacks(SaveNaming({kEnvironments, kTones}, name), withheld.front()));

            window->Destroy();
            ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));
            OpenReady(c.model);
            const std::vector<Bytes> before = StoredEnvironments();
            dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + name));
            testsupport::ExpectModal(testsupport::ListBox(kTonesInPart, {kTonesName}, wxS("Notice!")));
            e2e::Press(*window, D::ID_BUTTON6);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            EXPECT_FALSE(Model().IsSettingPending(kTones, 0));
            EXPECT_TRUE(ToneChoiceOff(2, [](EnvironmentDialog& d) { d.ClickOk(); }));

            emu::ClearReceivedPackets(device);
            WriteAll();
            EXPECT_FALSE(TonesSent());
            EXPECT_EQ(Stored(kTones), c.tones);
            EXPECT_EQ(StoredEnvironments(), before) << "the device keeps its environments and every tone";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterReadOfLastEnvironment, kLastEnvironmentCases.Cases(),
                         kLastEnvironmentCases);

// Over reads that lose answers at random, the file saved after the read,
// taken by a new window on the device without a read ("Read from file") and
// written, changes no environment and no tone on the device: its load names
// the tones whenever the file gives some environments that have a tone but
// not all of them, and then no tone is sent; a file that gives every one of
// them writes the device's own tones. (Whether a seed's read loses an
// environment for good is the seed's; a load that names the tones, every
// time, is AFileWithoutTheLastEnvironmentLeavesTheTonesOfANewWindow; that
// the seeds reach both branches, SaveAfterLossyReadOfToneSeeds.)
const ModelId kLossyToneModels[] = {ModelId::qdm04, ModelId::qdm04_92};
const std::uint32_t kLossyToneSeeds[] = {1u, 2u, 3u, 4u};
using SaveAfterLossyReadOfTones = SaveAfterReadOfModelAnd;
TEST_P(SaveAfterLossyReadOfTones, ALossyReadsFileTakenByANewWindowKeepsTheDevicesTones) {
    {
        const ModelId model = std::get<0>(GetParam());
        {
            const std::uint32_t seed = std::get<1>(GetParam());
            SCOPED_TRACE(std::string(ModelName(model)) + " seed " + std::to_string(seed));
            {
                ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed, 0.5));
                const std::string name = std::string(ModelName(model)) + "-lossy-tones.quib";
                const Elements file = ElementsOf(Save(*window, name));
                bool everyTone = true, someTone = false;
                for (int i = 2; i < codec::EnvironmentCount(model); ++i) {
                    const auto environment = file.find("environment[" + std::to_string(i) + "]");
                    const bool given = environment != file.end() && environment->second.count("value.tone") != 0;
                    everyTone = everyTone && given;
                    someTone = someTone || given;
                }
                EXPECT_EQ(SavesSomeTonesNotAll(model), someTone && !everyTone) << "the branch the read's state names";

                window->Destroy();
                ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));
                OpenReady(model);
                const std::vector<Bytes> before = StoredEnvironments();
                shown.clear();
                dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + name));
                e2e::Press(*window, D::ID_BUTTON6);
                const std::set<int> left = NamedBy(wxS("Notice!"));
                EXPECT_EQ(left.count(kTones) != 0, someTone && !everyTone);
                if (left == std::set<int>{kTones}) {
                    EXPECT_EQ(Shown(wxS("Notice!")).front().message, kTonesInPart);
                }

                emu::ClearReceivedPackets(device);
                WriteAll();
                EXPECT_EQ(TonesSent(), everyTone);
                EXPECT_EQ(StoredEnvironments(), before) << "the device keeps its environments and every tone";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterLossyReadOfTones,
                         ::testing::Combine(::testing::ValuesIn(kLossyToneModels),
                                            ::testing::ValuesIn(kLossyToneSeeds)),
                         ModelAndName(SeedName));

// Over reads that lose answers at random, of a device that never sends
// server 2 (it counts four), the backup saved by the window that read it and
// the save of a file window on that backup are byte for byte the same, and
// both saves name the same settings as left out: one rule, whichever window
// saves. Server 2 goes with its backup number, which the reading window got:
// the servers' name covers it in both windows, and the backup numbers are
// named only where a server that is saved goes without its own. An
// environment lost goes with its tone and leaves the tones given in part,
// which both windows name.
using SaveAfterLossyReadInBothWindows = SaveAfterReadOfModelAnd;
TEST_P(SaveAfterLossyReadInBothWindows, TheReadingWindowAndAFileWindowNameWhatTheSameBackupLeftOut) {
    constexpr int kServerList = 156, kBackupNumbers = 172;
    const auto [model, seed] = GetParam();
    SCOPED_TRACE(std::string(ModelName(model)) + " seed " + std::to_string(seed));
    shown.clear();
    AllowLossyRead(0.35, [this](ListMessageDialog& box) {
        shown.push_back({box.GetTitle(), box.GetMessage(), NumbersOf(box.GetLines())});
    });
    emu::SetSeed(seed);
    ASSERT_NO_FATAL_FAILURE(PlugWithout(model, {{kServerList, 2, "message_servers"}}));
    ReadAll();
    emu::SetFaultRates(device, emu::FaultRates());
    EXPECT_TRUE(NamedBy(wxS("Error!")).count(kServerList)) << "the read named the servers";
    EXPECT_FALSE(Model().IsEntryNotGot(kBackupNumbers, 2)) << "the window got server 2's backup number";

    // The settings that the save's notice of `window` names (none without one).
    const auto saveNaming = [this](D& on, const std::string& name, std::string& text) {
        shown.clear();
        text = Save(on, name);
        std::set<int> named;
        for (const ShownBox& box : shown)
            if (box.message == kLeftOut || box.message == kWindowNeverGot) named.insert(box.numbers.begin(), box.numbers.end());
        return named;
    };
    const std::string name = std::string(ModelName(model)) + "-lossy-backup.quib";
    std::string backup, again;
    const std::set<int> byTheReadingWindow = saveNaming(*window, name, backup);
    EXPECT_EQ(ElementsOf(backup).count("message_servers[2]"), 0u) << "server 2 is left out";
    EXPECT_TRUE(byTheReadingWindow.count(kServerList));

    fileWindow = new D(nullptr, wxString::FromUTF8(testsupport::TempDir() + "/" + name), NoDeviceEntry());
    fileWindow->Show();
    ASSERT_NE(fileWindow->GetModel(), nullptr);
    testsupport::PumpFor(20);  // the load's notice, said once the window is up
    const std::set<int> byTheFileWindow =
        saveNaming(*fileWindow, std::string(ModelName(model)) + "-lossy-backup-again.quib", again);
    EXPECT_EQ(again, backup) << "the file window's save is the backup byte for byte";
    EXPECT_EQ(byTheFileWindow, byTheReadingWindow);
    fileWindow->Destroy();
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !fileWindow; }));
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterLossyReadInBothWindows,
                         ::testing::Combine(::testing::Values(ModelId::qdm04, ModelId::qdm05_94),
                                            ::testing::Values(1u, 3u, 4u)),
                         ModelAndName(SeedName));

// Over reads that lose answers at random, an import of the qdm03 file into
// the window drops nothing without a word: every element of the file that
// the importing model knows is taken (pending), or the load's notice names
// its setting. The status messages, which the file gives without the
// pre-alarm bit, are left and named exactly when the read did not get them;
// "Write to device" then sends none and the device keeps its status byte,
// and otherwise sends the file's with the device's pre-alarm bit. (Whether a
// seed's read loses the status messages for good is the seed's; an import
// that leaves them, every time, is
// AnImportWithoutThePreAlarmBitLeavesTheStatusMessagesAWindowNeverGot; that
// the seeds reach both branches, SaveAfterLossyReadOfImportSeeds.)
const ModelId kLossyImportModels[] = {ModelId::qdm04, ModelId::qdm04_92};
const std::uint32_t kLossyImportSeeds[] = {5u, 6u, 7u};
constexpr int kStatus = 14;
const Bytes kDeviceStatus = {0xAA};  // as the device sends it, the pre-alarm bit (7) set
using SaveAfterLossyReadOfImport = SaveAfterReadOfModelAnd;
TEST_P(SaveAfterLossyReadOfImport, ALossyReadsWindowTakesAnImportOrNamesWhatItLeaves) {
    const wxString folder = FolderWithTheQdm03File("lossy-import");
    const Elements file = ElementsOf(Golden(ModelId::qdm03));
    const Bytes& deviceStatus = kDeviceStatus;
    {
        const ModelId model = std::get<0>(GetParam());
        {
            const std::uint32_t seed = std::get<1>(GetParam());
            SCOPED_TRACE(std::string(ModelName(model)) + " seed " + std::to_string(seed));
            {
                const auto holdStatus = [this, &deviceStatus] { emu::SetScalar(device, kStatus, deviceStatus); };
                ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed, 0.5, holdStatus));
                const std::set<int> read = NamedBy(wxS("Error!"));
                EXPECT_FALSE(read.empty()) << "the read lost a setting for good";
                const bool statusGot = !Model().IsEntryNotGot(kStatus, 0);
                EXPECT_EQ(statusGot, read.count(kStatus) == 0);

                shown.clear();
                ASSERT_NO_FATAL_FAILURE(Import(folder, wxS("qdm03.quib")));
                const std::set<int> left = NamedBy(wxS("Notice!"));
                for (const auto& [key, attributes] : file) {
                    const int id = settingsfile::SettingIdOfElement(model, key.substr(0, key.find('[')));
                    if (id < 0) continue;  // a key the importing model lacks
                    const auto index = attributes.find("index");
                    const int entry = index == attributes.end() ? 0 : std::atoi(index->second.c_str());
                    EXPECT_TRUE(Model().IsSettingPending(id, entry) || left.count(id)) << key;
                }
                EXPECT_EQ(left.count(kStatus) != 0, !statusGot);
                EXPECT_EQ(Model().IsSettingPending(kStatus, 0), statusGot);

                emu::ClearReceivedPackets(device);
                // The box says what became of the servers' count (the file
                // counts three): a notice, which the lossy read's rig closes.
                shown.clear();
                Click(D::ID_BUTTON2);
                ASSERT_TRUE(SessionEnded());
                EXPECT_EQ(Shown(wxS("Ok!")).size(), 1u) << "the write succeeded";
                EXPECT_EQ(shown.size(), 1u);
                EXPECT_EQ(WritesOf(kStatus), statusGot ? 1 : 0);
                EXPECT_EQ(Stored(kStatus), statusGot ? Bytes{0xC1} : deviceStatus);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterLossyReadOfImport,
                         ::testing::Combine(::testing::ValuesIn(kLossyImportModels),
                                            ::testing::ValuesIn(kLossyImportSeeds)),
                         ModelAndName(SeedName));

// The seeds of the lossy suites above reach both branches of their test on
// each model, so that a change of the device's random stream cannot leave
// every seed on one branch, the other then tested by none. The reads alone,
// each as its seed's test reads, one model a test: some read loses an
// environment that has a tone for good while the window got the tones (the
// load of its file names them) and some does not; some read gets the status
// messages and some loses them for good.
using SaveAfterLossyReadOfToneSeeds = SaveAfterReadOfModel;
TEST_P(SaveAfterLossyReadOfToneSeeds, SomeSeedLosesTheTonesOfAnEnvironmentAndSomeSeedDoesNot) {
    const ModelId model = GetParam();
    std::set<bool> lost;
    for (std::uint32_t seed : kLossyToneSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed, 0.5));
        lost.insert(SavesSomeTonesNotAll(model));
        CloseAndUnplugAll();
    }
    EXPECT_EQ(lost, (std::set<bool>{false, true})) << "true: a seed that loses the tones";
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterLossyReadOfToneSeeds, ::testing::ValuesIn(kLossyToneModels), ModelParamName);

using SaveAfterLossyReadOfImportSeeds = SaveAfterReadOfModel;
TEST_P(SaveAfterLossyReadOfImportSeeds, SomeSeedGetsTheStatusMessagesAndSomeSeedLosesThem) {
    const ModelId model = GetParam();
    std::set<bool> got;
    for (std::uint32_t seed : kLossyImportSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed, 0.5, [this] { emu::SetScalar(device, kStatus, kDeviceStatus); }));
        got.insert(!Model().IsEntryNotGot(kStatus, 0));
        CloseAndUnplugAll();
    }
    EXPECT_EQ(got, (std::set<bool>{false, true})) << "true: a seed that gets the status messages";
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterLossyReadOfImportSeeds, ::testing::ValuesIn(kLossyImportModels),
                         ModelParamName);


// Over reads that lose answers at random (damaged on the way), every
// element or attribute that the saved file lacks, compared with a complete
// read's file, is of a setting that the read's box and the save's box both
// named; every value the file gives is the device's. The tree reads "not
// read" only for what the read's box named.
using SaveAfterLossyReadOfFile = SaveAfterReadOfModelAnd;
TEST_P(SaveAfterLossyReadOfFile, ALossyReadsFileLacksOnlyWhatBothBoxesNamedAndGivesOnlyTheDevicesValues) {
    {
        const ModelId model = std::get<0>(GetParam());
        {
            const std::uint32_t seed = std::get<1>(GetParam());
            SCOPED_TRACE(std::string(ModelName(model)) + " seed " + std::to_string(seed));
            {
                ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed));
                const std::set<int> read = NamedBy(wxS("Error!"));
                EXPECT_FALSE(read.empty()) << "the read lost a setting for good";
                ExpectNotReadOnlyForWhatWasNamed(Model(), Model().rootItem, read);
                const std::string text = Save(*window, std::string(ModelName(model)) + "-lossy.quib");
                const Elements file = ElementsOf(text);
                const std::set<int> saved = NamedBy(wxS("Notice!"));
                // What the file gives loads whole into a fresh model: nothing is named, and the
                // fresh model's file gives every element and attribute of it as it stands.
                auto fresh = filestest::MakeModel(model);
                const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(model) + "-lossy.quib");
                ASSERT_EQ(fresh->LoadSettingsFile(path), kLoadOk);
                EXPECT_EQ(fresh->fileNotes.skipped, std::vector<SkippedElement>{});
                ASSERT_EQ(fresh->SaveSettingsFile(path), 0);
                const Elements again = ElementsOf(Contents(path));
                for (const auto& [key, attributes] : file) {
                    const auto back = again.find(key);
                    ASSERT_NE(back, again.end()) << key;
                    for (const auto& [attribute, value] : attributes) {
                        const auto at = back->second.find(attribute);
                        EXPECT_TRUE(at != back->second.end() && at->second == value) << key << " " << attribute;
                    }
                }

                std::set<int> lacking;
                const Elements golden = ElementsOf(Golden(model));  // read and parsed once, not for each element
                for (const auto& [key, attributes] : golden) {
                    const std::string element = key.substr(0, key.find('['));
                    const int id = settingsfile::SettingIdOfElement(model, element);
                    const auto given = file.find(key);
                    if (given == file.end()) {
                        // An environment goes with the tones as well.
                        EXPECT_TRUE(read.count(id) || (element == "environment" && read.count(159))) << key;
                        EXPECT_TRUE(saved.count(id)) << key;
                        lacking.insert(id);
                        continue;
                    }
                    const settingsfile::KeyRow* row = settingsfile::FindKey(model, element.c_str());
                    ASSERT_NE(row, nullptr);
                    for (const auto& [attribute, value] : attributes) {
                        const auto at = given->second.find(attribute);
                        if (at != given->second.end()) {
                            EXPECT_EQ(at->second, value) << key << " " << attribute;
                            continue;
                        }
                        int carried = -1;
                        for (int a = 0; a < row->attrCount; ++a)
                            if (attribute == row->attrs[a].name && ModelIn(model, row->attrs[a].models))
                                carried = settingsfile::TravelsAs(model, row->setting, row->attrs[a].offset);
                        EXPECT_TRUE(read.count(carried) && saved.count(carried)) << key << " " << attribute;
                        lacking.insert(carried);
                    }
                }
                for (const auto& [key, attributes] : file) EXPECT_TRUE(golden.count(key)) << key;
                // The tones, which an environment lacking leaves given in part, are named with it.
                for (int id : saved)
                    EXPECT_TRUE(read.count(id) || lacking.count(id) || (id == 159 && lacking.count(157))) << id;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SaveAfterLossyReadOfFile,
                         ::testing::Combine(::testing::Values(ModelId::qdm03, ModelId::qdm04_93),
                                            ::testing::Values(1u, 2u, 3u)),
                         ModelAndName(SeedName));

// What a read named as not arrived is given by a load, its late arrival or
// a later complete read: a save then writes it, and names only what is still
// not given. An edit gives no list entry: its window does not edit an entry
// it has not got, so the save still leaves it out.
using SaveAfterReadOfWhatGives = SaveAfterReadCase;
const CaseNames kWhatGivesCases{{"attempted_edit", "read_from_file", "late_answer", "complete_read"}};
TEST_P(SaveAfterReadOfWhatGives, ALoadAnArrivalOrACompleteReadGiveWhatTheReadNamedAnEditDoesNot) {
    const std::vector<Withheld> withheld = {
        {20, kSingle, "QS_displays"}, {59, 3, "white_list"}, {141, kSingle, "rfmodule_sleep_time"}};
    const wxString displays = wxString::FromUTF8(testsupport::TempDir() + "/displays.quib");
    std::ofstream(displays.fn_str(), std::ios::binary)
        << filestest::Document("QDM04", filestest::Line("QS_displays value=\"7\""));
    const struct {
        const char* what;
        std::function<void()> give;
        std::vector<std::uint8_t> leftOut;  // what the save still names
        const char* element;                // what the file now gives (its attribute's value), or still lacks
        const char* attribute;
        const char* value;
    } cases[] = {
        {"an attempted edit of the entry",
         [this] {
             AnswerWith<WhiteListDialog>([](WhiteListDialog& d) {
                 d.NumberControl()->ChangeValue(wxS("+4930777"));
                 d.ClickOk();
             });
             Activate(EntryItem(59, 3));
             EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
         },
         {20, 59, 141}, "white_list[3]", nullptr, nullptr},
        {"Read from file",
         [this, &displays] {
             dialogs.Choose(displays);
             e2e::Press(*window, D::ID_BUTTON6);
         },
         {59, 141}, "QS_displays[]", "value", "7"},
        {"the answer arriving late",
         [this] {
             emu::SendFromDevice(device, Bytes{141, 11});
             ASSERT_TRUE(testsupport::PumpUntil([this] { return Model().Image().Number(141) == 11; }));
         },
         {20, 59}, "rfmodule_sleep_time[]", "value", "11"},
        {"a complete read",
         [this, &withheld] {
             Store(OwnValues(withheld));
             ReadAll();
         },
         {}, "QS_displays[]", "value", "1"},
    };
    ASSERT_EQ(std::size(cases), kWhatGivesCases.names.size()) << "one test per case";
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(c.what);
        {
            ASSERT_NO_FATAL_FAILURE(PlugWithout(ModelId::qdm04, withheld));
            ReadNaming(IdsOf(withheld));
            c.give();
            const Elements file = SaveNaming(c.leftOut, std::string("given.quib"));
            const auto given = file.find(c.element);
            if (!c.attribute) EXPECT_TRUE(given == file.end()) << c.element;
            else if (given == file.end()) ADD_FAILURE() << "no " << c.element;
            else EXPECT_EQ(given->second.count(c.attribute) ? given->second.at(c.attribute) : "-", c.value);
            if (c.leftOut.empty()) {
                EXPECT_EQ(saved, Golden(ModelId::qdm04));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveAfterReadOfWhatGives, kWhatGivesCases.Cases(),
                         kWhatGivesCases);

// The writer's rule for every form of element, on a model that holds a
// complete read's file: what a read named as not arrived (setting, entry)
// gives no element or attribute, nothing else is left out, and the settings
// left out are named.
TEST(SettingsFileNotArrived, EveryFormOfElementLeavesOutWhatDidNotArriveAndNothingElse) {
    const auto Servers = [](int from, int to) {
        std::set<std::string> out;
        for (int i = from; i <= to; ++i) out.insert("message_servers[" + std::to_string(i) + "]");
        return out;
    };
    // Environments 0 and 1 have no tone of their own.
    std::set<std::string> tones, muteTones = {"environment_button_tone_mute[]"};
    std::vector<std::pair<int, int>> everyMuteTone;
    for (int i = 0; i < 7; ++i) {
        if (i >= 2) tones.insert("environment[" + std::to_string(i) + "]@value.tone");
        muteTones.insert("environment_button_tone_mute[" + std::to_string(i) + "]");
        everyMuteTone.emplace_back(187, i);
    }
    const struct {
        const char* what;
        ModelId model;
        std::vector<std::pair<int, int>> notArrived;
        std::set<std::string> lacking;  // "element[index]", or "element[index]@attribute"
        std::vector<std::uint8_t> named;
    } cases[] = {
        {"nothing", ModelId::qdm04, {}, {}, {}},
        {"a single setting", ModelId::qdm04, {{20, 0}}, {"QS_displays[]"}, {20}},
        {"a setting of parts", ModelId::qdm04, {{34, 0}}, {"rslp_settings[]"}, {34}},
        {"a setting written when present", ModelId::qdm04, {{161, 0}}, {"amber_alert_time[]"}, {161}},
        {"a list entry", ModelId::qdm04, {{59, 3}}, {"white_list[3]"}, {59}},
        {"the first server, which counts the servers", ModelId::qdm04, {{156, 0}}, Servers(0, 3), {156}},
        {"a later server", ModelId::qdm04, {{156, 2}}, Servers(2, 2), {156}},
        {"a server's service number", ModelId::qdm04, {{172, 1}}, {"message_servers[1]@value.service_number"}, {172}},
        // A server's service number goes with the server, and the server's name covers it.
        {"a server with its service number", ModelId::qdm04, {{156, 1}, {172, 1}}, Servers(1, 1), {156}},
        {"the tones", ModelId::qdm04, {{159, 0}}, tones, {159}},
        // The tones go with it in part, which a load leaves whole: they are named too.
        {"an environment", ModelId::qdm04, {{157, 3}}, {"environment[3]"}, {157, 159}},
        {"an assistance number's text", ModelId::qdm04, {{173, 2}},
         {"ass_number[2]@value.ASS_text", "ass_number[2]@value.type"}, {173}},
        {"every UI key", ModelId::qdm04, {{181, 0}, {181, 1}},
         {"ui_button_function.num_of_buttons[]", "ui_button_function.button_function[0]",
          "ui_button_function.button_function[1]"},
         {181}},
        {"one UI key", ModelId::qdm04, {{181, 0}}, {"ui_button_function.button_function[0]"}, {181}},
        {"one mute button tone", ModelId::qdm04, {{187, 4}}, {"environment_button_tone_mute[4]"}, {187}},
        {"every mute button tone", ModelId::qdm04, everyMuteTone, muteTones, {187}},
        {"an assistance number of the first family", ModelId::qdm03, {{58, 1}}, {"ass_number[1]"}, {58}},
        {"the first server of the first family", ModelId::qdm03, {{156, 0}}, Servers(0, 0), {156}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string golden = SaveAfterRead::Golden(c.model);
        const Elements goldenElements = ElementsOf(golden);  // parsed once, not for each element
        filestest::Settings s(c.model);
        ASSERT_EQ(s.Read(golden), kLoadOk);
        for (const auto& [id, entry] : c.notArrived) s.marks.MarkSettingNotArrived(id, entry);
        std::vector<std::uint8_t> leftOut{99};
        const std::string text = settingsfile::PrintSettings(s.Subject(), &leftOut);
        EXPECT_EQ(leftOut, c.named);
        if (c.notArrived.empty()) {
            EXPECT_EQ(text, golden);
        }

        const Elements file = ElementsOf(text);
        std::set<std::string> lacking;
        for (const auto& [key, attributes] : goldenElements) {
            const auto given = file.find(key);
            if (given == file.end()) {
                lacking.insert(key);
                continue;
            }
            for (const auto& [attribute, value] : attributes) {
                if (!given->second.count(attribute)) lacking.insert(key + "@" + attribute);
                else EXPECT_EQ(given->second.at(attribute), value) << key << " " << attribute;
            }
        }
        EXPECT_EQ(lacking, c.lacking);
        for (const auto& [key, attributes] : file) EXPECT_TRUE(goldenElements.count(key)) << key;
    }
}

}  // namespace
