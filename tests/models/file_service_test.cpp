// The device-driven file service: requests and their exact replies, the name
// and mode rules, the table of ten files per model class, handles, and that
// nothing is ever written outside the device-files folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "TestSupport.h"
#include "codec_rig.h"
#include "models/FileService.h"

using namespace codectest;
namespace fs = std::filesystem;

namespace {

// Points XDG_DATA_HOME at a folder of the test's own under the process's
// private temporary directory, and restores it afterwards.
class FileServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_DATA_HOME");
        hadDataHome = old != nullptr;
        if (old) oldDataHome = old;
        root = fs::path(testsupport::TempDir()) /
               (std::string("fs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        folder = root / "data" / "quib_configure" / "device-files";
    }
    void TearDown() override {
        if (hadDataHome)
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    static Bytes Open(const std::string& name, const std::string& mode) {
        Bytes p{79, 0, static_cast<std::uint8_t>(name.size())};
        p.insert(p.end(), name.begin(), name.end());
        p.push_back(static_cast<std::uint8_t>(mode.size()));
        p.insert(p.end(), mode.begin(), mode.end());
        return p;
    }
    static Bytes Handle(std::int32_t h) {
        const auto u = static_cast<std::uint32_t>(h);
        return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16),
                static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
    }
    static Bytes Append(std::int32_t h, const std::string& data) {
        Bytes p = Cat({{79, 1}, Handle(h), {static_cast<std::uint8_t>(data.size())}});
        p.insert(p.end(), data.begin(), data.end());
        return p;
    }
    static Bytes Close(std::int32_t h) { return Cat({{79, 3}, Handle(h)}); }

    // The reply to a request given as exactly its bytes (a read past them is
    // caught by the sanitizer build).
    static std::string Ask(FileService& service, const Bytes& request) {
        std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[request.empty() ? 1 : request.size()]);
        std::copy(request.begin(), request.end(), copy.get());
        return ToHex(service.HandleRequest(copy.get(), static_cast<int>(request.size())));
    }
    static std::string Reply(std::uint8_t sub, std::int32_t handle, std::int32_t result) {
        return ToHex(Cat({{0x30, sub}, Handle(handle), Handle(result)}));
    }

    // Every path below the test's root, relative to it.
    std::set<std::string> Tree() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            out.insert(fs::relative(e.path(), root).string());
        return out;
    }
    std::set<std::string> FolderFiles() const {
        std::set<std::string> out;
        if (!fs::exists(folder)) return out;
        for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
        return out;
    }
    std::string Contents(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path root, folder;
    bool hadDataHome = false;
    std::string oldDataHome;
    std::int32_t seed = 1000;
};

}  // namespace

// A whole conversation: every request with the exact reply it gets.
TEST_F(FileServiceTest, RequestsAndTheirReplies) {
    FileService service(ModelId::qdm04, seed);
    const struct {
        const char* what;
        Bytes request;
        std::string reply;
    } steps[] = {
        {"open: the seed plus one", Open("log.txt", "w"), Reply(0, 1001, 0)},
        {"open: consecutive handles", Open("data.bin", "ab"), Reply(0, 1002, 0)},
        {"append", Append(1001, "hello"), Reply(1, 1001, 5)},
        {"append again", Append(1001, " world"), Reply(1, 1001, 6)},
        {"append nothing", Append(1002, ""), Reply(1, 1002, 0)},
        {"append to handle 0", Append(0, "x"), Reply(1, 0, 0)},
        {"append to an unknown handle", Append(0x1234, "x"), Reply(1, 0x1234, 0)},
        {"close", Close(1001), Reply(3, 1001, 0)},
        {"close the same handle again", Close(1001), Reply(3, 1001, -1)},
        {"append to a closed handle", Append(1001, "late"), Reply(1, 1001, 0)},
        {"close handle 0", Close(0), Reply(3, 0, -1)},
        {"close an unknown handle", Close(-5), Reply(3, -5, -1)},
        {"sub-command 2: no reply", {79, 2, 0, 0, 3, 0xE9}, ""},
        {"sub-command 4: no reply", {79, 4}, ""},
        {"sub-command 255: no reply", {79, 255, 1, 2, 3}, ""},
        {"no sub-command: no reply", {79}, ""},
        // Requests cut short by the packet's end get the failure reply.
        {"open without a name length", {79, 0}, Reply(0, 0, 0)},
        {"open with a name cut short", {79, 0, 5, 'a', 'b'}, Reply(0, 0, 0)},
        {"open without a mode length", {79, 0, 1, 'a'}, Reply(0, 0, 0)},
        {"open with a mode cut short", {79, 0, 1, 'a', 2, 'w'}, Reply(0, 0, 0)},
        {"append without a whole handle", {79, 1, 0, 0, 3}, Reply(1, 0, 0)},
        {"append without a length", Cat({{79, 1}, Handle(1002)}), Reply(1, 1002, 0)},
        {"append with data cut short", Cat({{79, 1}, Handle(1002), {5, 'a', 'b', 'c', 'd'}}), Reply(1, 1002, 0)},
        {"close without a whole handle", {79, 3, 0, 0, 3}, Reply(3, 0, -1)},
        {"close of the second file", Close(1002), Reply(3, 1002, 0)},
    };
    for (const auto& s : steps) EXPECT_EQ(Ask(service, s.request), s.reply) << s.what;
    EXPECT_EQ(Contents("log.txt"), "hello world");
    EXPECT_EQ(Contents("data.bin"), "") << "nothing of the cut-short append was written";
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"log.txt", "data.bin"}));
    EXPECT_EQ(seed, 1002);
    EXPECT_EQ(service.OpenCount(), 0);
}

TEST_F(FileServiceTest, ModesWriteAndAppend) {
    FileService service(ModelId::qdm03, seed);
    for (const char* mode : {"w", "wb", "wt"}) {
        const std::int32_t h = service.OpenHostFile("f", mode);
        ASSERT_NE(h, 0) << mode;
        EXPECT_EQ(service.WriteHostFile(h, reinterpret_cast<const std::uint8_t*>(mode), 1), 1);
        EXPECT_EQ(service.CloseHostFile(h), 0);
        EXPECT_EQ(Contents("f"), "w") << "\"w\" starts the file afresh";
    }
    for (const char* mode : {"a", "ab", "at"}) {
        const std::int32_t h = service.OpenHostFile("f", mode);
        ASSERT_NE(h, 0) << mode;
        EXPECT_EQ(service.WriteHostFile(h, reinterpret_cast<const std::uint8_t*>(mode), 1), 1);
        EXPECT_EQ(service.CloseHostFile(h), 0);
    }
    EXPECT_EQ(Contents("f"), "waaa");
    // A NUL terminator counted in a name's or mode's length is no part of it.
    const std::string expected = Reply(0, seed + 1, 0);
    EXPECT_EQ(Ask(service, {79, 0, 4, 'n', 'u', 'l', 0, 2, 'a', 0}), expected);
    EXPECT_TRUE(FolderFiles().count("nul"));
    // Files and folder are private.
    struct stat st;
    ASSERT_EQ(stat((folder / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Names and modes that could reach outside the folder, or that are not
// plain text, or modes that read: refused, and nothing appears anywhere.
TEST_F(FileServiceTest, HostileNamesAndModesCreateNothing) {
    FileService service(ModelId::qdm04_92, seed);
    ASSERT_NE(service.OpenHostFile("first", "w"), 0);  // the folder exists from here on
    const std::set<std::string> before = Tree();
    const std::string names[] = {
        "../x", "a/b", "a\\b", "C:x", "/etc/passwd", "..", "...", ".", "", std::string("a\0b", 3),
        "a\x01" "b", "tab\t", "new\nline", "del\x7F", "c1\x85", "\x9F", std::string(256, 'n'),
    };
    for (const std::string& name : names) {
        EXPECT_EQ(service.OpenHostFile(name, "w"), 0) << ToHex(Bytes(name.begin(), name.end()));
        if (name.size() < 120) {
            EXPECT_EQ(Ask(service, Open(name, "w")), Reply(0, 0, 0)) << ToHex(Bytes(name.begin(), name.end()));
        }
    }
    const std::string modes[] = {"r", "r+", "w+", "a+", "ab+", "wb+", "rw", "x", "", "W", "wx", "bw",
                                 std::string("w\0b", 3), std::string(100, 'w')};
    for (const std::string& mode : modes) {
        EXPECT_EQ(service.OpenHostFile("m", mode), 0) << mode;
        EXPECT_EQ(Ask(service, Open("m", mode)), Reply(0, 0, 0)) << mode;
    }
    // A mode over 99 bytes is refused even when it starts like a good one.
    EXPECT_EQ(Ask(service, Open("m", "w" + std::string(99, 't'))), Reply(0, 0, 0));
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(service.OpenCount(), 1);
}

TEST_F(FileServiceTest, NamesAreLatin1TextStoredAsUtf8) {
    FileService service(ModelId::qdm04, seed);
    ASSERT_NE(service.OpenHostFile("caf\xE9.txt", "w"), 0);
    ASSERT_NE(service.OpenHostFile(".hidden", "w"), 0);
    ASSERT_NE(service.OpenHostFile("a..b", "w"), 0);
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"caf\xC3\xA9.txt", ".hidden", "a..b"}));
}

TEST_F(FileServiceTest, TenFilesPerModelClass) {
    FileService service(ModelId::qdm04, seed);
    std::set<std::int32_t> handles;
    for (int i = 0; i < kHostFileSlots; ++i) {
        const std::int32_t h = service.OpenHostFile("f" + std::to_string(i), "w");
        ASSERT_NE(h, 0) << i;
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 10u);
    EXPECT_EQ(Ask(service, Open("eleventh", "w")), Reply(0, 0, 0));
    EXPECT_FALSE(FolderFiles().count("eleventh"));
    // Another class has a table of its own.
    std::int32_t otherSeed = 7;
    FileService other(ModelId::qdm05_94, otherSeed);
    EXPECT_EQ(other.OpenHostFile("other", "w"), 8);
    // After one close the next open succeeds.
    EXPECT_EQ(service.CloseHostFile(*handles.begin()), 0);
    EXPECT_NE(service.OpenHostFile("eleventh", "w"), 0);
}

// Models of one class built in the same second share a seed: their handles
// still differ, and each reaches only its own files.
TEST_F(FileServiceTest, HandlesAreUniqueAmongOpenFiles) {
    std::int32_t seedA = 5000, seedB = 5000;
    FileService a(ModelId::qdm03, seedA), b(ModelId::qdm03, seedB);
    const std::int32_t ha = a.OpenHostFile("a", "w");
    const std::int32_t hb = b.OpenHostFile("b", "w");
    EXPECT_EQ(ha, 5001);
    EXPECT_EQ(hb, 5002);
    const std::uint8_t byte = 'x';
    EXPECT_EQ(b.WriteHostFile(ha, &byte, 1), 0) << "another model's file";
    EXPECT_EQ(b.CloseHostFile(ha), -1);
    EXPECT_EQ(a.WriteHostFile(ha, &byte, 1), 1);
    EXPECT_EQ(a.CloseHostFile(ha), 0);
    // Seeds at the ends of the range: 0 is skipped, the count wraps.
    std::int32_t minusOne = -1, top = INT32_MAX;
    FileService c(ModelId::qdm03, minusOne), d(ModelId::qdm03, top);
    EXPECT_EQ(c.OpenHostFile("c", "w"), 1);
    EXPECT_EQ(d.OpenHostFile("d", "w"), INT32_MIN);
}

// Files a model leaves open are closed when it ends (or its link is lost),
// so they cannot take the table's slots for good.
TEST_F(FileServiceTest, AModelsFilesCloseWithIt) {
    {
        FileService leaky(ModelId::qdm04_93, seed);
        for (int i = 0; i < kHostFileSlots; ++i) ASSERT_NE(leaky.OpenHostFile("leak" + std::to_string(i), "a"), 0);
        EXPECT_EQ(leaky.OpenCount(), 10);
    }
    std::int32_t next = 0;
    FileService service(ModelId::qdm04_93, next);
    for (int i = 0; i < kHostFileSlots; ++i) ASSERT_NE(service.OpenHostFile("g" + std::to_string(i), "w"), 0);
    EXPECT_EQ(service.CloseAll(), 10);
    EXPECT_EQ(service.OpenCount(), 0);
    EXPECT_EQ(service.CloseAll(), 0);
    EXPECT_NE(service.OpenHostFile("again", "w"), 0);
}

// What others may have put into the folder under an accepted name: a
// symbolic link, a FIFO, a second name of another file, a directory.
TEST_F(FileServiceTest, PlantedEntriesAreRefused) {
    FileService service(ModelId::qdm04, seed);
    ASSERT_NE(service.OpenHostFile("first", "w"), 0);
    const fs::path outside = root / "outside.txt";
    { std::ofstream(outside) << "keep"; }
    fs::create_symlink(outside, folder / "link.txt");
    fs::create_symlink(root / "absent.txt", folder / "dangling.txt");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_hard_link(outside, folder / "hard.txt");
    fs::create_directory(folder / "dir");
    for (const char* name : {"link.txt", "dangling.txt", "pipe", "hard.txt", "dir"}) {
        for (const char* mode : {"w", "a"}) EXPECT_EQ(service.OpenHostFile(name, mode), 0) << name << " " << mode;
    }
    std::ifstream in(outside);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
    EXPECT_FALSE(fs::exists(root / "absent.txt"));
    EXPECT_EQ(service.OpenCount(), 1);
}

TEST_F(FileServiceTest, TheFolderItselfMustBeOurs) {
    // A folder that is a symbolic link to elsewhere is not used.
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(folder.parent_path());
    fs::create_directory_symlink(elsewhere, folder);
    FileService service(ModelId::qdm04, seed);
    EXPECT_EQ(service.OpenHostFile("x", "w"), 0);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    // A real folder with loose permissions is made private.
    fs::remove(folder);
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    EXPECT_NE(service.OpenHostFile("x", "w"), 0);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FileServiceTest, WhereTheFolderLies) {
    EXPECT_EQ(DeviceFilesFolder(), folder.string());
    const std::string home = std::getenv("HOME");
    setenv("XDG_DATA_HOME", "relative/data", 1);  // only an absolute path counts
    EXPECT_EQ(DeviceFilesFolder(), home + "/.local/share/quib_configure/device-files");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DeviceFilesFolder(), home + "/.local/share/quib_configure/device-files");
    setenv("XDG_DATA_HOME", (root / "trailing/").c_str(), 1);
    EXPECT_EQ(DeviceFilesFolder(), (root / "trailing" / "quib_configure" / "device-files").string());
}

// Arbitrary requests: nothing read past the packet, nothing outside the
// folder, every reply well-formed.
TEST_F(FileServiceTest, ArbitraryRequests) {
    FileService service(ModelId::qdm04, seed);
    std::uint32_t state = 99;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(state >> 16);
    };
    for (int round = 0; round < 3000; ++round) {
        Bytes p(1 + next() % 40);
        for (auto& b : p) b = next() % 3 ? static_cast<std::uint8_t>('a' + next() % 26) : next();
        p[0] = 79;
        if (p.size() > 1) p[1] = next() % 5;
        if (p.size() > 2 && p[1] == 0) p[2] = next() % 10;
        const std::string reply = Ask(service, p);
        EXPECT_TRUE(reply.empty() || reply.size() == 29u) << reply;
    }
    service.CloseAll();
    for (const std::string& path : Tree()) {
        EXPECT_TRUE(path == "data" || path.rfind("data/quib_configure", 0) == 0) << path;
    }
}
