#pragma once
// A model of any kind on a tree control in a hidden frame, with no device (so
// every hardware feature holds), filled from a device fixture and given the
// settings window's tree view: what the tree, list-dialog and editing tests share.
#include "TestSupport.h"
#include "device/qdm_device.h"
#include "models/Models.h"
#include "models/QuibModel.h"
#include "tree/TreeOutline.h"
#include "session/TreeView.h"

#include <wx/frame.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace treerig {

using Bytes = std::vector<std::uint8_t>;

// The answer packets of a fixture (hex, one packet a line).
inline std::vector<Bytes> FixturePackets(const std::string& name) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/fixtures/" + name);
    std::vector<Bytes> packets;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream hex(line);
        Bytes packet;
        unsigned value = 0;
        while (hex >> std::hex >> value) packet.push_back(static_cast<std::uint8_t>(value));
        if (!packet.empty()) packets.push_back(packet);
    }
    return packets;
}

// What a test sets on a model: its features (bit k: kind k) and whether it
// limits voice calls.
struct GateControls {
    virtual ~GateControls() = default;
    std::uint32_t features = 0xFFFFFFFFu;
    bool callLimit = false;
};

template <class Base>
class GatedModel : public Base, public GateControls {
public:
    using Base::Base;
    bool HasFeature(unsigned int kind) override { return kind < 32 && ((features >> kind) & 1u); }
    bool HasCallNumberLimit() override { return callLimit; }
};

inline std::unique_ptr<QuibModel> MakeModel(ModelId id, wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry) {
    switch (id) {
    case ModelId::qdm01: return std::make_unique<GatedModel<qdm01>>(owner, tree, entry);
    case ModelId::qdm03: return std::make_unique<GatedModel<qdm03>>(owner, tree, entry);
    case ModelId::qdm04: return std::make_unique<GatedModel<qdm04>>(owner, tree, entry);
    case ModelId::qdm04_92: return std::make_unique<GatedModel<qdm04_92>>(owner, tree, entry);
    case ModelId::qdm04_93: return std::make_unique<GatedModel<qdm04_93>>(owner, tree, entry);
    case ModelId::qdm05_94: return std::make_unique<GatedModel<qdm05_94>>(owner, tree, entry);
    }
    return nullptr;
}

class TreeRig {
public:
    explicit TreeRig(ModelId id, const DeviceEntry& entry = NoDeviceEntry()) {
        frame = new wxFrame(nullptr, wxID_ANY, "tree rig");
        tree = new wxTreeCtrl(frame, wxID_ANY);
        model = MakeModel(id, frame, tree, entry);
        tree::AttachTreeView(model.get());
    }
    ~TreeRig() {
        tree->DeleteAllItems();
        model.reset();
        frame->Destroy();
    }

    // Decodes the model's fixture, as a full read does.
    void LoadFixture() {
        for (const Bytes& p : FixturePackets(std::string(ModelName(model->Model())) + ".pkts"))
            model->DecodePacket(p.data(), static_cast<int>(p.size()));
    }
    void SetIdentity(const char* firmware, const char* productCode = "KXV94EU") {
        CopyText(model->firmwareVersion, sizeof model->firmwareVersion, firmware);
        CopyText(model->productCode, sizeof model->productCode, productCode);
    }
    void SetFeatures(std::uint32_t features) { Gated()->features = features; }
    void SetCallLimit(bool on) { Gated()->callLimit = on; }

    void Build() { model->BuildSettingsTree(); }
    std::string Outline() const { return tree::TreeOutline(*tree).utf8_string(); }
    wxString Text(const wxTreeItemId& item) const { return item.IsOk() ? tree->GetItemText(item) : wxString(); }
    wxTreeItemId Slot(int slot) const { return model->settingItem[slot]; }

    // The children of an item, in order.
    std::vector<wxTreeItemId> Children(const wxTreeItemId& item) const {
        std::vector<wxTreeItemId> out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
            out.push_back(c);
        return out;
    }

    wxFrame* frame;
    wxTreeCtrl* tree;
    std::unique_ptr<QuibModel> model;

private:
    GateControls* Gated() { return dynamic_cast<GateControls*>(model.get()); }
    // `text` into a field of `size` bytes, cut to leave a NUL after it.
    static void CopyText(char* field, std::size_t size, const char* text) {
        std::memset(field, 0, size);
        std::memcpy(field, text, std::min(std::strlen(text), size - 1));
    }
};

// A case's description as a test's name: letters and digits kept, every
// other character an underscore.
inline std::string TestNameOf(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

}  // namespace treerig
