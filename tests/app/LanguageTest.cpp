// The user-interface language: which languages are offered, which one a start
// installs, the choice from the menu, and what is stored at the end.
#include "AppTestHelpers.h"
#include "common/AppConfig.h"
#include "app/LanguageHelper.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/intl.h>

#include <algorithm>

using apptest::CompiledCatalogue;
using apptest::GermanTexts;
using apptest::MakeTempSubdir;
using apptest::ResetConfig;
using apptest::ScopedCwd;
using apptest::WriteFile;

namespace {

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetConfig();
        dir_ = MakeTempSubdir("languages");
        catalogue_ = CompiledCatalogue(GermanTexts());
        ASSERT_TRUE(WriteFile(dir_ + "/de/quib_configure.mo", catalogue_));
    }
    void TearDown() override { ResetConfig(); }

    void StoreRawLanguage(const wxString& value) {
        AppConfig::Get().Write("/Language", value);
        AppConfig::Get().Flush();
    }

    wxString dir_;
    std::string catalogue_;
};

TEST_F(LanguageTest, OffersSubdirectoriesThatNameALanguageAndHoldTheCatalogue) {
    ASSERT_TRUE(WriteFile(dir_ + "/German/quib_configure.mo", catalogue_));
    ASSERT_TRUE(wxFileName::Mkdir(dir_ + "/fr"));                         // no catalogue
    ASSERT_TRUE(WriteFile(dir_ + "/Klingonish/quib_configure.mo", catalogue_));  // no language
    ASSERT_TRUE(WriteFile(dir_ + "/it/other.mo", catalogue_));            // other file
    ASSERT_TRUE(WriteFile(dir_ + "/.pt/quib_configure.mo", catalogue_));  // hidden
    ASSERT_TRUE(WriteFile(dir_ + "/es", catalogue_));                     // a file, not a directory

    wxArrayString names;
    names.push_back("stale");
    std::vector<int> ids{99};
    LanguageHelper::ListLanguages(names, ids, dir_);
    ASSERT_EQ(ids.size(), 2u);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(ids[0], wxLANGUAGE_GERMAN);
    EXPECT_EQ(ids[1], wxLANGUAGE_GERMAN);
    EXPECT_EQ(names[0], names[1]);
    EXPECT_EQ(names[0], "German");

    // The languages offered: English, the program's own, then those of the
    // working directory.
    ScopedCwd cwd(dir_);
    LanguageHelper::ListLanguages(names, ids);
    EXPECT_EQ(ids, (std::vector<int>{wxLANGUAGE_ENGLISH, wxLANGUAGE_GERMAN, wxLANGUAGE_GERMAN}));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "English");

    // A catalogue of English offers it once.
    ASSERT_TRUE(WriteFile(dir_ + "/en/quib_configure.mo", catalogue_));
    LanguageHelper::ListLanguages(names, ids);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), static_cast<int>(wxLANGUAGE_ENGLISH)), 1);
    EXPECT_EQ(ids.size(), 3u);
}

// An installed catalogue sits in its language's LC_MESSAGES folder
// (<prefix>/share/locale/nl/LC_MESSAGES/quib_configure.mo): offered as well.
TEST_F(LanguageTest, OffersACatalogueInItsLanguagesMessagesFolder) {
    const wxString installed = MakeTempSubdir("locale");
    ASSERT_TRUE(WriteFile(installed + "/nl/LC_MESSAGES/quib_configure.mo", catalogue_));
    ASSERT_TRUE(WriteFile(installed + "/sv/LC_MESSAGES/other.mo", catalogue_));  // other file
    ASSERT_TRUE(WriteFile(installed + "/fi/LC_MESSAGES", catalogue_));           // no folder

    wxArrayString names;
    std::vector<int> ids;
    LanguageHelper::ListLanguages(names, ids, installed);
    EXPECT_EQ(ids, (std::vector<int>{wxLANGUAGE_DUTCH}));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Dutch");
}

// What a start installs for each stored value, and what the end stores.
TEST_F(LanguageTest, StartInstallsTheStoredLanguage) {
    ASSERT_TRUE(WriteFile(dir_ + "/fr/quib_configure.mo", "this is no catalogue"));
    struct Case {
        const char* what;
        wxString stored;           // empty: no value
        bool loaded;               // LoadLanguage's result
        bool hasLocale;
        const char* fileText;      // _("File") during the run
        long storedAtEnd;          // -1: the resolved system language
    };
    const Case cases[] = {
        {"absent", "", false, true, "File", -1},
        {"garbage", "deutsch", false, true, "File", -1},
        {"zero", "0", false, false, "File", wxLANGUAGE_UNKNOWN},
        {"unknown", "1", false, false, "File", wxLANGUAGE_UNKNOWN},
        {"no sub-directory", wxString::Format("%d", wxLANGUAGE_SPANISH), false, false, "File",
         wxLANGUAGE_UNKNOWN},
        {"out of range", "2000000000", false, false, "File", wxLANGUAGE_UNKNOWN},
        {"German", wxString::Format("%d", wxLANGUAGE_GERMAN), true, true, "Datei",
         wxLANGUAGE_GERMAN},
        {"English", wxString::Format("%d", wxLANGUAGE_ENGLISH), true, true, "File", wxLANGUAGE_ENGLISH},
        {"broken catalogue", wxString::Format("%d", wxLANGUAGE_FRENCH), false, true, "File",
         wxLANGUAGE_FRENCH},
    };
    ScopedCwd cwd(dir_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetConfig();
        if (!c.stored.empty()) StoreRawLanguage(c.stored);
        long resolved = -2;
        {
            LanguageHelper helper(wxTheApp);
            EXPECT_EQ(helper.GetLocale() != nullptr, c.hasLocale);
            EXPECT_EQ(helper.LoadLanguage(), c.loaded);
            EXPECT_EQ(_("File"), c.fileText);
            if (helper.GetLocale()) resolved = helper.GetLocale()->GetLanguage();
            // Numbers in packets and files keep the decimal point.
            EXPECT_EQ(wxString::Format("%.1f", 1.5), "1.5");
        }
        EXPECT_EQ(_("File"), "File");
        EXPECT_EQ(AppConfig::ReadLanguage(), c.storedAtEnd == -1 ? resolved : c.storedAtEnd);
    }
}

TEST_F(LanguageTest, ChoiceFromTheMenuInstallsTheChosenLanguage) {
    ScopedCwd cwd(dir_);
    StoreRawLanguage("0");
    LanguageHelper helper(wxTheApp);
    ASSERT_EQ(helper.GetLocale(), nullptr);
    wxArrayString names;
    names.push_back("English");
    names.push_back("German");
    const std::vector<int> ids{wxLANGUAGE_ENGLISH_US, wxLANGUAGE_GERMAN};

    // Lists that differ in length: nothing is shown, nothing changes.
    EXPECT_FALSE(helper.ChooseLanguage(names, {wxLANGUAGE_GERMAN}));

    // Cancelled: nothing changes.
    testsupport::ModalAnswer cancel;
    cancel.code = wxID_CANCEL;
    cancel.inspect = [](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetTitle(), "Language");
        EXPECT_EQ(choice->GetSelection(), 0);
    };
    testsupport::ExpectModal(cancel);
    EXPECT_FALSE(helper.ChooseLanguage(names, ids));
    EXPECT_EQ(helper.GetLocale(), nullptr);

    testsupport::ModalAnswer german;
    german.code = wxID_OK;
    german.inspect = [](wxDialog* dialog) {
        static_cast<wxSingleChoiceDialog*>(dialog)->SetSelection(1);
    };
    testsupport::ExpectModal(german);
    EXPECT_TRUE(helper.ChooseLanguage(names, ids));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    ASSERT_NE(helper.GetLocale(), nullptr);
    EXPECT_EQ(helper.GetLocale()->GetLanguage(), wxLANGUAGE_GERMAN);
    EXPECT_EQ(_("not found!"), "nicht gefunden!");

    helper.SaveLanguage();
    EXPECT_EQ(AppConfig::ReadLanguage(), wxLANGUAGE_GERMAN);
}

// English, the program's own language, undoes a choice of German: the
// texts are English again, and English is stored and comes back at the next
// start.
TEST_F(LanguageTest, ChoosingEnglishAfterGermanGivesTheProgramsOwnTextsBack) {
    ScopedCwd cwd(dir_);
    StoreRawLanguage("0");
    wxArrayString names;
    std::vector<int> ids;
    LanguageHelper::ListLanguages(names, ids);
    const auto indexOf = [&ids](int language) {
        return static_cast<int>(std::find(ids.begin(), ids.end(), language) - ids.begin());
    };
    ASSERT_LT(indexOf(wxLANGUAGE_GERMAN), static_cast<int>(ids.size()));
    ASSERT_LT(indexOf(wxLANGUAGE_ENGLISH), static_cast<int>(ids.size()));
    const auto choose = [](int index) {
        testsupport::ExpectModal(testsupport::Answer(wxID_OK, [index](wxDialog* dialog) {
            static_cast<wxSingleChoiceDialog*>(dialog)->SetSelection(index);
        }));
    };
    {
        LanguageHelper helper(wxTheApp);
        choose(indexOf(wxLANGUAGE_GERMAN));
        ASSERT_TRUE(helper.ChooseLanguage(names, ids));
        EXPECT_EQ(_("File"), "Datei");
        choose(indexOf(wxLANGUAGE_ENGLISH));
        ASSERT_TRUE(helper.ChooseLanguage(names, ids));
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(_("File"), "File");
        EXPECT_EQ(_("not found!"), "not found!");
        ASSERT_NE(helper.GetLocale(), nullptr);
        EXPECT_EQ(helper.GetLocale()->GetLanguage(), wxLANGUAGE_ENGLISH);
    }
    EXPECT_EQ(AppConfig::ReadLanguage(), wxLANGUAGE_ENGLISH);

    LanguageHelper next(wxTheApp);
    ASSERT_NE(next.GetLocale(), nullptr);
    EXPECT_EQ(next.GetLocale()->GetLanguage(), wxLANGUAGE_ENGLISH);
    EXPECT_EQ(_("File"), "File");
}

// The choice runs its real loop, with a single language and with more, and
// is cancelled with its Cancel button: it changes nothing, and its list has
// the room its scroll bars need (GTK reports a critical otherwise, which
// fails the test).
TEST_F(LanguageTest, TheChoiceShowsForRealAndCancelChangesNothing) {
    StoreRawLanguage("0");
    LanguageHelper helper(wxTheApp);
    wxArrayString names;
    std::vector<int> ids;
    for (int language : {wxLANGUAGE_GERMAN, wxLANGUAGE_FRENCH}) {
        names.push_back(wxLocale::GetLanguageName(language));
        ids.push_back(language);
        SCOPED_TRACE(names.size());
        testsupport::ExpectModal(testsupport::Answer(testsupport::kRunModalForReal, [](wxDialog* dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Language");
            dialog->CallAfter([dialog] {
                auto* cancel = wxDynamicCast(dialog->FindWindow(wxID_CANCEL), wxButton);
                ASSERT_NE(cancel, nullptr);
                testsupport::Press(cancel);
            });
        }));
        EXPECT_FALSE(helper.ChooseLanguage(names, ids));
        EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
        EXPECT_EQ(helper.GetLocale(), nullptr);
    }
}

TEST_F(LanguageTest, EmptyChoiceChangesNothing) {
    LanguageHelper helper(wxTheApp);
    wxLocale* before = helper.GetLocale();
    EXPECT_FALSE(helper.ChooseLanguage(wxArrayString(), {}));
    EXPECT_EQ(helper.GetLocale(), before);
}

}  // namespace
