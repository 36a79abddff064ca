#pragma once
// A model of any kind over a tree whose items the test creates itself, and
// the scripted prompt service in place.
#include "TestSupport.h"
#include "device/Latin1.h"
#include "editing/EditHandlers.h"
#include "editing/EditTable.h"
#include "FakePromptService.h"
#include "editing/PromptService.h"
#include "editing/SettingEditors.h"
#include "models/QuibModel.h"
#include "codec/Records.h"

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace editrig {

using namespace prompt;

// A model of the given kind with a tree of test-made items.
class Rig {
public:
    explicit Rig(ModelId kind) {
        frame = new wxFrame(nullptr, wxID_ANY, "edit");
        tree = new wxTreeCtrl(frame, wxID_ANY);
        model = std::make_unique<QuibModel>(kind, frame, tree, NoDeviceEntry());
        model->rootItem = tree->AddRoot("root");
        previous = SetPromptService(&prompts);
    }
    ~Rig() {
        SetPromptService(previous);
        tree->DeleteAllItems();
        model.reset();
        frame->Destroy();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // The item of a slot, created under the item of `parentSlot` (the root
    // for -1) unless it exists.
    wxTreeItemId Item(int slot, int parentSlot = -1) {
        wxTreeItemId& item = model->settingItem[slot];
        if (!item.IsOk()) {
            const wxTreeItemId parent = parentSlot < 0 ? model->rootItem : Item(parentSlot);
            item = tree->AppendItem(parent, wxString::Format("slot %d", slot));
            tree->SetItemBold(item, true);
        }
        return item;
    }
    wxString Text(int slot) { return tree->GetItemText(model->settingItem[slot]); }
    bool Red(int slot) { return tree->GetItemTextColour(model->settingItem[slot]) == wxColour(255, 50, 50); }
    void Firmware(const char* version) {
        std::memset(model->firmwareVersion, 0, sizeof model->firmwareVersion);
        std::strncpy(model->firmwareVersion, version, sizeof model->firmwareVersion - 1);
    }
    std::vector<std::uint8_t> Bytes() const {
        const auto& image = model->Image();
        return std::vector<std::uint8_t>(image.Data(), image.Data() + image.Size());
    }
    void SetText(int id, const char* text) {
        std::uint8_t* field = model->Image().Field(id);
        std::memset(field, 0, model->Image().FieldSize(id));
        std::memcpy(field, text, std::min(std::strlen(text), model->Image().FieldSize(id)));
    }
    std::string FieldText(int id) {
        const char* field = reinterpret_cast<const char*>(model->Image().Field(id));
        return std::string(field, strnlen(field, model->Image().FieldSize(id)));
    }
    // Activates the item of `slot` through the model's edit dispatch.
    bool Activate(int slot) {
        bool changed = false;
        SettingEditors editors(*model, prompts);
        editing::EditSettingItemWith(*model, editors, model->settingItem[slot], changed);
        return changed;
    }
    QuibModel& M() { return *model; }

    wxFrame* frame;
    wxTreeCtrl* tree;
    std::unique_ptr<QuibModel> model;
    FakePromptService prompts;

private:
    PromptService* previous;
};

}  // namespace editrig
