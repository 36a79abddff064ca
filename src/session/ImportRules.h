#pragma once
// The import rules: which older models' settings files a model takes over
// (the model-info table's import column) and how such a file is told.
#include "session/FilteringFileChooser.h"
#include "codec/ModelId.h"

// The import rule of `model`: given a file's full path it returns the root
// element name of the first older model, in model order, whose settings file
// it is and whose files `model` imports ("QDM01", "QDM03", "QDM04",
// "QDM04_92"), or null. Only readable regular files of at most
// kMaxTestedFileBytes are ever opened.
//   qdm04, qdm04_92: qdm01, qdm03
//   qdm04_93:        qdm01, qdm03, qdm04, qdm04_92
// Null for a model that imports nothing (qdm01, qdm03, qdm05_94).
ImportRule ImportRuleOf(ModelId model);
