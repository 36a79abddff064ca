// The editors on the real settings tree of every model: the tree built from
// random settings images, every item activated with every prompt cancelled.
#include "edit_rig.h"

#include "editing/EditDispatch.h"
#include "session/TreeView.h"

#include <optional>
#include <random>

namespace {

// Cancels every prompt, answers every question No.
class CancelAll : public PromptService {
public:
    // Counts calls over all models and rounds, since one object serves the whole test; the check
    // at the end reads it.
    int calls = 0;
    int ChooseOne(wxWindow*, const wxString&, const wxString&, const wxArrayString& labels, int initial) override {
        ++calls;
        // Random images can hold values that match no choice, so the preselection must be -1 or a
        // valid index: with three labels, -1 to 2 pass, with none only -1.
        EXPECT_GE(initial, -1);
        EXPECT_LT(initial, static_cast<int>(labels.size()));
        return -1;
    }
    std::optional<long> AskNumber(wxWindow*, const wxString&, const wxString&, const wxString&, long, long min,
                                  long max) override {
        ++calls;
        // Only the limits are checked. The current value may lie outside them, because it can come
        // from random bytes.
        EXPECT_LE(min, max);
        return std::nullopt;
    }
    std::optional<wxString> AskText(wxWindow*, const wxString&, const wxString&, const wxString&, bool) override {
        ++calls;
        return std::nullopt;
    }
    int AskQuestion(wxWindow*, const wxString&, const wxString&, long) override { ++calls; return wxID_NO; }
    void ShowMessage(wxWindow*, const wxString&, const wxString&, long) override { ++calls; }
    // Returns without touching the buffer, as do the other editors that take a buffer or
    // reference, so any change in the image comes from the calling code.
    int EditPhoneNumber(wxWindow*, const wxString&, char*, std::size_t, NumberMode, std::size_t) override { ++calls; return wxID_CANCEL; }
    int EditText(wxWindow*, const wxString&, char*, std::size_t, int, const wxString&, bool) override { ++calls; return wxID_CANCEL; }
    int EditLimitedOnOff(wxWindow*, const wxString&, std::int32_t&, std::int32_t, std::int32_t,
                         const wxString&) override {
        ++calls;
        return wxID_CANCEL;
    }
    int EditTimeSpan(wxWindow*, const wxString&, std::int32_t&, std::int32_t, std::int32_t) override {
        ++calls;
        return wxID_CANCEL;
    }
    int EditIpAddress(wxWindow*, const wxString&, std::uint8_t*) override { ++calls; return wxID_CANCEL; }
    int EditTimeZone(wxWindow*, std::int32_t&, std::uint8_t&, wxString&) override { ++calls; return wxID_CANCEL; }
    int EditEasyModeTexts(wxWindow*, EasyModeTexts&, const EasyModeTextLimits&, bool) override {
        ++calls;
        return wxID_CANCEL;
    }
    int EditHapticFeedback(wxWindow*, qdm_device&, std::uint8_t&) override { ++calls; return wxID_CANCEL; }
    int ShowEntryDialog(wxDialog&) override { ++calls; return wxID_CANCEL; }
};

TEST(EditBuiltTree, RandomImagesEveryItemCancelled) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20261214);
    CancelAll cancel;
    ScopedPromptService use(cancel);
    for (ModelId kind : models::kAllModels) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(ModelName(kind)) + " round " + std::to_string(round));
            editrig::Rig rig(kind);
            // The rig's constructor has just installed its own scripted prompts, so the cancelling
            // service is put back. The rig's destructor then restores the service that was in
            // place before it.
            SetPromptService(&cancel);
            QuibModel& model = rig.M();
            tree::AttachTreeView(&model);
            std::uint8_t* data = model.Image().Data();
            for (std::size_t i = 0; i < model.Image().Size(); ++i) data[i] = static_cast<std::uint8_t>(random());
            // The image is filled directly and not decoded from packets, so each id is marked as
            // received by hand before the tree is built.
            for (int id = 0; id < SettingMarks::kIdCount; ++id) model.MarkSettingReceived(id, 0);
            // Gives 1 to 40 keys, as the remainder runs from 0 to 39.
            model.Image().CreateUiKeys(1 + static_cast<int>(random() % 40));
            rig.Firmware(round == 0 ? "" : round == 1 ? "KR4E.01.041.0000" : "KR4A.01.060.0000");
            model.BuildSettingsTree();
            // Copied after the build, so only what the activations change counts as a difference.
            const auto before = rig.Bytes();
            for (int slot = 0; slot < kSettingItemCount; ++slot) {
                const wxTreeItemId item = model.settingItem[slot];
                // White-list entries (206..221) open their own dialogs.
                if (!item.IsOk() || item == model.rootItem || (slot >= 206 && slot <= 221)) continue;
                model.EditItem(item);
            }
            EXPECT_EQ(rig.Bytes(), before);
            EXPECT_FALSE(model.HasPendingSettings());
        }
    }
    // Guards against an empty pass: had no item reached a prompt, the comparisons above would hold
    // trivially.
    EXPECT_GT(cancel.calls, 100);
}

}  // namespace
