// The reading and writing windows against an emulated device: the order of
// their requests and writes, their progress, and how they end.
#include "ServerPlan.h"
#include "test_transfer_rig.h"

#include "DeviceVariants.h"
#include "FixturePackets.h"
#include "ListBoxAnswer.h"
#include "NoticeAnswer.h"
#include "ServerCountBox.h"

#include "session/ReadSettingsDialog.h"
#include "session/SessionWindows.h"
#include "session/SettingNames.h"
#include "session/WriteSettingsDialog.h"

#include "models/QuibModel.h"
#include "device/ServerCount.h"

#include <wx/button.h>
#include <wx/gauge.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace {

using sessionrig::Bytes;

// The list settings of a model: their fixture's packets are entries.
std::vector<std::uint8_t> ListIdsOf(ModelId m) {
    std::vector<std::uint8_t> lists;
    for (int id = 0; id < 256; ++id)
        if (codec::ListEntryCount(m, id) > 0) lists.push_back(static_cast<std::uint8_t>(id));
    return lists;
}

// A fixture of the second family whose message servers all give `indexByte`
// (two hex digits) as their index byte.
std::string WithServerIndexBytes(std::string fixture, const char* indexByte) {
    for (std::size_t at = fixture.find("9C 0"); at != std::string::npos; at = fixture.find("9C 0", at + 1))
        if (at == 0 || fixture[at - 1] == '\n') fixture.replace(at + 6, 2, indexByte);
    return fixture;
}

class TransferTest : public sessionrig::DeviceRigTest {
protected:
    void SetUp() override {
        ReadSettingsDialog::defaultTiming = {1, 1};
        WriteSettingsDialog::defaultTiming = {1, 1};
    }
    void TearDown() override {
        ReadSettingsDialog::defaultTiming = ReadSettingsDialog::Timing();
        WriteSettingsDialog::defaultTiming = WriteSettingsDialog::Timing();
        sessionrig::DeviceRigTest::TearDown();
    }
    // A window stepped by hand: its own timer would only fire much later.
    static void Manual() {
        ReadSettingsDialog::defaultTiming = {600000, 600000};
        WriteSettingsDialog::defaultTiming = {600000, 600000};
    }
    std::vector<int> Requested() const {
        std::vector<int> ids;
        for (const Bytes& p : Sent())
            if (p.size() == 2 && p[0] == 0x03) ids.push_back(p[1]);
        return ids;
    }
    void LoadDevice(const std::string& fixture = sessionrig::ReadFixture("qdm04.pkts")) {
        ASSERT_TRUE(emu::LoadFixture(device, fixture, sessionrig::Qdm04ListIds()));
    }
    // The qdm04 fixture without the answers of the settings `leftOut`.
    static std::string FixtureWithout(const std::vector<int>& leftOut) {
        std::istringstream lines(sessionrig::ReadFixture("qdm04.pkts"));
        std::string text, line;
        while (std::getline(lines, line)) {
            unsigned id = 0;
            if (std::sscanf(line.c_str(), "%x", &id) == 1 &&
                std::find(leftOut.begin(), leftOut.end(), static_cast<int>(id)) != leftOut.end())
                continue;
            text += line + "\n";
        }
        return text;
    }
    // The model holds exactly what decoding the device's answers directly
    // gives: every value and every present mark, but for the settings that
    // did not arrive.
    void ExpectModelHoldsTheDevice(const std::string& fixture, const std::vector<std::uint8_t>& notArrived = {}) {
        auto& read = dynamic_cast<QuibModel&>(*model);
        const ModelId m = read.Model();
        QuibModel reference(m, nullptr, nullptr, DeviceEntry{});
        for (const Bytes& p : testsupport::FixturePackets(fixture))
            reference.DecodePacket(p.data(), static_cast<int>(p.size()));
        // A setting that did not arrive, and the field that holds its entries.
        std::vector<int> skipped(notArrived.begin(), notArrived.end());
        for (std::uint8_t id : notArrived) {
            if (const codec::ListRow* row = codec::FindListRow(m, id)) skipped.push_back(row->storageId);
            if (id == 159) skipped.push_back(157);  // the tones live in the environments' records
        }
        ASSERT_EQ(read.Image().Size(), reference.Image().Size());
        std::vector<const std::uint8_t*> skippedFields;  // settings may share their storage
        for (int id : skipped) skippedFields.push_back(read.Image().Field(id));
        for (int id = 0; id < 200; ++id) {
            if (std::find(skipped.begin(), skipped.end(), id) != skipped.end()) continue;
            const std::size_t size = reference.Image().FieldSize(id);
            if (size && std::find(skippedFields.begin(), skippedFields.end(), read.Image().Field(id)) == skippedFields.end()) {
                EXPECT_EQ(std::memcmp(read.Image().Field(id), reference.Image().Field(id), size), 0) << "setting " << id;
            }
            for (int entry = 0; entry < 32; ++entry)
                EXPECT_EQ(read.IsEntryPresent(id, entry), reference.IsEntryPresent(id, entry)) << id << "/" << entry;
        }
        if (notArrived.empty()) {
            EXPECT_EQ(std::memcmp(read.Image().Data(), reference.Image().Data(), read.Image().Size()), 0);
        }
    }
    // Marks `id` (and entry) changed in the model.
    void Change(int id, int entry = 0) { model->MarkSettingChanged(id, entry); }

    // Reads the device with the real window; the names its box gave the
    // settings that did not arrive (none when it showed no box).
    std::vector<wxString> ReadNamingWhatDidNotArrive() {
        testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
        std::vector<wxString> named;
        testsupport::ExpectModal(sessionrig::Answer(wxID_OK, [&named](wxDialog* d) {
            auto* box = dynamic_cast<ListMessageDialog*>(d);
            ASSERT_NE(box, nullptr);
            named = testsupport::ShownLines(*box);
        }));
        EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
        testsupport::ClearModalAnswers();
        testsupport::ClearRealModal();
        return named;
    }
    // The same, where the read may also say what is odd about the count of
    // the message servers: that box's text in `countBox` (empty: none), which
    // comes after the box of what did not arrive.
    std::vector<wxString> ReadNamingWhatDidNotArrive(wxString& countBox) {
        testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
        std::vector<wxString> named;
        countBox.clear();
        for (int box = 0; box < 2; ++box)
            testsupport::ExpectModal(sessionrig::Answer(wxID_OK, [&named, &countBox](wxDialog* d) {
                EXPECT_TRUE(countBox.empty()) << "the box of the count comes last";
                auto* box = dynamic_cast<ListMessageDialog*>(d);
                ASSERT_NE(box, nullptr);
                if (!box->GetLines().empty()) {
                    named = testsupport::ShownLines(*box);
                    return;
                }
                // The box of the count names nothing: a notice.
                EXPECT_EQ(box->GetTitle(), wxS("Notice!"));
                testsupport::ExpectNoticeLook(*box);
                countBox = box->GetMessage();
            }));
        EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
        testsupport::ClearModalAnswers();
        testsupport::ClearRealModal();
        return named;
    }
};

std::vector<int> ExpectedReadOrder() {
    std::vector<int> ids;
    for (int id = 3; id <= 60; ++id) ids.push_back(id);
    for (int id = 120; id <= 199; ++id) ids.push_back(id);
    return ids;
}

// ---- reading window ----

TEST_F(TransferTest, ReadRequestsBothRangesInOrderAndDecodesTheAnswers) {
    Open();
    LoadDevice();
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
    const int rc = ShowReadSettingsDialog(owner, *model);
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(Requested(), ExpectedReadOrder());
    testsupport::PumpFor(20);
    EXPECT_TRUE(model->IsSettingPresent(20)) << "answers are decoded between ticks";
    EXPECT_TRUE(model->IsSettingPresent(24));
    EXPECT_EQ(model->GetDeviceName(), wxS("QUIB test"));
    EXPECT_FALSE(model->IsSettingPresent(61)) << "ids 61 to 119 are never asked for";
}

TEST_F(TransferTest, ReadProgressFollowsItsFixedScale) {
    Open();
    LoadDevice();
    Manual();
    ReadSettingsDialog dialog(owner, model.get());
    wxTimerEvent tick(dialog.GetTimer());
    const std::pair<int, int> checkpoints[] = {{1, 0}, {68, 50}, {136, 100}, {137, 100}};
    int done = 0;
    for (const auto& [ticks, percent] : checkpoints) {
        while (done < ticks) {
            dialog.OnTimer(tick);
            ++done;
        }
        EXPECT_EQ(dialog.GetGauge()->GetValue(), percent) << "after " << ticks << " requests";
        EXPECT_FALSE(dialog.IsFinished());
    }
    dialog.OnTimer(tick);  // the 138th request, id 199
    EXPECT_FALSE(dialog.IsFinished()) << "its answer gets a tick to arrive";
    EXPECT_EQ(dialog.GetGauge()->GetValue(), 100);
    testsupport::PumpFor(20);  // the answers are decoded
    dialog.OnTimer(tick);      // every setting arrived: the window ends
    EXPECT_TRUE(dialog.IsFinished());
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(dialog.GetGauge()->GetValue(), 100);
    dialog.OnTimer(tick);
    EXPECT_EQ(Requested().size(), 138u) << "nothing after the end";
}

// The device of a model, with the given faults, seeded with the model's
// fixture; its answers come `answerDelayMs` after their acknowledgements.
class ReadUnderFaults : public TransferTest {
protected:
    void OpenDevice(ModelId m, const emu::FaultRates& faults, int answerDelayMs = 0) {
        emu::DeviceConfig config;
        config.productId = static_cast<std::uint16_t>(ProductIdOf(m));
        static_cast<emu::FaultRates&>(config) = faults;
        config.answerDelayMs = answerDelayMs;
        Open(config);
        fixture = sessionrig::ReadFixture((std::string(ModelName(m)) + ".pkts").c_str());
        ASSERT_TRUE(emu::LoadFixture(device, fixture, ListIdsOf(m)));
    }

    bool IsNamed(const std::vector<wxString>& named, std::uint8_t id) const {
        return std::find(named.begin(), named.end(), NamedSetting(*model, id)) != named.end();
    }

    // Every setting and list entry the device holds is in the model, exactly
    // as the device holds it, or the box named its setting: nothing is
    // dropped without a word. Only a list the device may hold in part may
    // miss entries unnamed, and only when no entry of it was lost on the way.
    void ExpectNothingDroppedWithoutAWord(const std::vector<wxString>& named) {
        const ModelId m = dynamic_cast<QuibModel&>(*model).Model();
        const std::vector<std::uint8_t> inPart = model->ListsArrivedInPart();
        std::vector<std::uint8_t> notArrived;
        for (std::uint8_t id : model->SettingsNotArrived()) {
            notArrived.push_back(id);
            if (std::find(inPart.begin(), inPart.end(), id) == inPart.end()) {
                EXPECT_TRUE(IsNamed(named, id)) << "setting " << int(id) << " missing without a word";
            }
        }
        auto& codec = dynamic_cast<QuibModel&>(*model).Codec();
        for (const Bytes& p : testsupport::FixturePackets(fixture)) {
            const bool list = codec::ListEntryCount(m, p[0]) > 0;
            const int entry = list && p.size() > 1 ? p[1] : 0;
            EXPECT_TRUE(codec.HasArrived(p[0], entry) || IsNamed(named, p[0]))
                << "setting " << int(p[0]) << " entry " << entry << " dropped without a word";
        }
        ExpectModelHoldsTheDevice(fixture, notArrived);
    }

    // Once the device has sent all it had to send and the model has decoded
    // it: every setting the box named is still missing. Nothing named arrived
    // after the box.
    void ExpectNothingNamedArrivesLater(const std::vector<wxString>& named) {
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            return emu::PendingReports(device) == 0 && model->GetLinkActivity().delivered == model->PacketsHandled();
        }));
        std::vector<wxString> stillMissing;
        for (std::uint8_t id : model->SettingsNotArrived()) stillMissing.push_back(NamedSetting(*model, id));
        for (const wxString& name : named)
            EXPECT_NE(std::find(stillMissing.begin(), stillMissing.end(), name), stillMissing.end())
                << name.utf8_string() << " was named, then arrived";
    }

    std::string fixture;
};

// Answers damaged on the way are dropped by the link; the read asks for what
// did not arrive again, in two more passes, lists with a missing entry
// included. Whatever the loss, nothing is dropped without a word. An answer
// lost three times is about 0.1% of them at 10%, 2.7% at 30%. The damage is
// a bad check value, or a damaged start byte, which makes the link refuse the
// whole report (the second family's lists that a device may hold in part are
// the ones this tells apart).
enum class Damage { CheckValue, StartByte };
class LossyRead : public ReadUnderFaults, public ::testing::WithParamInterface<std::tuple<ModelId, double, Damage>> {};

TEST_P(LossyRead, EverySettingTheDeviceHoldsArrivesOrIsNamed) {
    const auto [m, rate, damage] = GetParam();
    emu::FaultRates faults;
    (damage == Damage::CheckValue ? faults.corruptRate : faults.startCorruptRate) = rate;
    bool askedAgain = false;
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SetUp();
        {
            emu::SetSeed(seed);
            OpenDevice(m, faults);
            const std::vector<wxString> named = ReadNamingWhatDidNotArrive();
            testsupport::PumpFor(5);
            const std::vector<int> ids = Requested();
            askedAgain = askedAgain || ids.size() > 138u;
            EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + std::min<std::size_t>(ids.size(), 138)),
                      ExpectedReadOrder());
            ExpectNothingDroppedWithoutAWord(named);
        }
        TearDown();
    }
    EXPECT_TRUE(askedAgain) << "answers were lost and asked for again";
}

std::string LossyReadName(const ::testing::TestParamInfo<std::tuple<ModelId, double, Damage>>& info) {
    return std::string(ModelName(std::get<0>(info.param))) + (std::get<1>(info.param) < 0.2 ? "_10" : "_30") +
           (std::get<2>(info.param) == Damage::StartByte ? "_start" : "");
}

INSTANTIATE_TEST_SUITE_P(EveryModel, LossyRead,
                         ::testing::Combine(::testing::ValuesIn(models::kAllModels), ::testing::Values(0.1, 0.3),
                                            ::testing::Values(Damage::CheckValue)),
                         LossyReadName);
INSTANTIATE_TEST_SUITE_P(SecondFamily, LossyRead,
                         ::testing::Combine(::testing::Values(ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93,
                                                              ModelId::qdm05_94),
                                            ::testing::Values(0.1, 0.3), ::testing::Values(Damage::StartByte)),
                         LossyReadName);

// A device whose servers give their count in the low nibble of the index
// byte only, or count five servers where the list holds four, read over a
// lossy link: the servers the count names arrive and are shown, and the read
// says what is odd about the count, or, when servers were lost three times,
// names them as not arrived (and says nothing of the count). Nothing else
// the device holds is dropped without a word. One model, form of the count
// and seed a test; that the count is said at all, its servers arrived, is
// held on a sound link by
// TransferTest.ServerListsReadCleanAfterTheToolWroteAServerOrSayWhatIsOddAboutTheirCount.
class ServerCountUnderFaults : public ReadUnderFaults,
                               public ::testing::WithParamInterface<std::tuple<ModelId, const char*, std::uint32_t>> {};

TEST_P(ServerCountUnderFaults, ServersGivingACountTheirFormCannotGiveArriveOrAreNamedOnALossyLink) {
    const auto [m, indexByte, seed] = GetParam();
    SCOPED_TRACE(testing::Message() << ModelName(m) << ", index bytes " << indexByte << ", seed " << seed);
    emu::SetSeed(seed);
    emu::FaultRates faults;
    faults.corruptRate = 0.2;
    OpenDevice(m, faults);
    fixture = WithServerIndexBytes(fixture, indexByte);
    ASSERT_TRUE(emu::LoadFixture(device, fixture, ListIdsOf(m)));
    wxString countBox;
    const std::vector<wxString> named = ReadNamingWhatDidNotArrive(countBox);
    if (IsNamed(named, 156)) {
        EXPECT_TRUE(countBox.empty());
    } else {
        EXPECT_TRUE(countBox.Contains(indexByte[0] == '0' ? wxS("old form") : wxS("counts 5")))
            << countBox.utf8_string();
        EXPECT_TRUE(model->IsSettingPresent(156)) << "the servers are shown";
        EXPECT_EQ(testsupport::RecordsChanged(model->PlanServerWrite()), (std::vector<int>{0, 1, 2, 3}));
    }
    ExpectNothingDroppedWithoutAWord(named);
}

INSTANTIATE_TEST_SUITE_P(SecondFamily, ServerCountUnderFaults,
                         ::testing::Combine(::testing::Values(ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93,
                                                              ModelId::qdm05_94),
                                            ::testing::Values("04", "55"), ::testing::Values(1u, 2u, 3u)),
                         [](const ::testing::TestParamInfo<std::tuple<ModelId, const char*, std::uint32_t>>& info) {
                             return std::string(ModelName(std::get<0>(info.param))) + "_index" +
                                    std::get<1>(info.param) + "_seed" + std::to_string(std::get<2>(info.param));
                         });

// A device that answers late, each answer up to 900 ms after its
// acknowledgement (the link gives a device a second): the read waits for
// the answers at the device's own pace. On a sound link it asks for nothing
// again and names nothing; with answers lost on the way, nothing is dropped
// without a word, and nothing it names arrives after the box.
class SlowDevice : public ReadUnderFaults, public ::testing::WithParamInterface<std::tuple<int, double>> {};

TEST_P(SlowDevice, IsWaitedForAtItsOwnPace) {
    const auto [delayMs, corrupted] = GetParam();
    const std::vector<std::uint32_t> seeds = corrupted > 0 ? std::vector<std::uint32_t>{1, 2, 3} : std::vector<std::uint32_t>{1};
    for (const std::uint32_t seed : seeds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SetUp();
        {
            emu::SetSeed(seed);
            emu::FaultRates faults;
            faults.corruptRate = corrupted;
            OpenDevice(ModelId::qdm04, faults, delayMs);
            const std::vector<wxString> named = ReadNamingWhatDidNotArrive();
            ExpectNothingNamedArrivesLater(named);
            if (corrupted == 0) {
                EXPECT_EQ(named, std::vector<wxString>{}) << "a sound link names nothing";
                EXPECT_EQ(Requested(), ExpectedReadOrder()) << "a sound link asks for nothing again";
                ExpectModelHoldsTheDevice(fixture);
            } else {
                ExpectNothingDroppedWithoutAWord(named);
            }
        }
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, SlowDevice,
                         ::testing::Combine(::testing::Values(0, 150, 300, 600, 900), ::testing::Values(0.0, 0.1)),
                         [](const auto& info) {
                             return "answers_" + std::to_string(std::get<0>(info.param)) + "ms_late" +
                                    (std::get<1>(info.param) > 0 ? "_10" : "");
                         });

// A device lost while the read waits for a pass's answers ends the read cut
// short, whichever pass it was: a slow device (its answers come 400 ms after
// their acknowledgements) on a lossy link (30% of them damaged) needs three
// passes. Nothing is named as not having arrived from the device, since the
// loss took it, and the window ends with wxID_ABORT, as after a loss during
// a request.
// One pass a test.
class LostInAPass : public ReadUnderFaults, public ::testing::WithParamInterface<int> {};

TEST_P(LostInAPass, ADeviceLostWhileAPassWaitsForItsAnswersCutsTheReadShort) {
    {
        const int lostIn = GetParam();
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "lost in the wait after pass " << lostIn << ", seed " << seed);
            SetUp();
            {
                emu::SetSeed(seed);
                emu::FaultRates faults;
                faults.corruptRate = 0.3;
                OpenDevice(ModelId::qdm04, faults, 400);
                auto* dialog = new ReadSettingsDialog(owner, model.get());  // the owner frame destroys it
                ASSERT_TRUE(testsupport::PumpUntil([&] {
                    return dialog->IsFinished() || (dialog->GetPass() == lostIn && dialog->IsWaitingForAnswers());
                }));
                ASSERT_FALSE(dialog->IsFinished()) << "the read ended before the pass";
                emu::Unplug(device);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog->IsFinished(); }));
                EXPECT_EQ(dialog->GetReturnCode(), wxID_ABORT) << "a read the loss cut short is no completed read";
                EXPECT_FALSE(model->SettingsNotArrived().empty());
                EXPECT_EQ(dialog->GetPass(), lostIn) << "no pass after the loss";
                dialog->Destroy();
            }
            TearDown();
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Passes, LostInAPass, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "pass" + std::to_string(info.param); });

// A device that holds fewer assistance numbers, texts and service numbers
// than the lists have reads clean: the entries it leaves out are asked for
// twice more, then taken as not held, since nothing was lost on the way.
TEST_F(TransferTest, ADeviceHoldingFewerListEntriesReadsCleanForTwoMoreRequestsEach) {
    Open();
    std::istringstream lines(sessionrig::ReadFixture("qdm04.pkts"));
    std::string fixture, line;
    while (std::getline(lines, line)) {
        unsigned id = 0, index = 0;
        if (std::sscanf(line.c_str(), "%x %x", &id, &index) == 2 &&
            (((id == 58 || id == 173) && index >= 2) || (id == 172 && index == 3)))
            continue;
        fixture += line + "\n";
    }
    LoadDevice(fixture);
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
    EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    std::vector<int> expected = ExpectedReadOrder();
    for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), {58, 172, 173});
    EXPECT_EQ(Requested(), expected);
    EXPECT_EQ(model->ListsArrivedInPart(), (std::vector<std::uint8_t>{58, 172, 173}));
    ExpectModelHoldsTheDevice(fixture);
}

// The server list is whole once the servers in use arrived, as the low
// nibble of the index bytes counts them (at most the list's length), and an
// index byte gave its entry's count in both nibbles. After the tool wrote a
// server back (it gives the device its own byte back) and on a device with no
// server in use the read is clean. A device whose index bytes give the count
// in the low nibble only (as an older write of this tool left them), or
// count more servers than the list holds, has given the servers the count
// names: the read asks for nothing again, shows them, and says in a box what
// is odd about the count; the next write of a server sends every server
// with the count in both nibbles, at most the list's, and says so, and the
// read after it is clean.
TEST_F(TransferTest, ServerListsReadCleanAfterTheToolWroteAServerOrSayWhatIsOddAboutTheirCount) {
    enum Device { ServerWritten, NoServer, LowNibbleOnly, CountingFive };
    for (const Device held : {ServerWritten, NoServer, LowNibbleOnly, CountingFive}) {
        SCOPED_TRACE(held == ServerWritten ? "server 4 written" : held == NoServer ? "no server in use"
                     : held == LowNibbleOnly ? "low nibble only" : "counting five");
        SetUp();
        {
            Open();
            const std::string fixture = sessionrig::ReadFixture("qdm04.pkts");
            const char* bytes = held == NoServer ? "00" : held == LowNibbleOnly ? "04" : "55";
            LoadDevice(held == ServerWritten ? fixture : WithServerIndexBytes(fixture, bytes));
            testsupport::AllowRealModal([](wxDialog* d) {
                return dynamic_cast<ReadSettingsDialog*>(d) != nullptr || dynamic_cast<WriteSettingsDialog*>(d) != nullptr;
            });
            if (held == ServerWritten) {
                ASSERT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
                Change(156, 3);
                testsupport::ExpectModal(sessionrig::Answer(wxID_OK));  // "Writing successful!"
                ASSERT_EQ(ShowWriteSettingsDialog(owner, *model), wxID_OK);
                Bytes written;
                ASSERT_TRUE(emu::GetEntry(device, 156, 3, written));
                ASSERT_EQ(written.at(0), 0x44) << "the tool gives the device its own byte back";
                emu::ClearReceivedPackets(device);
            }
            const std::vector<int> requests = ExpectedReadOrder();
            if (held == LowNibbleOnly || held == CountingFive) {
                wxString countBox;
                EXPECT_EQ(ReadNamingWhatDidNotArrive(countBox), std::vector<wxString>{}) << "nothing did not arrive";
                EXPECT_EQ(countBox, testsupport::OddServerCountBox(held == LowNibbleOnly ? 0x04 : 0x55));
                EXPECT_TRUE(model->IsSettingPresent(156)) << "the servers are shown";
                EXPECT_EQ(Requested(), requests);
                ExpectModelHoldsTheDevice(WithServerIndexBytes(fixture, bytes));

                // One server written: every server goes, in both nibbles, and the box says it repaired the count.
                emu::ClearReceivedPackets(device);
                Change(156, 1);
                testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WriteSettingsDialog*>(d) != nullptr; });
                testsupport::ExpectModal(testsupport::Notice(wxS("Writing successful!\n\nThe device's count of message "
                                                                 "servers was repaired: it now gives the count in its "
                                                                 "own form, and a read shows its servers."),
                                                             wxS("Ok!")));
                ASSERT_EQ(ShowWriteSettingsDialog(owner, *model), wxID_OK);
                EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
                for (int i = 0; i < 4; ++i) {
                    Bytes written;
                    ASSERT_TRUE(emu::GetEntry(device, 156, static_cast<std::uint8_t>(i), written));
                    EXPECT_EQ(written.at(0), 0x44) << "server " << i;
                }
                EXPECT_EQ(model->PlanServerWrite().changes, 0u);
                EXPECT_FALSE(model->HasPendingSettings());
                emu::ClearReceivedPackets(device);
            }
            if (held == LowNibbleOnly || held == CountingFive) {
                testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
                EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
                EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "nothing said";
                EXPECT_TRUE(model->IsSettingPresent(156));
                EXPECT_EQ(model->OddServerCount().Odd(), false);
            } else {
                EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
                EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "nothing named";
                EXPECT_EQ(model->IsSettingPresent(156), held == ServerWritten);
            }
            EXPECT_EQ(Requested(), requests);
            testsupport::ClearRealModal();
        }
        TearDown();
    }
}

// Each odd index byte, given to every server, through the real reading
// window: its notice says what is odd about the byte, each odd form once (a
// count above the list, the count in the low half alone, the high half
// alone, two halves that name different counts), then what the window takes.
// Only the low half alone is the old form of older releases.
TEST_F(TransferTest, TheNoticeOfAnOddServerCountSaysWhatIsOddAboutTheByteOnce) {
    const struct {
        const char* byte;
        bool oldForm;
    } cases[] = {{"04", true},  {"05", true},  {"40", false}, {"50", false},
                 {"55", false}, {"45", false}, {"54", false}, {"24", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        SetUp();
        {
            Open();
            LoadDevice(WithServerIndexBytes(sessionrig::ReadFixture("qdm04.pkts"), c.byte));
            wxString countBox;
            EXPECT_EQ(ReadNamingWhatDidNotArrive(countBox), std::vector<wxString>{}) << "nothing did not arrive";
            const std::uint8_t byte = static_cast<std::uint8_t>(std::stoi(c.byte, nullptr, 16));
            EXPECT_EQ(countBox, testsupport::OddServerCountBox(byte));
            EXPECT_EQ(countBox.Contains(wxS("old form")), c.oldForm);
            EXPECT_TRUE(model->IsSettingPresent(156)) << "the servers are shown";
        }
        TearDown();
    }
}

// A device whose firmware lacks settings never sends them: they are asked
// for twice more, then the window names them and the read ends with what
// arrived.
TEST_F(TransferTest, SettingsTheDeviceNeverSendsAreAskedForTwiceMoreThenNamed) {
    Open();
    const std::string fixture = FixtureWithout({181, 187});
    LoadDevice(fixture);
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
    testsupport::ExpectModal(testsupport::ListBox(
        wxS("These settings did not arrive from the device, even when asked again:"),
        {wxS("UI keys (181)"), wxS("Environment, mute button tones (187)")}, wxS("Error!"),
        wxS("The read is incomplete unless the device does not have them.")));
    EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    std::vector<int> expected = ExpectedReadOrder();
    for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), {181, 187});
    EXPECT_EQ(Requested(), expected);
    ExpectModelHoldsTheDevice(fixture);
}

// Many settings missing: the box names every one of them as the tree does,
// none cut off.
TEST_F(TransferTest, EverySettingThatNeverCameIsNamedHoweverMany) {
    Open();
    std::vector<int> leftOut;
    // The qdm04 fixture's settings from 4 on, but for the lists and those it does not have.
    for (int id = 4; leftOut.size() < 40; ++id)
        if (id != 5 && id != 22 && id != 23 && id != 24 && id != 28 && id != 47 && id != 48) leftOut.push_back(id);
    ASSERT_EQ(leftOut.size(), 40u);
    LoadDevice(FixtureWithout(leftOut));
    const std::vector<wxString> named = ReadNamingWhatDidNotArrive();
    ASSERT_EQ(named.size(), leftOut.size());
    for (std::size_t i = 0; i < leftOut.size(); ++i)
        EXPECT_TRUE(named[i].EndsWith(wxString::Format(" (%d)", leftOut[i]))) << named[i];
    EXPECT_EQ(named.front(), wxS("PIN code (4)"));
    EXPECT_EQ(named[20], wxS("Event start delay (29)"));
    EXPECT_EQ(named.back(), wxS("User name (50)"));
}

// A device of any model and firmware variant that answers everything it
// holds is read in the first pass: 138 requests, nothing missing, no message.
// (Every variant of every model is decoded in tests/models; here each model
// is read once for every variant whose device holds other settings.)
// One model a test.
class TransferOfModel : public TransferTest, public ::testing::WithParamInterface<ModelId> {};

TEST_P(TransferOfModel, ADeviceOfEveryVariantIsReadWholeInTheFirstPass) {
    const ModelId m = GetParam();
    {
        const std::string fixture = sessionrig::ReadFixture((std::string(ModelName(m)) + ".pkts").c_str());
        std::vector<std::string> walked;
        for (char variant : testsupport::kFirmwareVariants) {
            const std::string answers = testsupport::FixtureOfVariant(fixture, m, variant);
            if (std::find(walked.begin(), walked.end(), answers) != walked.end()) continue;
            walked.push_back(answers);
            SCOPED_TRACE(std::string(ModelName(m)) + " variant " + variant);
            {
                emu::DeviceConfig config;
                config.productId = static_cast<std::uint16_t>(ProductIdOf(m));
                Open(config);
                ASSERT_TRUE(emu::LoadFixture(device, answers, ListIdsOf(m)));
                const Bytes identity = testsupport::IdentityPacket(variant);
                model->DecodePacket(identity.data(), static_cast<int>(identity.size()));
                testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
                EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
                EXPECT_EQ(Requested(), ExpectedReadOrder());
                EXPECT_EQ(model->SettingsNotArrived(), std::vector<std::uint8_t>{});
                testsupport::ClearRealModal();
            }
            TearDown();
        }
    }
}
INSTANTIATE_TEST_SUITE_P(AllModels, TransferOfModel, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return std::string(ModelName(info.param)); });

// The device answers a request after acknowledging it. The pass is judged
// only once the answer to its last request has arrived, whether that answer
// is still with the device or already read by the link but not yet decoded
// when the window's timer fires: it is counted, not asked for again.
TEST_F(TransferTest, AnswersStillOnTheirWayWhenThePassEndsAreWaitedForAndCounted) {
    Open();
    LoadDevice();
    // Ticks by hand; the device's silence and the answer time never end the wait.
    ReadSettingsDialog::defaultTiming = {600000, 600000, 600000, 600000};
    ReadSettingsDialog dialog(owner, model.get());
    wxTimerEvent tick(dialog.GetTimer());
    while (dialog.GetNextId() != 197) dialog.OnTimer(tick);
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const std::vector<std::uint8_t> missing = model->SettingsNotArrived();
        return !missing.empty() && missing.front() >= 197;
    }));
    emu::HoldAnswers(device, true);
    for (int i = 0; i < 3; ++i) dialog.OnTimer(tick);  // 197, 198 and 199: the last requests of the pass
    ASSERT_EQ(Requested(), ExpectedReadOrder());

    // The answer to 197 is still with the device.
    testsupport::PumpFor(5);
    dialog.OnTimer(tick);
    EXPECT_FALSE(dialog.IsFinished());
    EXPECT_EQ(dialog.GetPass(), 1);
    EXPECT_EQ(Requested().size(), 138u) << "nothing asked again while the answer may come";

    // The link has read it, but it waits in the event queue, undecoded.
    emu::HoldAnswers(device, false);
    for (int i = 0; i < testsupport::kPatienceMs && emu::PendingReports(device) > 0; ++i) wxMilliSleep(1);
    ASSERT_EQ(emu::PendingReports(device), 0);
    dialog.OnTimer(tick);
    EXPECT_FALSE(dialog.IsFinished());
    EXPECT_EQ(Requested().size(), 138u);

    ASSERT_TRUE(testsupport::PumpUntil([&] { return model->SettingsNotArrived().empty(); }));
    dialog.OnTimer(tick);
    EXPECT_TRUE(dialog.IsFinished());
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(Requested().size(), 138u) << "a complete read costs no request more";
}

// Windows stepped by hand that judge a pass once the device was silent for
// 1 ms after it, and never because the answer time ran out.
void ManualTicksJudgedOnSilence() {
    ReadSettingsDialog::Timing timing;
    timing.firstTickMs = timing.tickMs = 600000;
    timing.answerQuietMs = 1;
    timing.answerWaitMs = 600000;
    ReadSettingsDialog::defaultTiming = timing;
}

// Once the device has been silent for a while after a pass's last request,
// the pass is judged, however long the answer time: but never while packets
// the worker delivered still wait in the event queue, however long the
// device has been silent since.
TEST_F(TransferTest, APassIsJudgedOnceTheDeviceIsSilentAndEveryDeliveredPacketIsDecoded) {
    Open();
    LoadDevice();
    ManualTicksJudgedOnSilence();
    auto* dialog = new ReadSettingsDialog(owner, model.get());  // the owner frame destroys it
    wxTimerEvent tick(dialog->GetTimer());
    while (dialog->GetNextId() != 197) dialog->OnTimer(tick);
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const std::vector<std::uint8_t> missing = model->SettingsNotArrived();
        return !missing.empty() && missing.front() >= 197;
    }));
    emu::HoldAnswers(device, true);
    for (int i = 0; i < 3; ++i) dialog->OnTimer(tick);  // 197, 198 and 199
    emu::HoldAnswers(device, false);
    // The worker reads the answers and goes on looking at a silent device;
    // nothing handles the event queue meanwhile.
    for (int i = 0; i < testsupport::kPatienceMs && emu::PendingReports(device) > 0; ++i) wxMilliSleep(1);
    ASSERT_EQ(emu::PendingReports(device), 0);
    wxMilliSleep(20);
    dialog->OnTimer(tick);
    EXPECT_FALSE(dialog->IsFinished());
    EXPECT_EQ(Requested().size(), 138u) << "nothing asked again while delivered answers wait to be decoded";
    ASSERT_TRUE(testsupport::PumpUntil([&] { return model->SettingsNotArrived().empty(); }));
    dialog->OnTimer(tick);
    EXPECT_TRUE(dialog->IsFinished());
    EXPECT_EQ(Requested().size(), 138u);
    dialog->Destroy();
}

// A device that lacks the pass's last setting: its silence ends the wait.
TEST_F(TransferTest, ThePasssLastAnswerNeverComingIsAskedForAgainOnceTheDeviceIsSilent) {
    Open();
    LoadDevice(FixtureWithout({197}));
    ManualTicksJudgedOnSilence();
    auto* dialog = new ReadSettingsDialog(owner, model.get());  // the owner frame destroys it
    wxTimerEvent tick(dialog->GetTimer());
    while (Requested().size() < 138u) dialog->OnTimer(tick);
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        dialog->OnTimer(tick);
        return dialog->GetPass() == 2;
    }));
    EXPECT_EQ(Requested().back(), 197) << "asked again once the device stayed silent";
    dialog->Destroy();
}

TEST_F(TransferTest, ReadEndsWithAbortWhenTheLinkIsLostOrOnCancel) {
    for (const bool unplug : {true, false}) {
        SCOPED_TRACE(unplug ? "link lost" : "cancel");
        {
            Open();
            Manual();
            ReadSettingsDialog dialog(owner, model.get());
            wxTimerEvent tick(dialog.GetTimer());
            while (dialog.GetNextId() < 45) dialog.OnTimer(tick);
            if (unplug) {
                emu::Unplug(device);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return !model->IsConnected(); }));
                dialog.OnTimer(tick);  // asks for 45, then finds the link down
            } else {
                sessionrig::Click(dialog, ReadSettingsDialog::ID_BUTTON1);
            }
            EXPECT_TRUE(dialog.IsFinished());
            EXPECT_EQ(dialog.GetReturnCode(), wxID_ABORT);
            dialog.OnTimer(tick);
            const std::vector<int> ids = Requested();
            ASSERT_FALSE(ids.empty());
            EXPECT_EQ(ids.back(), 44) << "no request after the end";
        }
        TearDown();
    }
}

TEST_F(TransferTest, ReadFailsAndSaysSoWhenTheDeviceNeverAcknowledgesARequest) {
    Open();
    // The first request is handled but never acknowledged: the worker gives
    // it up after its three transmissions, and the read ends there.
    emu::SwallowNextAcks(device, 3);
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
    testsupport::ExpectModal(sessionrig::ExpectBox(
        wxS("The device did not answer the request for ") + NamedSetting(*model, 3) + wxS(": reading failed."),
        wxS("Error!")));
    EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_ABORT);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(Requested(), (std::vector<int>{3, 3, 3})) << "no request after the failed one";
}

// The read asks for every number of its ranges, 147 among them, which no
// setting of a qdm04 has: a request for it that the device never
// acknowledges says what was asked and why its failure matters.
TEST_F(TransferTest, ARequestForANumberThatIsNoSettingSaysWhatFailed) {
    Open();
    LoadDevice();
    Manual();
    auto* dialog = new ReadSettingsDialog(owner, model.get());  // the owner frame destroys it
    wxTimerEvent tick(dialog->GetTimer());
    while (dialog->GetNextId() < 147) dialog->OnTimer(tick);
    emu::SwallowNextAcks(device, 3);
    testsupport::ExpectModal(sessionrig::ExpectBox(
        wxS("The device did not answer the request for number 147: reading failed.\n"
            "This model has no setting of that number, so nothing of the device is missing for it; but the read "
            "cannot go on when the device does not answer a request."),
        wxS("Error!")));
    dialog->OnTimer(tick);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_TRUE(dialog->IsFinished());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_ABORT);
    dialog->Destroy();
}

// ---- writing window ----

TEST_F(TransferTest, WriteSendsPendingPairsInWalkOrderAndClearsTheirMarks) {
    Open();
    ASSERT_EQ(model->ListEntryCount(20), 0);
    ASSERT_GT(model->ListEntryCount(24), 2);
    Change(24, 2);
    Change(20);
    Change(3);  // the device name is not part of the walk
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WriteSettingsDialog*>(d) != nullptr; });
    testsupport::ExpectModal(sessionrig::Answer(wxID_OK));
    WriteSettingsDialog dialog(owner, model.get());
    EXPECT_EQ(dialog.GetGauge()->GetRange(), 3);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(testsupport::LastModalMessage(), wxS("Writing successful!"));
    EXPECT_EQ(testsupport::LastModalCaption(), wxS("Ok!"));
    EXPECT_EQ(Writes(), (std::vector<std::pair<int, int>>{{20, -1}, {24, 2}}));
    EXPECT_FALSE(model->IsSettingPending(20, 0));
    EXPECT_FALSE(model->IsSettingPending(24, 2));
    EXPECT_TRUE(model->IsSettingPending(3, 0));
    EXPECT_EQ(dialog.GetGauge()->GetValue(), 2);
}

TEST_F(TransferTest, WriteWithNothingPendingReportsSuccessAtOnce) {
    Open();
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WriteSettingsDialog*>(d) != nullptr; });
    testsupport::ExpectModal(sessionrig::Answer(wxID_OK));
    EXPECT_EQ(ShowWriteSettingsDialog(owner, *model), wxID_OK);
    EXPECT_EQ(testsupport::LastModalMessage(), wxS("Writing successful!"));
    EXPECT_TRUE(Writes().empty());
}

TEST_F(TransferTest, UnacknowledgedWritesAreCountedReportedAndStayPending) {
    // Each unacknowledged write is sent three times before the link gives it up.
    struct Case { int swallowed; int failures; } cases[] = {{3, 1}, {6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        {
            Open();
            Change(20);
            Change(21);
            Change(24, 0);
            emu::SwallowNextAcks(device, c.swallowed);
            testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WriteSettingsDialog*>(d) != nullptr; });
            testsupport::ExpectModal(sessionrig::Answer(wxID_OK));
            WriteSettingsDialog dialog(owner, model.get());
            EXPECT_EQ(dialog.ShowModal(), c.failures);
            EXPECT_EQ(testsupport::LastModalMessage(), wxS("Write errors occur at index 20"));
            EXPECT_EQ(testsupport::LastModalCaption(), wxS("Error!"));
            EXPECT_TRUE(model->IsSettingPending(20, 0));
            EXPECT_EQ(model->IsSettingPending(21, 0), c.failures == 2);
            EXPECT_FALSE(model->IsSettingPending(24, 0));
            EXPECT_EQ(dialog.GetGauge()->GetValue(), 3 - c.failures) << "the bar ends short of full";
            testsupport::ClearRealModal();
        }
        TearDown();
    }
}

// A text the window holds longer than a write carries (an SOS key text of
// 60, as a device sends it; a write carries 59) is not sent: the write sends
// everything else, names that setting in one box instead of "Writing
// successful!", leaves it pending and ends with the number of pairs it left
// pending. A device lost once nothing it could send was left ahead ends the
// write as it would have ended, not cut short.
TEST_F(TransferTest, WriteLeavesATextLongerThanAWriteCarriesPendingAndNamesIt) {
    const auto sosText = [this](std::size_t length) {
        std::uint8_t* field = static_cast<QuibModel&>(*model).Image().Field(25);
        std::memset(field, 0, 60);
        std::memset(field, 'S', length);
    };
    const wxString message = wxS("A write carries fewer characters of these texts than the window holds, so they "
                                 "were not sent and the device keeps its own:");
    // The box's line names the setting, and says how long its text is and what a write carries.
    const auto sosLine = [this] {
        return NamedSetting(*model, 25) + wxS(": its text has 60 characters, a write carries 59");
    };
    {
        Open();
        sosText(60);
        for (int id : {20, 25, 26}) Change(id);
        const std::vector<std::uint8_t> before(model->GetSettingsData(),
                                               model->GetSettingsData() + static_cast<QuibModel&>(*model).Image().Size());
        testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WriteSettingsDialog*>(d) != nullptr; });
        testsupport::ExpectModal(testsupport::ListBox(
            message, {sosLine()}, wxS("Notice!"),
            wxS("Everything else was written.\nTo write these texts, shorten them in their editors and write again.")));
        WriteSettingsDialog dialog(owner, model.get());
        EXPECT_EQ(dialog.ShowModal(), 1) << "one pair left pending";
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "no \"Writing successful!\"";
        EXPECT_EQ(Writes(), (std::vector<std::pair<int, int>>{{20, -1}, {26, -1}}));
        EXPECT_TRUE(model->IsSettingPending(25, 0));
        EXPECT_FALSE(model->IsSettingPending(20, 0));
        EXPECT_FALSE(model->IsSettingPending(26, 0));
        EXPECT_EQ(dialog.GetGauge()->GetValue(), dialog.GetGauge()->GetRange());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), model->GetSettingsData())) << "the window's values stay";
        testsupport::ClearRealModal();
    }
    TearDown();
    {
        // With a failure too: both boxes, and both pairs left pending.
        Open();
        sosText(60);
        for (int id : {20, 25}) Change(id);
        emu::SwallowNextAcks(device, 3);
        testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WriteSettingsDialog*>(d) != nullptr; });
        testsupport::ExpectModal(sessionrig::Answer(wxID_OK));
        testsupport::ExpectModal(testsupport::ListBox(message, {sosLine()},
                                                      wxS("Notice!"),
                                                      wxS("To write these texts, shorten them in their editors and "
                                                          "write again.")));
        WriteSettingsDialog dialog(owner, model.get());
        EXPECT_EQ(dialog.ShowModal(), 2);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_TRUE(model->IsSettingPending(20, 0));
        EXPECT_TRUE(model->IsSettingPending(25, 0));
        testsupport::ClearRealModal();
    }
    TearDown();
    {
        // Lost after the last pair it could send: the write ends as it would have.
        Open();
        Manual();
        sosText(60);
        for (int id : {20, 25}) Change(id);
        WriteSettingsDialog dialog(owner, model.get());
        wxTimerEvent tick(dialog.GetTimer());
        dialog.OnTimer(tick);
        ASSERT_EQ(Writes().size(), 1u);
        emu::Unplug(device);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !model->IsConnected(); }));
        testsupport::ExpectModal(testsupport::ListBox(
            message, {sosLine()}, wxS("Notice!"),
            wxS("Everything else was written.\nTo write these texts, shorten them in their editors and write again.")));
        dialog.OnTimer(tick);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_TRUE(dialog.IsFinished());
        EXPECT_EQ(dialog.GetReturnCode(), 1);
        EXPECT_TRUE(model->IsSettingPending(25, 0));
    }
}

TEST_F(TransferTest, WriteEndsWithAbortWhenTheLinkDropsAndOnCancel) {
    for (const bool unplug : {true, false}) {
        SCOPED_TRACE(unplug ? "link lost" : "cancel");
        {
            Open();
            Manual();
            for (int id : {20, 21, 25, 26, 27}) Change(id);
            WriteSettingsDialog dialog(owner, model.get());
            wxTimerEvent tick(dialog.GetTimer());
            dialog.OnTimer(tick);
            dialog.OnTimer(tick);
            ASSERT_EQ(Writes().size(), 2u);
            if (unplug) {
                emu::Unplug(device);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return !model->IsConnected(); }));
                dialog.OnTimer(tick);
                EXPECT_EQ(dialog.GetReturnCode(), wxID_ABORT);
            } else {
                sessionrig::Click(dialog, wxID_CANCEL);
                EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
                dialog.OnTimer(tick);
            }
            EXPECT_TRUE(dialog.IsFinished());
            EXPECT_EQ(Writes().size(), 2u) << "nothing written after the end, no message shown";
            EXPECT_EQ(model->GetPendingCount(), 3);
        }
        TearDown();
    }
}

// Every index byte a device's four servers may hold, and a file that gives
// servers 0 to k-1 of the four it counts (k from 1 to 4), loaded ("Read from
// file") into a window that read the device and into a new window, then
// written by the real write window: no write puts into use a record the
// window did not get (the servers in use are the file's, or the device's own
// that it had in use), and every record ends with one count in the device's
// own form: the file's servers or the device's in use, whichever are more,
// never more than the file counts. One window and high half of the byte a
// test.
class EveryServerByteRestored : public TransferTest,
                                public ::testing::WithParamInterface<std::tuple<bool, int>> {
protected:
    static constexpr int kServers = 156;
    static constexpr int kHeld = 4;
    // Server `i` as a device with index byte `byte` holds it.
    static Bytes DeviceServer(int i, int byte) {
        Bytes entry{static_cast<std::uint8_t>(byte), 1, 0, 0x1B, static_cast<std::uint8_t>(0x58 + i), 0, 0, 0, 0};
        const std::string url = "device-" + std::to_string(i) + ".example";
        entry.insert(entry.end(), url.begin(), url.end());
        entry.push_back(0);
        entry.resize(9 + 60, 0xFF);
        return entry;
    }
    // A settings file giving servers 0..given-1 of four.
    std::string FileGiving(int given) {
        std::string text = "<?xml version=\"1.0\" standalone=\"no\" ?>\n<QDM04>\n    <Settings>\n";
        for (int i = 0; i < given; ++i)
            text += "        <message_servers index=\"" + std::to_string(i) +
                    "\" value.index_max=\"4\" value.format=\"1\" value.protocol=\"0\" value.server_portnum=\"" +
                    std::to_string(9000 + i) + "\" value.messages=\"0\" value.server_url=\"file-" +
                    std::to_string(i) + ".example\" />\n";
        text += "    </Settings>\n</QDM04>\n";
        const std::string path = testsupport::TempDir() + "/servers-" + std::to_string(given) + ".quib";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out) {
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
        return path;
    }
};

TEST_P(EveryServerByteRestored, PutsIntoUseNoRecordTheWindowDidNotGetAndLeavesOneCount) {
    const auto [readFirst, high] = GetParam();
    Open();
    auto& quib = dynamic_cast<QuibModel&>(*model);
    std::vector<std::string> files;
    for (int given = 0; given <= kHeld; ++given) files.push_back(FileGiving(given));
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<WriteSettingsDialog*>(d) != nullptr; });
    for (int low = 0; low < 16; ++low) {
        const int byte = high << 4 | low;
        for (int given = 1; given <= kHeld; ++given) {
            SCOPED_TRACE(testing::Message() << (readFirst ? "window that read the device" : "new window")
                                            << ", index byte 0x" << std::hex << byte << std::dec << ", file gives "
                                            << given);
            std::vector<Bytes> device;
            for (int i = 0; i < kHeld; ++i) {
                device.push_back(DeviceServer(i, byte));
                emu::SetEntry(this->device, kServers, static_cast<std::uint8_t>(i), device.back());
            }
            // The window: all it knows of the device's servers is what it read.
            model->ClearSettingMarks();
            model->MarkNothingGot();
            model->ForgetArrivals();
            for (int i = 0; i < kHeld; ++i) quib.Image().SetDeviceIndexByte(i, -1);
            if (readFirst) {
                for (int i = 0; i < kHeld; ++i) {
                    Bytes answer{kServers, static_cast<std::uint8_t>(i)};
                    answer.insert(answer.end(), device[i].begin(), device[i].end());
                    model->DecodePacket(answer.data(), static_cast<int>(answer.size()));
                }
                model->ClearNotArrivedMarks();
            }
            ASSERT_EQ(model->LoadSettingsXml(wxString::FromUTF8(files[given]), wxS("QDM04")), 0);
            emu::ClearReceivedPackets(this->device);
            testsupport::ExpectModal(sessionrig::Answer(wxID_OK));  // the write's last box
            ShowWriteSettingsDialog(owner, *model);
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            testsupport::ClearModalAnswers();

            const int inUse = std::min(ServerCountOf(static_cast<std::uint8_t>(byte)), kHeld);
            const int count = std::min(kHeld, std::max(given, inUse));
            for (int i = 0; i < kHeld; ++i) {
                Bytes stored;
                ASSERT_TRUE(emu::GetEntry(this->device, kServers, static_cast<std::uint8_t>(i), stored));
                EXPECT_EQ(stored.at(0), ServerIndexByteFor(count, kHeld)) << "server " << i << ": one count";
                if (i >= given) {
                    Bytes own = device[i];
                    own.at(0) = stored.at(0);
                    EXPECT_EQ(stored, own) << "server " << i << " is the device's own";
                    EXPECT_TRUE(i >= count || i < inUse) << "server " << i << " put into use";
                } else {
                    EXPECT_EQ(stored.at(4), 0x28 + i) << "server " << i << " is the file's (port " << 9000 + i << ")";
                }
            }
            EXPECT_FALSE(model->IsSettingPending(kServers, 0));
        }
    }
    testsupport::ClearRealModal();
}

INSTANTIATE_TEST_SUITE_P(IndexBytes, EveryServerByteRestored,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, 16)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             static const char kHex[] = "0123456789ABCDEF";
                             return std::string(std::get<0>(info.param) ? "AfterARead" : "NewWindow") + "_high" +
                                    kHex[std::get<1>(info.param)];
                         });

}  // namespace
