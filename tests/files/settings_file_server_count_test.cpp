// The count of message servers in use that a settings file gives, through
// the real windows and an emulated device of the second family: a backup
// saved after a read that named the servers as not arrived counts servers it
// does not give. A file window ("Open File") and a device window ("Read from
// file") keep that count, show the servers counted and not given as "not
// read", and save the backup back byte for byte; "Write to device" leaves
// the device's servers in use as they were.
#include "../e2e/e2e_fixture.h"

#include "FixturePackets.h"
#include "ListBoxAnswer.h"
#include "ServerCountBox.h"
#include "files_support.h"
#include "files/SettingsFileTravel.h"
#include "files/SettingsFileTravelRules.h"
#include "session/ListMessageBox.h"
#include "session/SettingNames.h"
#include "device/ServerCount.h"
#include "files/SettingsFileFormat.h"
#include "models/QuibModel.h"

#include <wx/weakref.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {


using D = SettingsDialog;
using settingsrig::Bytes;
using filestest::Contents;

constexpr int kServers = 156;
constexpr int kServerCount = 4;  // the second family's list

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The element of server `i` in a saved file ("" when the file lacks it).
std::string ServerElement(const std::string& text, int i) {
    const std::size_t at = text.find("<message_servers index=\"" + std::to_string(i) + "\"");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

class ServerCountTest : public e2e::EndToEndTest {
protected:
    void TearDown() override {
        if (fileWindow) fileWindow->Destroy();
        testsupport::PumpUntil([this] { return !fileWindow; }, 3000);
        e2e::EndToEndTest::TearDown();
    }

    std::vector<Bytes> StoredServers() {
        std::vector<Bytes> servers;
        for (int i = 0; i < kServerCount; ++i) servers.push_back(StoredEntry(kServers, i));
        return servers;
    }

    std::vector<wxString> Names(QuibModel& model, const std::vector<std::uint8_t>& ids) {
        const wxArrayString names = NamedSettings(model, ids);
        return std::vector<wxString>(names.begin(), names.end());
    }

    // The item of entry `index` of list `list` in `on`'s tree.
    static wxTreeItemId EntryItemOf(D& on, int list, int index) {
        auto& model = *static_cast<QuibModel*>(on.GetModel());
        wxTreeCtrl& tree = *on.GetTree();
        wxTreeItemIdValue cookie;
        const wxTreeItemId group = model.settingItem[list];
        if (!group.IsOk()) return wxTreeItemId();
        for (wxTreeItemId c = tree.GetFirstChild(group, cookie); c.IsOk(); c = tree.GetNextChild(group, cookie))
            if (auto* d = dynamic_cast<ListEntryDialog*>(tree.GetItemData(c)); d && d->GetIndex() == index) return c;
        return wxTreeItemId();
    }
    static bool ReadsNotRead(D& on, int list, int index) {
        const wxTreeItemId item = EntryItemOf(on, list, index);
        return item.IsOk() && on.GetTree()->GetItemText(item).Contains(wxS("not read"));
    }

    // "Open File" on `path`: a file window, its load done.
    void OpenFileWindow(const std::string& path) {
        fileWindow = new D(nullptr, wxString::FromUTF8(path), NoDeviceEntry());
        fileWindow->Show();
        ASSERT_NE(fileWindow->GetModel(), nullptr);
        ASSERT_TRUE(testsupport::PumpUntil([] { return testsupport::PendingModalAnswers() == 0; }));
    }
    QuibModel& FileModel() { return *static_cast<QuibModel*>(fileWindow->GetModel()); }
    void CloseFileWindow() {
        fileWindow->Destroy();
        ASSERT_TRUE(testsupport::PumpUntil([this] { return !fileWindow; }));
    }

    // "Read from file" of `path` in the device window.
    void Load(const std::string& path) {
        dialogs.Choose(wxString::FromUTF8(path));
        e2e::Press(*window, D::ID_BUTTON6);
    }

    std::string Path(const std::string& name) const { return testsupport::TempDir() + "/" + name; }
    std::string Save(D& on, const std::string& name) { return filestest::SaveToFile(on, dialogs, name); }

    const wxString kNotArrived = wxS("These settings did not arrive from the device, even when asked again:");
    const wxString kNotArrivedNote = wxS("The read is incomplete unless the device does not have them.");
    const wxString kLeftOut = wxS("These settings were left out of the file, whole or in part, as values of theirs "
                                  "did not arrive from the device:");
    const wxString kWindowNeverGot = wxS("These settings were left out of the file, whole or in part, as this window "
                                         "never got values of theirs from a read of the device, a file or an edit:");
    const wxString kLeftOutNote = wxS("A load of the file leaves them as they are.");
    const wxString kCountedNotGiven =
        wxS("These settings were left as they were: the file counts them but does not give them.");

    filestest::ScriptedFileDialogs dialogs;
    wxWeakRef<D> fileWindow;
};

// One model of the second family a test.
class ServerCountOfABackup : public ServerCountTest, public ::testing::WithParamInterface<ModelId> {};

// A device holding four servers (0x44) that does not answer for servers 2
// and 3: the read names the servers, and "Save to file" gives servers 0 and
// 1 with the count of four. Opened in a file window, the backup keeps that
// count: the tree reads "not read" for server 2 (the device keeps server 3's
// slot to itself), and "Save to file" names the servers, as the reading
// window's save did, and gives the backup byte for byte. Loaded into the device window, and into a new window, with
// the device now answering for all four, "Write to device" leaves every
// server as the device held it, and the next read is clean.
TEST_P(ServerCountOfABackup, AFileThatCountsServersItDoesNotGiveKeepsTheCountThroughEveryWindow) {
    const ModelId model = GetParam();
    std::vector<Bytes> withheld;
    ASSERT_NO_FATAL_FAILURE(PlugKeeping(model, [&withheld](const Bytes& packet) {
        if (packet[0] != kServers || packet.size() <= 2 || packet[1] < 2) return true;
        withheld.push_back(packet);
        return false;
    }));
    ASSERT_EQ(withheld.size(), 2u);
    testsupport::ExpectModal(
        testsupport::ListBox(kNotArrived, Names(Model(), {kServers}), wxS("Error!"), kNotArrivedNote));
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(ReadsNotRead(*window, kServers, 2));

    testsupport::ExpectModal(testsupport::ListBox(kLeftOut, Names(Model(), {kServers}), wxS("Notice!"), kLeftOutNote));
    const std::string backupName = std::string(ModelName(model)) + "-two-of-four.quib";
    const std::string backup = Save(*window, backupName);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ASSERT_EQ(CountOf(backup, "<message_servers "), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(ServerElement(backup, i).find("value.index_max=\"4\""), std::string::npos) << "server " << i;

    // From now on the device answers for all four servers.
    for (const Bytes& packet : withheld)
        emu::SetEntry(device, kServers, packet[1], Bytes(packet.begin() + 2, packet.end()));
    const std::vector<Bytes> deviceServers = StoredServers();
    for (const Bytes& server : deviceServers) ASSERT_EQ(server.at(0), 0x44);

    // A file window keeps the count, shows what it has not got, and saves the backup.
    testsupport::ExpectModal(
        testsupport::ListBox(kCountedNotGiven, {wxS("IP Servers (156)")}, wxS("Notice!")));
    ASSERT_NO_FATAL_FAILURE(OpenFileWindow(Path(backupName)));
    EXPECT_EQ(FileModel().Image().Entry<MessageServerRecord>(kServers, 0)->index_max, 4) << "the file's count";
    EXPECT_TRUE(ReadsNotRead(*fileWindow, kServers, 2)) << "the server counted and not given shows";
    EXPECT_FALSE(ReadsNotRead(*fileWindow, kServers, 1));
    // The servers left out take their backup numbers along: it names the servers alone, as the window
    // that read the device did.
    testsupport::ExpectModal(testsupport::ListBox(kWindowNeverGot, Names(FileModel(), {kServers}), wxS("Notice!"),
                                                  kLeftOutNote));
    const std::string again = Save(*fileWindow, std::string(ModelName(model)) + "-two-of-four-again.quib");
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(again, backup) << "the file window's save is the backup";
    ASSERT_NO_FATAL_FAILURE(CloseFileWindow());

    // Into the window that read the device, which has not got servers 2 and 3.
    testsupport::ExpectModal(
        testsupport::ListBox(kCountedNotGiven, {wxS("IP Servers (156)")}, wxS("Notice!")));
    Load(Path(std::string(ModelName(model)) + "-two-of-four-again.quib"));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(Model().Image().Entry<MessageServerRecord>(kServers, 0)->index_max, 4);
    EXPECT_TRUE(ReadsNotRead(*window, kServers, 2));
    testsupport::ExpectModal(testsupport::ListBox(kLeftOut, Names(Model(), {kServers}), wxS("Notice!"), kLeftOutNote));
    EXPECT_EQ(Save(*window, std::string(ModelName(model)) + "-two-of-four-device.quib"), backup);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    WriteAll();
    EXPECT_EQ(StoredServers(), deviceServers) << "the device's servers in use stay as they were";

    // Into a new window.
    window->Destroy();
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));
    OpenReady(model);
    if (model == ModelId::qdm05_94) {
        // Its status messages want the device's pre-alarm bit, which this window has not got.
        testsupport::ExpectModal(testsupport::ListBox(
            wxS("These settings were left as they were, for the reasons given above their names:"),
            {wxS("The file counts them but does not give them:"), wxS("    IP Servers (156)"),
             wxS("The file gives only part of their values, and this window has not got the rest:"),
             wxS("    Status messages (14)")},
            wxS("Notice!")));
    } else {
        testsupport::ExpectModal(testsupport::ListBox(kCountedNotGiven, {wxS("IP Servers (156)")}, wxS("Notice!")));
    }
    Load(Path(backupName));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(ReadsNotRead(*window, kServers, 2));
    WriteAll();
    EXPECT_EQ(StoredServers(), deviceServers) << "the device's servers in use stay as they were";
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "a clean read";
    for (int i = 0; i < kServerCount - 1; ++i) EXPECT_FALSE(ReadsNotRead(*window, kServers, i)) << "server " << i;
    EXPECT_TRUE(EntryItem(kServers, 2).IsOk());
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, ServerCountOfABackup,
                         ::testing::Values(ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

// The rows of the travel table: a list has one row of a kind that is the
// list's own (OnePerList, CountOfEntries) at most, and an attribute one row,
// in every model. The writer asks for a list's row of such a kind
// (FindTravel), and both ask for an attribute's row (TravelAt): a second
// one would be passed over without a word.
TEST(SettingsFileTravel, AListHasOneRowOfEachKindAndAnAttributeOneRow) {
    using settingsfile::Travel;
    using settingsfile::TravelRow;
    const settingsfile::TravelTable table = settingsfile::AllTravels();
    for (ModelId model : models::kAllModels) {
        for (std::size_t a = 0; a < table.count; ++a) {
            const TravelRow& first = table.rows[a];
            if (!ModelIn(model, first.models)) continue;
            const bool ofTheList = first.travel == Travel::OnePerList || first.travel == Travel::CountOfEntries;
            if (ofTheList) {
                EXPECT_EQ(settingsfile::FindTravel(model, first.setting, first.travel), &first)
                    << ModelName(model) << " row " << a;
            }
            for (std::size_t b = a + 1; b < table.count; ++b) {
                const TravelRow& second = table.rows[b];
                if (!ModelIn(model, second.models) || second.setting != first.setting) continue;
                EXPECT_FALSE(ofTheList && second.travel == first.travel)
                    << ModelName(model) << " rows " << a << " and " << b;
                const bool attributes = first.travel != Travel::NotInFiles && second.travel != Travel::NotInFiles;
                EXPECT_FALSE(attributes && second.offset == first.offset)
                    << ModelName(model) << " rows " << a << " and " << b;
            }
        }
        // Every row of a kind has its rule: the reader takes them all.
        for (Travel travel : {Travel::OnePerList, Travel::CountOfEntries, Travel::EntryOfOther, Travel::NotInFiles}) {
            std::size_t rows = 0;
            for (std::size_t a = 0; a < table.count; ++a)
                rows += table.rows[a].travel == travel && ModelIn(model, table.rows[a].models);
            EXPECT_EQ(settingsfile::TravelsOf(model, travel).size(), rows) << ModelName(model);
        }
    }
}

// The count a file gives, in the reader and the writer, for a window that
// has got no server (a file window, a new window): a file saved by a window
// that got only some of the servers in use (`given`, of `count`) loads with
// its count, leaves the others not got, and saves back byte for byte, naming
// the servers. The same in every model that counts its servers.
TEST(SettingsFileServerCount, AFileCountingServersItDoesNotGiveSavesBackByteForByte) {
    struct Case {
        int count;
        std::vector<int> given;
    } cases[] = {{4, {0, 1}}, {4, {0}}, {4, {0, 2}}, {3, {0, 1}}, {4, {0, 1, 3}}, {2, {0}}};
    for (ModelId model : {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ModelName(model) << ", count " << c.count << ", servers given "
                                            << testing::PrintToString(c.given));
            filestest::Settings source(model);
            for (int i = 0; i < kServerCount; ++i) {
                auto* server = source.image.Entry<MessageServerRecord>(kServers, i);
                server->index_max = static_cast<std::uint8_t>(c.count);
                server->SetPort(static_cast<std::uint16_t>(8000 + i));
                std::snprintf(server->server_url, sizeof server->server_url, "server%d", i);
                if (std::find(c.given.begin(), c.given.end(), i) == c.given.end())
                    source.marks.MarkSettingNotArrived(kServers, i);
            }
            std::vector<std::uint8_t> leftOut;
            const std::string backup = settingsfile::PrintSettings(source.Subject(), &leftOut);
            ASSERT_EQ(CountOf(backup, "<message_servers "), c.given.size());

            for (const bool fileWindow : {true, false}) {
                SCOPED_TRACE(fileWindow ? "file window" : "new window");
                filestest::Settings window(model);
                window.fileWindow = fileWindow;
                window.marks.MarkNothingGot();
                std::vector<SkippedElement> skipped;
                const std::string root = settingsfile::RootName(model);
                ASSERT_EQ(settingsfile::ReadSettings(window.Subject(), backup, root, &skipped), kLoadOk);
                const SkippedElement servers("message_servers", -1, SkipReason::NotGiven);
                EXPECT_EQ(std::count(skipped.begin(), skipped.end(), servers), 1);
                EXPECT_EQ(window.image.Entry<MessageServerRecord>(kServers, 0)->index_max, c.count);
                for (int i = 0; i < kServerCount; ++i) {
                    const bool given = std::find(c.given.begin(), c.given.end(), i) != c.given.end();
                    EXPECT_EQ(window.marks.IsEntryNotGot(kServers, i), !given) << "server " << i;
                }
                std::vector<std::uint8_t> again;
                const std::string saved = settingsfile::PrintSettings(window.Subject(), &again);
                for (int i = 0; i < kServerCount; ++i)
                    EXPECT_EQ(ServerElement(saved, i), ServerElement(backup, i)) << "server " << i;
                // A file window gives back all its file gave (in another window
                // qdm05_94's status messages want the device's pre-alarm bit).
                if (fileWindow) {
                    EXPECT_TRUE(saved == backup) << "the file window saves the file byte for byte";
                }
                EXPECT_TRUE(std::find(again.begin(), again.end(), kServers) != again.end());
            }
        }
    }
}

// A device of the second family whose servers give their count in an odd
// form (0x55: five where the list holds four; 0x04: the low nibble only), read
// in its window, which says so; then "Read from file" of a backup of the
// device, saved when it held its servers in its own form (0x44). "Write to
// device" repairs the count, and its box says so, as after an edit; the next
// read is clean. One model and one odd form a test.
class ServerCountRepairedAfterALoad
    : public ServerCountTest,
      public ::testing::WithParamInterface<std::tuple<ModelId, std::uint8_t>> {};

TEST_P(ServerCountRepairedAfterALoad, TheWriteOfTheLoadedServersSaysItRepairedTheCount) {
    const auto [model, indexByte] = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlugModel(model));
    const std::vector<Bytes> own = StoredServers();
    for (const Bytes& server : own) ASSERT_EQ(server.at(0), 0x44);
    OpenReady(model);
    ReadAll();
    const std::string name = std::string(ModelName(model)) + "-own-form.quib";
    const std::string backup = Save(*window, name);
    EXPECT_EQ(CountOf(backup, "value.index_max=\"4\""), static_cast<std::size_t>(kServerCount));

    for (int i = 0; i < kServerCount; ++i) {
        Bytes odd = own[static_cast<std::size_t>(i)];
        odd.at(0) = indexByte;
        emu::SetEntry(device, kServers, static_cast<std::uint8_t>(i), odd);
    }
    testsupport::ExpectModal(e2e::Box(testsupport::OddServerCountBox(indexByte), wxS("Notice!")));
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);

    Load(Path(name));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the backup loads whole";
    testsupport::ExpectModal(e2e::Box(wxS("Writing successful!\n\nThe device's count of message servers was repaired: "
                                          "it now gives the count in its own form, and a read shows its servers."),
                                      wxS("Ok!")));
    Click(D::ID_BUTTON2);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(StoredServers(), own) << "every server in both nibbles";
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "a clean read";
}

INSTANTIATE_TEST_SUITE_P(
    OddForms, ServerCountRepairedAfterALoad,
    ::testing::Combine(::testing::Values(ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94),
                       ::testing::Values(std::uint8_t{0x55}, std::uint8_t{0x04})),
    [](const ::testing::TestParamInfo<std::tuple<ModelId, std::uint8_t>>& info) {
        return std::string(ModelName(std::get<0>(info.param))) + (std::get<1>(info.param) == 0x55 ? "_55" : "_04");
    });

// A read that loses answers at random (damaged on the way), one seed a test:
// its backup, opened in a file window and saved, is the backup byte for
// byte, and a file window keeps every server count the backup gives; the
// backup restored into a new window leaves the device's servers as they were.
class ServerCountOfALossyRead : public ServerCountTest {
protected:
    // Plugs the model's device and reads it while the device damages each
    // of its answers at the rate `damaged`, at random from `seed`. From then
    // on every list box is closed, its caption noted in `shown`.
    void LossyRead(ModelId model, std::uint32_t seed, double damaged) {
        AllowLossyRead(damaged, [this](ListMessageDialog& box) { shown.insert(box.GetTitle()); });
        emu::SetSeed(seed);
        ASSERT_NO_FATAL_FAILURE(PlugModel(model));
        OpenReady(model);
        ReadAll();
        emu::SetFaultRates(device, emu::FaultRates());
    }
    // True when, after the read, the window got server 0 and not one of the
    // servers after it that its count names and the tree shows (all but the
    // last slot): the backup then counts a server it does not give.
    bool CountsAServerNotGot() {
        if (Model().IsEntryNotGot(kServers, 0)) return false;
        const int count = Model().Image().Entry<MessageServerRecord>(kServers, 0)->index_max;
        for (int i = 1; i < std::min(count, kServerCount - 1); ++i)
            if (Model().IsEntryNotGot(kServers, i)) return true;
        return false;
    }
    std::set<wxString> shown;
};

class ServerCountOfALossyBackup : public ServerCountOfALossyRead,
                                  public ::testing::WithParamInterface<std::tuple<ModelId, std::uint32_t>> {};

// The models and seeds of ServerCountOfALossyBackup.
const ModelId kLossyModels[] = {ModelId::qdm04, ModelId::qdm05_94};
const std::uint32_t kLossySeeds[] = {1u, 2u, 3u, 4u, 5u, 6u};

TEST_P(ServerCountOfALossyBackup, ABackupOpenedAndSavedIsTheBackupAndARestoreLeavesTheDevicesServers) {
    const auto [model, seed] = GetParam();
    ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed, 0.5));
    const bool countsNotGot = CountsAServerNotGot();
    const std::vector<Bytes> deviceServers = StoredServers();
    const std::string name = std::string(ModelName(model)) + "-lossy-" + std::to_string(seed) + ".quib";
    const std::string backup = Save(*window, name);
    ASSERT_FALSE(backup.empty());

    ASSERT_NO_FATAL_FAILURE(OpenFileWindow(Path(name)));
    const std::string first = ServerElement(backup, 0);
    bool countsNotGiven = false;
    if (!first.empty()) {
        // The count server 0 gives stands, and the servers counted and not given show as not read.
        const std::size_t at = first.find("value.index_max=\"");
        ASSERT_NE(at, std::string::npos);
        const int count = std::atoi(first.c_str() + at + std::strlen("value.index_max=\""));
        EXPECT_EQ(FileModel().Image().Entry<MessageServerRecord>(kServers, 0)->index_max, count);
        for (int i = 1; i < std::min(count, kServerCount - 1); ++i)
            if (ServerElement(backup, i).empty()) {
                countsNotGiven = true;
                EXPECT_TRUE(ReadsNotRead(*fileWindow, kServers, i)) << i;
            }
    }
    EXPECT_EQ(countsNotGot, countsNotGiven) << "the branch the read's state names";
    const std::string again = Save(*fileWindow, std::string(ModelName(model)) + "-lossy-again.quib");
    EXPECT_EQ(again, backup) << "the file window's save is the backup";
    ASSERT_NO_FATAL_FAILURE(CloseFileWindow());

    window->Destroy();
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !window; }));
    OpenReady(model);
    Load(Path(std::string(ModelName(model)) + "-lossy-again.quib"));
    emu::ClearReceivedPackets(device);
    WriteAll();
    EXPECT_EQ(StoredServers(), deviceServers) << "the device keeps its servers in use";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ServerCountOfALossyBackup,
                         ::testing::Combine(::testing::ValuesIn(kLossyModels), ::testing::ValuesIn(kLossySeeds)),
                         [](const ::testing::TestParamInfo<std::tuple<ModelId, std::uint32_t>>& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A backup restored onto another device whose servers in use are fewer or
// more than the backup counts: the write puts into use no record the window
// did not get, and leaves every record with one count, in the device's own
// form. The device ("B") holds `inUse` servers, its records out of use
// holding old addresses of their own; the backup, of another device, gives
// servers 0 and 1 of four, 0 to 2 of four, or servers 0 and 1 counting two
// (the mirror: fewer than B has in use). B ends with the backup's servers;
// its own records stay in use only where it had them in use and the backup
// counts them; the write's box says what became of the count, and the next
// read is clean and shows exactly the servers in use. One model, count of B,
// backup and way into the window a test.
enum class Backup { TwoOfFour, ThreeOfFour, CountingTwo };
enum class Way { AfterACompleteRead, NewWindow, ReadNamedTheServers, FileWindowSave };

using RestoreCase = std::tuple<ModelId, int, Backup, Way>;

class ServerRestoreOntoAnotherDevice : public ServerCountTest, public ::testing::WithParamInterface<RestoreCase> {
protected:
    // The backup's text: the model's fixture device saved whole, then cut.
    static std::string BackupText(ModelId model, Backup backup) {
        QuibModel source(model, nullptr, nullptr, DeviceEntry{});
        for (const Bytes& p : testsupport::FixturePackets(e2e::Fixture(e2e::FixtureName(model))))
            source.DecodePacket(p.data(), static_cast<int>(p.size()));
        std::string text = settingsfile::PrintSettings(source.FileSubject());
        for (int i = backup == Backup::ThreeOfFour ? 3 : 2; i < kServerCount; ++i) {
            const std::size_t at = text.find("<message_servers index=\"" + std::to_string(i) + "\"");
            if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
        }
        if (backup == Backup::CountingTwo)
            for (std::size_t at = text.find("value.index_max=\"4\""); at != std::string::npos;
                 at = text.find("value.index_max=\"4\"", at))
                text.replace(at, std::strlen("value.index_max=\"4\""), "value.index_max=\"2\"");
        return text;
    }
    // B's record `i`: the fixture's, with the count of `inUse` and a port of its own.
    static Bytes OwnRecord(const Bytes& fixture, int i, int inUse) {
        Bytes record = fixture;
        record.at(0) = ServerIndexByteFor(inUse, kServerCount);
        record.at(3) = 0xD4;
        record.at(4) = static_cast<std::uint8_t>(0x30 + i);
        return record;
    }
    // From now on until StopClosingNotices, closes every list box or notice
    // a load or a save shows.
    void CloseNotices() {
        if (!closing_)
            testsupport::AllowRealModal([this](wxDialog* d) {
                auto* box = dynamic_cast<ListMessageDialog*>(d);
                if (!closingNotices_ || !box) return false;
                box->CallAfter([box] { box->EndModal(wxID_OK); });
                return true;
            });
        closing_ = true;
        closingNotices_ = true;
    }
    void StopClosingNotices() { closingNotices_ = false; }
    bool closing_ = false;
    bool closingNotices_ = false;
};

TEST_P(ServerRestoreOntoAnotherDevice, PutsIntoUseNoRecordNobodyChoseAndLeavesOneCount) {
    const auto [model, inUse, backup, way] = GetParam();
    const int fileCounts = backup == Backup::CountingTwo ? 2 : kServerCount;
    const int gives = backup == Backup::ThreeOfFour ? 3 : 2;
    const int count = std::min(fileCounts, std::max(gives, inUse));
    const std::string backupPath = Path(std::string(ModelName(model)) + "-restore.quib");
    {
        std::FILE* out = std::fopen(backupPath.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string text = BackupText(model, backup);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }

    // B: its own records, `inUse` of them in use.
    std::vector<Bytes> fixture;
    const bool namesServers = way == Way::ReadNamedTheServers;
    if (namesServers) {
        // Server 0 does not answer the first read, which names the servers.
        ASSERT_NO_FATAL_FAILURE(PlugKeeping(model, [](const Bytes& p) { return !(p[0] == kServers && p[1] == 0); }));
    } else {
        ASSERT_NO_FATAL_FAILURE(PlugModel(model));
    }
    for (const Bytes& p : testsupport::FixturePackets(e2e::Fixture(e2e::FixtureName(model))))
        if (p[0] == kServers) fixture.emplace_back(p.begin() + 2, p.end());
    ASSERT_EQ(fixture.size(), static_cast<std::size_t>(kServerCount));
    std::vector<Bytes> own;
    for (int i = 0; i < kServerCount; ++i) {
        own.push_back(OwnRecord(fixture[i], i, inUse));
        if (!(namesServers && i == 0)) emu::SetEntry(device, kServers, static_cast<std::uint8_t>(i), own.back());
    }

    std::string path = backupPath;
    switch (way) {
    case Way::AfterACompleteRead:
        OpenReady(model);
        ReadAll();
        break;
    case Way::ReadNamedTheServers:
        ReadNaming({kServers});
        emu::SetEntry(device, kServers, 0, own[0]);
        break;
    case Way::FileWindowSave:
        CloseNotices();
        ASSERT_NO_FATAL_FAILURE(OpenFileWindow(backupPath));
        path = Path(std::string(ModelName(model)) + "-restore-saved.quib");
        Save(*fileWindow, std::string(ModelName(model)) + "-restore-saved.quib");
        ASSERT_NO_FATAL_FAILURE(CloseFileWindow());
        StopClosingNotices();
        [[fallthrough]];
    case Way::NewWindow: OpenReady(model); break;
    }
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);

    CloseNotices();
    Load(path);
    StopClosingNotices();
    if (way == Way::AfterACompleteRead) {
        // The old contents of B's records out of use never show as servers in use.
        for (int i = gives; i < std::min(fileCounts, kServerCount - 1); ++i)
            EXPECT_EQ(ReadsNotRead(*window, kServers, i), i >= inUse) << "server " << i;
    }

    wxArrayString lines;
    const wxString name = wxS("IP Servers (156)");
    if (count < fileCounts && inUse > gives)
        lines.Add(wxString::Format(wxS("%s: the file counts %d and gives %d; the device's %d servers in use stay in "
                                       "use, and its other servers were not in use and stay out of use."),
                                   name, fileCounts, gives, inUse));
    else if (count < fileCounts)
        lines.Add(wxString::Format(wxS("%s: the file counts %d and gives %d; the device's other servers were not in "
                                       "use and stay out of use."),
                                   name, fileCounts, gives));
    if (count < inUse)
        lines.Add(wxString::Format(wxS("%s: the file counts %d and the device had %d in use; the device's other "
                                       "servers are out of use now."),
                                   name, fileCounts, inUse));
    if (lines.empty())
        testsupport::ExpectModal(WritingSuccessful());
    else
        testsupport::ExpectModal(testsupport::Notice(wxS("Writing successful!\n\n") + wxJoin(lines, '\n', 0), wxS("Ok!")));
    Click(D::ID_BUTTON2);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);

    const std::vector<Bytes> stored = StoredServers();
    for (int i = 0; i < kServerCount; ++i) {
        Bytes expected = i < gives ? fixture[i] : own[i];
        expected.at(0) = ServerIndexByteFor(count, kServerCount);
        EXPECT_EQ(stored[i], expected) << "server " << i << (i < gives ? " (the backup's)" : " (the device's own)");
    }

    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "a clean read";
    for (int i = 0; i < kServerCount - 1; ++i) {
        EXPECT_EQ(EntryItem(kServers, i).IsOk(), i < count) << "server " << i;
        if (i < count) {
            EXPECT_FALSE(ReadsNotRead(*window, kServers, i)) << "server " << i;
        }
    }
}

std::string RestoreCaseName(const RestoreCase& c) {
    static const char* const kBackups[] = {"TwoOfFour", "ThreeOfFour", "CountingTwo"};
    static const char* const kWays[] = {"AfterACompleteRead", "NewWindow", "ReadNamedTheServers", "FileWindowSave"};
    return std::string(ModelName(std::get<0>(c))) + "_inUse" + std::to_string(std::get<1>(c)) + "_" +
           kBackups[static_cast<int>(std::get<2>(c))] + "_" + kWays[static_cast<int>(std::get<3>(c))];
}

std::vector<RestoreCase> RestoreCases() {
    std::vector<RestoreCase> cases;
    for (ModelId model : {ModelId::qdm04, ModelId::qdm05_94})
        for (int inUse = 1; inUse <= kServerCount; ++inUse)
            for (Backup backup : {Backup::TwoOfFour, Backup::ThreeOfFour, Backup::CountingTwo})
                for (Way way : {Way::AfterACompleteRead, Way::NewWindow, Way::ReadNamedTheServers, Way::FileWindowSave})
                    if (way != Way::FileWindowSave || inUse == 2) cases.emplace_back(model, inUse, backup, way);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    SecondFamily, ServerRestoreOntoAnotherDevice, ::testing::ValuesIn(RestoreCases()),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return RestoreCaseName(info.param); });

// A device whose server records give different counts (a write cut short,
// or an older release of this tool, may leave them so): the read names it
// with the other odd forms, shows the servers the first record counts and
// names nothing as not arrived; the next write of a server gives every
// record that count in the device's own form and says it repaired it; the
// read after it is clean. One model and set of bytes a test.
class ServerRecordsOfDifferentCounts
    : public ServerCountTest,
      public ::testing::WithParamInterface<std::tuple<ModelId, std::array<std::uint8_t, 4>>> {};

TEST_P(ServerRecordsOfDifferentCounts, ReadWithANoticeShowTheirServersAndAreRepairedByTheNextWrite) {
    const auto [model, bytes] = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlugModel(model));
    std::vector<Bytes> servers = StoredServers();
    for (int i = 0; i < kServerCount; ++i) {
        servers[i].at(0) = bytes[i];
        emu::SetEntry(device, kServers, static_cast<std::uint8_t>(i), servers[i]);
    }
    OpenReady(model);
    const wxString differ = wxS("The device's message servers give different counts of servers in use (as a write "
                                "cut short, or older releases of this tool, may leave them); the first server's "
                                "count stands.");
    const bool aboveList = ServerCountOf(bytes[2]) > kServerCount;
    testsupport::ExpectModal(e2e::Box(
        (aboveList ? wxS("The device counts 5 message servers, but this model holds only 4.\n\n") : wxString()) +
            differ +
            (aboveList ? wxS(" The window takes the 4 servers this model holds.")
                       : wxS(" The window takes the servers the count names.")) +
            wxS("\n\nThe next write of a message server gives the device its count in its own form, which repairs "
                "it."),
        wxS("Notice!")));
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "nothing named as not arrived";
    const int count = std::min(ServerCountOf(bytes[0]), kServerCount);
    for (int i = 0; i < kServerCount - 1; ++i) {
        EXPECT_EQ(EntryItem(kServers, i).IsOk(), i < count) << "server " << i;
        EXPECT_FALSE(ReadsNotRead(*window, kServers, i)) << "server " << i;
    }

    Model().MarkSettingChanged(kServers, 0);
    WriteRepairingTheCount();
    for (int i = 0; i < kServerCount; ++i) {
        Bytes repaired = servers[i];
        repaired.at(0) = ServerIndexByteFor(count, kServerCount);
        EXPECT_EQ(StoredEntry(kServers, i), repaired) << "server " << i;
    }
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "a clean read";
}

INSTANTIATE_TEST_SUITE_P(
    SecondFamily, ServerRecordsOfDifferentCounts,
    ::testing::Combine(::testing::Values(ModelId::qdm04, ModelId::qdm05_94),
                       ::testing::Values(std::array<std::uint8_t, 4>{0x44, 0x44, 0x22, 0x22},
                                         std::array<std::uint8_t, 4>{0x22, 0x22, 0x44, 0x44},
                                         std::array<std::uint8_t, 4>{0x44, 0x44, 0x55, 0x55})),
    [](const ::testing::TestParamInfo<std::tuple<ModelId, std::array<std::uint8_t, 4>>>& info) {
        char bytes[16];
        const auto& b = std::get<1>(info.param);
        std::snprintf(bytes, sizeof bytes, "%02X%02X%02X%02X", b[0], b[1], b[2], b[3]);
        return std::string(ModelName(std::get<0>(info.param))) + "_" + bytes;
    });

// A write of servers that cannot decide a count: a backup that gives servers
// 0 and 2 of four onto a device with one in use (no count puts into use only
// servers the window has), or a device that does not answer for its
// servers. Nothing of the servers is written; they stay pending and the box
// names them and says why.
class ServerWriteHeldBack : public ServerCountTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ServerWriteHeldBack, SendsNoServerAndNamesThem) {
    const bool deviceSilent = GetParam();
    const ModelId model = ModelId::qdm04;
    ASSERT_NO_FATAL_FAILURE(PlugKeeping(model, [deviceSilent](const Bytes& p) {
        return !(deviceSilent && p[0] == kServers);
    }));
    std::vector<Bytes> before;
    if (!deviceSilent) {
        for (int i = 0; i < kServerCount; ++i) {
            Bytes server = StoredEntry(kServers, i);
            server.at(0) = 0x11;
            emu::SetEntry(device, kServers, static_cast<std::uint8_t>(i), server);
        }
        before = StoredServers();
    }
    QuibModel source(model, nullptr, nullptr, DeviceEntry{});
    for (const Bytes& p : testsupport::FixturePackets(e2e::Fixture(e2e::FixtureName(model))))
        source.DecodePacket(p.data(), static_cast<int>(p.size()));
    std::string text = settingsfile::PrintSettings(source.FileSubject());
    for (int i : {3, 1}) {
        const std::size_t at = text.find("<message_servers index=\"" + std::to_string(i) + "\"");
        ASSERT_NE(at, std::string::npos);
        text.erase(at, text.find('\n', at) + 1 - at);
    }
    const std::string path = Path("held-back.quib");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    bool closing = true;
    testsupport::AllowRealModal([&closing](wxDialog* d) {
        auto* box = dynamic_cast<ListMessageDialog*>(d);
        if (!closing || !box) return false;
        box->CallAfter([box] { box->EndModal(wxID_OK); });
        return true;
    });
    Load(path);
    closing = false;
    emu::ClearReceivedPackets(device);

    const wxString why =
        deviceSilent ? wxS("IP Servers (156): the device did not answer for each of its servers, so none was "
                           "written.")
                     : wxS("IP Servers (156): the window counts 4 servers in use but has not got each of them, and "
                           "the device has 1 in use; no count puts into use only servers the window has, so none "
                           "was written.");
    testsupport::ExpectModal(testsupport::ListBox(wxS("The message servers were not written:"), {why}, wxS("Notice!"),
                                                  wxS("They stay pending, and the device keeps its own servers.")));
    Click(D::ID_BUTTON2);
    ASSERT_TRUE(SessionEnded());
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    for (const Bytes& p : emu::ReceivedPackets(device))
        EXPECT_FALSE(p.size() > 1 && p[0] == 0x02 && p[1] == kServers) << "a server was written";
    if (!deviceSilent) {
        EXPECT_EQ(StoredServers(), before);
    }
    EXPECT_TRUE(Model().IsSettingPending(kServers, 0));
    EXPECT_TRUE(Model().IsSettingPending(kServers, 2));
}

INSTANTIATE_TEST_SUITE_P(Ways, ServerWriteHeldBack, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("DeviceSilent") : std::string("NoCountKeepsTheRules");
                         });
// The seeds of ServerCountOfALossyBackup reach both branches of its test on
// each model, so that a change of the device's random stream cannot leave
// every seed on one branch, the other then tested by none: some read's backup
// counts a server it does not give (its file window shows it "not read"),
// and some does not. The reads alone, each as its seed's test reads, one
// model a test.
class ServerCountOfALossyBackupSeeds : public ServerCountOfALossyRead, public ::testing::WithParamInterface<ModelId> {};
TEST_P(ServerCountOfALossyBackupSeeds, SomeSeedsBackupCountsAServerItDoesNotGiveAndSomeSeedsDoesNot) {
    const ModelId model = GetParam();
    std::set<bool> counted;
    for (std::uint32_t seed : kLossySeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed, 0.5));
        counted.insert(CountsAServerNotGot());
        CloseAndUnplugAll();
    }
    EXPECT_EQ(counted, (std::set<bool>{false, true})) << "true: a seed whose backup counts a server it does not give";
}

INSTANTIATE_TEST_SUITE_P(Models, ServerCountOfALossyBackupSeeds, ::testing::ValuesIn(kLossyModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return std::string(ModelName(info.param)); });


}  // namespace
