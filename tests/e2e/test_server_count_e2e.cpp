// A device of the second family whose message servers give their count of
// four in the high half of the index byte alone (0x40), through the settings
// window: the read names what is odd about the count, as it does for the
// other odd forms, and the tree shows the four servers; the next write of a
// server gives the device every server with the count in both halves (0x44),
// saying it repaired the count; the read after it is clean. Over a lossy
// link the servers arrive with the box of the count, or are named as not
// arrived: nothing the device holds is dropped without a word.
#include "ServerPlan.h"
#include "e2e_fixture.h"
#include "FixturePackets.h"
#include "NoticeAnswer.h"
#include "ServerCountBox.h"

#include "listdialogs/MessageServerDialog.h"
#include "session/ListMessageBox.h"
#include "session/SettingNames.h"

#include <wx/spinctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using e2e::Bytes;

constexpr int kServers = 156;
constexpr int kServersHeld = 4;
constexpr std::uint8_t kHighHalfOnly = 0x40;

const wxString kCountInTheHighHalf = testsupport::OddServerCountBox(kHighHalfOnly);

std::vector<ModelId> SecondFamily() {
    return {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94};
}

class ServerCountInTheHighHalf : public e2e::EndToEndTest {
protected:
    std::vector<Bytes> StoredServers() {
        std::vector<Bytes> servers;
        for (int i = 0; i < kServersHeld; ++i) servers.push_back(StoredEntry(kServers, i));
        return servers;
    }
    // Gives the device's servers `indexByte`; the servers as it holds them then.
    std::vector<Bytes> GiveServers(std::uint8_t indexByte) {
        std::vector<Bytes> servers = StoredServers();
        for (int i = 0; i < kServersHeld; ++i) {
            servers[static_cast<std::size_t>(i)].at(0) = indexByte;
            emu::SetEntry(device, kServers, static_cast<std::uint8_t>(i), servers[static_cast<std::size_t>(i)]);
        }
        return servers;
    }
    // The window took the four servers and the tree shows them (the fourth
    // slot is the device's own, which the tree never shows).
    void ExpectEveryServerShown() {
        EXPECT_TRUE(Model().IsSettingPresent(kServers));
        for (int i = 0; i < kServersHeld; ++i) {
            const MessageServerRecord* server = Model().Image().Entry<MessageServerRecord>(kServers, i);
            ASSERT_NE(server, nullptr);
            EXPECT_EQ(server->index_max, kServersHeld) << "server " << i;
        }
        for (int i = 0; i < kServersHeld - 1; ++i) EXPECT_TRUE(EntryItem(kServers, i).IsOk()) << "server " << i;
    }

    // Plugs the model's device, its servers counting four in the high half
    // alone, and reads it over a link that damages half of its answers, at
    // random from `seed`. The boxes of the read are noted: the lines of the
    // box of what did not arrive in `notArrived`, the message of each notice
    // (a box that names nothing) in `notices`; the device's fixture as it
    // was plugged in `plugged`.
    void LossyRead(ModelId model, std::uint32_t seed) {
        notArrived.clear();
        notices.clear();
        AllowLossyRead(0.5, [this](ListMessageDialog& box) {
            if (box.GetLines().empty()) {
                EXPECT_EQ(box.GetTitle(), wxS("Notice!"));
                testsupport::ExpectNoticeLook(box);
                notices.push_back(box.GetMessage());
            } else {
                EXPECT_TRUE(notices.empty()) << "the box of the count comes last";
                notArrived = std::vector<wxString>(box.GetLines().begin(), box.GetLines().end());
            }
        });
        emu::SetSeed(seed);
        ASSERT_NO_FATAL_FAILURE(PlugModel(model));
        GiveServers(kHighHalfOnly);
        plugged = emu::DumpFixture(device);
        OpenReady(model);
        ASSERT_NO_FATAL_FAILURE(ReadAll());
        emu::SetFaultRates(device, emu::FaultRates());
        testsupport::ClearRealModal();
    }
    // True when the box of what did not arrive named setting `id`.
    bool NamedNotArrived(int id) {
        return std::find(notArrived.begin(), notArrived.end(), NamedSetting(Model(), static_cast<std::uint8_t>(id))) !=
               notArrived.end();
    }
    std::vector<wxString> notArrived;
    std::vector<wxString> notices;
    std::string plugged;
};

// The seeds of ServerCountInTheHighHalfOnALossyLink, on each model of the second family.
const std::uint32_t kLossySeeds[] = {1u, 2u, 3u};

class ServerCountInTheHighHalfOnEachModel : public ServerCountInTheHighHalf,
                                            public ::testing::WithParamInterface<ModelId> {};

TEST_P(ServerCountInTheHighHalfOnEachModel, IsNamedAtTheReadShownAndRepairedByTheNextWrite) {
    const ModelId model = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlugModel(model));
    const std::vector<Bytes> held = GiveServers(kHighHalfOnly);
    OpenReady(model);
    testsupport::ExpectModal(testsupport::Notice(kCountInTheHighHalf, wxS("Notice!")));
    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the read named the count";
    ExpectEveryServerShown();
    EXPECT_FALSE(Model().HasPendingSettings());

    // The port of server 1 edited and written: every server goes with the
    // count of four in both halves, and nothing else of theirs changes.
    AnswerWith<MessageServerDialogEx>([](MessageServerDialogEx& d) {
        d.PortControl()->SetValue(9100);
        d.ClickOk();
    });
    Activate(EntryItem(kServers, 1));
    ASSERT_NO_FATAL_FAILURE(WriteRepairingTheCount());
    std::vector<Bytes> repaired = held;
    for (Bytes& server : repaired) server.at(0) = 0x44;
    repaired[1].at(3) = 9100 >> 8;
    repaired[1].at(4) = 9100 & 0xFF;
    EXPECT_EQ(StoredServers(), repaired);

    ReadAll();
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "a clean read";
    ExpectEveryServerShown();
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, ServerCountInTheHighHalfOnEachModel, ::testing::ValuesIn(SecondFamily()),
                         [](const auto& info) { return std::string(ModelName(info.param)); });

// The same device over a link that damages half of its answers (seeded):
// the servers arrive, are shown and the count is named, or, lost three
// times, the box of what did not arrive names them and the count is not
// spoken of (at a fifth, no seed lost them). Nothing else the device holds is dropped without a word.
class ServerCountInTheHighHalfOnALossyLink
    : public ServerCountInTheHighHalf,
      public ::testing::WithParamInterface<std::tuple<ModelId, std::uint32_t>> {};

TEST_P(ServerCountInTheHighHalfOnALossyLink, ServersArriveWithTheirCountNamedOrAreNamedAsNotArrived) {
    const auto [model, seed] = GetParam();
    ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed));
    EXPECT_GT(Model().GetLinkActivity().damaged, 0u) << "answers were lost on the way";

    const auto named = [this](int id) { return NamedNotArrived(id); };
    if (named(kServers)) {
        EXPECT_EQ(notices, std::vector<wxString>{}) << "no word of the count of servers not arrived";
    } else {
        EXPECT_EQ(notices, std::vector<wxString>{kCountInTheHighHalf});
        ExpectEveryServerShown();
        EXPECT_EQ(testsupport::RecordsChanged(Model().PlanServerWrite()), (std::vector<int>{0, 1, 2, 3}));
    }
    for (const Bytes& p : testsupport::FixturePackets(plugged)) {
        const bool list = codec::ListEntryCount(model, p[0]) > 0;
        const int entry = list && p.size() > 1 ? p[1] : 0;
        EXPECT_TRUE(Model().HasArrived(p[0], entry) || named(p[0]))
            << "setting " << int(p[0]) << " entry " << entry << " dropped without a word";
    }
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, ServerCountInTheHighHalfOnALossyLink,
                         ::testing::Combine(::testing::ValuesIn(SecondFamily()), ::testing::ValuesIn(kLossySeeds)),
                         [](const auto& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The seeds of ServerCountInTheHighHalfOnALossyLink reach both branches of
// its test on each model, so that a change of the device's random stream
// cannot leave every seed on one branch, the other then tested by none: on
// some read the servers arrive and the count is said, on some they are named
// as not arrived. The reads alone, each as its seed's test reads, one model
// a test.
class ServerCountInTheHighHalfOnALossyLinkSeeds : public ServerCountInTheHighHalf,
                                                  public ::testing::WithParamInterface<ModelId> {};
TEST_P(ServerCountInTheHighHalfOnALossyLinkSeeds, SomeSeedSaysTheCountAndSomeSeedNamesTheServersNotArrived) {
    const ModelId model = GetParam();
    std::set<bool> said;
    for (std::uint32_t seed : kLossySeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(LossyRead(model, seed));
        const bool countSaid = notices == std::vector<wxString>{kCountInTheHighHalf};
        EXPECT_NE(countSaid, NamedNotArrived(kServers)) << "the count said, or the servers named";
        said.insert(countSaid);
        CloseAndUnplugAll();
    }
    EXPECT_EQ(said, (std::set<bool>{false, true})) << "true: a seed whose read says the count";
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, ServerCountInTheHighHalfOnALossyLinkSeeds, ::testing::ValuesIn(SecondFamily()),
                         [](const auto& info) { return std::string(ModelName(info.param)); });


}  // namespace
