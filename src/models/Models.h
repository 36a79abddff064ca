#pragma once
// The six model classes of the family. Each is the shared model engine bound
// to its model's tables; they differ in nothing else.
#include "codec/ModelInfo.h"
#include "models/QuibModel.h"

#include <memory>

#define QUIB_DECLARE_MODEL(name)                                                     \
    class name : public QuibModel {                                                  \
    public:                                                                          \
        name(wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry)             \
            : QuibModel(ModelId::name, owner, tree, entry) {}                        \
        static bool IsSettingsFile(const wxString& path);                            \
    };

QUIB_DECLARE_MODEL(qdm01)
QUIB_DECLARE_MODEL(qdm03)
QUIB_DECLARE_MODEL(qdm04)
QUIB_DECLARE_MODEL(qdm04_92)
QUIB_DECLARE_MODEL(qdm04_93)
QUIB_DECLARE_MODEL(qdm05_94)

#undef QUIB_DECLARE_MODEL

// A new model of the given class.
std::unique_ptr<qdm_device> CreateModel(ModelId model, wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry);
// The file test of a model's class (qdm04::IsSettingsFile, ...).
bool IsSettingsFileOf(ModelId model, const wxString& path);
// The root name of the older model whose settings file `path` is, among the
// models `importer` imports from (ModelInfo::importsFrom), asked in model
// order; null when the file is none of them.
const char* ImportableRootName(ModelId importer, const wxString& path);

// The model for a device's product id (4, 7, 8, 9, 10, 11); null for any other.
std::unique_ptr<qdm_device> CreateModelForDevice(wxWindow* owner, wxTreeCtrl* tree, const DeviceEntry& entry);
// The first model whose file test accepts the file, tried in the order qdm03,
// qdm01, qdm04, qdm04_92, qdm04_93, qdm05_94; null when none does.
std::unique_ptr<qdm_device> CreateModelForFile(wxWindow* owner, wxTreeCtrl* tree, const wxString& path);
