/*
 * Answers name and product id queries from ModelInfo entries; an unknown product id leaves the
 * caller's `model` unchanged.
 */
#include "codec/ModelId.h"

#include "codec/ModelInfo.h"

const char* ModelName(ModelId model) { return InfoOf(model).className; }

int ProductIdOf(ModelId model) { return InfoOf(model).productId; }

bool ModelForProductId(int productId, ModelId& model) {
    const ModelInfo* info = InfoForProductId(productId);
    if (!info) return false;
    model = info->model;
    return true;
}
