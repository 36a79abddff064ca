#include "models/Models.h"

bool qdm01::IsSettingsFile(const wxString&) { return false; }
bool qdm03::IsSettingsFile(const wxString&) { return false; }
bool qdm04::IsSettingsFile(const wxString&) { return false; }
bool qdm04_92::IsSettingsFile(const wxString&) { return false; }
bool qdm04_93::IsSettingsFile(const wxString&) { return false; }
bool qdm05_94::IsSettingsFile(const wxString&) { return false; }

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
