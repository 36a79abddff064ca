#pragma once
// The six device models of the family and sets of them. Tables that hold
// per-model data carry a ModelMask on each row: a row applies to every model
// whose bit it has, so twins share a row by construction.
#include <cstddef>
#include <cstdint>

// A new model is added at the end, with kModelCount and kAllModels raised;
// every per-model table then fails to build until it has the model's row
// (OneRowPerModel, EveryModelOnce), and the tables' test names what else is
// missing (tests/editing/test_model_rows.cpp).
enum class ModelId : std::uint8_t { qdm01, qdm03, qdm04, qdm04_92, qdm04_93, qdm05_94 };

constexpr int kModelCount = 6;

using ModelMask = std::uint8_t;
static_assert(kModelCount <= 8 * static_cast<int>(sizeof(ModelMask)), "every model has a bit in ModelMask");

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

constexpr ModelId kAllModels[] = {ModelId::qdm01,    ModelId::qdm03,    ModelId::qdm04,
                                  ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94};
}  // namespace models

// True when `rows` holds one row per model in ModelId order (row i is model
// i's). Per-model tables are declared without a size and check themselves
// with it at compile time, so that a model without its row is a build error,
// never a zero-filled row or another model's.
template <class Row, std::size_t N>
constexpr bool OneRowPerModel(const Row (&rows)[N]) {
    if (N != static_cast<std::size_t>(kModelCount)) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].model != static_cast<ModelId>(i)) return false;
    return true;
}

// True when `order` names every model exactly once.
template <std::size_t N>
constexpr bool EveryModelOnce(const ModelId (&order)[N]) {
    if (N != static_cast<std::size_t>(kModelCount)) return false;
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j)
            if (i != j && order[i] == order[j]) return false;
    return true;
}

static_assert(EveryModelOnce(models::kAllModels), "kAllModels lists every model once");

// Shorthands of the model-info table (codec/ModelInfo.h).
// "qdm04", "qdm04_93", ...
const char* ModelName(ModelId model);
// USB product id of the model's devices (4, 7, 8, 9, 10, 11).
int ProductIdOf(ModelId model);
// The model for a product id; false when the id names no model of the family.
bool ModelForProductId(int productId, ModelId& model);
