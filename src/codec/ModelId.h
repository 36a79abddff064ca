#pragma once
// The six device models of the family and sets of them. Tables that hold
// per-model data carry a ModelMask on each row: a row applies to every model
// whose bit it has, so twins share a row by construction.
#include <cstdint>

enum class ModelId : std::uint8_t { qdm01, qdm03, qdm04, qdm04_92, qdm04_93, qdm05_94 };

constexpr int kModelCount = 6;

using ModelMask = std::uint8_t;

constexpr ModelMask MaskOf(ModelId model) {
    return static_cast<ModelMask>(1u << static_cast<unsigned>(model));
}
constexpr bool ModelIn(ModelId model, ModelMask mask) { return (mask & MaskOf(model)) != 0; }

namespace models {
constexpr ModelMask kQdm01 = MaskOf(ModelId::qdm01);
constexpr ModelMask kQdm03 = MaskOf(ModelId::qdm03);
constexpr ModelMask kQdm04 = MaskOf(ModelId::qdm04);
constexpr ModelMask kQdm04_92 = MaskOf(ModelId::qdm04_92);
constexpr ModelMask kQdm04_93 = MaskOf(ModelId::qdm04_93);
constexpr ModelMask kQdm05_94 = MaskOf(ModelId::qdm05_94);
// qdm04_93 is qdm04 with three more settings; qdm05_94 is qdm04_92 with one.
constexpr ModelMask kQdm04Twins = kQdm04 | kQdm04_93;
constexpr ModelMask kQdm92Twins = kQdm04_92 | kQdm05_94;
constexpr ModelMask kFirstFamily = kQdm01 | kQdm03;
constexpr ModelMask kSecondFamily = kQdm04Twins | kQdm92Twins;
constexpr ModelMask kAll = kFirstFamily | kSecondFamily;

constexpr ModelId kAllModels[kModelCount] = {ModelId::qdm01,    ModelId::qdm03,
                                             ModelId::qdm04,    ModelId::qdm04_92,
                                             ModelId::qdm04_93, ModelId::qdm05_94};
}  // namespace models

// Shorthands of the model-info table (codec/ModelInfo.h).
// "qdm04", "qdm04_93", ...
const char* ModelName(ModelId model);
// USB product id of the model's devices (4, 7, 8, 9, 10, 11).
int ProductIdOf(ModelId model);
// The model for a product id; false when the id names no model of the family.
bool ModelForProductId(int productId, ModelId& model);
