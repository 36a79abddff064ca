#include "session/SettingNames.h"

#include "device/qdm_device.h"
#include "files/SettingsFileKeys.h"
#include "models/QuibModel.h"
#include "tree/SettingLabel.h"

namespace {

// The tree's label of setting `id` (every model is a QuibModel; the
// catalogue's name stands in otherwise).
wxString LabelOf(const qdm_device& model, int id) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    return quib ? tree::SettingLabel(model, quib->Model(), id) : model.SettingName(id);
}

wxString WithNumber(const wxString& label, int id) { return label + wxString::Format(" (%d)", id); }

}  // namespace

wxString NamedSetting(const qdm_device& model, int id) {
    const wxString label = LabelOf(model, id);
    return label.empty() ? wxString::Format("%d", id) : WithNumber(label, id);
}

wxArrayString NamedSettings(const qdm_device& model, const std::vector<std::uint8_t>& ids) {
    wxArrayString names;
    for (std::uint8_t id : ids) names.Add(NamedSetting(model, id));
    return names;
}

wxArrayString NamedFileElements(const qdm_device& model, const std::vector<std::string>& elements) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    wxArrayString names;
    for (const std::string& element : elements) {
        const int id = quib ? settingsfile::SettingIdOfElement(quib->Model(), element) : -1;
        const wxString own(element.c_str(), wxConvISO8859_1);
        wxString name = own;
        if (id >= 0) {
            // A setting the tree has no label for goes by its element's name.
            const wxString label = LabelOf(model, id);
            name = WithNumber(label.empty() ? own : label, id);
        }
        if (names.Index(name) == wxNOT_FOUND) names.Add(name);
    }
    return names;
}
