#pragma once
// A settings image with its marks, as a model holds them, for the tests of
// the settings-file reader and writer; and small builders of documents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device/SettingMarks.h"
#include "files/SettingsFileFormat.h"
#include "codec/Records.h"
#include "models/Models.h"
#include "codec/SettingsImage.h"
#include "codec/SettingTables.h"
#include "session/SettingsDialog.h"
#include "ScriptedFileDialogs.h"
#include "TestSupport.h"

#include <wx/button.h>
#include <wx/filefn.h>

#include <algorithm>
#include <memory>

namespace filestest {

// A file's bytes, as they are on disk (empty when it cannot be read).
inline std::string Contents(const wxString& path) {
    std::string bytes;
    settingsfile::ReadWholeFile(path, bytes);
    return bytes;
}

struct Settings {
    explicit Settings(ModelId model) : image(model) {}
    SettingsImage image;
    SettingMarks marks;
    std::uint32_t known = 0;
    // A file window's: its file is its only source.
    bool fileWindow = false;
    std::uint32_t tonesFromFile = 0;

    settingsfile::Subject Subject() { return {image, marks, known, fileWindow, fileWindow ? &tonesFromFile : nullptr}; }
    std::string Print() { return settingsfile::PrintSettings(Subject()); }
    int Read(const std::string& text, const std::string& root) {
        return settingsfile::ReadSettings(Subject(), text, root);
    }
    int Read(const std::string& text) { return Read(text, settingsfile::RootName(image.Model())); }

    std::uint8_t* Field(int id) { return image.Field(id); }
    void PutText(int id, const std::string& text) {
        std::uint8_t* field = image.Field(id);
        std::memset(field, 0, image.FieldSize(id));
        std::memcpy(field, text.data(), text.size());
    }
    std::string TextOf(int id) {
        const auto* field = reinterpret_cast<const char*>(image.Field(id));
        return std::string(field, strnlen(field, image.FieldSize(id)));
    }
};

// The two hold the same image, known environments, keys and marks (the
// images of one size).
inline void ExpectSameSettings(const Settings& a, const Settings& b) {
    EXPECT_EQ(std::memcmp(a.image.Data(), b.image.Data(), a.image.Size()), 0);
    EXPECT_EQ(a.known, b.known);
    EXPECT_EQ(a.image.UiKeyCount(), b.image.UiKeyCount());
    for (int id = 0; id < SettingMarks::kIdCount; ++id)
        for (int entry = 0; entry < SettingMarks::kEntryBits; ++entry)
            ASSERT_EQ(a.marks.IsSettingPending(id, entry), b.marks.IsSettingPending(id, entry))
                << "setting " << id << " entry " << entry;
}

// A document of `root` whose "Settings" holds `body`.
inline std::string Document(const std::string& root, const std::string& body) {
    return "<?xml version=\"1.0\" standalone=\"no\" ?>\n<!-- Settings data -->\n<" + root + ">\n    <Settings>\n" +
           body + "    </Settings>\n</" + root + ">\n";
}

// The line the writer prints for an element (8 blanks, " />", line end).
inline std::string Line(const std::string& element) { return "        <" + element + " />\n"; }

// True when `text` holds `line` as one whole line.
inline bool HasLine(const std::string& text, const std::string& element) {
    return text.find(Line(element)) != std::string::npos;
}

inline std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A model of the class for `id`, without a device.
inline std::unique_ptr<QuibModel> MakeModel(ModelId id) {
    const DeviceEntry none{};
    switch (id) {
    case ModelId::qdm01: return std::make_unique<qdm01>(nullptr, nullptr, none);
    case ModelId::qdm03: return std::make_unique<qdm03>(nullptr, nullptr, none);
    case ModelId::qdm04: return std::make_unique<qdm04>(nullptr, nullptr, none);
    case ModelId::qdm04_92: return std::make_unique<qdm04_92>(nullptr, nullptr, none);
    case ModelId::qdm04_93: return std::make_unique<qdm04_93>(nullptr, nullptr, none);
    case ModelId::qdm05_94: return std::make_unique<qdm05_94>(nullptr, nullptr, none);
    }
    return nullptr;
}

// A model without a device as a device that reported every setting of its
// model leaves it: every setting and entry present, the UI keys there, every
// environment known and every server in use. Its file gives every element.
inline std::unique_ptr<QuibModel> MakeFullModel(ModelId id) {
    auto model = MakeModel(id);
    for (int setting = 0; setting < SettingMarks::kIdCount; ++setting) {
        if (!codec::IsSetting(id, setting)) continue;
        const int entries = codec::ListEntryCount(id, setting);
        for (int entry = 0; entry < std::max(entries, 1); ++entry) model->MarkSettingReceived(setting, entry);
    }
    if (const int keys = codec::ListEntryCount(id, 181)) model->Image().CreateUiKeys(keys);
    model->receivedEnvironments = (1u << codec::EnvironmentCount(id)) - 1u;
    if (auto* first = model->Image().Entry<MessageServerRecord>(156, 0))
        first->index_max = static_cast<std::uint8_t>(codec::ListEntryCount(id, 156));
    return model;
}

using testsupport::ScriptedFileDialogs;

// "Save to file" of `window` into the tests' folder as `name`, its file
// dialog answered by `dialogs`; the file's bytes.
inline std::string SaveToFile(SettingsDialog& window, ScriptedFileDialogs& dialogs, const std::string& name) {
    const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/" + name);
    dialogs.Choose(path);
    testsupport::Press(wxDynamicCast(window.FindWindow(SettingsDialog::ID_BUTTON4), wxButton));
    EXPECT_TRUE(wxFileExists(path));
    return Contents(path);
}

// The name of a test's instance for one model.
inline std::string ModelParamName(const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); }

// A test per case of a table the test holds: the instances are the cases'
// places in the table, named in order by `names`. The test checks that its
// table holds as many cases as are named, so that none is left out.
struct CaseNames {
    std::vector<std::string> names;
    ::testing::internal::ParamGenerator<int> Cases() const {
        return ::testing::Range(0, static_cast<int>(names.size()));
    }
    std::string operator()(const ::testing::TestParamInfo<int>& info) const {
        return names.at(static_cast<std::size_t>(info.param));
    }
};

}  // namespace filestest
