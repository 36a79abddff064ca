#include "files/SettingsFileTravel.h"

#include <iterator>

#include "codec/FieldAccess.h"
#include "codec/Records.h"

namespace settingsfile {
namespace {

using namespace models;

constexpr ModelMask kNotQdm01 = kQdm03 | kSecondFamily;

constexpr TravelRow OnePerList(std::uint8_t list, ModelMask models, std::size_t offset, std::uint8_t value,
                               std::uint8_t first) {
    return {list, Travel::OnePerList, models, static_cast<std::uint8_t>(offset), value, first, 0};
}
constexpr TravelRow CountOfEntries(std::uint8_t list, ModelMask models, std::size_t offset) {
    return {list, Travel::CountOfEntries, models, static_cast<std::uint8_t>(offset), 0, 0, 0};
}
constexpr TravelRow EntryOfOther(std::uint8_t list, ModelMask models, std::size_t offset, std::uint8_t value) {
    return {list, Travel::EntryOfOther, models, static_cast<std::uint8_t>(offset), value, 0, 0};
}
constexpr TravelRow NotInFiles(const BitField& part, ModelMask models) {
    return {static_cast<std::uint8_t>(part.id), Travel::NotInFiles, models, static_cast<std::uint8_t>(part.offset),
            0, 0, static_cast<std::uint8_t>(((1u << part.width) - 1) << part.shift)};
}

constexpr TravelRow kTravels[] = {
    // The tones of the environments, from the first that has one (2) to the
    // last, travel to the device as one value.
    OnePerList(157, kNotQdm01, offsetof(EnvironmentRecord, tone), 159, 2),
    // Every server gives the count of servers in use in its index byte; the
    // window keeps it in entry 0 (qdm03 keeps its own byte, as it stands).
    CountOfEntries(156, kSecondFamily, offsetof(MessageServerRecord, index_max)),
    // An assistance number's text and SMS type travel as setting 173, and a
    // server's backup number as 172: a device sends them only for some entries.
    EntryOfOther(58, kNotQdm01, offsetof(AssistanceNumberRecord, text), 173),
    EntryOfOther(58, kNotQdm01, offsetof(AssistanceNumberRecord, smsType), 173),
    EntryOfOther(156, kSecondFamily, offsetof(MessageServerRecord, service_number), 172),
    // The ManDown pre-alarm bit of the status messages travels in qdm05_94's
    // packets, and its files have no attribute for it.
    NotInFiles(fields::kStatusPreAlarm, kQdm05_94),
};

}  // namespace

const TravelRow* FindTravel(ModelId model, int setting, Travel travel) {
    for (const TravelRow& row : kTravels)
        if (row.setting == setting && row.travel == travel && ModelIn(model, row.models)) return &row;
    return nullptr;
}

const TravelRow* TravelAt(ModelId model, int setting, std::size_t offset) {
    for (const TravelRow& row : kTravels)
        if (row.setting == setting && row.offset == offset && row.travel != Travel::NotInFiles &&
            ModelIn(model, row.models))
            return &row;
    return nullptr;
}

int TravelsAs(ModelId model, int setting, std::size_t offset) {
    const TravelRow* row = TravelAt(model, setting, offset);
    return row && row->travel != Travel::CountOfEntries ? row->value : -1;
}

TravelTable AllTravels() { return {kTravels, std::size(kTravels)}; }

}  // namespace settingsfile
