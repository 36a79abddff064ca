#pragma once
// The model-info table: one row per model of the family with what the rest of
// the program tells models apart by (product id, class name, the root element
// of its settings files, the product code the device list shows, the family,
// what the settings window offers). Every per-model switch on these reads this
// table. It is header-only plain data, so that every layer (discovery, codec,
// settings files, models, windows) can use it.
#include <cstdint>
#include <cstring>

#include "codec/ModelId.h"

struct ModelInfo {
    ModelId model;
    const char* className;     // "qdm04_93": the model class, the name in tests and logs
    std::uint16_t productId;   // USB product id of the model's devices
    const char* rootName;      // root element of the model's settings files: "QDM04_93"
    const char* productCode;   // product code shown in the device list
    bool secondFamily;         // qdm04 and its twins; the first family is qdm01 and qdm03
    // The settings window asks the device for its name (setting 3) as soon as
    // it opens, and proposes no file name from the product name (the product
    // name of these devices is a fixed text, not theirs).
    bool asksDeviceName;
    bool offersImport;         // "Import" in the context menu of the tree's root
    // Models whose settings files this model imports; their file tests are
    // asked in model order (qdm01, qdm03, qdm04, qdm04_92), the first that
    // accepts the file names the root the file is read under.
    ModelMask importsFrom;
    // The settings tree's per-model traits are added here as further columns.
};

namespace modelinfo {

using namespace models;

// Columns: model, class, product id, file root, product code, second family,
// asks device name, offers import, imports from.
inline constexpr ModelInfo kRows[] = {
    {ModelId::qdm01, "qdm01", 4, "QDM01", "KXW90EU", false, true, false, 0},
    {ModelId::qdm03, "qdm03", 7, "QDM03", "KXV90EU", false, false, false, 0},
    {ModelId::qdm04, "qdm04", 8, "QDM04", "KXV91EU", true, false, true, kFirstFamily},
    {ModelId::qdm04_92, "qdm04_92", 9, "QDM04_92", "KXV92EU", true, false, true, kFirstFamily},
    {ModelId::qdm04_93, "qdm04_93", 10, "QDM04_93", "KXV93EU", true, false, true,
     kFirstFamily | kQdm04 | kQdm04_92},
    // A qdm05_94 window offers "Import" like its siblings, but the model
    // imports no older files: the action does nothing for it.
    {ModelId::qdm05_94, "qdm05_94", 11, "QDM05_94", "KXV94EU", true, false, true, 0},
};
static_assert(OneRowPerModel(kRows), "model info: one row per model, in ModelId order");

// The order in which a settings file's type is tested: the first model whose
// test accepts the file opens it.
inline constexpr ModelId kSettingsFileTestOrder[] = {
    ModelId::qdm03, ModelId::qdm01, ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94};
static_assert(EveryModelOnce(kSettingsFileTestOrder), "the file-type test order names every model once");

// The order in which the device list enumerates the product ids.
inline constexpr ModelId kListingOrder[] = {
    ModelId::qdm03, ModelId::qdm01, ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94};
static_assert(EveryModelOnce(kListingOrder), "the listing order names every model once");

// The product code shown for a product id of no model.
inline constexpr const char* kUnknownProductCode = "KXW90EU";

}  // namespace modelinfo

inline const ModelInfo& InfoOf(ModelId model) { return modelinfo::kRows[static_cast<std::size_t>(model)]; }

// The row of a product id; null when the id names no model of the family.
inline const ModelInfo* InfoForProductId(int productId) {
    for (const ModelInfo& info : modelinfo::kRows)
        if (info.productId == productId) return &info;
    return nullptr;
}

// The row whose settings files have this root element name (exact, case
// sensitive); null for any other name.
inline const ModelInfo* InfoForRootName(const char* rootName) {
    if (!rootName) return nullptr;
    for (const ModelInfo& info : modelinfo::kRows)
        if (std::strcmp(info.rootName, rootName) == 0) return &info;
    return nullptr;
}

// The product code of a device-list row.
inline const char* ProductCodeOf(int productId) {
    const ModelInfo* info = InfoForProductId(productId);
    return info ? info->productCode : modelinfo::kUnknownProductCode;
}

// True when `importer` imports settings files of `older`.
inline bool ImportsFrom(ModelId importer, ModelId older) { return ModelIn(older, InfoOf(importer).importsFrom); }
