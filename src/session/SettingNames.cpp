#include "session/SettingNames.h"

#include "codec/SettingTables.h"
#include "device/qdm_device.h"
#include "files/SettingsFileKeys.h"
#include "models/QuibModel.h"
#include "tree/SettingLabel.h"

#include <wx/intl.h>

#include <optional>

namespace {

constexpr int kWifiNetwork = 175;

wxString WithNumber(const wxString& label, int id) { return label + wxString::Format(" (%d)", id); }

wxString NotShown(const wxString& name) { return wxString::Format(_("%s, not shown in the tree"), name); }

// Names the settings and list entries of one model as its device's tree
// shows them (every model is a QuibModel: anything else has no tree to go
// by, and its settings go by the catalogue's names).
class Namer {
public:
    explicit Namer(qdm_device& device) : model(device), quib(dynamic_cast<QuibModel*>(&device)) {
        if (quib) labels.emplace(*quib);
    }

    // The name of setting `id`; `fallback` stands for one nothing names.
    wxString Setting(int id, const wxString& fallback) const {
        const wxString label = labels ? labels->Shown(id) : wxString();
        if (!label.empty()) return WithNumber(label, id);
        const wxString own = OwnName(id);
        return own.empty() ? fallback : WithNumber(NotShown(own), id);
    }

    // Entry `entry` (from 0) of list `list`; empty for a list whose entries
    // nothing names.
    wxString Entry(int list, int entry) const {
        const wxString label = labels ? labels->Entry(list, entry) : wxString();
        if (!label.empty()) return WithNumber(label, list);
        // An entry the tree does not show: its list and its number.
        wxString listName = labels ? labels->Shown(list) : wxString();
        if (listName.empty()) listName = OwnName(list);
        if (listName.empty()) return wxString();
        return WithNumber(NotShown(wxString::Format(_("%s, entry %d"), listName, entry + 1)), list);
    }

private:
    // What a setting of the model the tree does not show is called: the
    // catalogue's name; the Wi-Fi network, which has none, by what it holds.
    // Empty for a number that is no setting of the model.
    wxString OwnName(int id) const {
        if (labels && !labels->IsSetting(id)) return wxString();
        if (id == kWifiNetwork) return _("Wi-Fi network");
        if (labels) return labels->Unshown(id);
        return id >= 0 && id < SettingCatalogue::kSettingCount ? model.settingNames[id] : wxString();
    }

    qdm_device& model;
    QuibModel* quib;
    std::optional<tree::SettingLabels> labels;
};

wxString NoSetting(int id) { return wxString::Format(_("Number %d, no setting of this model"), id); }

}  // namespace

wxString NamedSetting(qdm_device& model, int id) { return Namer(model).Setting(id, NoSetting(id)); }

bool IsSettingOfModel(qdm_device& model, int id) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    if (!quib) return id >= 0 && id < SettingCatalogue::kSettingCount;
    return codec::IsSetting(quib->Model(), id);
}

wxArrayString NamedSettings(qdm_device& model, const std::vector<std::uint8_t>& ids) {
    const Namer namer(model);
    wxArrayString names;
    for (std::uint8_t id : ids) names.Add(namer.Setting(id, NoSetting(id)));
    return names;
}

wxArrayString NamedFileElements(qdm_device& model, const std::vector<SkippedElement>& elements) {
    const Namer namer(model);
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    wxArrayString names;
    for (const SkippedElement& element : elements) {
        const int id = quib ? settingsfile::SettingIdOfElement(quib->Model(), element.name) : -1;
        const wxString own(element.name.c_str(), wxConvISO8859_1);
        wxString name = own;
        if (element.setting >= 0) {
            // A value that the elements give in parts goes by its setting.
            name = namer.Setting(element.setting, NoSetting(element.setting));
        } else if (id >= 0) {
            name = element.entry >= 0 ? namer.Entry(id, element.entry) : wxString();
            // A setting nothing names goes by its element's name.
            if (name.empty()) name = namer.Setting(id, WithNumber(own, id));
        }
        if (names.Index(name) == wxNOT_FOUND) names.Add(name);
    }
    return names;
}
