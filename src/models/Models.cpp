#include "models/Models.h"

#include "files/SettingsFileFormat.h"

// Each model's file test looks for its own root name.
#define QUIB_DEFINE_FILE_TEST(name)                                                  \
    bool name::IsSettingsFile(const wxString& path) {                                \
        return settingsfile::IsSettingsFile(path, settingsfile::RootName(ModelId::name)); \
    }
QUIB_DEFINE_FILE_TEST(qdm01)
QUIB_DEFINE_FILE_TEST(qdm03)
QUIB_DEFINE_FILE_TEST(qdm04)
QUIB_DEFINE_FILE_TEST(qdm04_92)
QUIB_DEFINE_FILE_TEST(qdm04_93)
QUIB_DEFINE_FILE_TEST(qdm05_94)
#undef QUIB_DEFINE_FILE_TEST


std::unique_ptr<qdm_device> CreateModelForDevice(wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry) {
    switch (entry.productId) {
    case 4: return std::make_unique<qdm01>(owner, tree, entry);
    case 7: return std::make_unique<qdm03>(owner, tree, entry);
    case 8: return std::make_unique<qdm04>(owner, tree, entry);
    case 9: return std::make_unique<qdm04_92>(owner, tree, entry);
    case 10: return std::make_unique<qdm04_93>(owner, tree, entry);
    case 11: return std::make_unique<qdm05_94>(owner, tree, entry);
    default: return nullptr;
    }
}

std::unique_ptr<qdm_device> CreateModelForFile(wxWindow* owner, wxTreeCtrl* tree, const wxString& path) {
    const DeviceEntry none{};
    if (qdm03::IsSettingsFile(path)) return std::make_unique<qdm03>(owner, tree, none);
    if (qdm01::IsSettingsFile(path)) return std::make_unique<qdm01>(owner, tree, none);
    if (qdm04::IsSettingsFile(path)) return std::make_unique<qdm04>(owner, tree, none);
    if (qdm04_92::IsSettingsFile(path)) return std::make_unique<qdm04_92>(owner, tree, none);
    if (qdm04_93::IsSettingsFile(path)) return std::make_unique<qdm04_93>(owner, tree, none);
    if (qdm05_94::IsSettingsFile(path)) return std::make_unique<qdm05_94>(owner, tree, none);
    return nullptr;
}
