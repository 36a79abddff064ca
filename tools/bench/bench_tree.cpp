// Building a model's whole settings tree from the settings of a full read
// (the model's emulator fixture: every setting and list entry present), wx
// included: a real tree control in a frame, list-entry dialogs and all. The
// settings window builds the tree once per read, write or file load.
#include "BenchSupport.h"
#include "models/Models.h"
#include "session/TreeView.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef QUIB_SOURCE_DIR
#define QUIB_SOURCE_DIR "."
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;


std::unique_ptr<QuibModel> MakeModel(ModelId id, wxWindow* owner, wxTreeCtrl* tree) {
    const DeviceEntry none{};
    switch (id) {
    case ModelId::qdm01: return std::make_unique<qdm01>(owner, tree, none);
    case ModelId::qdm03: return std::make_unique<qdm03>(owner, tree, none);
    case ModelId::qdm04: return std::make_unique<qdm04>(owner, tree, none);
    case ModelId::qdm04_92: return std::make_unique<qdm04_92>(owner, tree, none);
    case ModelId::qdm04_93: return std::make_unique<qdm04_93>(owner, tree, none);
    case ModelId::qdm05_94: return std::make_unique<qdm05_94>(owner, tree, none);
    }
    return nullptr;
}

void BM_BuildSettingsTree(benchmark::State& state) {
    const auto id = static_cast<ModelId>(state.range(0));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* tree = new wxTreeCtrl(frame, wxID_ANY);
    frame->Show();
    // A file window's model: no worker, every hardware feature holds.
    std::unique_ptr<QuibModel> model = MakeModel(id, frame, tree);
    tree::AttachTreeView(model.get());
    for (const Bytes& p : LoadFixturePackets(ModelName(id))) model->DecodePacket(p.data(), static_cast<int>(p.size()));
    std::strcpy(model->firmwareVersion, "KR4B.01.065.0000");
    std::strcpy(model->productCode, "KXV93EU");
    for (auto _ : state) {
        model->BuildSettingsTree();
        benchmark::DoNotOptimize(tree->GetCount());
    }
    state.counters["items"] = static_cast<double>(tree->GetCount());
    tree->DeleteAllItems();
    model.reset();
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}
BENCHMARK(BM_BuildSettingsTree)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void CollectItems(wxTreeCtrl& tree, const wxTreeItemId& item, std::vector<wxTreeItemId>& out) {
    out.push_back(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree.GetFirstChild(item, cookie); c.IsOk(); c = tree.GetNextChild(item, cookie))
        CollectItems(tree, c, out);
}

// The help text of every item of the whole tree, as the tooltip asks for the
// item the mouse moves onto: one pass over all items per iteration.
void BM_HelpTextOfEveryItem(benchmark::State& state) {
    const auto id = static_cast<ModelId>(state.range(0));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* tree = new wxTreeCtrl(frame, wxID_ANY);
    std::unique_ptr<QuibModel> model = MakeModel(id, frame, tree);
    tree::AttachTreeView(model.get());
    for (const Bytes& p : LoadFixturePackets(ModelName(id))) model->DecodePacket(p.data(), static_cast<int>(p.size()));
    model->BuildSettingsTree();
    std::vector<wxTreeItemId> items;
    CollectItems(*tree, tree->GetRootItem(), items);
    std::size_t withHelp = 0;
    for (auto _ : state) {
        withHelp = 0;
        for (const wxTreeItemId& item : items) withHelp += model->GetHelpText(item).empty() ? 0 : 1;
        benchmark::DoNotOptimize(withHelp);
    }
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["with help"] = static_cast<double>(withHelp);
    tree->DeleteAllItems();
    model.reset();
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}
BENCHMARK(BM_HelpTextOfEveryItem)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
