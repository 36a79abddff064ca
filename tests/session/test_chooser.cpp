// The filtering file chooser: what it lists, how its accept button follows the
// user's selection, and how it copes with awkward folders.
#include "session/FilteringFileChooser.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths the test was asked about, in order.
std::vector<std::string> g_asked;

// Accepts a file whose text begins with "accept".
const char* AcceptMarked(wxString path) {
    // The path is noted before the file is opened, so refused files count as asked too. A test can
    // thus tell a file that was tested and refused from one the chooser never passed on.
    g_asked.push_back(path.utf8_string());
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::string head(6, '\0');
    // A file shorter than six bytes sets the stream's fail state, so "nope" is refused by the
    // check on `in` before its text matters. A file of exactly six bytes, "accept", still passes,
    // because the read asks for no more than it holds.
    in.read(&head[0], 6);
    return in && head == "accept" ? "ACCEPTED" : nullptr;
}

// The stream closes on return, so the content is on disk before a chooser lists the folder.
void WriteFile(const wxString& path, const std::string& content) {
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << content;
}

// Lets a unique_ptr hold a window: wxWidgets windows go through Destroy() rather than a plain
// delete, and their children go with them.
struct WindowCloser {
    void operator()(wxWindow* window) const { window->Destroy(); }
};

// Gives each test its own folder on disk and a host frame. The frame owns the button and each
// chooser made in it, so `accept` and the pointers from MakeChooser are plain and must not be
// deleted.
class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list of asked paths is global and outlives a test; without this, counts such as the
        // 2000 of the large folder would include earlier tests' paths.
        g_asked.clear();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = wxString::FromUTF8(testsupport::TempDir()) + wxS("/chooser_") + info->name();
        // A folder left by a run that stopped midway would add entries and break the exact
        // comparisons of the listing.
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
        frame.reset(new wxFrame(nullptr, wxID_ANY, wxS("chooser host"), wxDefaultPosition, wxSize(600, 400)));
        accept = new wxButton(frame.get(), wxID_ANY, wxS("Import"));
        // Off at the start, so a button found enabled later was enabled by the chooser.
        accept->Disable();
    }
    void TearDown() override {
        frame.reset();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    wxString In(const wxString& name) const { return folder + wxFILE_SEP_PATH + name; }

    // The chooser is built in two steps: the test function and the button are set on the empty
    // object, then Create lists the folder. Set after Create, they would miss that first fill,
    // which the tests inspect as soon as this returns.
    wxGenericFileCtrlExt* MakeChooser(const wxString& wildcard = wxS("*.quib"),
                                      long style = wxFC_NOSHOWHIDDEN) {
        auto* chooser = new wxGenericFileCtrlExt;
        chooser->fileTest = &AcceptMarked;
        chooser->acceptButton = accept;
        EXPECT_TRUE(chooser->Create(frame.get(), wxID_ANY, folder, wxEmptyString, wildcard, style,
                                    wxDefaultPosition, wxDefaultSize, wxS("wxfilectrl")));
        return chooser;
    }

    static std::vector<wxString> Entries(wxGenericFileCtrlExt* chooser) {
        std::vector<wxString> names;
        wxFileListCtrlExt* list = chooser->GetFileList();
        for (long i = 0; i < list->GetItemCount(); ++i) names.push_back(list->GetItemText(i));
        return names;
    }
    // For comparisons where order does not matter. A set also merges equal names, so tests that
    // care about position or number use Entries or the item count.
    static std::set<wxString> EntrySet(wxGenericFileCtrlExt* chooser) {
        auto names = Entries(chooser);
        return {names.begin(), names.end()};
    }

    // Selects an entry as a click would (the list reports the selection).
    static void Select(wxGenericFileCtrlExt* chooser, const wxString& name) {
        wxFileListCtrlExt* list = chooser->GetFileList();
        const long item = list->FindItem(-1, name);
        // A failed assertion here leaves only this helper; the calling test runs on with its
        // earlier selection.
        ASSERT_NE(item, -1) << name;
        // The last argument is the mask of states to change, so both bits appear twice: once as
        // the new value, once as permission to change them.
        list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    static long SelectedCount(wxGenericFileCtrlExt* chooser) { return chooser->GetFileList()->GetSelectedItemCount(); }

    wxString folder;
    std::unique_ptr<wxFrame, WindowCloser> frame;
    wxButton* accept = nullptr;
};

TEST_F(ChooserTest, ListsOnlyAcceptedFilesBesidesDirectories) {
    WriteFile(In("good.quib"), "accept me");
    WriteFile(In("bad.quib"), "refuse me");
    // The content would pass the test, so only the wildcard keeps this file out.
    WriteFile(In("other.txt"), "accept me");
    ASSERT_TRUE(wxFileName::Mkdir(In("sub")));
    // The name matches the wildcard, yet it is listed as a folder and must not reach the test
    // function.
    ASSERT_TRUE(wxFileName::Mkdir(In("folder.quib")));

    wxGenericFileCtrlExt* chooser = MakeChooser();
    const std::vector<wxString> names = Entries(chooser);
    // Stops the test here if the list is empty, since front() needs at least one element.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), wxS(".."));
    EXPECT_EQ(EntrySet(chooser), (std::set<wxString>{wxS(".."), wxS("sub"), wxS("folder.quib"), wxS("good.quib")}));
    // The test saw full paths, each matching file once, and no directory.
    EXPECT_EQ(std::set<std::string>(g_asked.begin(), g_asked.end()),
              (std::set<std::string>{In("good.quib").utf8_string(), In("bad.quib").utf8_string()}));
    EXPECT_EQ(chooser->GetShownDirectory(), folder);

    // Every refill asks again.
    g_asked.clear();
    chooser->GetFileList()->UpdateFiles();
    // Two for good.quib and bad.quib. This is a plain count, so a file asked about twice in one
    // refill would show, and so would an answer remembered from the first fill.
    EXPECT_EQ(g_asked.size(), 2u);
}

TEST_F(ChooserTest, NoFilterChoiceAndNoHiddenBox) {
    wxGenericFileCtrlExt* chooser = MakeChooser(wxS("Settings (*.quib)|*.quib|All (*)|*"));
    ASSERT_NE(chooser->GetFilterChoice(), nullptr);
    EXPECT_FALSE(chooser->GetFilterChoice()->IsShown());
    // The filters are still there for the filter logic.
    EXPECT_EQ(chooser->GetFilterChoice()->GetCount(), 2u);
    EXPECT_EQ(chooser->GetFilterIndex(), 0);
    EXPECT_EQ(chooser->GetFileList()->GetWild(), wxS("*.quib"));
    EXPECT_EQ(chooser->GetHiddenCheck(), nullptr);

    // Style 0 lacks wxFC_NOSHOWHIDDEN, which MakeChooser passes by default, so this chooser gets
    // the checkbox.
    wxGenericFileCtrlExt* withBox = MakeChooser(wxS("*.quib"), 0);
    ASSERT_NE(withBox->GetHiddenCheck(), nullptr);
}

TEST_F(ChooserTest, AcceptButtonFollowsTheUsersSelection) {
    WriteFile(In("good.quib"), "accept");
    ASSERT_TRUE(wxFileName::Mkdir(In("sub")));
    wxGenericFileCtrlExt* chooser = MakeChooser();
    // Entering the folder selected an entry, but the button stays as the owner set it.
    EXPECT_FALSE(accept->IsEnabled());

    Select(chooser, wxS("good.quib"));
    EXPECT_TRUE(accept->IsEnabled());
    EXPECT_EQ(chooser->GetNameField()->GetValue(), wxS("good.quib"));
    EXPECT_EQ(chooser->GetFilename(), wxS("good.quib"));
    EXPECT_EQ(chooser->GetDirectory(), folder);
    EXPECT_EQ(chooser->GetPath(), In("good.quib"));

    // The file was selected just before, so there is a name, a selection and an enabled button for
    // the folder entry to clear.
    Select(chooser, wxS(".."));
    EXPECT_FALSE(accept->IsEnabled());
    EXPECT_TRUE(chooser->GetNameField()->GetValue().empty());
    EXPECT_EQ(SelectedCount(chooser), 0);
    EXPECT_TRUE(chooser->GetPath().empty());

    // Selecting the file again turns the button back on; otherwise the check after "sub" would
    // pass on the state that ".." left.
    Select(chooser, wxS("good.quib"));
    EXPECT_TRUE(accept->IsEnabled());
    Select(chooser, wxS("sub"));
    EXPECT_FALSE(accept->IsEnabled());
    EXPECT_TRUE(chooser->GetNameField()->GetValue().empty());
    EXPECT_EQ(SelectedCount(chooser), 0);
    // Still in the same folder: a single click does not navigate.
    EXPECT_EQ(chooser->GetShownDirectory(), folder);
}

TEST_F(ChooserTest, ActivationNavigatesButNeverAccepts) {
    WriteFile(In("good.quib"), "accept");
    ASSERT_TRUE(wxFileName::Mkdir(In("sub")));
    WriteFile(In("sub") + wxS("/inner.quib"), "accept");
    wxGenericFileCtrlExt* chooser = MakeChooser();
    int activations = 0;
    chooser->Bind(wxEVT_FILECTRL_FILEACTIVATED, [&](wxFileCtrlEvent&) { ++activations; });

    Select(chooser, wxS("good.quib"));
    ASSERT_TRUE(accept->IsEnabled());
    // The activation is built by hand, with the list's id and the list as event object so that it
    // is routed like a real one. The item carries only its text, which is what the chooser has to
    // go by.
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, chooser->GetFileList()->GetId());
    activate.SetEventObject(chooser->GetFileList());
    activate.m_item.SetText(wxS("good.quib"));
    chooser->GetFileList()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(accept->IsEnabled());  // unchanged

    // Typing a folder and Enter goes there, refilling the list; the button stays.
    chooser->GetNameField()->SetValue(wxS("sub"));
    // SetValue changes the text but presses no key, so Enter has to be sent as an event of its
    // own.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, chooser->GetNameField()->GetId());
    enter.SetEventObject(chooser->GetNameField());
    chooser->GetNameField()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(chooser->GetShownDirectory(), In("sub"));
    EXPECT_EQ(EntrySet(chooser), (std::set<wxString>{wxS(".."), wxS("inner.quib")}));
    EXPECT_TRUE(accept->IsEnabled());

    // ".." as an activation goes back up and selects the folder just left.
    activate.m_item.SetText(wxS(".."));
    chooser->GetFileList()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(chooser->GetShownDirectory(), folder);
    EXPECT_TRUE(accept->IsEnabled());
}

TEST_F(ChooserTest, TypedWildcardChangesTheListButNotTheTest) {
    WriteFile(In("good.quib"), "accept");
    WriteFile(In("bad.quib"), "nope");
    WriteFile(In("good.txt"), "accept");
    WriteFile(In("bad.txt"), "nope");
    wxGenericFileCtrlExt* chooser = MakeChooser();
    // The starting point: bad.quib fails the test and both .txt files fail the wildcard. After
    // "*.*" only good.txt may join, as bad.txt still fails the test.
    EXPECT_EQ(EntrySet(chooser), (std::set<wxString>{wxS(".."), wxS("good.quib")}));

    chooser->GetNameField()->SetValue(wxS("*.*"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, chooser->GetNameField()->GetId());
    enter.SetEventObject(chooser->GetNameField());
    chooser->GetNameField()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(chooser->GetFileList()->GetWild(), wxS("*.*"));
    EXPECT_EQ(EntrySet(chooser), (std::set<wxString>{wxS(".."), wxS("good.quib"), wxS("good.txt")}));
}

TEST_F(ChooserTest, ATypedNameWinsOverTheSelection) {
    WriteFile(In("good.quib"), "accept");
    wxGenericFileCtrlExt* chooser = MakeChooser();
    Select(chooser, wxS("good.quib"));
    chooser->GetNameField()->SetValue(wxS("typed.quib"));
    // Setting the text counts as typing, which drops the selection, so GetPath takes the name from
    // the field.
    EXPECT_EQ(SelectedCount(chooser), 0);
    EXPECT_EQ(chooser->GetPath(), In("typed.quib"));
    // An absolute typed path is taken as it is.
    chooser->GetNameField()->SetValue(wxS("/elsewhere/x.quib"));
    EXPECT_EQ(chooser->GetDirectory(), wxS("/elsewhere"));
    EXPECT_EQ(chooser->GetFilename(), wxS("x.quib"));
}

TEST_F(ChooserTest, AThousandsOfFilesFolder) {
    for (int i = 0; i < 2000; ++i)
        WriteFile(In(wxString::Format("f%04d.quib", i)), i % 2 ? "nope" : "accept");
    wxGenericFileCtrlExt* chooser = MakeChooser();
    // One for ".." and 1000 for the even numbers 0 to 1998, whose files hold "accept". The odd
    // ones are asked about as well, hence 2000 calls.
    EXPECT_EQ(chooser->GetFileList()->GetItemCount(), 1 + 1000);
    EXPECT_EQ(g_asked.size(), 2000u);
    Select(chooser, wxS("f1998.quib"));
    EXPECT_TRUE(accept->IsEnabled());
    EXPECT_EQ(chooser->GetPath(), In("f1998.quib"));
}

TEST_F(ChooserTest, HostileEntriesAreNeitherOpenedNorListed) {
    // Larger than the limit, although it would pass the test.
    {
        std::ofstream big(In("big.quib").fn_str(), std::ios::binary);
        big << "accept";
    }
    // The stream is closed by now, so "accept" is in the file before it grows to one byte over the
    // limit. Its first bytes would pass the test; only its size rules it out.
    ASSERT_EQ(::truncate(In("big.quib").fn_str(), static_cast<off_t>(kMaxTestedFileBytes + 1)), 0);
    // Six bytes of "accept" plus the limit less six make exactly the limit, which must still be
    // listed.
    WriteFile(In("limit.quib"), "accept" + std::string(kMaxTestedFileBytes - 6, ' '));
    // A FIFO would block a reader for ever; a device never ends.
    ASSERT_EQ(::mkfifo(In("fifo.quib").fn_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", In("zero.quib").fn_str()), 0);
    // Links: to an accepted file (listed), dangling, and a loop.
    WriteFile(In("target.dat"), "accept");
    // A relative target is resolved from the link's own folder. target.dat does not match the
    // wildcard itself, so the file appears only under the link's name.
    ASSERT_EQ(::symlink("target.dat", In("link.quib").fn_str()), 0);
    ASSERT_EQ(::symlink("missing.dat", In("dangling.quib").fn_str()), 0);
    ASSERT_EQ(::symlink("loop.quib", In("loop.quib").fn_str()), 0);
    // Names beyond ASCII.
    const wxString umlaut = wxString::FromUTF8("M\xC3\xBCller \xE2\x82\xAC.quib");
    WriteFile(In(umlaut), "accept");

    wxGenericFileCtrlExt* chooser = MakeChooser();
    EXPECT_EQ(EntrySet(chooser), (std::set<wxString>{wxS(".."), wxS("limit.quib"), wxS("link.quib"), umlaut}));
    // Absence from the list could also mean tested and refused; this shows that these three never
    // reached the test function.
    for (const std::string& asked : g_asked) {
        EXPECT_EQ(asked.find("big.quib"), std::string::npos);
        EXPECT_EQ(asked.find("fifo.quib"), std::string::npos);
        EXPECT_EQ(asked.find("zero.quib"), std::string::npos);
    }
    Select(chooser, umlaut);
    EXPECT_TRUE(accept->IsEnabled());
    EXPECT_TRUE(wxFileName::FileExists(chooser->GetPath()));
    EXPECT_EQ(chooser->GetPath(), In(umlaut));
}

TEST_F(ChooserTest, UnreadableFilesAndFoldersListNothing) {
    // Permission bits do not stop root, so the modes set below would have no effect.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WriteFile(In("locked.quib"), "accept");
    ASSERT_EQ(::chmod(In("locked.quib").fn_str(), 0), 0);
    WriteFile(In("open.quib"), "accept");
    ASSERT_TRUE(wxFileName::Mkdir(In("closed")));
    WriteFile(In("closed") + wxS("/inside.quib"), "accept");
    // Closed only after inside.quib is written. The mode is restored at the end so that TearDown
    // can empty the folder.
    ASSERT_EQ(::chmod(In("closed").fn_str(), 0), 0);

    wxGenericFileCtrlExt* chooser = MakeChooser();
    // Naming "closed" needs rights on its parent only, so it is listed although it cannot be read;
    // entering it then leaves just "..".
    EXPECT_EQ(EntrySet(chooser), (std::set<wxString>{wxS(".."), wxS("closed"), wxS("open.quib")}));
    chooser->SetDirectory(In("closed"));
    EXPECT_EQ(EntrySet(chooser), (std::set<wxString>{wxS("..")}));
    ::chmod(In("closed").fn_str(), 0755);
}

// Calls the check directly, without a window: an empty path, a missing file, a device and a folder
// are each refused. The size limit is covered through the chooser above.
TEST(TestableFile, OnlyReadableRegularFilesWithinTheLimit) {
    EXPECT_FALSE(IsTestableFile(wxString()));
    EXPECT_FALSE(IsTestableFile(wxS("/nonexistent/file.quib")));
    EXPECT_FALSE(IsTestableFile(wxS("/dev/null")));
    EXPECT_FALSE(IsTestableFile(wxS("/")));
}

}  // namespace
