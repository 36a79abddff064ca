#include "session/ImportRules.h"

#include "codec/ModelInfo.h"
#include "models/Models.h"

namespace {

template <ModelId M>
const char* ImportableModel(wxString path) {
    // A FIFO, a device or a huge file is never opened.
    if (!IsTestableFile(path)) return nullptr;
    return ImportableRootName(M, path);
}

// One plain function per model, in ModelId order.
constexpr ImportRule kImportRules[kModelCount] = {
    &ImportableModel<ModelId::qdm01>,    &ImportableModel<ModelId::qdm03>,
    &ImportableModel<ModelId::qdm04>,    &ImportableModel<ModelId::qdm04_92>,
    &ImportableModel<ModelId::qdm04_93>, &ImportableModel<ModelId::qdm05_94>,
};

}  // namespace

ImportRule ImportRuleOf(ModelId model) {
    const auto index = static_cast<unsigned>(model);
    if (index >= static_cast<unsigned>(kModelCount) || InfoOf(model).importsFrom == 0) return nullptr;
    return kImportRules[index];
}
