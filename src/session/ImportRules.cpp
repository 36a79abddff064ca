#include "session/ImportRules.h"

#include "codec/ModelInfo.h"
#include "models/Models.h"

#include <array>
#include <utility>

namespace {

template <ModelId M>
const char* ImportableModel(wxString path) {
    // A FIFO, a device or a huge file is never opened.
    if (!IsTestableFile(path)) return nullptr;
    return ImportableRootName(M, path);
}

// One plain function per model, in ModelId order, made for every model.
template <std::size_t... Model>
constexpr std::array<ImportRule, sizeof...(Model)> MakeImportRules(std::index_sequence<Model...>) {
    return {{&ImportableModel<static_cast<ModelId>(Model)>...}};
}
constexpr auto kImportRules = MakeImportRules(std::make_index_sequence<kModelCount>{});

}  // namespace

ImportRule ImportRuleOf(ModelId model) {
    const auto index = static_cast<unsigned>(model);
    if (index >= static_cast<unsigned>(kModelCount) || InfoOf(model).importsFrom == 0) return nullptr;
    return kImportRules[index];
}
