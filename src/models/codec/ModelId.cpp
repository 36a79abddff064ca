/*
 * Ties each model id to its name and product number through one constant table, which the lookups
 * in both directions scan.
 */
#include "models/codec/ModelId.h"

namespace {
struct ModelNames {
    ModelId model;
    const char* name;
    int productId;
};
constexpr ModelNames kNames[kModelCount] = {
    {ModelId::qdm01, "qdm01", 4},       {ModelId::qdm03, "qdm03", 7},
    {ModelId::qdm04, "qdm04", 8},       {ModelId::qdm04_92, "qdm04_92", 9},
    {ModelId::qdm04_93, "qdm04_93", 10}, {ModelId::qdm05_94, "qdm05_94", 11},
};
}  // namespace

const char* ModelName(ModelId model) {
    for (const auto& n : kNames)
        if (n.model == model) return n.name;
    return "";
}

int ProductIdOf(ModelId model) {
    for (const auto& n : kNames)
        if (n.model == model) return n.productId;
    // No row holds 0, so ModelForProductId rejects this fallback.
    return 0;
}

// Leaves model untouched when it returns false: 9 gives qdm04_92, 5 matches no row.
bool ModelForProductId(int productId, ModelId& model) {
    for (const auto& n : kNames) {
        if (n.productId == productId) {
            model = n.model;
            return true;
        }
    }
    return false;
}
