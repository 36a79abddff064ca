// The German catalogue the build ships: a new user is offered German, it
// loads, and the windows built in German give every text the room it needs;
// the texts built at run time and the toolkit's own buttons speak German too.
#include "AppTestHelpers.h"
#include "ListBoxAnswer.h"
#include "common/AppConfig.h"
#include "app/LanguageHelper.h"
#include "app/qdm_configureFrame.h"
#include "editing/DialogPromptService.h"
#include "editing/PromptValues.h"
#include "editing/SettingEditors.h"
#include "session/ImportDialog.h"
#include "session/ImportRules.h"
#include "models/Models.h"
#include "session/DeviceControlDialog.h"
#include "session/PassWordChangeDialog.h"
#include "session/SettingsDialog.h"
#include "session/WaitForPhoneDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>

#include <libintl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using apptest::ResetConfig;
using apptest::ScopedCwd;

const wxString kBuildDir = wxString::FromUTF8(QUIB_BINARY_DIR);

struct DestroyWindow {
    void operator()(wxWindow* window) const { window->Destroy(); }
};

// Every visible button, label and check box below `window` is at least as
// wide as its text needs.
void ExpectTextsFit(wxWindow* window, const std::string& what) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown()) continue;
        ExpectTextsFit(child, what);
        const bool labelled = dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                              dynamic_cast<wxRadioButton*>(child) ||
                              (dynamic_cast<wxStaticText*>(child) && !child->HasFlag(wxST_ELLIPSIZE_START) &&
                               !child->HasFlag(wxST_ELLIPSIZE_MIDDLE) && !child->HasFlag(wxST_ELLIPSIZE_END));
        if (!labelled) continue;
        EXPECT_GE(child->GetSize().x, child->GetBestSize().x)
            << what << ": \"" << child->GetLabel().utf8_string() << "\" is clipped";
    }
}

// Shows the window, lets it lay itself out, checks it.
void ShowAndCheck(wxTopLevelWindow* window, const std::string& what) {
    window->Show();
    window->SendSizeEvent();
    testsupport::PumpFor(50);
    ExpectTextsFit(window, what);
}

// The toolkit's standard buttons speak German: the labels wxWidgets gives
// them come from its own catalogue, and the texts GTK draws on its stock
// buttons (those of message boxes among them) from GTK's, through gettext.
void ExpectGermanStandardButtons(const std::string& when) {
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL).utf8_string(), "Ab&brechen")
        << when << ": the toolkit's German catalogue (Debian's wx3.2-i18n) is not loaded";
    EXPECT_EQ(wxGetStockLabel(wxID_YES).utf8_string(), "&Ja") << when;
    EXPECT_STREQ(dgettext("gtk30", "_Cancel"), "_Abbrechen") << when;
    EXPECT_STREQ(dgettext("gtk30", "_Yes"), "_Ja") << when;
    EXPECT_STREQ(dgettext("gtk30", "_No"), "_Nein") << when;
}

// The texts of the static labels and buttons below `window`.
void CollectTexts(wxWindow* window, wxArrayString& labels, wxArrayString& buttons) {
    for (wxWindow* child : window->GetChildren()) {
        CollectTexts(child, labels, buttons);
        if (dynamic_cast<wxStaticText*>(child)) labels.push_back(child->GetLabel());
        if (dynamic_cast<wxButton*>(child)) buttons.push_back(child->GetLabel());
    }
}

class GermanWindows : public ::testing::Test {
protected:
    void SetUp() override { ResetConfig(); }
    void TearDown() override {
        helper.reset();
        ResetConfig();
    }

    // A new user (nothing stored) picks German from the offered languages.
    void ChooseGerman() {
        wxArrayString names;
        std::vector<int> ids;
        LanguageHelper::ListLanguages(names, ids, kBuildDir);
        const auto german = std::find(ids.begin(), ids.end(), static_cast<int>(wxLANGUAGE_GERMAN));
        ASSERT_NE(german, ids.end()) << "the build placed no German catalogue in " << kBuildDir.utf8_string();
        const int index = static_cast<int>(german - ids.begin());
        helper = std::make_unique<LanguageHelper>(wxTheApp);
        testsupport::ExpectModal(testsupport::Answer(wxID_OK, [index](wxDialog* dialog) {
            static_cast<wxSingleChoiceDialog*>(dialog)->SetSelection(index);
        }));
        ASSERT_TRUE(helper->ChooseLanguage(names, ids));
    }

    std::unique_ptr<LanguageHelper> helper;
};

TEST_F(GermanWindows, ANewUserIsOfferedGermanAndGetsIt) {
    ScopedCwd cwd(kBuildDir);
    const char* language = std::getenv("LANGUAGE");
    const std::string languageBefore = language ? language : "(unset)";
    ChooseGerman();
    EXPECT_EQ(_("File"), wxString::FromUTF8("Datei"));
    EXPECT_EQ(_("Import"), wxString::FromUTF8("Importieren"));
    EXPECT_EQ(_("Close"), wxString::FromUTF8("Schlie\xC3\x9F" "en"));
    ExpectGermanStandardButtons("after the choice");
    helper.reset();  // stores the language, as the end of a run does
    EXPECT_EQ(AppConfig::ReadLanguage(), static_cast<long>(wxLANGUAGE_GERMAN));
    language = std::getenv("LANGUAGE");
    EXPECT_EQ(language ? language : "(unset)", languageBefore) << "the environment is left as it was";

    // The next start speaks German at once, the toolkit's buttons included.
    LanguageHelper next(wxTheApp);
    EXPECT_EQ(_("Language"), wxS("Sprache"));
    ExpectGermanStandardButtons("at the next start");
}

// The prompts' lines are put together at run time; a number prompt's buttons
// are the toolkit's.
TEST_F(GermanWindows, PromptsSpeakGerman) {
    ScopedCwd cwd(kBuildDir);
    ChooseGerman();
    wxArrayString labels, buttons;
    testsupport::ExpectModal(testsupport::Answer(wxID_CANCEL, [&](wxDialog* dialog) {
        CollectTexts(dialog, labels, buttons);
    }));
    DialogPromptService prompts;
    EXPECT_FALSE(prompts.AskNumber(nullptr, wxS("Volume"), wxString(), SettingEditors::NumberPromptLine(0, 100, "%"),
                                   50, 0, 100));
    EXPECT_NE(labels.Index(wxS("Wert eingeben zwischen 0 .. 100 [%].")), wxNOT_FOUND)
        << "labels: " << wxJoin(labels, '|').utf8_string();
    EXPECT_NE(buttons.Index(wxS("Ab&brechen")), wxNOT_FOUND) << "buttons: " << wxJoin(buttons, '|').utf8_string();
    EXPECT_EQ(TimeSpanPromptLine(120, 86400).utf8_string(),
              "Zeitspanne eingeben zwischen 02:00 ..  1 Tage - 00:00:00 (hh:mm:ss).");
}

TEST_F(GermanWindows, EveryWindowFitsItsGermanTexts) {
    ScopedCwd cwd(kBuildDir);
    ChooseGerman();
    ASSERT_EQ(_("Close"), wxString::FromUTF8("Schlie\xC3\x9F" "en"));

    std::unique_ptr<wxFrame, DestroyWindow> frame(new qdm_configureFrame(nullptr));
    ShowAndCheck(frame.get(), "main window");

    std::unique_ptr<ImportFileDialog, DestroyWindow> import(
        new ImportFileDialog(frame.get(), ImportRuleOf(ModelId::qdm04_93)));
    ShowAndCheck(import.get(), "import window");
    import.reset();

    std::unique_ptr<PassWordChangeDialog, DestroyWindow> password(new PassWordChangeDialog(frame.get()));
    ShowAndCheck(password.get(), "password change");
    password.reset();

    qdm04 model(nullptr, nullptr, DeviceEntry{});
    std::unique_ptr<DeviceControlDialog, DestroyWindow> control(new DeviceControlDialog(frame.get(), &model));
    ShowAndCheck(control.get(), "device control");
    control.reset();

    std::unique_ptr<WaitForPhoneDialog, DestroyWindow> wait(new WaitForPhoneDialog(frame.get(), &model));
    ShowAndCheck(wait.get(), "wait window");
    wait.reset();

    // A settings window on a file.
    const wxString file = apptest::MakeTempSubdir("german") + wxS("/phone.quib");
    ASSERT_EQ(model.SaveSettingsFile(file), 0);
    std::unique_ptr<SettingsDialog, DestroyWindow> settings(new SettingsDialog(frame.get(), file, DeviceEntry{}));
    ShowAndCheck(settings.get(), "settings window");
    settings.reset();
    testsupport::PumpFor(20);
}

// The notice of a load that left settings for several reasons, in German:
// each reason heads its names and shows whole, wrapped where it is too wide
// for the field, never cut at its edge.
TEST_F(GermanWindows, TheLoadNoticeShowsEveryReasonWhole) {
    ScopedCwd cwd(kBuildDir);
    ChooseGerman();
    qdm04 model(nullptr, nullptr, DeviceEntry{});
    const wxString file = apptest::MakeTempSubdir("german-notice") + wxS("/left.quib");
    ASSERT_EQ(model.SaveSettingsFile(file), 0);
    std::string text;
    {
        wxFFile in(file, "rb");
        ASSERT_TRUE(in.IsOpened());
        wxString all;
        ASSERT_TRUE(in.ReadAll(&all, wxConvISO8859_1));
        text = all.ToStdString(wxConvISO8859_1);
    }
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"<GPRS_APN value=\"\"", "<GPRS_APN value=\"&#8364;\""},
                                   {"<white_list index=\"4\" ", "<white_list "}}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    ASSERT_TRUE(apptest::WriteFile(file, text));
    const wxString reasons[] = {
        _("The file gives them values that the device cannot store:"),
        _("The file gives them without an index, so it does not say which entry of the list they are:"),
    };
    ASSERT_EQ(reasons[1], wxString::FromUTF8("Die Datei gibt sie ohne Index an und sagt deshalb nicht, welcher "
                                             "Eintrag der Liste sie sind:"));
    bool shown = false;
    testsupport::ExpectModal(testsupport::Answer(wxID_OK, [&](wxDialog* dialog) {
        auto* box = dynamic_cast<ListMessageDialog*>(dialog);
        ASSERT_NE(box, nullptr) << "not the load notice: " << dialog->GetTitle().utf8_string();
        shown = true;
        const std::vector<wxString> lines(box->GetLines().begin(), box->GetLines().end());
        for (const wxString& reason : reasons)
            EXPECT_NE(std::find(lines.begin(), lines.end(), reason), lines.end()) << reason.utf8_string();
        EXPECT_EQ(testsupport::Rejoined(testsupport::ShownLines(*box), lines), lines);
        testsupport::ExpectEveryLineFits(*box);
    }));
    std::unique_ptr<SettingsDialog, DestroyWindow> settings(new SettingsDialog(nullptr, file, DeviceEntry{}));
    settings->Show();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return shown; }));
    EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
    settings.reset();
    testsupport::PumpFor(20);
}

}  // namespace
