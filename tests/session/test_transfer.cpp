// The reading and writing windows against an emulated device: the order of
// their requests and writes, their progress, and how they end.
#include "test_transfer_rig.h"

#include "DeviceVariants.h"
#include "FixturePackets.h"
#include "ListBoxAnswer.h"

#include "session/ReadSettingsDialog.h"
#include "session/SessionWindows.h"
#include "session/SettingNames.h"
#include "session/WriteSettingsDialog.h"

#include "models/QuibModel.h"

#include <wx/button.h>
#include <wx/gauge.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

using sessionrig::Bytes;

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
        QuibModel reference(ModelId::qdm04, nullptr, nullptr, DeviceEntry{});
        for (const Bytes& p : testsupport::FixturePackets(fixture))
            reference.DecodePacket(p.data(), static_cast<int>(p.size()));
        // A setting that did not arrive, and the field that holds its entries.
        std::vector<int> skipped(notArrived.begin(), notArrived.end());
        for (std::uint8_t id : notArrived) {
            if (const codec::ListRow* row = codec::FindListRow(ModelId::qdm04, id)) skipped.push_back(row->storageId);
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

// Answers corrupted on the way are dropped by the link; the read asks for
// what did not arrive again, in two more passes. What arrived is exactly the
// device's (but for the lists a device may hold in part), and what still has not arrived after the third pass (an answer
// lost three times: about 0.1% of them at 10%, 2.7% at 30%) is named.
TEST_F(TransferTest, ReadAsksAgainForAnswersLostOnTheWayAndNamesWhatNeverCame) {
    for (const double corrupted : {0.1, 0.3}) {
        SCOPED_TRACE(corrupted);
        {
            emu::DeviceConfig config;
            config.corruptRate = corrupted;
            Open(config);
            LoadDevice();
            testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
            std::vector<wxString> named;
            bool boxShown = false;
            testsupport::ExpectModal(sessionrig::Answer(wxID_OK, [&named, &boxShown](wxDialog* d) {
                auto* box = dynamic_cast<ListMessageDialog*>(d);
                ASSERT_NE(box, nullptr);
                boxShown = true;
                named = testsupport::ShownLines(*box);
            }));
            EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
            testsupport::ClearModalAnswers();

            const std::vector<int> ids = Requested();
            ASSERT_GT(ids.size(), 138u) << "answers were lost and asked for again";
            EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 138), ExpectedReadOrder());
            const std::vector<std::uint8_t> missing = model->SettingsNotArrived();
            if (missing.empty()) {
                EXPECT_FALSE(boxShown) << "a complete read says nothing";
            } else {
                const wxArrayString names = NamedSettings(*model, missing);
                EXPECT_EQ(named, std::vector<wxString>(names.begin(), names.end()));
            }
            // A device may leave out assistance numbers, their texts and
            // service numbers: a lost entry of these lists cannot be told
            // from one the device does not hold, and is not asked for again.
            std::vector<std::uint8_t> incomplete = missing;
            for (std::uint8_t id : {58, 172, 173})
                for (int entry = 0; entry < model->ListEntryCount(id); ++entry)
                    if (!model->IsEntryPresent(id, entry) &&
                        std::find(incomplete.begin(), incomplete.end(), id) == incomplete.end())
                        incomplete.push_back(id);
            ExpectModelHoldsTheDevice(sessionrig::ReadFixture("qdm04.pkts"), incomplete);
            testsupport::ClearRealModal();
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
        {wxS("UI keys (181)"), wxS("Environment (187)")}, wxS("Error!"),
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
    testsupport::AllowRealModal([](wxDialog* d) { return dynamic_cast<ReadSettingsDialog*>(d) != nullptr; });
    std::vector<wxString> named;
    testsupport::ExpectModal(sessionrig::Answer(wxID_OK, [&named](wxDialog* d) {
        auto* box = dynamic_cast<ListMessageDialog*>(d);
        ASSERT_NE(box, nullptr);
        named = testsupport::ShownLines(*box);
    }));
    EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_OK);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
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
TEST_F(TransferTest, ADeviceOfEveryModelAndVariantIsReadWholeInTheFirstPass) {
    for (ModelId m : models::kAllModels) {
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
                std::vector<std::uint8_t> lists;
                for (int id = 0; id < 256; ++id)
                    if (codec::ListEntryCount(m, id) > 0) lists.push_back(static_cast<std::uint8_t>(id));
                ASSERT_TRUE(emu::LoadFixture(device, answers, lists));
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

// The device answers a request after acknowledging it. The pass is judged
// only once the answer to its last request has arrived, whether that answer
// is still with the device or already read by the link but not yet decoded
// when the window's timer fires: it is counted, not asked for again.
TEST_F(TransferTest, AnswersStillOnTheirWayWhenThePassEndsAreWaitedForAndCounted) {
    Open();
    LoadDevice();
    ReadSettingsDialog::defaultTiming = {600000, 600000, 600000};  // ticks by hand, the answer time never runs out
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
        wxS("The device did not answer the request for setting 3: reading failed."), wxS("Error!")));
    EXPECT_EQ(ShowReadSettingsDialog(owner, *model), wxID_ABORT);
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    EXPECT_EQ(Requested(), (std::vector<int>{3, 3, 3})) << "no request after the failed one";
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

}  // namespace
