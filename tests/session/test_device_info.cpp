// The "Device Info" box: the labels the decoder fills and the copy menu.
#include "settings_window_rig.h"

#include "session/ReadSettingsDialog.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

class DeviceInfoBox : public settingsrig::SettingsWindowTest {
protected:
    static wxPoint CentreOf(wxWindow* w) {
        const wxRect r = w->GetScreenRect();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    static wxString Clipboard() {
        wxString text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText();
            wxTheClipboard->Close();
        }
        return text;
    }
    static void Choose(wxMenu& menu, int id) {
        wxCommandEvent pick(wxEVT_MENU, id);
        pick.SetEventObject(&menu);
        menu.ProcessEvent(pick);
    }
};

TEST_F(DeviceInfoBox, CopyMenuOffersTheLabelUnderTheCursorAndAllFields) {
    Plug(8);
    OpenReady(8);
    wxStaticText* imei = window->GetInfoLabel(InfoLabel::Imei);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return imei->GetLabel() == wxS("356938035643809"); }));
    testsupport::PumpFor(50);  // let the window settle on the screen

    std::unique_ptr<wxMenu> menu = window->MakeInfoMenu(CentreOf(imei));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetTitle(), wxS("Copy to clipboard"));
    ASSERT_NE(menu->FindItem(SettingsDialog::kMenuCopyOne), nullptr);
    EXPECT_EQ(menu->FindItem(SettingsDialog::kMenuCopyOne)->GetItemLabelText(), wxS("'356938035643809'"));
    EXPECT_EQ(menu->FindItem(SettingsDialog::kMenuCopyAll)->GetItemLabelText(), wxS("All info fields"));
    Choose(*menu, SettingsDialog::kMenuCopyOne);
    EXPECT_EQ(Clipboard(), wxS("356938035643809"));

    // Inside the box but between labels: only "All info fields".
    const wxRect r = imei->GetScreenRect();
    menu = window->MakeInfoMenu(wxPoint(r.x + 2, r.y - 3));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->FindItem(SettingsDialog::kMenuCopyOne), nullptr);
    EXPECT_NE(menu->FindItem(SettingsDialog::kMenuCopyAll), nullptr);
    EXPECT_EQ(window->GetCopyText(), wxString());
    Choose(*menu, SettingsDialog::kMenuCopyAll);
    EXPECT_EQ(Clipboard(),
              wxS("KR4B.01.045.0000\r\nQDMX0000345678\r\n356938035643809\r\nRev  12.04\r\n-\r\nNo module\r\n"));

    // Outside the box: no menu at all.
    EXPECT_FALSE(window->MakeInfoMenu(CentreOf(window->GetTree())));
}

TEST_F(DeviceInfoBox, DeviceTextsAreShownLiterally) {
    Plug(8);
    // The device's own answers fill the labels while the information
    // sequence runs: the test's texts go in once it has completed.
    OpenReady(8);
    window->SetInfoText(InfoLabel::GsmFirmware, wxS("R&D \xE9t\xE9"));
    EXPECT_EQ(window->GetInfoLabel(InfoLabel::GsmFirmware)->GetLabelText(), wxS("R&D \xE9t\xE9"));
    window->SetInfoText(InfoLabel::GsmFirmware, wxS("Tab\there"));
    testsupport::PumpFor(50);
    auto menu = window->MakeInfoMenu(CentreOf(window->GetInfoLabel(InfoLabel::GsmFirmware)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(window->GetCopyText(), wxS("Tab\there"));
    EXPECT_EQ(menu->FindItem(SettingsDialog::kMenuCopyOne)->GetItemLabelText(), wxS("'Tab here'"));
}

}  // namespace

// The information sequence: answers that do not arrive are asked for again,
// queries whose frames the link gives up are sent again, and a sequence that
// cannot be completed says so and leaves "Read from device" working.
namespace {

using settingsrig::Answer;
using settingsrig::Bytes;
using D = SettingsDialog;

const wxString kInfoFailure = wxS(
    "The device information could not be read: the device did not answer its query, even when asked again.\n"
    "\"Read from device\" tries again.");

InfoLabel LabelAnswering(std::uint8_t query) {
    switch (query) {
    case 0x0D: return InfoLabel::DeviceFirmware;
    case 0x0E: return InfoLabel::Imei;
    case 0x13: return InfoLabel::SerialNumber;
    case 0x0F: return InfoLabel::GsmFirmware;
    case 0x10: return InfoLabel::GpsFirmware;
    default: return InfoLabel::SrdFirmware;
    }
}

// The device keeps back its answer to one query the first `lost` times it is
// asked (kNever: every time).
struct LostAnswerCase {
    std::uint8_t query;
    int lost;
};
constexpr int kNever = 1000;
// The step at which the window waits for a pass's answers.
constexpr int kJudgeStep = 7;
void PrintTo(const LostAnswerCase& c, std::ostream* os) {
    *os << "query 0x" << std::hex << int(c.query) << std::dec << (c.lost == kNever ? " never answered" : " lost ")
        << (c.lost == kNever ? "" : std::to_string(c.lost));
}

class LostInformationAnswer : public settingsrig::SettingsWindowTest,
                              public ::testing::WithParamInterface<LostAnswerCase> {};

TEST_P(LostInformationAnswer, IsAskedForAgainAtMostTwice) {
    const LostAnswerCase& c = GetParam();
    Plug(8);
    const Bytes answer = settingsrig::InformationAnswers()[c.query];
    const bool last = c.query == proto::kInfoQueries[5];
    // The window waits as long as it takes for an answer that may still be
    // on its way; the test cuts the wait short where the answer will not come.
    SettingsDialog::timing.infoAnswerWaitMs = SettingsDialog::timing.infoAnswerQuietMs = testsupport::kPatienceMs;
    int asked = 0;
    probeBeforeSend = [&, this](const Bytes& payload) {
        if (payload != Bytes{c.query}) return;
        ++asked;
        const bool loses = asked <= c.lost;
        emu::SetInfoAnswer(device, c.query, loses ? Bytes() : answer);
        // Asked again, the query goes out alone: nothing else can come.
        const int wait = loses && asked > 1 ? 0 : testsupport::kPatienceMs;
        SettingsDialog::timing.infoAnswerWaitMs = SettingsDialog::timing.infoAnswerQuietMs = wait;
    };
    // An answer that never comes is named once the sequence has asked for it
    // the last time.
    const bool never = c.lost == kNever;
    const wxString captions[] = {wxS("Device FW"), wxS("IMEI"), wxS("Device serial number"),
                                 wxS("GSM FW"), wxS("GPS FW"), wxS("SRD FW")};
    const int index = static_cast<int>(std::find(std::begin(proto::kInfoQueries), std::end(proto::kInfoQueries), c.query) -
                                       std::begin(proto::kInfoQueries));
    if (never) testsupport::ExpectModal(settingsrig::MissingInformationBox(captions[index]));
    Open(8);
    if (last) {
        // The last query's answer is waited for once every other has come.
        ASSERT_TRUE(testsupport::PumpUntil([this] {
            if (window->GetInfoPass() != 1 || window->GetInfoStep() != kJudgeStep) return false;
            for (std::uint8_t other : proto::kInfoQueries)
                if (other != proto::kInfoQueries[5] &&
                    window->GetInfoLabel(LabelAnswering(other))->GetLabel() == wxS("N/A"))
                    return false;
            return true;
        }));
        SettingsDialog::timing.infoAnswerWaitMs = SettingsDialog::timing.infoAnswerQuietMs = 0;
    }
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_EQ(CountSent({c.query}), std::min(c.lost + 1, D::kInfoPasses));
    const wxString shown = window->GetInfoLabel(LabelAnswering(c.query))->GetLabel();
    EXPECT_EQ(shown == wxS("N/A"), c.lost == kNever) << shown.utf8_string();
    // Every other answer came at once and is not asked for again.
    for (std::uint8_t other : proto::kInfoQueries) {
        if (other != c.query) {
            EXPECT_EQ(CountSent({other}), 1) << int(other);
            EXPECT_NE(window->GetInfoLabel(LabelAnswering(other))->GetLabel(), wxS("N/A")) << int(other);
        }
    }
    if (c.query == 0x0D && c.lost != kNever) {
        EXPECT_EQ(shown, wxS("KR4B.01.045.0000"));
        EXPECT_STREQ(window->GetModel()->firmwareVersion, "KR4B.01.045.0000");
        EXPECT_STREQ(window->GetModel()->productCode, "KXV94EU");
    }
    EXPECT_FALSE(window->HasInfoSequenceFailed()) << "a missing answer is no failure";
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, LostInformationAnswer,
    ::testing::Values(LostAnswerCase{0x0D, 1}, LostAnswerCase{0x0D, 2}, LostAnswerCase{0x0E, 1},
                      LostAnswerCase{0x13, 1}, LostAnswerCase{0x0F, 1}, LostAnswerCase{0x10, 1},
                      LostAnswerCase{0x2B, 1}, LostAnswerCase{0x2B, 2}, LostAnswerCase{0x0D, kNever},
                      LostAnswerCase{0x2B, kNever}),
    [](const ::testing::TestParamInfo<LostAnswerCase>& info) {
        char name[32];
        if (info.param.lost == kNever)
            std::snprintf(name, sizeof name, "Query%02XNeverAnswered", info.param.query);
        else
            std::snprintf(name, sizeof name, "Query%02XLost%d", info.param.query, info.param.lost);
        return std::string(name);
    });

class InformationSequence : public settingsrig::SettingsWindowTest {
protected:
    // A fresh window's device, plugged anew with the faults of `rates` drawn
    // from `seed`.
    void PlugAnew(std::uint32_t seed, const emu::FaultRates& rates) {
        CloseWindow();
        emu::Reset();
        testsupport::ClearModalAnswers();
        emu::SetSeed(seed);
        Plug(8);
        emu::SetFaultRates(device, rates);
    }
    // Faults that damage a share `rate` of the device's answers.
    static emu::FaultRates AnswersDamaged(double rate) {
        emu::FaultRates rates;
        rates.corruptRate = rate;
        return rates;
    }
    // What the rig's device shows in each label once every answer came.
    static constexpr std::pair<InfoLabel, const wchar_t*> kTruth[] = {
        {InfoLabel::DeviceFirmware, L"KR4B.01.045.0000"}, {InfoLabel::SerialNumber, L"QDMX0000345678"},
        {InfoLabel::Imei, L"356938035643809"},            {InfoLabel::GsmFirmware, L"Rev  12.04"},
        {InfoLabel::GpsFirmware, L"-"},                   {InfoLabel::SrdFirmware, L"No module"},
    };
    // The device has sent all it had to say and the window has decoded it.
    bool AnswersSettled() {
        return emu::PendingReports(device) == 0 &&
               window->GetModel()->GetLinkActivity().delivered == window->GetModel()->PacketsHandled();
    }
    // The link gives up the frames of the first `attempts` sends of `query`
    // (each of its three transmissions is lost).
    void LoseFramesOf(std::uint8_t query, int attempts) {
        probeBeforeSend = [this, query, attempts, sent = 0](const Bytes& payload) mutable {
            if (payload == Bytes{query} && sent++ < attempts) emu::DropNextFrames(device, 3);
        };
    }
    static testsupport::ModalAnswer InfoFailureBox() {
        return Answer(wxID_OK, [](wxDialog* dialog) {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetMessage(), kInfoFailure);
            EXPECT_EQ(box->GetTitle(), wxS("Error!"));
        });
    }
    static testsupport::ModalAnswer ReadingWindow(int code = wxID_OK) {
        return Answer(code, [](wxDialog* dialog) { EXPECT_NE(dynamic_cast<ReadSettingsDialog*>(dialog), nullptr); });
    }
};

TEST_F(InformationSequence, AQueryTheLinkGaveUpIsSentAgain) {
    for (int attempts : {1, D::kInfoSendAttempts - 1}) {
        SCOPED_TRACE(attempts);
        CloseWindow();
        emu::Reset();
        Plug(8);
        LoseFramesOf(0x10, attempts);
        OpenReady(8);
        EXPECT_EQ(CountSent({0x10}), 1) << "handled once, when its frame got through";
        EXPECT_EQ(CountSent({0x2B}), 1) << "the sequence went on";
        EXPECT_NE(window->GetInfoLabel(InfoLabel::GpsFirmware)->GetLabel(), wxS("N/A"));
        EXPECT_FALSE(window->HasInfoSequenceFailed());
    }
}

TEST_F(InformationSequence, AQueryThatCannotBeSentEndsTheSequenceWithAMessageAndReadRunsItAgain) {
    Plug(8);
    LoseFramesOf(0x10, D::kInfoSendAttempts);
    testsupport::ExpectModal(InfoFailureBox());
    Open(8);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return window->HasInfoSequenceFailed(); }));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "the failure was not reported";
    EXPECT_EQ(window->GetInfoStep(), 0);
    EXPECT_FALSE(window->GetInfoTimer().IsRunning());
    EXPECT_EQ(CountSent({0x2B}), 0) << "the sequence ended at the query that failed";
    EXPECT_EQ(window->GetCurrentOperation(), D::kAwaitingDeviceInfo);
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON7));
    EXPECT_TRUE(Enabled(D::ID_BUTTON3));

    // "Read from device" runs the sequence again, then the read.
    testsupport::ExpectModal(ReadingWindow());
    Click(D::ID_BUTTON5);
    EXPECT_FALSE(Enabled(D::ID_BUTTON5));
    EXPECT_FALSE(Enabled(D::ID_BUTTON2));
    EXPECT_TRUE(window->GetInfoTimer().IsRunning());
    EXPECT_EQ(window->GetPendingOperation(), D::kReading);
    ASSERT_TRUE(testsupport::PumpUntil([this] {
        return testsupport::PendingModalAnswers() == 0 && window->GetCurrentOperation() == D::kIdle;
    }));
    EXPECT_EQ(CountSent({0x0D}), 2);
    EXPECT_EQ(CountSent({0x2B}), 1);
    EXPECT_FALSE(window->HasInfoSequenceFailed());
    EXPECT_TRUE(Enabled(D::ID_BUTTON5));
    EXPECT_TRUE(Enabled(D::ID_BUTTON2)) << "the read completed";
}

TEST_F(InformationSequence, AFailedSequenceAfterAReconnectIsRunAgainBeforeTheNextRead) {
    Plug(8);
    OpenReady(8);
    ASSERT_EQ(window->GetCurrentOperation(), D::kIdle);
    emu::ClearReceivedPackets(device);
    // The device comes back, and a query of the new sequence cannot be sent.
    probe->beforeSend = [this, sent = 0](const Bytes& payload) mutable {
        if (payload == Bytes{0x0E} && sent++ < D::kInfoSendAttempts) emu::DropNextFrames(device, 3);
    };
    testsupport::ExpectModal(InfoFailureBox());
    ReplugDuringNextWaitWindow();
    UnplugAndWait();
    ASSERT_TRUE(testsupport::PumpUntil([this] { return window->HasInfoSequenceFailed(); }));
    EXPECT_EQ(window->GetCurrentOperation(), D::kIdle);
    ASSERT_TRUE(Enabled(D::ID_BUTTON5));

    testsupport::ExpectModal(ReadingWindow());
    Click(D::ID_BUTTON5);
    EXPECT_EQ(window->GetPendingOperation(), D::kReading);
    ASSERT_TRUE(testsupport::PumpUntil([this] {
        return testsupport::PendingModalAnswers() == 0 && window->GetCurrentOperation() == D::kIdle;
    }));
    EXPECT_EQ(CountSent({0x0D}), 2) << "the sequence ran again before the read";
    EXPECT_FALSE(window->HasInfoSequenceFailed());
}

// With half of the tool's frames lost, whatever the seed: every click on
// "Read from device" starts the information sequence or the read at once,
// and a sequence that cannot be completed says so.
// One seed a test.
class InformationSequenceOfSeed : public InformationSequence, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(InformationSequenceOfSeed, UnderFrameLossEveryClickOnReadIsAnswered) {
    {
        const std::uint32_t seed = GetParam();
        SCOPED_TRACE(seed);
        emu::FaultRates rates;
        rates.dropRate = 0.5;
        PlugAnew(seed, rates);
        int readingWindows = 0;
        std::vector<wxString> boxes;
        for (int i = 0; i < 30; ++i)
            testsupport::ExpectModal(Answer(wxID_OK, [&](wxDialog* dialog) {
                if (dynamic_cast<ReadSettingsDialog*>(dialog)) ++readingWindows;
                else if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
                    boxes.push_back(box->GetTitle() + wxS(": ") + box->GetMessage());
                else
                    ADD_FAILURE() << "unexpected window " << dialog->GetTitle().utf8_string();
            }));
        Open(8);
        const auto atRest = [this] {
            return linkUps >= 1 && window->GetModel()->IsConnected() && !window->GetInfoTimer().IsRunning() &&
                   !window->GetTransferTimer().IsRunning();
        };
        int clicks = 0;
        while (readingWindows == 0 && clicks < 10) {
            ASSERT_TRUE(testsupport::PumpUntil(atRest));
            ASSERT_TRUE(Enabled(D::ID_BUTTON5)) << "after " << clicks << " clicks";
            Click(D::ID_BUTTON5);
            ++clicks;
            EXPECT_FALSE(Enabled(D::ID_BUTTON5)) << "click " << clicks << " went unanswered";
            EXPECT_TRUE(window->GetInfoTimer().IsRunning() || window->GetTransferTimer().IsRunning())
                << "click " << clicks << " started nothing";
        }
        ASSERT_TRUE(testsupport::PumpUntil(atRest));
        EXPECT_GE(readingWindows, 1) << "no read after " << clicks << " clicks";
        // A sequence that cannot be completed says so; one that completed
        // without some answers names them.
        for (const wxString& box : boxes)
            EXPECT_TRUE(box == wxS("Error!: ") + kInfoFailure ||
                        box.StartsWith(wxS("Notice!: This information could not be read from the device, even when asked again: ")))
                << box.utf8_string();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InformationSequenceOfSeed, ::testing::Range(1u, 7u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

// Three seeds a test: that answers were lost at all is judged over them.
class InformationSequenceOfSeeds : public InformationSequence, public ::testing::WithParamInterface<std::uint32_t> {};

std::string SeedsName(const ::testing::TestParamInfo<std::uint32_t>& info) {
    return "seeds" + std::to_string(info.param) + "to" + std::to_string(info.param + 2);
}

// With most of the device's answers damaged on the way, whatever the seed:
// once the information sequence has completed and the device has said all
// it had to say, every label shows the device's own text or "N/A", never a
// text judged without the answer it goes by, and the labels left "N/A" are
// exactly those the window named.
TEST_P(InformationSequenceOfSeeds, UnderAnswerLossEveryTextIsTheDevicesOrNamedAsMissing) {
    const auto& truth = kTruth;
    const wxString captions[] = {wxS("Device FW"), wxS("Device serial number"), wxS("IMEI"),
                                 wxS("GSM FW"),    wxS("GPS FW"),               wxS("SRD FW")};
    int named = 0;
    for (std::uint32_t seed = GetParam(); seed < GetParam() + 3; ++seed) {
        SCOPED_TRACE(seed);
        PlugAnew(seed, AnswersDamaged(0.6));
        wxString box;
        testsupport::ExpectModal(Answer(wxID_OK, [&box](wxDialog* dialog) {
            auto* message = dynamic_cast<wxMessageDialog*>(dialog);
            ASSERT_NE(message, nullptr);
            box = message->GetMessage();
        }));
        OpenReady(8);
        ASSERT_TRUE(testsupport::PumpUntil([this] { return AnswersSettled(); }));
        named += !box.empty();
        for (std::size_t i = 0; i < std::size(truth); ++i) {
            const wxString shown = window->GetInfoLabel(truth[i].first)->GetLabel();
            const bool missing = shown == wxS("N/A");
            EXPECT_TRUE(missing || shown == truth[i].second) << captions[i].utf8_string() << ": " << shown.utf8_string();
            const bool inBox = box.AfterFirst(':').Find(captions[i]) != wxNOT_FOUND;
            EXPECT_EQ(inBox, missing) << captions[i].utf8_string() << " in \"" << box.utf8_string() << "\"";
        }
    }
    EXPECT_GT(named, 0) << "some answers never came";
}

// Information that never came is said, and "Read from device" asks for it
// again before it reads, whichever it is: still missing, it says so again
// and reads; answered, its label shows it. The texts that go by the
// device's hardware code (its GPS and its radio module) say "N/A" while the
// hardware code has not come, and follow it once it has.
// One piece of information a test.
struct NeverCameCase {
    std::uint8_t query;
    const char* caption;
    std::vector<std::pair<InfoLabel, const char*>> shown;  // labels "N/A" until it comes, then these
};
const NeverCameCase kNeverCame[] = {
    {0x13, "Device serial number",
     {{InfoLabel::SerialNumber, "QDMX0000345678"}, {InfoLabel::GpsFirmware, "-"}, {InfoLabel::SrdFirmware, "No module"}}},
    {0x0E, "IMEI", {{InfoLabel::Imei, "356938035643809"}}},
    {0x0F, "GSM FW", {{InfoLabel::GsmFirmware, "Rev  12.04"}}},
    {0x2B, "SRD FW", {{InfoLabel::SrdFirmware, "No module"}}},
};

class InformationNeverCame : public InformationSequence, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(InformationNeverCame, InformationThatNeverCameIsSaidAndAskedForAgainBeforeARead) {
    {
        const NeverCameCase& c = kNeverCame[GetParam()];
        SCOPED_TRACE(c.caption);
        CloseWindow();
        emu::Reset();
        Plug(8);
        emu::SetInfoAnswer(device, c.query, {});
        testsupport::ExpectModal(settingsrig::MissingInformationBox(wxString::FromUTF8(c.caption)));
        OpenReady(8);
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(CountSent({c.query}), D::kInfoPasses);
        for (const auto& [label, text] : c.shown)
            EXPECT_EQ(window->GetInfoLabel(label)->GetLabel(), wxS("N/A")) << static_cast<int>(label);

        // Still missing: asked for again, said again, and the read goes on.
        testsupport::ExpectModal(settingsrig::MissingInformationBox(wxString::FromUTF8(c.caption)));
        testsupport::ExpectModal(ReadingWindow());
        Click(D::ID_BUTTON5);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(CountSent({c.query}), 2 * D::kInfoPasses);
        for (std::uint8_t other : proto::kInfoQueries) {
            if (other != c.query) {
                EXPECT_EQ(CountSent({other}), 1) << "had come: not asked for again " << int(other);
            }
        }

        // Answered now: asked for once before the read, and its labels show it.
        settingsrig::AnswerEveryInformationQuery(device);
        testsupport::ExpectModal(ReadingWindow());
        emu::ClearReceivedPackets(device);
        Click(D::ID_BUTTON5);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        const std::vector<Bytes> sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), Bytes{c.query}) << "asked for before the access request";
        EXPECT_EQ(CountSent({c.query}), 1);
        EXPECT_EQ(CountSent({0x2C, 0xAA}), 1);
        for (const auto& [label, text] : c.shown)
            EXPECT_EQ(window->GetInfoLabel(label)->GetLabel(), wxString::FromUTF8(text)) << static_cast<int>(label);
    }
}
INSTANTIATE_TEST_SUITE_P(EveryQuery, InformationNeverCame, ::testing::Range(std::size_t{0}, std::size(kNeverCame)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char* c = kNeverCame[info.param].caption; *c; ++c)
                                 if (*c != ' ') name += *c;
                             return name;
                         });

// With most of the device's answers damaged on the way, whatever the seed:
// what the information sequence could not read is asked for again by the
// next "Read from device", and on a sound link every label then shows the
// device's own text.
TEST_P(InformationSequenceOfSeeds, InformationLostOnTheWayIsFilledInByTheNextRead) {
    const auto& truth = kTruth;
    int lost = 0;
    for (std::uint32_t seed = GetParam(); seed < GetParam() + 3; ++seed) {
        SCOPED_TRACE(seed);
        PlugAnew(seed, AnswersDamaged(0.6));
        bool named = false;
        testsupport::ExpectModal(Answer(wxID_OK, [&named](wxDialog* dialog) {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->GetMessage().StartsWith(
                wxS("This information could not be read from the device, even when asked again: ")))
                << box->GetMessage().utf8_string();
            named = true;
        }));
        OpenReady(8);
        ASSERT_TRUE(testsupport::PumpUntil([this] { return AnswersSettled(); }));
        if (!named) {
            testsupport::ClearModalAnswers();
            continue;
        }
        ++lost;
        emu::SetFaultRates(device, emu::FaultRates());
        testsupport::ExpectModal(ReadingWindow(wxID_ABORT));
        Click(D::ID_BUTTON5);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        for (const auto& [label, text] : truth)
            EXPECT_EQ(window->GetInfoLabel(label)->GetLabel(), wxString(text)) << static_cast<int>(label);
    }
    EXPECT_GT(lost, 0) << "some information was lost on the way";
}

INSTANTIATE_TEST_SUITE_P(Seeds, InformationSequenceOfSeeds, ::testing::Values(1u, 4u), SeedsName);

}  // namespace
