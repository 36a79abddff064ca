#pragma once
// What the settings trees of the six models do differently, beside the model
// masks of the rows.
#include "codec/ModelId.h"

namespace tree {

// Which assistance-number dialogs a model's tree uses, and for which entries.
enum class AssistanceRule : unsigned char {
    AllPlain,        // four AssistanceNumberDialog entries
    ByTextSetting,   // AssNumberExtDialog when setting 173 is present or not read, else the plain one;
                     // only the first entry on variants E and S
    PresentExtended, // an AssNumberExtDialog for each present entry
};

struct TreeTraits {
    ModelId model;
    bool paintsPending;        // a rebuild paints pending items (the plain bold look otherwise)
    bool voiceCallLimit;       // the voice-call pass over the SOS events, and its notice
    bool whiteListCapability;  // the build sets the white-list records' capability byte
    bool sleepSensorRule;      // UpdateEditableItems locks sleep mode, sensor mode and motion sensitivity
    AssistanceRule assistance;
};

const TreeTraits& TreeTraitsOf(ModelId model);

}  // namespace tree
