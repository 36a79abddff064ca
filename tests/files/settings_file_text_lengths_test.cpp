// Every text has one length, the characters the device of its model keeps
// (codec::TextChars): a settings file's text of that length loads, goes to
// the device through the encoder, comes back through the decoder whole and
// saves as it came; one character more is left and named, and the device
// keeps its own value. Through an emulated device of every model, from the
// file of a complete read of the model's fixture.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "EmulatedModel.h"
#include "FileTexts.h"
#include "files/SettingsFileKeys.h"
#include "files_support.h"

namespace {

using namespace settingsfile;
using testsupport::FileText;
using testsupport::FileTexts;

std::string Golden(ModelId model) {
    return filestest::Contents(
        wxString::FromUTF8(std::string(QUIB_TEST_DATA_DIR) + "/files/" + ModelName(model) + "_read.quib"));
}

// A text of `length` characters of the device's character set (blanks,
// dashes, letters and Latin-1 letters in numbers too); a PIN of digits.
std::string TextOfLength(std::size_t length, const AttrRow& attr, std::size_t seed) {
    static const char kChars[] = "0123456789 -+*#ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC";
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += attr.rule == ReadRule::PinCode ? static_cast<char>('1' + (seed + i) % 9)
                                               : kChars[(seed + 7 * i) % (sizeof kChars - 1)];
    return text;
}

// The file of a complete read of the model's fixture with every text set to
// `extra` characters more than the device of the model keeps of it;
// `named` gets the elements a load of it has to leave, each once.
std::string EveryTextAt(ModelId model, std::size_t extra, std::vector<SkippedElement>* named = nullptr) {
    TiXmlDocument doc;
    doc.Parse(Golden(model).c_str(), nullptr, TIXML_ENCODING_LEGACY);
    EXPECT_FALSE(doc.Error());
    std::size_t seed = 0;
    testsupport::ForEachText(model, doc, [&](TiXmlElement& e, const KeyRow& key, const AttrRow& attr) {
        const std::size_t kept = codec::TextChars(model, key.setting, attr.offset);
        EXPECT_GT(kept, 0u) << e.Value() << " " << attr.name;
        e.SetAttribute(attr.name, TextOfLength(kept + extra, attr, ++seed));
        if (!named) return;
        int index = -1;
        e.QueryIntAttribute("index", &index);
        const SkippedElement left(e.ValueStr(), index);
        if (named->empty() || named->back() != left) named->push_back(left);
    });
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

// Loads `file` into a model on an emulated device that holds the model's
// fixture, writes what the load marked, and reads the device back into a
// fresh model; the elements the load left, and the fresh model.
struct Trip {
    std::vector<SkippedElement> left;
    std::string loadedSave;       // the loaded model's file
    std::unique_ptr<QuibModel> back;
    std::string backSave;         // the file of the model read back
};

void ThroughTheDevice(ModelId model, const std::string& file, Trip& trip) {
    const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/lengths-" + ModelName(model) + ".quib");
    ASSERT_TRUE(settingsfile::ReplaceFile(path, file));
    testsupport::EmulatedModel emulated(model);
    ASSERT_TRUE(emulated.Ready());
    ASSERT_TRUE(emulated.HoldFixture());
    QuibModel& loaded = emulated.Model();
    ASSERT_EQ(loaded.LoadSettingsFile(path), kLoadOk);
    trip.left = loaded.fileNotes.skipped;
    ASSERT_EQ(loaded.SaveSettingsFile(path), 0);
    trip.loadedSave = filestest::Contents(path);
    EXPECT_EQ(emulated.WritePending(), 0);
    trip.back = filestest::MakeModel(model);
    ASSERT_TRUE(emulated.ReadInto(*trip.back));
    ASSERT_EQ(trip.back->SaveSettingsFile(path), 0);
    trip.backSave = filestest::Contents(path);
}

class TextLengths : public ::testing::TestWithParam<ModelId> {};

// Every text at its length: nothing is named, the device takes each one
// whole and gives it back, and the model read from the device saves the
// file the load saved, byte for byte. Every text one character longer: the
// load leaves and names each element that gives one, writes nothing of it,
// and the device keeps its own texts: read back, it saves the file of its
// complete read.
TEST_P(TextLengths, ATextOfItsLengthGoesToTheDeviceAndBackAndOneMoreIsLeftAndNamed) {
    const ModelId model = GetParam();
    {
        SCOPED_TRACE("every text at its length");
        const std::string file = EveryTextAt(model, 0);
        Trip trip;
        ASSERT_NO_FATAL_FAILURE(ThroughTheDevice(model, file, trip));
        EXPECT_EQ(trip.left, std::vector<SkippedElement>{});
        const std::vector<FileText> given = FileTexts(model, file);
        ASSERT_FALSE(given.empty());
        for (const FileText& t : given) {
            EXPECT_EQ(t.text.size(), codec::TextChars(model, t.key->setting, t.attr->offset)) << t.where;
            EXPECT_EQ(testsupport::ImageText(trip.back->Image(), t), t.text) << t.where;
        }
        EXPECT_EQ(trip.backSave, trip.loadedSave);
    }
    {
        SCOPED_TRACE("every text one character longer");
        std::vector<SkippedElement> named;
        const std::string file = EveryTextAt(model, 1, &named);
        ASSERT_FALSE(named.empty());
        Trip trip;
        ASSERT_NO_FATAL_FAILURE(ThroughTheDevice(model, file, trip));
        EXPECT_EQ(trip.left, named);
        for (const SkippedElement& left : trip.left) EXPECT_EQ(left.reason, SkipReason::Unstorable) << left;
        EXPECT_EQ(trip.backSave, Golden(model));
    }
}

// A first-family device keeps 25 characters of an assistance number, the
// second family 23: the file of a first-family device that holds a number
// of 24 loads whole into its own model, and an import of it into a model of
// the second family leaves and names that number's element (a number of 23
// imports whole).
TEST(TextLengthsOnImport, ANumberTheImportingModelsDeviceCannotKeepIsLeftAndNamed) {
    for (std::size_t length : {23u, 24u}) {
        SCOPED_TRACE(std::to_string(length) + " characters");
        const std::string number = "+49 30 " + std::string(length - 7, '5');
        const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/first-family.quib");
        {
            testsupport::EmulatedModel device(ModelId::qdm03);
            ASSERT_TRUE(device.Ready());
            ASSERT_TRUE(device.HoldFixture());
            std::vector<std::uint8_t> entry;
            ASSERT_TRUE(emu::GetEntry(device.Device(), 58, 1, entry));
            std::copy(number.begin(), number.end(), entry.begin());
            entry[number.size()] = 0x00;
            emu::SetEntry(device.Device(), 58, 1, entry);
            std::unique_ptr<QuibModel> read = filestest::MakeModel(ModelId::qdm03);
            ASSERT_TRUE(device.ReadInto(*read));
            ASSERT_EQ(read->SaveSettingsFile(path), 0);
            std::unique_ptr<QuibModel> own = filestest::MakeModel(ModelId::qdm03);
            ASSERT_EQ(own->LoadSettingsFile(path), kLoadOk);
            EXPECT_EQ(own->fileNotes.skipped, std::vector<SkippedElement>{});
            EXPECT_STREQ(own->Image().Entry<AssistanceNumberRecord>(58, 1)->callNumber, number.c_str());
        }
        for (ModelId importer : {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93}) {
            SCOPED_TRACE(ModelName(importer));
            const char* root = ImportableRootName(importer, path);
            ASSERT_NE(root, nullptr);
            EXPECT_STREQ(root, "QDM03");
            std::unique_ptr<QuibModel> model = filestest::MakeModel(importer);
            ASSERT_EQ(model->LoadSettingsXml(path, wxString::FromAscii(root)), kLoadOk);
            const auto* entry = model->Image().Entry<AssistanceNumberRecord>(58, 1);
            if (length <= codec::TextChars(importer, 58, offsetof(AssistanceNumberRecord, callNumber))) {
                EXPECT_EQ(model->fileNotes.skipped, std::vector<SkippedElement>{});
                EXPECT_STREQ(entry->callNumber, number.c_str());
                EXPECT_TRUE(model->IsSettingPending(58, 1));
            } else {
                EXPECT_EQ(model->fileNotes.skipped, (std::vector<SkippedElement>{{"ass_number", 1}}));
                EXPECT_STREQ(entry->callNumber, "");
                EXPECT_FALSE(model->IsSettingPending(58, 1));
                EXPECT_TRUE(model->IsSettingPending(58, 2)) << "the other numbers are read";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TextLengths, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

}  // namespace
