/*
 * Keeps a constant row of tree behaviour for each model and hands out a reference to it, using the
 * model's numeric value as the index.
 */
#include "tree/TreeTraits.h"

namespace tree {
namespace {

constexpr TreeTraits kTraits[] = {
    // model            paint  voice  capab. sleep  assistance
    {ModelId::qdm01, false, false, false, true, AssistanceRule::AllPlain},
    {ModelId::qdm03, false, true, false, true, AssistanceRule::ByTextSetting},
    {ModelId::qdm04, true, true, true, false, AssistanceRule::PresentExtended},
    {ModelId::qdm04_92, true, true, true, false, AssistanceRule::PresentExtended},
    {ModelId::qdm04_93, true, true, true, false, AssistanceRule::PresentExtended},
    {ModelId::qdm05_94, true, true, true, false, AssistanceRule::PresentExtended},
};
static_assert(OneRowPerModel(kTraits), "tree traits: one row per model, in ModelId order");

}  // namespace

// Does no range check, so the model must be one that has a row.
const TreeTraits& TreeTraitsOf(ModelId model) { return kTraits[static_cast<std::size_t>(model)]; }

}  // namespace tree
