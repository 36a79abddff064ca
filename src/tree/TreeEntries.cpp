// The texts of the list entries the tree shows, made from the records in the
// model's image by the entries' label builders (listdialogs/EntryLabels).
#include "tree/TreeBuilder.h"

#include "codec/Records.h"
#include "listdialogs/EntryLabels.h"
#include "models/QuibModel.h"

namespace tree {

// The kind fixes the list number, the record type handed to Entry and the label builder that reads
// the record, so the three must be changed together. A null record leaves the switch by its break,
// and the caller gets an empty text instead of a label.
wxString EntryText(QuibModel& model, EntryKind kind, int index) {
    SettingsImage& image = model.Image();
    switch (kind) {
    case EntryKind::SosEvent:
        if (const auto* r = image.Entry<SosEventRecord>(24, index)) return SosEventLabel(*r, index, model);
        break;
    case EntryKind::AssistanceNumber:
        if (const auto* r = image.Entry<AssistanceNumberRecord>(58, index)) return AssistanceNumberLabel(*r, index, model);
        break;
    case EntryKind::AssistanceNumberExt:
        // Same list and record type as AssistanceNumber; only the label builder differs.
        if (const auto* r = image.Entry<AssistanceNumberRecord>(58, index))
            return AssistanceNumberExtLabel(*r, index, model);
        break;
    case EntryKind::WhiteList:
        if (const auto* r = image.Entry<WhiteListRecord>(59, index)) return WhiteListLabel(*r, index, model);
        break;
    case EntryKind::InternalCommand:
        if (const auto* r = image.Entry<InternalCommandRecord>(144, index)) return InternalCommandLabel(*r, index, model);
        break;
    case EntryKind::MessageServer:
        // Entry gets the full int, but the label gets the index cut to 8 bits, so the two agree
        // only for indexes 0 to 255.
        if (const auto* r = image.Entry<MessageServerRecord>(156, index))
            return MessageServerLabel(*r, static_cast<std::uint8_t>(index), model, false);
        break;
    case EntryKind::MessageServerEx:
        if (const auto* r = image.Entry<MessageServerRecord>(156, index))
            return MessageServerExLabel(*r, static_cast<std::uint8_t>(index), model);
        break;
    case EntryKind::Environment:
        if (const auto* r = image.Entry<EnvironmentRecord>(157, index)) return EnvironmentLabel(*r, index, model);
        break;
    case EntryKind::WirelessUnit:
        // The label is built from what Get() returns, not from the record itself as in the other
        // cases.
        if (auto* r = image.Entry<WirelessAlertUnitId>(28, index)) return WirelessUnitLabel(r->Get(), index, model);
        break;
    }
    return wxString();
}

}  // namespace tree
