#include "tree/TreeTraits.h"

namespace tree {
namespace {

constexpr TreeTraits kTraits[kModelCount] = {
    // model            paint  voice  capab. sleep  assistance
    {ModelId::qdm01, false, false, false, true, AssistanceRule::AllPlain},
    {ModelId::qdm03, false, true, false, true, AssistanceRule::ByTextSetting},
    {ModelId::qdm04, true, true, true, false, AssistanceRule::PresentExtended},
    {ModelId::qdm04_92, true, true, true, false, AssistanceRule::PresentExtended},
    {ModelId::qdm04_93, true, true, true, false, AssistanceRule::PresentExtended},
    {ModelId::qdm05_94, true, true, true, false, AssistanceRule::PresentExtended},
};

}  // namespace

const TreeTraits& TreeTraitsOf(ModelId model) {
    for (const TreeTraits& t : kTraits)
        if (t.model == model) return t;
    return kTraits[0];
}

}  // namespace tree
