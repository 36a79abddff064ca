// A backup and a restore change nothing on a device: a settings window on
// an emulated device of every model reads, saves file A, reads A back ("Read
// from file"), writes it ("Write to device"), reads again and saves file B.
// A and B are the same bytes, the tree shows the same lines, and the device
// stores every value as before; so after a complete read, and after a read
// that named settings as not arrived (the device never answers for them, and
// keeps its own values of them).
//
// The device's stored packets are compared byte for byte but for two kinds
// of byte: what follows a text's end inside its field (the device keeps the
// padding the tool sends), and the bytes the tool's packets fix (the UI key
// mode's count, the bytes after the tones, and the bytes a written packet
// has beyond the device's own answer).
#include "../e2e/e2e_fixture.h"

#include "FixturePackets.h"
#include "ListBoxAnswer.h"
#include "files_support.h"
#include "session/SettingNames.h"
#include "tree/TreeOutline.h"

#include <wx/filefn.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using D = SettingsDialog;
using settingsrig::Bytes;

// Where the device's answers hold texts: [from, from + width) of the answer
// packet (its byte 0 is the setting id, byte 1 a list entry's index).
struct TextRegion {
    int from, width;
};
std::vector<TextRegion> TextRegionsOf(std::uint8_t id) {
    switch (id) {
    case 3: return {{1, 16}};                  // device name
    case 8: case 45: case 46: return {{1, 25}};  // service centre, GPRS id and service number
    case 25: case 26: case 27: case 138: case 139: case 151: case 153: case 154: case 171: return {{1, 60}};
    case 32: return {{1, 4}};                  // emergency number
    case 49: return {{1, 48}};                 // APN
    case 50: case 51: return {{1, 32}};        // GPRS user name and password
    case 134: case 135: return {{1, 25}};      // amber alert numbers
    case 175: return {{1, 32}, {34, 64}};      // Wi-Fi name and pass phrase
    case 190: return {{1, 24}, {25, 24}, {49, 24}};  // easy mode texts
    case 193: return {{1, 24}};                // amber alert call number
    case 196: return {{1, 32}};                // beacon name filter
    case 24: return {{3, 24}, {27, 13}};       // SOS event number and name
    case 58: return {{2, 25}, {27, 25}};       // assistance numbers
    case 59: return {{2, 25}};                 // white-list number
    case 144: return {{3, 24}, {27, 60}};      // command number and command
    case 156: return {{11, 60}};               // server address
    case 172: return {{2, 24}};                // server backup number
    case 173: return {{4, 60}};                // assistance text
    default: return {};
    }
}

// The end of the text in region `r` of `p`: its first NUL or 0xFF, or the
// region's (or the packet's) end.
std::size_t TextEnd(const Bytes& p, const TextRegion& r) {
    std::size_t at = static_cast<std::size_t>(r.from);
    const std::size_t end = std::min(p.size(), static_cast<std::size_t>(r.from + r.width));
    while (at < end && p[at] != 0x00 && p[at] != 0xFF) ++at;
    return at;
}

// Bytes of a stored packet that the tool's own packets fix, or that it
// writes as another setting.
bool FixedByTheTool(ModelId model, const Bytes& p, std::size_t at) {
    if (p[0] == 182) return at == 1;  // the UI key mode's count
    // qdm03's assistance numbers answer with their text and type too, which
    // the tool writes as setting 173 (compared there).
    if (p[0] == 58 && model == ModelId::qdm03) return at >= 52;
    if (p[0] == 159) {                // the bytes after the tones
        const int tones = codec::ListEntryCount(model, 157) - 2;
        return static_cast<int>(at) > tones;
    }
    return false;
}

// What differs between the device's stored packet `before` and `after`,
// but for what follows a text's end and the bytes the tool fixes; empty when
// they hold the same values.
std::string Difference(ModelId model, const Bytes& before, const Bytes& after) {
    std::vector<bool> setAside(std::max(before.size(), after.size()), false);
    for (const TextRegion& r : TextRegionsOf(before[0])) {
        const std::size_t endBefore = TextEnd(before, r), endAfter = TextEnd(after, r);
        if (!std::equal(before.begin() + r.from, before.begin() + endBefore, after.begin() + r.from,
                        after.begin() + endAfter))
            return "text at " + std::to_string(r.from);
        for (std::size_t at = std::min(endBefore, endAfter) + 1; at < setAside.size() && at < std::size_t(r.from + r.width);
             ++at)
            setAside[at] = true;
    }
    std::ostringstream out;
    for (std::size_t at = 0; at < setAside.size(); ++at) {
        // A written packet may be longer than the device's answer: the bytes
        // beyond it are the tool's fixed filling.
        if (setAside[at] || at >= before.size() || FixedByTheTool(model, before, at)) continue;
        if (at >= after.size() || before[at] != after[at]) out << " byte " << at;
    }
    return out.str();
}

// The device's stored answers, by id and entry ("9C 01").
std::map<std::string, Bytes> StoredAnswers(ModelId model, int device) {
    std::map<std::string, Bytes> answers;
    for (const Bytes& p : testsupport::FixturePackets(emu::DumpFixture(device))) {
        if (p.empty()) continue;
        char key[8];
        std::snprintf(key, sizeof key, "%02X", p[0]);
        const bool entry = codec::ListEntryCount(model, p[0]) > 0 && p.size() > 1;
        answers[key + (entry ? " " + std::to_string(p[1]) : std::string())] = p;
    }
    return answers;
}

// What the device does not answer: a setting (entry -1), or one list entry.
struct Withheld {
    int id;
    int entry;
};

class BackupAndRestore : public e2e::EndToEndTest {
protected:
    // Plugs a device of `model` holding its fixture, but never answering for
    // `withheld`, and opens its window.
    void PlugWithout(ModelId model, const std::vector<Withheld>& withheld) {
        PlugKeeping(model, [&withheld](const Bytes& packet) { return !testsupport::IsWithheld(packet, withheld); });
    }

    // "Save to file"; the file's bytes. A save after a read that named
    // settings names what it left out: the box is answered, whatever it lists.
    std::string Save(const std::string& name, bool leavesOut) {
        if (leavesOut) testsupport::ExpectModal(e2e::Answer(wxID_OK));
        std::string bytes = filestest::SaveToFile(*window, dialogs, name);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        return bytes;
    }

    // Read, save A, read A back, write, read again, save B. A file that
    // counts a server it does not give (one the read named, between servers
    // it gives) names the servers as it loads.
    void BackUpAndRestore(ModelId model, const std::vector<std::uint8_t>& named, bool serverGap = false) {
        ReadNaming(named);
        if (HasFatalFailure()) return;
        const wxString outline = tree::TreeOutline(Tree());
        const std::map<std::string, Bytes> before = StoredAnswers(model, device);
        const std::string a = Save(std::string(ModelName(model)) + "-A.quib", !named.empty());

        dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + ModelName(model) + "-A.quib"));
        if (serverGap) {
            const wxArrayString servers = NamedSettings(Model(), {156});
            testsupport::ExpectModal(testsupport::ListBox(
                wxS("These settings were left as they were: the file counts them but does not give them."),
                std::vector<wxString>(servers.begin(), servers.end()), wxS("Notice!")));
        }
        e2e::Press(*window, D::ID_BUTTON6);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the file loads whole";
        if (serverGap) {
            // A server the device never answers for leaves the write no way
            // to know the count its records hold: no server is written.
            testsupport::ExpectModal(testsupport::ListBox(
                wxS("The message servers were not written:"),
                {NamedSetting(Model(), 156) +
                 wxS(": the device did not answer for each of its servers, so none was written.")},
                wxS("Notice!"), wxS("They stay pending, and the device keeps its own servers.")));
            Click(D::ID_BUTTON2);
            ASSERT_TRUE(SessionEnded());
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        } else {
            WriteAll();
        }

        const std::map<std::string, Bytes> after = StoredAnswers(model, device);
        for (const auto& [key, packet] : before) {
            const auto stored = after.find(key);
            if (stored == after.end()) {
                ADD_FAILURE() << key << " is gone";
                continue;
            }
            EXPECT_EQ(Difference(model, packet, stored->second), "") << key;
        }
        for (const auto& [key, packet] : after) EXPECT_TRUE(before.count(key)) << key << " is new";

        ReadNaming(named);
        EXPECT_EQ(tree::TreeOutline(Tree()), outline);
        EXPECT_EQ(Save(std::string(ModelName(model)) + "-B.quib", !named.empty()), a);
    }

    filestest::ScriptedFileDialogs dialogs;
};

// Each a test per model or per case: a backup and restore reads, writes and
// reads a device whole.
class BackupAndRestoreOfModel : public BackupAndRestore, public ::testing::WithParamInterface<ModelId> {};
class BackupAndRestoreCase : public BackupAndRestore, public ::testing::WithParamInterface<int> {};

TEST_P(BackupAndRestoreOfModel, AfterACompleteReadChangesNothingOnTheDevice) {
    {
        const ModelId model = GetParam();
        SCOPED_TRACE(ModelName(model));
        {
            ASSERT_NO_FATAL_FAILURE(PlugModel(model));
            OpenReady(model);
            BackUpAndRestore(model, {});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, BackupAndRestoreOfModel, ::testing::ValuesIn(models::kAllModels),
                         filestest::ModelParamName);

// The device never answers for some settings and entries: the read names
// them, the file lacks them, the restore leaves the device's own. Entries of
// the lists a device may hold in part (the second family's assistance
// numbers, the assistance texts, the servers' backup numbers) that it never
// sends are entries it does not hold: the read names none of them, and the
// restore gives the device none. A server the read named between servers
// the device sent is counted by file A, which does not give it: its load
// names the servers.
using BackupAndRestoreAfterANamingRead = BackupAndRestoreCase;
const filestest::CaseNames kNamingReadCases{{"qdm01", "qdm03", "qdm04", "qdm04_92", "qdm04_93", "qdm05_94"}};
TEST_P(BackupAndRestoreAfterANamingRead, AfterAReadThatNamedSettingsChangesNothingOnTheDevice) {
    const std::vector<Withheld> common = {{20, -1}, {59, 3}, {24, 4}, {28, 2}, {144, 1}};
    const struct {
        ModelId model;
        std::vector<Withheld> more;
        std::vector<std::uint8_t> notNamed;  // lists a device may hold in part
    } cases[] = {
        {ModelId::qdm01, {{58, 1}}, {}},
        {ModelId::qdm03, {{58, 1}, {156, 1}, {159, -1}, {157, 3}, {173, 2}}, {173}},
        {ModelId::qdm04, {{190, -1}, {156, 2}, {159, -1}, {173, 1}, {172, 3}, {181, 1}}, {172, 173}},
        {ModelId::qdm04_92, {{157, 5}, {156, 0}, {187, 2}, {58, 2}}, {58}},
        {ModelId::qdm04_93, {{190, -1}, {157, 6}, {173, 0}, {164, -1}}, {173}},
        {ModelId::qdm05_94, {{159, -1}, {172, 1}, {170, -1}, {58, 0}}, {58, 172}},
    };
    ASSERT_EQ(std::size(cases), kNamingReadCases.names.size()) << "one test per case";
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(ModelName(c.model));
        {
            std::vector<Withheld> withheld = common;
            withheld.insert(withheld.end(), c.more.begin(), c.more.end());
            std::vector<std::uint8_t> named;
            for (const Withheld& w : withheld)
                if (std::find(c.notNamed.begin(), c.notNamed.end(), w.id) == c.notNamed.end())
                    named.push_back(static_cast<std::uint8_t>(w.id));
            std::sort(named.begin(), named.end());
            named.erase(std::unique(named.begin(), named.end()), named.end());
            ASSERT_NO_FATAL_FAILURE(PlugWithout(c.model, withheld));
            BackUpAndRestore(c.model, named, c.model == ModelId::qdm04);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, BackupAndRestoreAfterANamingRead, kNamingReadCases.Cases(),
                         kNamingReadCases);

}  // namespace
