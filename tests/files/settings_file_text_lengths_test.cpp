// Every text has two lengths (codec::DecodedTextChars: what decoding keeps
// of what a device sends; codec::WrittenTextChars: what a write carries
// whole). A settings file's text of the decoding length loads and saves as
// it came; one a write carries goes to the device and comes back whole; one
// longer than a write carries is not sent, and the device keeps its own; one
// character beyond the decoding length is left and named, and the device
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
#include "device/Latin1.h"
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

// The length of a text in a model: what decoding keeps, or what an editor
// takes (a write carries it and decoding gives it back).
using LengthOf = std::size_t (*)(ModelId, int, std::size_t);

// The file of a complete read of the model's fixture with every text set to
// `extra` characters more than `length` gives; `named` gets the elements a
// load of it has to leave, each once.
std::string EveryTextAt(ModelId model, LengthOf length, std::size_t extra,
                        std::vector<SkippedElement>* named = nullptr) {
    TiXmlDocument doc;
    doc.Parse(Golden(model).c_str(), nullptr, TIXML_ENCODING_LEGACY);
    EXPECT_FALSE(doc.Error());
    std::size_t seed = 0;
    testsupport::ForEachText(model, doc, [&](TiXmlElement& e, const KeyRow& key, const AttrRow& attr) {
        const std::size_t chars = length(model, key.setting, attr.offset);
        EXPECT_GT(chars, 0u) << e.Value() << " " << attr.name;
        e.SetAttribute(attr.name, TextOfLength(chars + extra, attr, ++seed));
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
// fixture, writes what the load marked as "Write to device" does, and reads
// the device back into a fresh model; the elements the load left, the
// settings the write did not send, and the fresh model.
struct Trip {
    std::vector<SkippedElement> left;
    std::string loadedSave;       // the loaded model's file
    std::vector<std::uint8_t> notSent;
    std::vector<std::pair<int, int>> pending;  // the setting and entry of each file text still to be written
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
    EXPECT_EQ(emulated.WritePending(&trip.notSent), 0);
    for (const FileText& t : FileTexts(model, file))
        if (loaded.IsSettingPending(testsupport::CarrierOf(t), testsupport::EntryOf(t)))
            trip.pending.emplace_back(testsupport::CarrierOf(t), testsupport::EntryOf(t));
    trip.back = filestest::MakeModel(model);
    ASSERT_TRUE(emulated.ReadInto(*trip.back));
    ASSERT_EQ(trip.back->SaveSettingsFile(path), 0);
    trip.backSave = filestest::Contents(path);
}

bool Holds(const std::vector<std::pair<int, int>>& pairs, const FileText& t) {
    return std::find(pairs.begin(), pairs.end(), std::make_pair(testsupport::CarrierOf(t), testsupport::EntryOf(t))) !=
           pairs.end();
}

class TextLengths : public ::testing::TestWithParam<ModelId> {};

// Every text as long as an editor takes it: nothing is named, the device
// takes each one whole and gives it back, and the model read from the
// device saves the file the load saved, byte for byte.
TEST_P(TextLengths, ATextAWriteCarriesGoesToTheDeviceAndBackWhole) {
    const ModelId model = GetParam();
    const std::string file = EveryTextAt(model, codec::EditableTextChars, 0);
    Trip trip;
    ASSERT_NO_FATAL_FAILURE(ThroughTheDevice(model, file, trip));
    EXPECT_EQ(trip.left, std::vector<SkippedElement>{});
    EXPECT_EQ(trip.notSent, std::vector<std::uint8_t>{});
    const std::vector<FileText> given = FileTexts(model, file);
    ASSERT_FALSE(given.empty());
    for (const FileText& t : given) {
        EXPECT_EQ(t.text.size(), codec::EditableTextChars(model, t.key->setting, t.attr->offset)) << t.where;
        EXPECT_EQ(testsupport::ImageText(trip.back->Image(), t), t.text) << t.where;
    }
    EXPECT_EQ(trip.backSave, trip.loadedSave);
}

// Every text as long as decoding keeps it, as a device may send it: the load
// names nothing and saves every text as the file gave it. A text a write
// carries goes to the device and back whole; a setting with one longer (the
// SOS, ManDown, wireless button and ripcord texts of 60, the easy mode's
// battery text of 24) is not sent and stays to be written, and the device
// keeps its own. Every text one character longer: the load leaves and names
// each element that gives one, writes nothing of it, and the device keeps
// its own texts: read back, it saves the file of its complete read.
TEST_P(TextLengths, ATextOfTheDecodingLengthLoadsWholeAndOneMoreIsLeftAndNamed) {
    const ModelId model = GetParam();
    {
        SCOPED_TRACE("every text at its decoding length");
        const std::string file = EveryTextAt(model, codec::DecodedTextChars, 0);
        Trip trip;
        ASSERT_NO_FATAL_FAILURE(ThroughTheDevice(model, file, trip));
        EXPECT_EQ(trip.left, std::vector<SkippedElement>{});
        const std::vector<FileText> given = FileTexts(model, file);
        const std::vector<FileText> saved = FileTexts(model, trip.loadedSave);
        ASSERT_EQ(saved.size(), given.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            EXPECT_EQ(saved[i].where, given[i].where);
            EXPECT_EQ(saved[i].text, given[i].text) << given[i].where << ": saved as loaded";
        }
        const std::vector<FileText> own = FileTexts(model, Golden(model));
        bool someNotSent = false;
        for (const FileText& t : given) {
            const bool carried = t.text.size() <= codec::WrittenTextChars(model, t.key->setting, t.attr->offset);
            if (!Holds(trip.pending, t)) {
                EXPECT_TRUE(carried) << t.where;
                EXPECT_EQ(testsupport::ImageText(trip.back->Image(), t), t.text) << t.where;
                continue;
            }
            someNotSent = true;
            const int id = testsupport::CarrierOf(t);
            EXPECT_NE(std::find(trip.notSent.begin(), trip.notSent.end(), id), trip.notSent.end()) << t.where;
            // The device's own text, as its complete read gave it.
            const auto mine = std::find_if(own.begin(), own.end(), [&](const FileText& o) { return o.where == t.where; });
            ASSERT_NE(mine, own.end()) << t.where;
            EXPECT_EQ(testsupport::ImageText(trip.back->Image(), t), mine->text) << t.where;
        }
        // Decoding keeps more than a write carries of some text in every
        // model (the SOS key text of 60, a write carries 59).
        EXPECT_TRUE(someNotSent);
    }
    {
        SCOPED_TRACE("every text one character longer");
        std::vector<SkippedElement> named;
        const std::string file = EveryTextAt(model, codec::DecodedTextChars, 1, &named);
        ASSERT_FALSE(named.empty());
        Trip trip;
        ASSERT_NO_FATAL_FAILURE(ThroughTheDevice(model, file, trip));
        EXPECT_EQ(trip.left, named);
        for (const SkippedElement& left : trip.left) EXPECT_EQ(left.reason, SkipReason::Unstorable) << left;
        EXPECT_EQ(trip.backSave, Golden(model));
    }
}

// Every device keeps 25 characters of an assistance number, its whole
// field: the file of a first-family device that holds a number of 24 or 25
// loads whole into its own model, and an import of it into a model of the
// second family takes it whole too.
TEST(TextLengthsOnImport, ANumberThatFillsItsFieldImportsWhole) {
    for (std::size_t length : {24u, 25u}) {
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
            if (number.size() < entry.size()) entry[number.size()] = 0x00;
            emu::SetEntry(device.Device(), 58, 1, entry);
            std::unique_ptr<QuibModel> read = filestest::MakeModel(ModelId::qdm03);
            ASSERT_TRUE(device.ReadInto(*read));
            ASSERT_EQ(read->SaveSettingsFile(path), 0);
            std::unique_ptr<QuibModel> own = filestest::MakeModel(ModelId::qdm03);
            ASSERT_EQ(own->LoadSettingsFile(path), kLoadOk);
            EXPECT_EQ(own->fileNotes.skipped, std::vector<SkippedElement>{});
            EXPECT_EQ(Latin1FieldToString(own->Image().Entry<AssistanceNumberRecord>(58, 1)->callNumber, 25), wxString::FromUTF8(number));
        }
        for (ModelId importer : {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93}) {
            SCOPED_TRACE(ModelName(importer));
            const char* root = ImportableRootName(importer, path);
            ASSERT_NE(root, nullptr);
            EXPECT_STREQ(root, "QDM03");
            std::unique_ptr<QuibModel> model = filestest::MakeModel(importer);
            ASSERT_EQ(model->LoadSettingsXml(path, wxString::FromAscii(root)), kLoadOk);
            const auto* entry = model->Image().Entry<AssistanceNumberRecord>(58, 1);
            EXPECT_EQ(codec::DecodedTextChars(importer, 58, offsetof(AssistanceNumberRecord, callNumber)), 25u);
            EXPECT_EQ(model->fileNotes.skipped, std::vector<SkippedElement>{});
            EXPECT_EQ(Latin1FieldToString(entry->callNumber, 25), wxString::FromUTF8(number));
            EXPECT_TRUE(model->IsSettingPending(58, 1));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TextLengths, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

}  // namespace
