#include "files/ImportTests.h"

#include "models/Models.h"

namespace {

// One older model whose files newer models import, and which models do.
struct ImportSource {
    const char* rootName;
    bool (*isSettingsFile)(const wxString& path);
    ModelMask importers;
};

// In the order the tests ask them.
constexpr ModelMask kTakeFirstFamily = models::kSecondFamily;
constexpr ModelMask kTakeSecondFamily = models::kQdm04_93 | models::kQdm05_94;
const ImportSource kImportSources[] = {
    {"QDM01", &qdm01::IsSettingsFile, kTakeFirstFamily},
    {"QDM03", &qdm03::IsSettingsFile, kTakeFirstFamily},
    {"QDM04", &qdm04::IsSettingsFile, kTakeSecondFamily},
    {"QDM04_92", &qdm04_92::IsSettingsFile, kTakeSecondFamily},
    {"QDM04_93", &qdm04_93::IsSettingsFile, models::kQdm05_94},
};

// The models whose settings window offers the chooser. qdm05_94 has a test
// but, as its devices have always behaved, offers no import.
constexpr ModelMask kOfferingImport = models::kQdm04 | models::kQdm04_92 | models::kQdm04_93;

const char* FirstImportable(ModelId model, const wxString& path) {
    if (!IsTestableFile(path)) return nullptr;
    for (const ImportSource& source : kImportSources) {
        if (!ModelIn(model, source.importers)) continue;
        if (source.isSettingsFile(path)) return source.rootName;
    }
    return nullptr;
}

template <ModelId M>
const char* ImportableModel(wxString path) {
    return FirstImportable(M, path);
}

}  // namespace

ImportTest ImportTestOf(ModelId model) {
    switch (model) {
    case ModelId::qdm04: return &ImportableModel<ModelId::qdm04>;
    case ModelId::qdm04_92: return &ImportableModel<ModelId::qdm04_92>;
    case ModelId::qdm04_93: return &ImportableModel<ModelId::qdm04_93>;
    case ModelId::qdm05_94: return &ImportableModel<ModelId::qdm05_94>;
    default: return nullptr;
    }
}

bool OffersImportOf(ModelId model) { return ModelIn(model, kOfferingImport); }
