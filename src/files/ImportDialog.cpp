#include "files/ImportDialog.h"

#include "device/qdm_device.h"
#include "models/QuibModel.h"

namespace {

// qdm04, qdm04_92 and qdm04_93 can take over the settings of older models;
// qdm05_94 and the first family cannot.
bool OffersImport(const qdm_device& model) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    if (!quib) return false;
    switch (quib->Model()) {
    case ModelId::qdm04:
    case ModelId::qdm04_92:
    case ModelId::qdm04_93: return true;
    default: return false;
    }
}

}  // namespace

int RunImportDialog(wxWindow* parent, qdm_device& model) {
    (void)parent;
    if (!OffersImport(model)) return -1;
    // The chooser lists the settings files of the older models that this
    // model can take over, and loads the chosen one with LoadSettingsXml. It
    // comes with the settings-file readers: until they can read an older
    // model's file there is nothing to offer, so nothing is shown and, as for
    // a model without import, nothing is loaded or rebuilt.
    return -1;
}
