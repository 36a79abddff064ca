#include "session/Differences.h"

#include "codec/SettingTables.h"
#include "files/SettingsFileFormat.h"
#include "files/SettingsFileKeys.h"
#include "files/SettingsFileTravel.h"
#include "models/Models.h"
#include "models/QuibModel.h"
#include "session/LoadNotes.h"
#include "session/SettingNames.h"
#include "tree/SettingLabel.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace compare {
namespace {

// One item of an outline that shows a value: where it stands and what it shows.
struct Shown {
    wxString group, item, value;
    bool notRead = false;
    bool red = false;
    int list = -1, index = -1;
    int setting = -1, slot = -1;
};

// The name of an item and its value: an entry's caption before its first
// ":", a value's name before " = "; a group or heading has no value.
bool SplitItem(const tree::OutlineItem& item, wxString& name, wxString& value) {
    const wxString& text = item.text;
    if (item.entry) {
        const int colon = text.Find(':');
        if (colon == wxNOT_FOUND) return false;
        name = text.Left(colon).Trim(true).Trim(false);
        value = text.Mid(colon + 1).Trim(true).Trim(false);
        return true;
    }
    const int equals = text.Find(wxS(" = "));
    if (equals == wxNOT_FOUND) {
        // A line that says only what the window has not got.
        if (!item.notRead) return false;
        name = wxString();
        value = text;
        return true;
    }
    name = text.Left(equals);
    value = text.Mid(equals + 3);
    return true;
}

// Adds the items under `at` that show a value, in tree order; `path` is the
// groups above them.
void AddShown(const tree::Outline& outline, int at, const wxString& path, std::vector<Shown>& shown) {
    for (int child : outline.items[at].children) {
        const tree::OutlineItem& item = outline.items[child];
        wxString name, value;
        const bool hasValue = SplitItem(item, name, value);
        if (hasValue) {
            Shown s;
            s.group = path;
            s.item = name;
            s.value = value;
            s.notRead = item.notRead || (item.entry && value == NotReadText());
            s.red = item.red;
            s.list = item.list;
            s.index = item.index;
            s.setting = item.setting;
            s.slot = item.slot;
            shown.push_back(s);
        }
        const wxString label = hasValue ? name : item.text;
        if (!item.children.empty()) AddShown(outline, child, path.empty() ? label : path + wxS(" > ") + label, shown);
    }
}

// Every item that shows a value, in tree order, keyed by its groups, its
// name and, for an item whose groups and name another shares, its turn
// among them.
std::vector<std::pair<wxString, Shown>> ShownItems(const tree::Outline& outline) {
    std::vector<Shown> shown;
    if (outline.items.empty()) return {};
    // The root shows the device name, which no settings file carries.
    AddShown(outline, 0, wxString(), shown);
    std::map<wxString, int> seen;
    std::vector<std::pair<wxString, Shown>> keyed;
    for (const Shown& s : shown) {
        wxString key = s.group + wxS("\t") + s.item;
        const int turn = seen[key]++;
        if (turn > 0) key << wxS("\t#") << turn;
        keyed.emplace_back(key, s);
    }
    return keyed;
}

// Whether the model's settings files carry setting `id`: an element stands
// for it, or it travels in another's elements (the environments' tones, a
// server's backup number).
bool FilesCarry(ModelId model, int id) {
    const settingsfile::KeyTable keys = settingsfile::AllKeys();
    for (std::size_t i = 0; i < keys.count; ++i)
        if (keys.rows[i].setting == id && ModelIn(model, keys.rows[i].models)) return true;
    const settingsfile::TravelTable travels = settingsfile::AllTravels();
    for (std::size_t i = 0; i < travels.count; ++i) {
        const settingsfile::TravelRow& row = travels.rows[i];
        const bool carries = row.travel == settingsfile::Travel::OnePerList ||
                             row.travel == settingsfile::Travel::EntryOfOther;
        if (carries && row.value == id && ModelIn(model, row.models)) return true;
    }
    return false;
}

// A setting no settings file of the model carries (the NFC switch of a
// qdm05_94) a load leaves as the window has it: the file's model takes the
// window's value and what the window got of it, so that it is no difference,
// as the device name is none.
void TakeWhatNoFileCarries(QuibModel& file, QuibModel& window) {
    const ModelId model = file.Model();
    for (int id = 0; id < SettingMarks::kIdCount; ++id) {
        if (!codec::IsSetting(model, id) || FilesCarry(model, id)) continue;
        std::uint8_t* to = file.Image().Field(id);
        const std::uint8_t* from = window.Image().Field(id);
        const std::size_t size = file.Image().FieldSize(id);
        if (!to || !from || size != window.Image().FieldSize(id)) continue;
        std::memcpy(to, from, size);
        const int entries = file.ListEntryCount(id);
        for (int entry = 0; entry < (entries > 0 ? entries : 1) && entry < SettingMarks::kEntryBits; ++entry) {
            if (window.IsEntryNotGot(id, entry) || !window.IsEntryPresent(id, entry)) continue;
            file.MarkSettingReceived(id, entry);
            file.MarkSettingArrived(id, entry);
        }
    }
}

}  // namespace

std::vector<Row> CompareOutlines(const tree::Outline& ours, const tree::Outline& theirs) {
    const auto mine = ShownItems(ours);
    const auto other = ShownItems(theirs);
    std::map<wxString, const Shown*> byKey;
    for (const auto& [key, shown] : other) byKey[key] = &shown;
    std::set<wxString> matched;
    std::vector<Row> rows;
    auto rowOf = [](Kind kind, const Shown& s) {
        Row row;
        row.kind = kind;
        row.group = s.group;
        row.item = s.item;
        row.list = s.list;
        row.index = s.index;
        row.setting = s.setting;
        row.slot = s.slot;
        return row;
    };
    for (const auto& [key, a] : mine) {
        const auto found = byKey.find(key);
        const Shown* b = found == byKey.end() ? nullptr : found->second;
        if (b) matched.insert(key);
        const bool aGives = !a.notRead;
        const bool bGives = b && !b->notRead;
        if (!aGives && !bGives) continue;
        Kind kind = Kind::Differs;
        if (aGives && !bGives)
            kind = Kind::NotInFile;
        else if (!aGives && bGives)
            kind = Kind::NotRead;
        else if (a.value == b->value)
            continue;
        Row row = rowOf(kind, a);
        row.ours = a.value;
        row.theirs = b ? b->value : wxString();
        row.oursPending = a.red;
        rows.push_back(row);
    }
    for (const auto& [key, b] : other) {
        if (matched.count(key) || b.notRead) continue;
        Row row = rowOf(Kind::NotRead, b);
        row.theirs = b.value;
        rows.push_back(row);
    }
    return rows;
}

int CountOf(const std::vector<Row>& rows, Kind kind) {
    int count = 0;
    for (const Row& row : rows) count += row.kind == kind ? 1 : 0;
    return count;
}

wxString SummaryLine(const std::vector<Row>& rows) {
    if (rows.empty()) return _("Nothing differs: the file gives the same settings.");
    const int differ = CountOf(rows, Kind::Differs);
    const int notInFile = CountOf(rows, Kind::NotInFile);
    const int notRead = CountOf(rows, Kind::NotRead);
    return wxString::Format(wxPLURAL("%d setting differs", "%d settings differ", differ), differ) + wxS(", ") +
           wxString::Format(wxPLURAL("%d is not in the file", "%d are not in the file", notInFile), notInFile) +
           wxS(", ") + wxString::Format(wxPLURAL("%d was not read", "%d were not read", notRead), notRead);
}

LoadedFile LoadFile(const wxString& path, qdm_device* like) {
    LoadedFile loaded;
    std::string bytes;
    settingsfile::ReadFailure failure;
    if (!wxFileName::Exists(path)) {
        loaded.error = wxString::Format(_("%s: no such file"), path);
        return loaded;
    }
    if (!settingsfile::ReadWholeFile(path, bytes, &failure)) {
        wxString why;
        switch (failure.problem) {
        case FileReadProblem::TooBig: why = _("too big for a settings file (over 1 MiB)"); break;
        case FileReadProblem::NotAFile: why = _("no regular file"); break;
        case FileReadProblem::Unreadable:
        case FileReadProblem::None:
            why = _("cannot be read");
            if (failure.error != 0) why << wxS(" (") << wxString(std::strerror(failure.error)) << wxS(")");
            break;
        }
        loaded.error = path + wxS(": ") + why;
        return loaded;
    }
    loaded.text = bytes;
    std::unique_ptr<qdm_device> model = CreateModelForFile(nullptr, nullptr, path);
    if (!model) {
        loaded.error = wxString::Format(_("%s: not a settings file of any model"), path);
        return loaded;
    }
    if (like && ModelNameOf(*model) != ModelNameOf(*like)) {
        loaded.error = wxString::Format(_("%s: a settings file of %s, %s is one of %s"), path, ModelNameOf(*model),
                                        _("this window"), ModelNameOf(*like));
        return loaded;
    }
    if (like) {
        // The window's device: its tree shows the items this device's tree
        // shows, so that the two trees are of one shape.
        std::memcpy(model->productCode, like->productCode, sizeof model->productCode);
        std::memcpy(model->firmwareVersion, like->firmwareVersion, sizeof model->firmwareVersion);
        std::memcpy(model->revisionText, like->revisionText, sizeof model->revisionText);
        std::memcpy(model->hardwareCode, like->hardwareCode, sizeof model->hardwareCode);
        model->moduleInfo = like->moduleInfo;
        model->moduleInfoKnown = like->moduleInfoKnown;
    }
    // As a file window: the model has what its file gives, and nothing else.
    model->SetDeviceName(_("FILE"));
    model->MarkNothingGot();
    // The bytes compared are the bytes a take takes from.
    auto* quib = dynamic_cast<QuibModel*>(model.get());
    const int result = quib ? quib->LoadSettingsText(bytes) : kLoadUnreadable;
    if (result != kLoadOk) {
        loaded.error = wxString::Format(_("%s: not a settings file of any model"), path);
        return loaded;
    }
    const std::vector<SkippedElement> skipped = std::exchange(model->fileNotes.skipped, {});
    const std::vector<CountTaken> counts = std::exchange(model->fileNotes.countsTaken, {});
    for (const auto& [reason, left] : ByReason(skipped))
        for (const wxString& name : NamedFileElements(*model, left))
            loaded.notes.Add(LeftForOneReason(reason) + wxS(" ") + name);
    for (const CountTaken& count : counts) loaded.notes.Add(CountTakenLine(*model, count));
    // A text of the file longer than a write carries: a write of it sends
    // none of it, as the write's box says in these words.
    for (const wxString& line : TextsHeldBackLines(*model)) loaded.notes.Add(line);
    // Then what the file cannot give at all (nothing of it is a note).
    auto* file = dynamic_cast<QuibModel*>(model.get());
    if (auto* window = dynamic_cast<QuibModel*>(like); window && file) TakeWhatNoFileCarries(*file, *window);
    loaded.model = std::move(model);
    return loaded;
}

namespace {

using Pair = std::pair<int, int>;  // a setting (a list) and an entry of it; -1: the setting's own value

// What a row shows a value of: its own setting or entry, and the settings
// that show inside its item (tree::SettingsShownIn), of the same entry.
std::vector<Pair> PairsOf(ModelId model, const Row& row) {
    std::vector<Pair> pairs;
    if (row.setting < 0) return pairs;
    const int entry = row.list >= 0 || row.index >= 0 ? row.index : -1;
    pairs.emplace_back(row.setting, entry);
    for (int inside : tree::SettingsShownIn(model, row.slot)) pairs.emplace_back(inside, entry);
    return pairs;
}

// True when element `e` gives what `pair` names.
bool Gives(const settingsfile::FileElement& e, const Pair& pair) {
    return e.setting == pair.first && (pair.second < 0 || e.entry < 0 || e.entry == pair.second);
}

// The row's place and name, as the box names a row taken with the others.
wxString RowName(const Row& row) { return row.group.empty() ? row.item : row.group + wxS(" > ") + row.item; }

}  // namespace

TakePlan PlanTake(QuibModel& window, const LoadedFile& file, const std::vector<Row>& rows,
                  const std::vector<std::size_t>& checked) {
    TakePlan plan;
    const ModelId model = window.Model();
    std::vector<bool> isChecked(rows.size(), false);
    std::vector<Pair> asked;
    for (std::size_t at : checked) {
        if (at >= rows.size() || rows[at].kind == Kind::NotInFile) continue;  // the file gives nothing of it
        isChecked[at] = true;
        for (const Pair& pair : PairsOf(model, rows[at])) {
            asked.push_back(pair);
            const auto [setting, entry] = pair;
            if (entry < 0) {
                plan.choice.Whole(setting);
                continue;
            }
            // A list whose count every entry gives, and the environments
            // while the window has not got the tones whole, travel whole.
            const auto* tones = settingsfile::FindTravel(model, setting, settingsfile::Travel::OnePerList);
            const bool whole = settingsfile::FindTravel(model, setting, settingsfile::Travel::CountOfEntries) ||
                               (tones && window.IsEntryNotGot(tones->value, 0));
            if (!whole) {
                plan.choice.Entry(setting, entry);
                continue;
            }
            plan.choice.Whole(setting);
            for (int inside : tree::SettingsShownIn(model, setting)) plan.choice.Whole(inside);
        }
    }
    std::vector<settingsfile::FileElement> taken;
    for (const settingsfile::FileElement& e :
         settingsfile::ElementsOf(model, file.text, settingsfile::RootName(model)))
        if (plan.choice.Takes(e.setting, e.entry)) taken.push_back(e);
    if (taken.empty()) {
        plan.choice = settingsfile::ElementChoice();
        return plan;
    }
    // Rows of the comparison the take loads too: named by their row.
    std::vector<Pair> covered = asked;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        if (isChecked[at] || rows[at].kind == Kind::NotInFile) continue;
        const std::vector<Pair> pairs = PairsOf(model, rows[at]);
        const bool takenToo = std::any_of(pairs.begin(), pairs.end(), [&](const Pair& pair) {
            return std::any_of(taken.begin(), taken.end(),
                               [&](const settingsfile::FileElement& e) { return Gives(e, pair); });
        });
        if (!takenToo) continue;
        plan.alsoTaken.Add(RowName(rows[at]));
        covered.insert(covered.end(), pairs.begin(), pairs.end());
    }
    // Elements the take loads beyond them (a server the same in both): by
    // the setting or entry they give.
    std::vector<SkippedElement> beyond;
    for (const settingsfile::FileElement& e : taken) {
        const bool asFor = std::any_of(covered.begin(), covered.end(), [&](const Pair& pair) { return Gives(e, pair); });
        if (!asFor) beyond.emplace_back(e.name, e.entry, SkipReason::NotGiven);
    }
    for (const wxString& name : NamedFileElements(window, beyond)) plan.alsoTaken.Add(name);
    return plan;
}

wxString ModelNameOf(const qdm_device& model) {
    const auto* quib = dynamic_cast<const QuibModel*>(&model);
    return quib ? wxString::FromAscii(ModelName(quib->Model())) : wxString();
}

wxString KindWord(Kind kind) {
    switch (kind) {
    case Kind::Differs: return _("differs");
    case Kind::NotInFile: return _("not in the file");
    case Kind::NotRead: return _("not read");
    }
    return wxString();
}

wxString RowsAsText(const std::vector<Row>& rows) {
    wxString text;
    for (const Row& row : rows)
        text << KindWord(row.kind) << '\t' << row.group << '\t' << row.item << '\t' << row.ours << '\t' << row.theirs
             << '\n';
    return text;
}

}  // namespace compare
