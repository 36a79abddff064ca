#include "session/SettingNames.h"

#include "device/qdm_device.h"
#include "files/SettingsFileKeys.h"
#include "models/QuibModel.h"
#include "tree/SettingLabel.h"

#include <wx/intl.h>

namespace {

constexpr int kWifiNetwork = 175;

// The tree's label of setting `id`; empty when the model's tree does not
// show it (every model is a QuibModel: anything else has no tree to go by).
wxString TreeLabelOf(const qdm_device& model, int id) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    return quib ? tree::SettingLabel(model, quib->Model(), id) : wxString();
}

// What a setting the tree does not show is called: the catalogue's name; the
// Wi-Fi network, which has none, by what it holds.
wxString OwnNameOf(const qdm_device& model, int id) {
    if (id == kWifiNetwork) return _("Wi-Fi network");
    if (id < 0 || id >= SettingCatalogue::kSettingCount) return wxString();
    return model.settingNames[id];
}

wxString WithNumber(const wxString& label, int id) { return label + wxString::Format(" (%d)", id); }

// The name of setting `id`; `fallback` stands for a setting nothing names.
wxString NameOf(const qdm_device& model, int id, const wxString& fallback) {
    const wxString label = TreeLabelOf(model, id);
    if (!label.empty()) return WithNumber(label, id);
    const wxString own = OwnNameOf(model, id);
    if (own.empty()) return fallback;
    return WithNumber(wxString::Format(_("%s, not shown in the tree"), own), id);
}

// An entry of list `list` as the tree names it; empty for an entry it has no
// name for.
wxString EntryNameOf(const qdm_device& model, int list, int entry) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    const wxString label = quib ? tree::EntryLabel(model, quib->Model(), list, entry) : wxString();
    return label.empty() ? wxString() : WithNumber(label, list);
}

}  // namespace

wxString NamedSetting(const qdm_device& model, int id) { return NameOf(model, id, wxString::Format("%d", id)); }

wxArrayString NamedSettings(const qdm_device& model, const std::vector<std::uint8_t>& ids) {
    wxArrayString names;
    for (std::uint8_t id : ids) names.Add(NamedSetting(model, id));
    return names;
}

wxArrayString NamedFileElements(const qdm_device& model, const std::vector<SkippedElement>& elements) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    wxArrayString names;
    for (const SkippedElement& element : elements) {
        const int id = quib ? settingsfile::SettingIdOfElement(quib->Model(), element.name) : -1;
        const wxString own(element.name.c_str(), wxConvISO8859_1);
        wxString name = own;
        if (id >= 0) {
            name = element.entry >= 0 ? EntryNameOf(model, id, element.entry) : wxString();
            // A setting nothing names goes by its element's name.
            if (name.empty()) name = NameOf(model, id, WithNumber(own, id));
        }
        if (names.Index(name) == wxNOT_FOUND) names.Add(name);
    }
    return names;
}
