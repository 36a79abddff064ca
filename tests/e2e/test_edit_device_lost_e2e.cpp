// Editing while the device is lost, end to end: the device goes while a
// prompt or a list entry's dialog is open (the tree stays as it is under the
// window, the answer is kept as a pending change and written once the device
// is back), and an edit in a window on a settings file, which never talks to
// a device; and learning a wireless button's radio id when the device goes
// and its wait window brings it back.
#include "FakePromptService.h"
#include "e2e_fixture.h"

#include "editing/DialogPromptService.h"
#include "tree/ItemMarks.h"
#include "editing/PromptService.h"
#include "editing/TextPrompts.h"
#include "link/DeviceEntry.h"
#include "listdialogs/WhiteListDialog.h"
#include "listdialogs/WirelessAlertUnitDialog.h"
#include "session/WaitForPhoneDialog.h"
#include "tree/TreeRows.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

using e2e::Answer;
using e2e::Bytes;
using D = SettingsDialog;

constexpr int kSosText = 25;  // "SOS key": a text every model edits

// A scripted prompt service whose text prompt runs `whileOpen` before the
// user's answer, as if it happened while the prompt was on the screen.
class PromptsThatWait : public FakePromptService {
public:
    std::function<void()> whileOpen;

    int EditText(wxWindow* parent, const wxString& title, char* field, std::size_t width, int maxLength,
                 const wxString& excludedChars, bool hidden = false) override {
        if (auto run = std::move(whileOpen)) {
            whileOpen = nullptr;
            run();
        }
        return FakePromptService::EditText(parent, title, field, width, maxLength, excludedChars, hidden);
    }
};

class EditWithTheDeviceLost : public e2e::EndToEndTest {
protected:
    // Packets that write a setting.
    int Writes() const {
        int n = 0;
        for (const Bytes& p : Sent()) n += p.size() >= 2 && p[0] == 0x01;
        return n;
    }

    // While the prompt is open the item stays the one it was: the tree is
    // not rebuilt under it.
    void ExpectTreeUntouched(const wxTreeItemId& item, std::size_t itemCount, const wxString& text) {
        EXPECT_EQ(Tree().GetCount(), itemCount);
        EXPECT_EQ(Tree().GetItemText(item), text);
    }

    // Activates `item`. In the window that opens the device is unplugged; the
    // lost device's wait window comes up over it and the user cancels it;
    // then `answer` fills the first window and presses its OK button.
    void AnswerAfterTheDeviceWent(const wxTreeItemId& item, const std::function<void(wxDialog&)>& answer) {
        ASSERT_TRUE(item.IsOk());
        const std::size_t itemCount = Tree().GetCount();
        const wxString text = Tree().GetItemText(item);
        const int lossesBefore = linkLosses;
        std::unique_ptr<e2e::Trigger> afterLoss;
        AnswerWith<wxDialog>([&](wxDialog& dialog) {
            emu::Unplug(device);
            afterLoss = std::make_unique<e2e::Trigger>(
                [&] { return linkLosses > lossesBefore && testsupport::PendingModalAnswers() == 0; },
                [&] {
                    ExpectTreeUntouched(item, itemCount, text);
                    answer(dialog);
                });
        });
        realWaitWindows = false;
        testsupport::ExpectModal(Answer(wxID_CANCEL, [](wxDialog* d) {
            EXPECT_NE(dynamic_cast<WaitForPhoneDialog*>(d), nullptr) << d->GetTitle().utf8_string();
        }));
        Activate(item);
        ASSERT_TRUE(afterLoss && afterLoss->Fired());
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_FALSE(Enabled(D::ID_BUTTON2)) << "nothing to write to while the device is away";
    }

    // Plugs the device back and waits until the window has found it again.
    void BackOnTheBus() {
        awaitedLinkUps = linkUps + 1;
        ReplugAndAnnounce();
        ASSERT_TRUE(WaitUntilIdle());
    }

    // The answer is a pending change, shown red, and the device has not got it.
    void ExpectPendingNotWritten(const wxTreeItemId& item, const char* text, const Bytes& storedBefore,
                                 int writesBefore) {
        EXPECT_TRUE(Model().IsSettingPending(kSosText, 0));
        EXPECT_EQ(Tree().GetItemTextColour(item), ModifiedItemColour());
        EXPECT_TRUE(Tree().GetItemText(item).EndsWith(wxString(" = ") + text)) << Tree().GetItemText(item);
        EXPECT_EQ(Stored(kSosText), storedBefore);
        EXPECT_EQ(Writes(), writesBefore);
    }

    void ExpectStoredText(const char* text) {
        const Bytes stored = Stored(kSosText);
        const std::size_t n = std::strlen(text);
        ASSERT_GT(stored.size(), n);
        EXPECT_EQ(std::string(stored.begin(), stored.begin() + static_cast<long>(n)), text);
        EXPECT_EQ(stored[n], 0);
        EXPECT_FALSE(Model().HasPendingSettings());
    }
};

TEST_F(EditWithTheDeviceLost, RealPromptAnsweredAfterTheDeviceWentIsWrittenOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04));
    DialogPromptService real;
    ScopedPromptService use(real);
    const wxTreeItemId item = Model().settingItem[kSosText];
    const Bytes storedBefore = Stored(kSosText);
    const int writesBefore = Writes();

    ASSERT_NO_FATAL_FAILURE(AnswerAfterTheDeviceWent(item, [](wxDialog& dialog) {
        auto* prompt = dynamic_cast<GetTextFromUserEx*>(&dialog);
        ASSERT_NE(prompt, nullptr) << dialog.GetTitle().utf8_string();
        prompt->TextField()->ChangeValue(wxS("Lost and found"));
        e2e::Press(prompt->OkButton());
    }));
    ExpectPendingNotWritten(item, "Lost and found", storedBefore, writesBefore);

    // Back on the bus: the change is still pending, and writing sends it.
    ASSERT_NO_FATAL_FAILURE(BackOnTheBus());
    EXPECT_TRUE(Model().IsSettingPending(kSosText, 0));
    WriteAll();
    ExpectStoredText("Lost and found");
}

TEST_F(EditWithTheDeviceLost, ListEntryDialogAnsweredAfterTheDeviceWentIsWrittenOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04));
    const wxTreeItemId item = Model().settingItem[tree::kWhiteListEntrySlot + 2];
    const Bytes storedBefore = StoredEntry(59, 2);
    const int writesBefore = Writes();

    ASSERT_NO_FATAL_FAILURE(AnswerAfterTheDeviceWent(item, [](wxDialog& dialog) {
        auto* entry = dynamic_cast<WhiteListDialog*>(&dialog);
        ASSERT_NE(entry, nullptr) << dialog.GetTitle().utf8_string();
        entry->NumberControl()->ChangeValue(wxS("+4930112"));
        entry->ClickOk();
    }));
    EXPECT_TRUE(Model().IsSettingPending(59, 2));
    EXPECT_EQ(Tree().GetItemTextColour(item), ModifiedItemColour());
    EXPECT_TRUE(Tree().GetItemText(item).StartsWith(wxS("3: +4930112"))) << Tree().GetItemText(item);
    EXPECT_EQ(StoredEntry(59, 2), storedBefore);
    EXPECT_EQ(Writes(), writesBefore);

    ASSERT_NO_FATAL_FAILURE(BackOnTheBus());
    EXPECT_TRUE(Model().IsSettingPending(59, 2));
    WriteAll();
    EXPECT_EQ(TextAt(StoredEntry(59, 2), 0), "+4930112");
    EXPECT_FALSE(Model().HasPendingSettings());
}

TEST_F(EditWithTheDeviceLost, PromptCancelledAfterTheDeviceWentChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04));
    DialogPromptService real;
    ScopedPromptService use(real);
    const wxTreeItemId item = Model().settingItem[kSosText];
    const wxString textBefore = Tree().GetItemText(item);
    const wxColour colourBefore = Tree().GetItemTextColour(item);
    const std::string imageBefore = Model().Image().Text(kSosText).utf8_string();

    ASSERT_NO_FATAL_FAILURE(AnswerAfterTheDeviceWent(item, [](wxDialog& dialog) {
        auto* prompt = dynamic_cast<GetTextFromUserEx*>(&dialog);
        ASSERT_NE(prompt, nullptr) << dialog.GetTitle().utf8_string();
        prompt->TextField()->ChangeValue(wxS("Never mind"));
        e2e::Press(prompt->CancelButton());
    }));
    EXPECT_FALSE(Model().HasPendingSettings());
    EXPECT_EQ(Tree().GetItemText(item), textBefore);
    EXPECT_EQ(Tree().GetItemTextColour(item), colourBefore);
    EXPECT_EQ(Model().Image().Text(kSosText).utf8_string(), imageBefore);
}

TEST_F(EditWithTheDeviceLost, DeviceGoneAndBackWhileThePromptIsOpen) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04));
    PromptsThatWait prompts;
    ScopedPromptService use(prompts);
    const wxTreeItemId item = Model().settingItem[kSosText];
    const std::size_t itemCount = Tree().GetCount();
    const wxString textBefore = Tree().GetItemText(item);
    const Bytes storedBefore = Stored(kSosText);
    const int writesBefore = Writes();

    // While the prompt is open the device goes; the wait window shows until
    // it is back and the window has asked it for its information again.
    prompts.whileOpen = [&] {
        const int waitsBefore = waitWindows;
        ReplugDuringNextWaitWindow();
        UnplugAndWait();
        EXPECT_TRUE(WaitUntilIdle());
        EXPECT_EQ(waitWindows, waitsBefore + 1);
        ExpectTreeUntouched(item, itemCount, textBefore);
    };
    prompts.Add(prompt::TypeText("Back again"));
    Activate(kSosText);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_FALSE(prompts.whileOpen);

    ExpectPendingNotWritten(item, "Back again", storedBefore, writesBefore);
    WriteAll();
    ExpectStoredText("Back again");
}

TEST_F(EditWithTheDeviceLost, RadioIdLearningEndsWhenTheWaitWindowBringsTheDeviceBack) {
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04, e2e::kAllGroups));
    emu::SetLearnedRadioId(device, -1);  // no button is pressed
    const wxTreeItemId unit = EntryItem(28, 1);
    ASSERT_TRUE(unit.IsOk());
    const wxString textBefore = Tree().GetItemText(unit);
    const int waitsBefore = waitWindows;
    const auto learnCommands = [this](std::uint8_t code) {
        int n = 0;
        for (const Bytes& p : Sent()) n += p == Bytes{0x20, code};
        return n;
    };

    // "Get id ..", then the device goes; the real wait window shows over the
    // dialog and closes itself once the device is back.
    std::unique_ptr<e2e::Trigger> afterTheBox, giveUp;
    AnswerWith<WirelessAlertUnitDialog>([&](WirelessAlertUnitDialog& d) {
        d.stopPauseMs = 0;
        d.ClickLearn();
        ASSERT_TRUE(d.IsLearning());
        ReplugDuringNextWaitWindow();
        emu::Unplug(device);
        afterTheBox = std::make_unique<e2e::Trigger>(
            [&] { return testsupport::PendingModalAnswers() == 0; },
            [&] {
                EXPECT_FALSE(d.IsLearning());
                EXPECT_EQ(d.LearnButton()->GetLabel(), wxS("Get id .."));
                EXPECT_TRUE(d.IdControl()->IsEnabled());
                d.ClickCancel();
            });
        // A learning that never ends fails the test rather than hang it.
        const auto start = std::chrono::steady_clock::now();
        giveUp = std::make_unique<e2e::Trigger>(
            [&, start] {
                return !afterTheBox->Fired() && std::chrono::steady_clock::now() - start >
                                                     std::chrono::milliseconds(testsupport::kPatienceMs);
            },
            [&] {
                ADD_FAILURE() << "learning did not end with the device's loss";
                d.ClickCancel();
            });
    });
    testsupport::ExpectModal(Answer(wxID_OK, [](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << dialog->GetTitle().utf8_string();
        EXPECT_EQ(box->GetTitle(), wxS("Error!"));
        EXPECT_TRUE(box->GetMessage().StartsWith(wxS("The device was lost while it was learning the radio id")));
        EXPECT_EQ(WaitForPhoneDialog::OpenCount(), 0) << "the box waits until the wait window has gone";
    }));
    Activate(unit);
    ASSERT_TRUE(afterTheBox && afterTheBox->Fired());
    EXPECT_EQ(waitWindows, waitsBefore + 1);
    EXPECT_TRUE(Model().IsConnected());
    EXPECT_EQ(learnCommands(0x03), 1) << "learning does not start again on its own";
    EXPECT_EQ(learnCommands(0x00), 1) << "the device, back, is told to stop";
    EXPECT_EQ(Tree().GetItemText(unit), textBefore);
    EXPECT_FALSE(Model().HasPendingSettings());
}

TEST_F(EditWithTheDeviceLost, EditInAFileWindowIsPendingWithoutDeviceTraffic) {
    // A file of the device's settings.
    ASSERT_NO_FATAL_FAILURE(PlugAndRead(ModelId::qdm04));
    const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/edit-e2e.quib");
    ASSERT_EQ(Model().SaveSettingsFile(path), 0);
    CloseWindow();
    const std::size_t packetsBefore = Sent().size();

    // A window on the file, the device still plugged in.
    window = new SettingsDialog(nullptr, path, NoDeviceEntry());
    window->Show();
    ASSERT_NE(window->GetModel(), nullptr);
    ASSERT_FALSE(Model().HasPendingSettings());
    FakePromptService prompts;
    ScopedPromptService use(prompts);
    prompts.Add(prompt::EnterNumber(41));
    Activate(29);
    EXPECT_EQ(prompts.Pending(), 0u);

    EXPECT_TRUE(Model().IsSettingPending(29, 0));
    EXPECT_EQ(*Model().Image().Field(29), 41);
    EXPECT_EQ(Tree().GetItemTextColour(Model().settingItem[29]), ModifiedItemColour());
    EXPECT_FALSE(Enabled(D::ID_BUTTON2)) << "a file window writes to no device";
    EXPECT_EQ(Sent().size(), packetsBefore);
    EXPECT_EQ(emu::OpenHandleCount(device), 0);
}

}  // namespace
