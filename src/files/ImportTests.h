#pragma once
// Which older models' settings files a model can take over, and the tests
// that tell such a file.
#include "files/FilteringFileChooser.h"
#include "models/codec/ModelId.h"

// The import test of `model`: given a file's full path it returns the root
// element name of the first older model, in the model's order, whose settings
// file it is ("QDM01", "QDM03", "QDM04", "QDM04_92", "QDM04_93"), or null.
//   qdm04, qdm04_92: qdm01, qdm03
//   qdm04_93:        qdm01, qdm03, qdm04, qdm04_92
//   qdm05_94:        qdm01, qdm03, qdm04, qdm04_92, qdm04_93 (offered nowhere)
// Null for the first family, which imports nothing. Only readable regular
// files of at most kMaxTestedFileBytes are ever opened.
ImportTest ImportTestOf(ModelId model);

// Whether the settings window's "Import" runs the chooser for `model`.
bool OffersImportOf(ModelId model);
