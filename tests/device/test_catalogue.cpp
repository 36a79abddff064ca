// The setting-name catalogue and the value labels, untranslated and in a
// small German catalogue built for the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <wx/filename.h>
#include <wx/translation.h>

#include "TestSupport.h"
#include "device/SettingCatalogue.h"

namespace {

// Ids that have no name.
std::set<int> UnnamedIds() {
    // These 19 single ids and the 60 ids of the loop below make 79 without a name. An id that
    // gains a name has to leave this set, or NamesByIdInEnglish fails.
    std::set<int> ids = {0, 1, 2, 125, 126, 132, 147, 148, 149, 155, 159, 160,
                         169, 172, 173, 175, 176, 179, 190};
    // Both ends are included; the neighbours 59 and 120 do have names.
    for (int id = 60; id <= 119; ++id) ids.insert(id);
    return ids;
}

}  // namespace

TEST(Catalogue, NamesByIdInEnglish) {
    SettingCatalogue c;
    const std::set<int> unnamed = UnnamedIds();
    for (int id = 0; id < SettingCatalogue::kSettingCount; ++id) {
        // The comparison works both ways: it fails for a name that is missing and for a name on an
        // id listed as unnamed.
        EXPECT_EQ(c.settingNames[id].empty(), unnamed.count(id) == 1) << "id " << id;
    }
    struct Name {
        int id;
        const char* text;
    } names[] = {
        {3, "Device name"},
        {27, "QUIB Button wireless alarm"},
        {28, "Wireless alert unit"},
        {58, "Assistance No."},
        {59, "White list"},
        {120, "AGNSS mode"},
        {128, "Sleep mode"},
        {150, "New Common Commands for_lark_and_guardsman"},
        {186, "Beacon sort & send"},
        {198, "NFC enable"},
    };
    for (const Name& n : names) EXPECT_EQ(c.settingNames[n.id], n.text) << n.id;
    // Names that several ids share.
    const int pairs[][2] = {{9, 10}, {41, 124}, {51, 130}, {131, 138}, {168, 171}};
    // Two empty names would also be equal, but the loop over the ids above already demands a text
    // for each id in these pairs.
    for (const auto& p : pairs) EXPECT_EQ(c.settingNames[p[0]], c.settingNames[p[1]]);
}

TEST(Catalogue, ValueLabelsInEnglish) {
    SettingCatalogue c;
    // The angle brackets are not part of the translated text: the German catalogue below
    // translates "undefined" and the result is "<nicht definiert>".
    EXPECT_EQ(c.notUsedText, "<undefined>");
    EXPECT_EQ(c.dateFormatWords[0], c.onOffWords[0]);
    EXPECT_EQ(c.timeFormatWords[0], "OFF");
    EXPECT_EQ(c.dateFormatWords[8], "Easy mode ..");
    // The levels rise by 20 for each index, with the off word at 0, so index 3 reads 60.
    EXPECT_EQ(c.lowBatteryLevelWords[3], "60");
    EXPECT_EQ(c.sleepModeLabels[2], "Medium with LCD off");
    // Index 10 is the last label of this array; the lookup test below gets "11" back for index 11.
    EXPECT_EQ(c.vibraDurationWords[10], "1000ms");
    EXPECT_EQ(c.keyFunctionWords[8], "Ripcord ON/OFF");
    EXPECT_EQ(c.profileNames[3], "QUIB Button SRD wireless alarm");
    EXPECT_EQ(c.unitMilliG, "mg");
}

TEST(Catalogue, SecondFamilyNamesStayWithTheirModel) {
    // Both objects exist before the names are switched, so a table shared between them would show
    // the change in first.
    SettingCatalogue first, second;
    second.ApplySecondFamilyNames();
    EXPECT_EQ(second.settingNames[27], "QUIB Button remote");
    EXPECT_EQ(second.settingNames[28], "Wireless remote unit");
    EXPECT_EQ(first.settingNames[27], "QUIB Button wireless alarm");
    SettingCatalogue later;   // a model built afterwards starts with the common names
    EXPECT_EQ(later.settingNames[27], "QUIB Button wireless alarm");
    EXPECT_EQ(later.settingNames[28], "Wireless alert unit");
}

TEST(Catalogue, LookupsOutsideTheArraysGiveTheNumber) {
    // LabelFor returns the label while the index lies inside the array and otherwise the index as
    // text. The tone words hold three labels, so 2 gives "Continuous beep" and 3 gives "3". The
    // largest 32-bit value checks that the bounds test does not overflow or cut the index down.
    SettingCatalogue c;
    struct Case {
        long index;
        wxString expected;
    } cases[] = {{0, "Off"}, {2, "Continuous beep"}, {3, "3"}, {-1, "-1"}, {255, "255"},
                 {2147483647L, "2147483647"}};
    for (const Case& k : cases) EXPECT_EQ(SettingCatalogue::LabelFor(c.osmToneWords, k.index), k.expected);
    EXPECT_EQ(SettingCatalogue::LabelFor(c.onOffWords, 2), "2");
    EXPECT_EQ(SettingCatalogue::LabelFor(c.vibraDurationWords, 11), "11");
    EXPECT_EQ(SettingCatalogue::LabelFor(c.lowBatteryWarningWords, 2), "Never");
    EXPECT_EQ(c.SettingName(198), "NFC enable");
    // 198 is the last id with an entry, so 199 is the first to come back as a number.
    EXPECT_EQ(c.SettingName(199), "199");
    EXPECT_EQ(c.SettingName(-3), "-3");

    // The count asks for the first labels of the array and is capped at its size: 2 gives two
    // entries, 99 gives the four there are.
    EXPECT_EQ(SettingCatalogue::Choices(c.sleepModeLabels, 2).GetCount(), 2u);
    const wxArrayString all = SettingCatalogue::Choices(c.sleepModeLabels, 99);
    ASSERT_EQ(all.GetCount(), 4u);
    EXPECT_EQ(all[3], "Heavy");
}

namespace {

// Installs a German catalogue "quib_configure" compiled from `po` for the
// lifetime of the object.
class GermanCatalogue {
public:
    explicit GermanCatalogue(const std::string& po) {
        const std::string root = testsupport::TempDir() + "/catalogue_de";
        // The full flag creates missing parents and accepts a directory that already exists, so a
        // repeated run works.
        wxFileName::Mkdir(root + "/de", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string poPath = root + "/quib_configure.po";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before msgfmt reads it.
        std::ofstream(poPath) << po;
        const std::string command =
            "msgfmt -o '" + root + "/de/quib_configure.mo' '" + poPath + "'";
        compiled = std::system(command.c_str()) == 0;
        auto* translations = new wxTranslations;
        // Set takes ownership of the object, so nothing here deletes it; the destructor's
        // Set(nullptr) does.
        wxTranslations::Set(translations);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(root);
        // The language has to be set before AddCatalog, which picks the file to load by it, here
        // de/quib_configure.mo below the prefix.
        translations->SetLanguage("de");
        // Without a successful compile nothing is loaded, so an older .mo file in the directory
        // cannot make the test pass.
        loaded = compiled && translations->AddCatalog("quib_configure");
    }
    ~GermanCatalogue() { wxTranslations::Set(nullptr); }
    // A constructor cannot use ASSERT macros, which return from the function, so the outcome is
    // kept here for the test to check.
    bool compiled = false, loaded = false;
};

// "Medium", "PIN code" and "Wireless remote unit" have no entry here, so the test can see that
// they fall back to English.
const char kGermanPo[] = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: de\n"

msgid "Device name"
msgstr "Gerätename"

msgid "OFF"
msgstr "AUS"

msgid "undefined"
msgstr "nicht definiert"

msgid "Sleep mode"
msgstr "Schlafmodus"

msgid "Heavy"
msgstr "Tief"

msgid "QUIB Button remote"
msgstr "QUIB-Taste Fernbedienung"

msgid "New Common Commands for_lark_and_guardsman"
msgstr "NICHT ÜBERSETZEN"

msgid "20"
msgstr "zwanzig"
)";

}  // namespace

TEST(Catalogue, FilledInTheLanguageInstalledAtConstruction) {
    // This one must be built before the German block, because a catalogue takes its texts when it
    // is constructed.
    SettingCatalogue english;
    {
        GermanCatalogue german(kGermanPo);
        ASSERT_TRUE(german.compiled) << "msgfmt failed";
        ASSERT_TRUE(german.loaded) << "catalogue not loaded";

        SettingCatalogue c;
        EXPECT_EQ(c.settingNames[3], wxString::FromUTF8("Gerätename"));
        EXPECT_EQ(c.settingNames[128], "Schlafmodus");
        EXPECT_EQ(c.sleepModeLabels[3], "Tief");
        EXPECT_EQ(c.onOffWords[0], "AUS");
        EXPECT_EQ(c.notUsedText, "<nicht definiert>");
        // The clock and date formats share the translated off word.
        EXPECT_EQ(c.timeFormatWords[0], "AUS");
        EXPECT_EQ(c.dateFormatWords[0], "AUS");
        EXPECT_EQ(c.lowBatteryLevelWords[0], "AUS");
        // Texts without a translation keep their English form.
        EXPECT_EQ(c.settingNames[4], "PIN code");
        EXPECT_EQ(c.sleepModeLabels[1], "Medium");
        // Left untranslated on purpose, although the catalogue has entries for them.
        EXPECT_EQ(c.settingNames[150], "New Common Commands for_lark_and_guardsman");
        EXPECT_EQ(c.lowBatteryLevelWords[1], "20");
        EXPECT_EQ(c.lowBatteryLevelWords[2], "40");
        EXPECT_EQ(c.lowBatteryLevelWords[3], "60");

        // The second family's names are looked up at this call, in the language installed now, and
        // not when c was built.
        c.ApplySecondFamilyNames();
        EXPECT_EQ(c.settingNames[27], "QUIB-Taste Fernbedienung");
        EXPECT_EQ(c.settingNames[28], "Wireless remote unit");

        // A catalogue built before the language was installed keeps its texts.
        EXPECT_EQ(english.settingNames[3], "Device name");
    }
    // Built after the German translations are gone, this shows that no German text was kept in
    // static storage.
    SettingCatalogue after;
    EXPECT_EQ(after.settingNames[3], "Device name");
}
