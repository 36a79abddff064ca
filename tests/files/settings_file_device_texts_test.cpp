// A device's own texts come back whole: a device of every model that holds
// every text at the full width decoding keeps (the SOS key, ManDown,
// wireless button and ripcord texts of 60, the easy mode's battery text of
// 24, every other text at its own) is read in a settings window and saved
// to a file; the file is read back into the window and written: the
// settings whose texts a write cannot carry whole are named in one box and
// not sent, everything else is written, and the device keeps its own texts.
// Read again and saved, the device gives the same file.
#include "../e2e/e2e_fixture.h"

#include "DeviceTexts.h"
#include "ListBoxAnswer.h"
#include "files_support.h"
#include "device/Latin1.h"
#include "session/SettingNames.h"

#include <wx/filefn.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using D = SettingsDialog;
using settingsrig::Bytes;
using testsupport::DeviceText;
using testsupport::kDeviceTexts;

// A text of `length` characters for text number `seed`: letters and digits
// (a PIN: digits only), and, as devices hold numbers and texts, blanks and a
// dash where it has room: two leading blanks around a dash, a doubled blank
// inside, and blanks at its end.
std::string Characters(const DeviceText& text, std::size_t length, std::size_t seed) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string chars;
    for (std::size_t i = 0; i < length; ++i)
        chars += text.setting == 4 ? static_cast<char>('1' + (seed + i) % 9) : kChars[(seed + 3 * i) % (sizeof kChars - 1)];
    if (text.setting != 4 && length >= 8) {
        chars.replace(0, 3, " - ");
        chars.replace(length / 2, 2, "  ");
        chars.replace(length - 2, 2, "  ");
    }
    return chars;
}

// A stored packet of the device: a setting's value (entry -1) or a list entry.
using Key = std::pair<int, int>;

class DeviceTexts : public e2e::EndToEndTest {
protected:
    // Every stored packet of the device that carries a text the model
    // decodes, with `chars` of each text at its full decoding width in it;
    // what the window is to hold of each, by the text and the entry.
    std::map<std::pair<const DeviceText*, int>, std::string> HoldEveryTextAtItsFullWidth(ModelId model) {
        std::map<std::pair<const DeviceText*, int>, std::string> held;
        std::size_t seed = 0;
        for (const DeviceText& text : kDeviceTexts) {
            const std::size_t width = text.decoded.Of(model);
            if (width == 0 || !text.decodes) continue;
            const int entries = codec::ListEntryCount(model, text.setting);
            for (int entry = entries > 0 ? 0 : -1; entry < std::max(entries, 0); ++entry) {
                Bytes payload;
                const bool stored = entry < 0 ? emu::GetScalar(device, static_cast<std::uint8_t>(text.setting), payload)
                                              : emu::GetEntry(device, static_cast<std::uint8_t>(text.setting),
                                                              static_cast<std::uint8_t>(entry), payload);
                if (!stored) continue;
                const std::string chars = Characters(text, width, ++seed);
                if (payload.size() < text.at + width) payload.resize(text.at + width, 0xFF);
                std::copy(chars.begin(), chars.end(), payload.begin() + static_cast<std::ptrdiff_t>(text.at));
                if (entry < 0)
                    emu::SetScalar(device, static_cast<std::uint8_t>(text.setting), payload);
                else
                    emu::SetEntry(device, static_cast<std::uint8_t>(text.setting), static_cast<std::uint8_t>(entry),
                                  payload);
                held[{&text, entry}] = chars;
            }
        }
        return held;
    }

    // The device's stored packets of settings `ids`.
    std::map<Key, Bytes> StoredPackets(ModelId model, const std::vector<std::uint8_t>& ids) {
        std::map<Key, Bytes> stored;
        for (std::uint8_t id : ids) {
            const int entries = codec::ListEntryCount(model, id);
            for (int entry = entries > 0 ? 0 : -1; entry < std::max(entries, 0); ++entry) {
                Bytes payload;
                if (entry < 0 ? emu::GetScalar(device, id, payload)
                              : emu::GetEntry(device, id, static_cast<std::uint8_t>(entry), payload))
                    stored[{id, entry}] = payload;
            }
        }
        return stored;
    }

    // The text the window holds of `text` (entry `entry`, -1 for a setting).
    std::string WindowText(const DeviceText& text, int entry) {
        SettingsImage& image = Model().Image();
        std::uint8_t* at = image.Field(text.field);
        if (!at) return "(no field)";
        if (const codec::ListRow* list = codec::FindListRow(image.Model(), text.field))
            at += static_cast<std::size_t>(std::max(entry, 0)) * codec::ListRecordSize(list->form);
        at += text.offset;
        const codec::TextFieldRow* row = codec::FindTextField(text.field, text.offset);
        return std::string(reinterpret_cast<const char*>(at), Latin1FieldLength(at, row ? row->bytes : 0));
    }

    std::string Save(const std::string& name) { return filestest::SaveToFile(*window, dialogs, name); }

    filestest::ScriptedFileDialogs dialogs;
};

// Each model a test: its texts are read, written and read whole.
class DeviceTextsOfEachModel : public DeviceTexts, public ::testing::WithParamInterface<ModelId> {};

TEST_P(DeviceTextsOfEachModel, EveryTextAtItsFullWidthIsReadSavedAndRestoredAndTheDeviceKeepsItsOwn) {
    // The settings of each model whose texts decoding keeps longer than a
    // write carries, as the file gives them: the SOS key, ManDown and
    // wireless button texts, the ripcord text and the easy-mode texts, on
    // every model that has them.
    const std::map<ModelId, std::vector<std::uint8_t>> notSent = {
        {ModelId::qdm01, {25, 26, 27}},           {ModelId::qdm03, {25, 26, 27}},
        {ModelId::qdm04, {25, 26, 27, 171, 190}}, {ModelId::qdm04_92, {25, 26, 27}},
        {ModelId::qdm04_93, {25, 26, 27, 171, 190}}, {ModelId::qdm05_94, {25, 26, 27}},
    };
    {
        const ModelId model = GetParam();
        SCOPED_TRACE(ModelName(model));
        {
            ASSERT_NO_FATAL_FAILURE(PlugModel(model));
            const auto held = HoldEveryTextAtItsFullWidth(model);
            ASSERT_FALSE(held.empty());
            OpenReady(model);
            ReadAll();
            ASSERT_FALSE(Model().HasPendingSettings());
            // The window holds every text as the device sent it.
            for (const auto& [where, chars] : held)
                EXPECT_EQ(WindowText(*where.first, where.second), chars)
                    << where.first->what << " " << where.second;
            const std::string name = std::string(ModelName(model)) + "-texts";
            const std::string a = Save(name + "-a.quib");

            // "Read from file", and "Write to device".
            dialogs.Choose(wxString::FromUTF8(testsupport::TempDir() + "/" + name + "-a.quib"));
            e2e::Press(*window, D::ID_BUTTON6);
            const std::vector<std::uint8_t>& ids = notSent.at(model);
            for (std::uint8_t id : ids) EXPECT_TRUE(Model().IsSettingPending(id, 0)) << int(id);
            const std::map<Key, Bytes> before = StoredPackets(model, ids);
            emu::ClearReceivedPackets(device);
            if (ids.empty()) {
                WriteAll();
            } else {
                // A line for each setting: which text, how long, what a write carries.
                std::vector<wxString> lines;
                for (std::uint8_t id : ids)
                    lines.push_back(NamedSetting(Model(), id) +
                                    (id == 190 ? wxS(": the battery status text has 24 characters, a write carries 23")
                                               : wxS(": its text has 60 characters, a write carries 59")));
                testsupport::ExpectModal(testsupport::ListBox(
                    wxS("A write carries fewer characters of these texts than the window holds, so they were not "
                        "sent and the device keeps its own:"),
                    lines, wxS("Notice!"),
                    wxS("Everything else was written.\nTo write these texts, shorten them in their editors and "
                        "write again.")));
                Click(D::ID_BUTTON2);
                ASSERT_TRUE(SessionEnded());
                EXPECT_EQ(testsupport::PendingModalAnswers(), 0u) << "no \"Writing successful!\"";
            }
            for (const Bytes& sent : Sent()) {
                if (sent.size() >= 2 && (sent[0] == 0x01 || sent[0] == 0x02)) {
                    EXPECT_EQ(std::count(ids.begin(), ids.end(), sent[1]), 0) << "sent " << int(sent[1]);
                }
            }
            EXPECT_EQ(StoredPackets(model, ids), before) << "the device keeps its own texts";
            // What was not sent stays to be written; nothing else the walk writes does.
            for (int id = WriteSettingsDialog::kFirstId; id <= static_cast<int>(WriteSettingsDialog::kLastId); ++id) {
                const bool kept = std::count(ids.begin(), ids.end(), id) > 0;
                const int entries = std::max(codec::ListEntryCount(model, id), 1);
                for (int entry = 0; entry < entries; ++entry)
                    if (Model().IsSettingPending(id, entry) != (kept && entry == 0))
                        ADD_FAILURE() << "setting " << id << " entry " << entry << " pending: "
                                      << Model().IsSettingPending(id, entry);
            }

            // Read again: the device gives the file it gave before.
            ReadAll();
            EXPECT_EQ(Save(name + "-b.quib"), a);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DeviceTextsOfEachModel, ::testing::ValuesIn(models::kAllModels),
                         filestest::ModelParamName);

}  // namespace
