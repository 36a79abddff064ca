/*
 * Turns a model id, a product id or a settings file into an object of the matching model class.
 * One table row per model, with a construction function and a file test, takes the place of a
 * switch in each function. CreateModelForDevice and CreateModelForFile first settle the id and
 * then go through CreateModel.
 */
#include "models/Models.h"

#include "files/SettingsFileFormat.h"

// Each model's file test looks for its own root name.
#define QUIB_DEFINE_FILE_TEST(name)                                                  \
    bool name::IsSettingsFile(const wxString& path) {                                \
        return settingsfile::IsSettingsFile(path, settingsfile::RootName(ModelId::name)); \
    }
// The macro uses its argument both as the class and as the ModelId enumerator, so the two must be
// spelled alike.
QUIB_DEFINE_FILE_TEST(qdm01)
QUIB_DEFINE_FILE_TEST(qdm03)
QUIB_DEFINE_FILE_TEST(qdm04)
QUIB_DEFINE_FILE_TEST(qdm04_92)
QUIB_DEFINE_FILE_TEST(qdm04_93)
QUIB_DEFINE_FILE_TEST(qdm05_94)
#undef QUIB_DEFINE_FILE_TEST


namespace {

// Gives the constructors one common signature, since a constructor's address cannot be taken for
// the table.
template <class M>
std::unique_ptr<qdm_device> Make(wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry) {
    return std::make_unique<M>(owner, tree, entry);
}

// The class of each model, in ModelId order: its constructor and file test.
struct ModelClass {
    ModelId model;
    std::unique_ptr<qdm_device> (*make)(wxWindow*, wxTreeCtrl*, const DeviceEntry&);
    bool (*isSettingsFile)(const wxString&);
};
constexpr ModelClass kClasses[] = {
    {ModelId::qdm01, &Make<qdm01>, &qdm01::IsSettingsFile},
    {ModelId::qdm03, &Make<qdm03>, &qdm03::IsSettingsFile},
    {ModelId::qdm04, &Make<qdm04>, &qdm04::IsSettingsFile},
    {ModelId::qdm04_92, &Make<qdm04_92>, &qdm04_92::IsSettingsFile},
    {ModelId::qdm04_93, &Make<qdm04_93>, &qdm04_93::IsSettingsFile},
    {ModelId::qdm05_94, &Make<qdm05_94>, &qdm05_94::IsSettingsFile},
};
static_assert(OneRowPerModel(kClasses), "model classes: one row per model, in ModelId order");

// The id is used as the index without a range check, so the callers must pass a real model.
const ModelClass& ClassOf(ModelId model) { return kClasses[static_cast<std::size_t>(model)]; }

}  // namespace

std::unique_ptr<qdm_device> CreateModel(ModelId model, wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry) {
    return ClassOf(model).make(owner, tree, entry);
}

bool IsSettingsFileOf(ModelId model, const wxString& path) { return ClassOf(model).isSettingsFile(path); }

std::unique_ptr<qdm_device> CreateModelForDevice(wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry) {
    const ModelInfo* info = InfoForProductId(entry.productId);
    return info ? CreateModel(info->model, owner, tree, entry) : nullptr;
}

// The first test that accepts wins, so the order matters if a file could pass more than one. The
// model is built with an empty device entry and the file is not loaded here; that is left to the
// caller.
std::unique_ptr<qdm_device> CreateModelForFile(wxWindow* owner, wxTreeCtrl* tree, const wxString& path) {
    const DeviceEntry none{};
    for (ModelId model : modelinfo::kSettingsFileTestOrder)
        if (IsSettingsFileOf(model, path)) return CreateModel(model, owner, tree, none);
    return nullptr;
}

const char* ImportableRootName(ModelId importer, const wxString& path) {
    // The import relation is asked first, so files of models this importer does not take from are
    // not tested.
    for (ModelId older : models::kAllModels)
        if (ImportsFrom(importer, older) && IsSettingsFileOf(older, path)) return InfoOf(older).rootName;
    return nullptr;
}
