// The model classes: construction with and without a worker, and the small
// operations' exact payloads, checked at the emulated device.
#include "Emulator.h"
#include "EmulatedEntry.h"
#include "TestSupport.h"
#include "link/Discovery.h"
#include "models/Models.h"
#include "codec/Records.h"
#include "quib_config.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include "OwnerFrame.h"
#include <wx/frame.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// XDG_DATA_HOME pointed at a folder of the test's own while it lives.
class DataHome {
public:
    // The folder itself is not created here, so Exists() later tells whether the code under test
    // made it.
    explicit DataHome(const std::string& name) : path_(testsupport::TempDir() + "/" + name) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        setenv("XDG_DATA_HOME", path_.c_str(), 1);
    }
    // Where the variable was unset before, it is left set but empty, which the XDG base directory
    // rules treat like unset.
    ~DataHome() { setenv("XDG_DATA_HOME", old_.c_str(), 1); }
    const std::string& Path() const { return path_; }
    bool Exists() const { return wxDirExists(wxString::FromUTF8(path_)); }

private:
    std::string path_, old_;
};

// The serial equals the one the tests give the device they plug in, so the entry and the emulated
// device match.
DeviceEntry EntryFor(std::uint16_t productId) { return testsupport::EmulatedEntry(productId, u"4242"); }

// A model on an emulated device, with a quick link.
class DeviceModelTest : public ::testing::Test {
protected:
    // Plugs the device, waits for the link and then clears the packets, so that Last() and the
    // emptiness checks see only what the test itself caused. The timings are set before the model
    // is created, as its worker starts from these shared defaults.
    void Open(std::uint16_t productId) {
        emu::Reset();
        emu::DeviceConfig c;
        c.productId = productId;
        c.serial = u"4242";
        device = emu::Plug(c);
        qdm_device::defaultLinkTiming.readTimeoutMs = 1;
        qdm_device::defaultLinkTiming.closedWaitMs = 5;
        qdm_device::defaultLinkTiming.closedSleepMs = 5;
        model = CreateModelForDevice(owner, nullptr, EntryFor(productId));
        ASSERT_TRUE(model);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model->IsConnected(); }));
        emu::ClearReceivedPackets(device);
    }
    // The model goes first, while the emulator and the short timings are still in place; the short
    // pump then handles events still queued. The timings are static and would otherwise carry over
    // into later tests.
    void TearDown() override {
        model.reset();
        testsupport::PumpFor(5);
        qdm_device::defaultLinkTiming = LinkTiming();
        emu::Reset();
    }
    // With nothing received since the last clear the result is empty, so a comparison with a
    // payload fails instead of reading past the end.
    Bytes Last() {
        auto got = emu::ReceivedPackets(device);
        return got.empty() ? Bytes() : got.back();
    }
    // Declared before model: members are destroyed in reverse order, so the frame outlives the
    // model that was given it.
    OwnerFrame owner;
    int device = 0;
    std::unique_ptr<qdm_device> model;
};

TEST_F(DeviceModelTest, CommandsSendTheirExactPayloads) {
    Open(8);
    // Numbers travel as single bytes, so setting 120 is 0x78. A password packet has 18 bytes: two
    // command bytes and a 16-byte field filled up with 0xFF. The letter é is two bytes in UTF-8
    // but goes out as the single Latin-1 byte 0xE9.
    struct Case { const char* what; std::function<int(qdm_device&)> run; Bytes payload; } cases[] = {
        {"info 0D", [](qdm_device& m) { return m.QueryInfo0D(); }, {0x0D}},
        {"info 2B", [](qdm_device& m) { return m.QueryInfo2B(); }, {0x2B}},
        {"request 120", [](qdm_device& m) { return m.RequestSetting(120); }, {0x03, 0x78}},
        {"vibra 3", [](qdm_device& m) { return m.SendVibraTest(3); }, {0x20, 0x08, 0x03}},
        {"learn", [](qdm_device& m) { return m.StartRfLearn(); }, {0x20, 0x03}},
        {"stop learn", [](qdm_device& m) { return m.StopRfLearn(); }, {0x20, 0x00}},
        {"tone", [](qdm_device& m) { return m.PlayTone(4, 9); }, {0x20, 0x05, 0x04, 0x09}},
        {"test", [](qdm_device& m) { return m.SendTestCommand(0x42); }, {0x20, 0x42}},
        {"contrast", [](qdm_device& m) { return m.PreviewContrast(60); }, {0x29, 60}},
        {"access", [](qdm_device& m) { return m.RequestSessionState(); }, {0x2C, 0xAA}},
        {"end", [](qdm_device& m) { return m.EndSession(); }, {0x2C, 0xDD}},
        {"empty password", [](qdm_device& m) { return m.SendPassword(wxString()); },
         {0x2C, 0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"password \u00e9", [](qdm_device& m) { return m.SendPassword(wxString::FromUTF8("a\xc3\xa9")); },
         {0x2C, 0x55, 'a', 0xE9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // The device goes down after a reboot: keep it last.
        {"reboot", [](qdm_device& m) { return m.RebootDevice(); }, {0x16}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.run(*model), 0) << c.what;
        // Compared without pumping events, so a command must have delivered its packet by the time
        // it returns 0.
        EXPECT_EQ(Last(), c.payload) << c.what;
    }
    // The scan command is queued without waiting.
    EXPECT_EQ(model->PostWifiScanCommand(255), 0);
    // A return of 0 only says the command was queued, so the packet has to be waited for; the
    // argument 255 is its last byte, 0xFF.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Last() == Bytes({0x31, 0x01, 0xFF}); }));
}

TEST_F(DeviceModelTest, PasswordsThatDoNotFitAreRefusedUnsent) {
    Open(10);
    const wxString sixteen(wxT('x'), 16), seventeen(wxT('x'), 17);
    // Sixteen characters fill the field exactly and leave no padding, giving 2 + 16 = 18 bytes.
    // The packets are cleared afterwards so that the final check covers the refused calls alone.
    EXPECT_EQ(model->SendPassword(sixteen), 0);
    EXPECT_EQ(Last().size(), 18u);
    emu::ClearReceivedPackets(device);
    // Three reasons to refuse: one character too many, the euro sign, which Latin-1 lacks, and
    // U+00FF, whose byte could not be told from the 0xFF padding. ChangePassword must check both
    // of its arguments, so each bad value is tried in either place.
    for (const wxString& bad : {seventeen, wxString::FromUTF8("\xe2\x82\xac"), wxString(wxUniChar(0xFF))}) {
        EXPECT_EQ(model->SendPassword(bad), -1);
        EXPECT_EQ(model->ChangePassword(bad, wxT("ok")), -1);
        EXPECT_EQ(model->ChangePassword(wxT("ok"), bad), -1);
    }
    EXPECT_TRUE(emu::ReceivedPackets(device).empty());
}

TEST_F(DeviceModelTest, ChangePasswordSendsBothFieldsAndLeavesTheAnswerToTheDecoder) {
    Open(8);
    // Here -1 does not mean unsent: the packet below did go out. Its 34 bytes are two command
    // bytes and two 16-byte fields, each with two letters and 14 bytes of 0xFF.
    EXPECT_EQ(model->ChangePassword(wxT("ab"), wxT("cd")), -1);
    EXPECT_EQ(model->GetSessionState(), kSessionNone);
    Bytes expected{0x2C, 0xCC, 'a', 'b'};
    expected.insert(expected.end(), 14, 0xFF);
    expected.push_back('c');
    expected.push_back('d');
    expected.insert(expected.end(), 14, 0xFF);
    EXPECT_EQ(Last(), expected);
}

TEST_F(DeviceModelTest, FeaturesFollowTheHardwareCode) {
    Open(10);
    EXPECT_FALSE(model->HasFeature(0)) << "nothing known before packet 61";
    // Unlike feature 0, feature 5 is reported even while the hardware code is still unknown.
    EXPECT_TRUE(model->HasFeature(5));
    // Characters 4-5 "06" give mask 0x1F; 6 '1' GPS, 7 'A' motion, 11 '1' SRD.
    const char code[] = "ABCD061A00210000000000000";
    // Copies 24 of the 25 characters, without the terminator, so the field is no C string that
    // ends by itself.
    memcpy(model->hardwareCode, code, 24);
    EXPECT_TRUE(model->HasFeature(0));
    EXPECT_TRUE(model->HasFeature(2));
    EXPECT_TRUE(model->HasFeature(3));
    EXPECT_TRUE(model->HasFeature(4));
    EXPECT_FALSE(model->HasFeature(6)) << "bit 7 not in mask 0x1F";
    // 0x9F is 0x1F with bit 7 (0x80) added, the bit feature 6 lacked above. Character 13 is set in
    // the same step, and feature 7 must stay off.
    memcpy(model->hardwareCode + 4, "08", 2);  // mask 0x9F
    model->hardwareCode[13] = '1';
    EXPECT_TRUE(model->HasFeature(6));
    EXPECT_FALSE(model->HasFeature(7));
}

// The file service answers through the link: packet 79 decoded by the model
// sends its reply to the device; the model closes the device's files on
// CloseDeviceFiles and when it is destroyed.
TEST_F(DeviceModelTest, FileRequestsAreAnsweredThroughTheLink) {
    const DataHome data("model-files");
    const std::string folder = data.Path() + "/quib_configure/device-files";
    Open(8);
    // Product 8 is a qdm04, which makes the cast to QuibModel valid.
    auto& quib = static_cast<QuibModel&>(*model);
    // Handles count up from the seed, so the first file opened gets 42.
    quib.fileHandleSeed = 41;
    auto decode = [&](const Bytes& p) { model->DecodePacket(p.data(), static_cast<int>(p.size())); };
    // An open request: sub-command 0, name length 5, the name, mode length 1, the mode. The reply
    // repeats the sub-command, then carries the handle and a result as four bytes each, high byte
    // first.
    decode({79, 0, 5, 'l', 'o', 'g', '.', '1', 1, 'w'});
    EXPECT_EQ(Last(), Bytes({0x30, 0, 0, 0, 0, 42, 0, 0, 0, 0}));
    // Writes three bytes to handle 42; the result in the reply is the count written, 3.
    decode({79, 1, 0, 0, 0, 42, 3, 'a', 'b', 'c'});
    EXPECT_EQ(Last(), Bytes({0x30, 1, 0, 0, 0, 42, 0, 0, 0, 3}));
    decode({79, 3, 0, 0, 0, 42});
    EXPECT_EQ(Last(), Bytes({0x30, 3, 0, 0, 0, 42, 0, 0, 0, 0}));
    // Closing the same handle again must fail: the result is -1, sent as four 0xFF bytes.
    decode({79, 3, 0, 0, 0, 42});
    EXPECT_EQ(Last(), Bytes({0x30, 3, 0, 0, 0, 42, 0xFF, 0xFF, 0xFF, 0xFF}));
    emu::ClearReceivedPackets(device);
    decode({79, 2, 0, 0, 0, 42});
    EXPECT_TRUE(emu::ReceivedPackets(device).empty()) << "no reply to an unknown sub-command";
    // Read only after the close above, when the written text has reached the disk.
    std::ifstream in(folder + "/log.1");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "abc");

    // Files the device leaves open are closed by the model.
    decode({79, 0, 1, 'a', 1, 'a'});
    decode({79, 0, 1, 'b', 1, 'a'});
    // The result is the number of files closed, so a second call finds none and returns 0.
    EXPECT_EQ(quib.CloseDeviceFiles(), 2);
    EXPECT_EQ(quib.CloseDeviceFiles(), 0);
    for (int i = 0; i < kHostFileSlots; ++i) decode({79, 0, 1, static_cast<std::uint8_t>('c' + i), 1, 'w'});
    // Byte 5 is the low byte of the handle; a handle of 0 stands for a failed open, so this shows
    // that the last slot could still be filled.
    EXPECT_NE(Last()[5], 0);
    model.reset();
    std::int32_t seed = 0;
    // A second service with the same model id opens a full set of files, which checks that the
    // destroyed model gave its slots back.
    FileService sameClass(ModelId::qdm04, seed);
    for (int i = 0; i < kHostFileSlots; ++i) EXPECT_NE(sameClass.OpenHostFile("n" + std::to_string(i), "w"), 0);
}

TEST_F(DeviceModelTest, Qdm01HasNoFileService) {
    const DataHome data("qdm01-files");
    Open(4);
    // A well-formed open request of the kind product 8 answers; here it must cause neither a reply
    // nor a folder.
    const Bytes request{79, 0, 1, 'x', 1, 'w'};
    model->DecodePacket(request.data(), static_cast<int>(request.size()));
    EXPECT_TRUE(emu::ReceivedPackets(device).empty());
    EXPECT_FALSE(data.Exists());
}

TEST(FileModels, TakeNoFileRequests) {
    const DataHome data("file-model-files");
    OwnerFrame owner;
    DeviceEntry none{};
    qdm03 m(owner, nullptr, none);
    const Bytes request{79, 0, 1, 'x', 1, 'w'};
    m.DecodePacket(request.data(), static_cast<int>(request.size()));
    // Without a device there is no reply to look for, so the absent folder is the evidence that
    // nothing was opened.
    EXPECT_FALSE(data.Exists());
}

TEST(FileModels, HaveNoWorkerAndAnswerEveryFeature) {
    OwnerFrame owner;
    for (std::uint16_t pid : {4, 7, 8, 9, 10, 11}) {
        DeviceEntry none{};
        auto model = CreateModelForDevice(owner, nullptr, EntryFor(pid));
        ASSERT_TRUE(model) << pid;
        // Destroyed straight after creation, with no device plugged in for it.
        model.reset();
        // The same classes for a file: no worker, commands fail at once.
        std::unique_ptr<qdm_device> file = CreateModel(InfoForProductId(pid)->model, owner, nullptr, none);
        EXPECT_FALSE(file->HasWorker());
        EXPECT_FALSE(file->IsConnected());
        EXPECT_TRUE(file->HasFeature(0));
        EXPECT_TRUE(file->HasFeature(9));
        EXPECT_EQ(file->RequestSessionState(), -1);
        // Product 4 reports success for a tone even with no worker to send it; the other classes
        // return -1.
        EXPECT_EQ(file->PlayTone(1, 1), pid == 4 ? 0 : -1);
        EXPECT_EQ(file->GetSessionState(), 0);
        EXPECT_FALSE(file->HasCallNumberLimit());
        EXPECT_TRUE(file->CheckSosEventLimit());
        EXPECT_EQ(file->ListEntryCount(3), 0);
        EXPECT_EQ(file->ListEntryCount(24), 10);
        EXPECT_EQ(file->GetSettingsData()[0], 0);
    }
    emu::Reset();
}

TEST(FileModels, SecondFamilyRenamesOnlyItsOwnCatalogue) {
    OwnerFrame owner;
    DeviceEntry none{};
    // Created before the qdm01 on purpose: if its renaming touched names shared by both classes,
    // the qdm01 built next would show them.
    qdm04 second(owner, nullptr, none);
    qdm01 first(owner, nullptr, none);
    EXPECT_EQ(second.settingNames[27], wxT("QUIB Button remote"));
    EXPECT_EQ(second.settingNames[28], wxT("Wireless remote unit"));
    EXPECT_EQ(first.settingNames[27], wxT("QUIB Button wireless alarm"));
    EXPECT_EQ(first.settingNames[28], wxT("Wireless alert unit"));
}

TEST(FileModels, DeviceNameAndContrast) {
    OwnerFrame owner;
    DeviceEntry none{};
    qdm04 m(owner, nullptr, none);
    // The text takes 17 bytes in UTF-8 but 16 in Latin-1, so it passes only if the limit counts
    // Latin-1 bytes.
    EXPECT_TRUE(m.SetDeviceName(wxString::FromUTF8("Kr\xc3\xbcger 012345678")));  // 16 Latin-1 bytes
    EXPECT_EQ(m.GetDeviceName(), wxString::FromUTF8("Kr\xc3\xbcger 012345678"));
    // The name starts at byte 0 of the settings data, so its third letter, ü, is found at index 2
    // as 0xFC.
    EXPECT_EQ(m.GetSettingsData()[2], 0xFC);
    EXPECT_FALSE(m.SetDeviceName(wxString(wxT('y'), 17)));
    EXPECT_FALSE(m.SetDeviceName(wxString::FromUTF8("\xe2\x82\xac")));
    EXPECT_FALSE(m.SetDeviceName(wxString::FromUTF8("Ha\xc3\xbf")));  // 0xFF would end the name read back
    EXPECT_EQ(m.GetDeviceName(), wxString::FromUTF8("Kr\xc3\xbcger 012345678")) << "refusals keep the old name";
    m.SetContrast(100);
    EXPECT_EQ(m.GetContrast(), 100);

    // qdm01 shows its 25..75 contrast scale as 0..100.
    qdm01 old(owner, nullptr, none);
    // Stored is 25 plus half the slider, and shown is twice the stored value less 25. Slider 51
    // gives 50 after the half is dropped and comes back as 50, so odd positions do not survive the
    // round trip.
    struct Case { int slider; int stored; int shown; } cases[] = {{100, 75, 100}, {51, 50, 50}, {0, 25, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(old.ContrastToStored(c.slider), c.stored);
        EXPECT_EQ(old.StoredToContrast(static_cast<std::uint8_t>(c.stored)), c.shown);
    }
    // Stored bytes outside 25..75 must be held within the scale: by the plain sum 0 would show as
    // -50 and 200 as 350.
    for (int stored : {0, 10, 200, 255}) {
        EXPECT_GE(old.StoredToContrast(static_cast<std::uint8_t>(stored)), 0);
        EXPECT_LE(old.StoredToContrast(static_cast<std::uint8_t>(stored)), 100);
    }
}

TEST(FileModels, SosEventLimitCountsVoiceCallsWithNumbers) {
    OwnerFrame owner;
    DeviceEntry none{};
    qdm04 m(owner, nullptr, none);
    for (int i = 0; i < 4; ++i) {
        SosEventRecord* e = m.Image().Entry<SosEventRecord>(24, i);
        ASSERT_NE(e, nullptr);
        e->eventType = 2;
        // The fourth entry has the voice call type but no number and so must not count; three
        // numbered calls are still within the limit.
        if (i < 3) strcpy(e->phoneNumber, "112");
    }
    EXPECT_TRUE(m.CheckSosEventLimit());
    strcpy(m.Image().Entry<SosEventRecord>(24, 3)->phoneNumber, "110");
    EXPECT_FALSE(m.CheckSosEventLimit());
    // List 24 has ten entries, 0 to 9, so index 10 is the first one refused.
    EXPECT_EQ(m.Image().Entry<SosEventRecord>(24, 10), nullptr);
}

TEST(FileModels, HandleSeedsStayInRange) {
    for (int i = 0; i < 50; ++i) {
        const std::int32_t seed = MakeFileHandleSeed();
        EXPECT_GE(seed, 0);
        // The upper bound is 1073676289, about half the 32-bit maximum, which leaves room for
        // handles to count up from the seed.
        EXPECT_LE(seed, 32767 * 32767);
    }
}

TEST(FileModels, ResponseValueAfterLearningStarts) {
    OwnerFrame owner;
    DeviceEntry none{};
    qdm04 m(owner, nullptr, none);
    EXPECT_EQ(m.GetResponseValue(), 0);
    EXPECT_EQ(m.StartRfLearn(), -1);
    // Starting to learn sets the value to -1 even though the command itself failed for lack of a
    // worker, so an older value cannot pass for a new answer.
    EXPECT_EQ(m.GetResponseValue(), -1);
    // The two bytes after the code are read high byte first: 0x12 and 0x34 give 0x1234.
    const std::uint8_t packet71[] = {71, 0x12, 0x34};
    m.DecodePacket(packet71, 3);
    EXPECT_EQ(m.GetResponseValue(), 0x1234);
}

}  // namespace

namespace {

// Destroys a model at three stages: after a lost and regained link, while connected, and before
// the link came up. The open handle count shows whether the worker let go of the device.
TEST(ModelLifecycle, DestroyedWhileOpenUnpluggedOrNeverConnected) {
    emu::Reset();
    emu::DeviceConfig c;
    c.productId = 11;
    c.serial = u"4242";
    const int device = emu::Plug(c);
    qdm_device::defaultLinkTiming.readTimeoutMs = 1;
    OwnerFrame owner;
    {
        qdm05_94 model(owner, nullptr, EntryFor(11));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model.IsConnected(); }));
        EXPECT_EQ(emu::OpenHandleCount(device), 1);
        EXPECT_EQ(model.RequestSetting(3), 0);
        emu::Unplug(device);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !model.IsConnected(); }));
        EXPECT_EQ(model.RequestSetting(3), -1) << "fails at once while the device is away";
        emu::Replug(device);
        // Asks the worker to look for the device again now that it is back.
        model.RequestDeviceSearch();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model.IsConnected(); }));
        // Gives a command wrongly kept from the time without a device the chance to arrive before
        // the packets are counted.
        testsupport::PumpFor(20);
        int requests = 0;
        // Counts the request for setting 3; the one expected is the request sent before the device
        // was unplugged.
        for (const auto& p : emu::ReceivedPackets(device)) requests += p == Bytes{0x03, 3};
        EXPECT_EQ(requests, 1) << "the refused command never reaches the returning device";
    }
    EXPECT_EQ(emu::OpenHandleCount(device), 0);
    emu::Replug(device);
    {
        qdm05_94 model(owner, nullptr, EntryFor(11));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return model.IsConnected(); }));
    }
    // Read without pumping events, so the device must be closed by the time the destructor
    // returns.
    EXPECT_EQ(emu::OpenHandleCount(device), 0) << "the worker closes the device as it ends";
    { qdm05_94 model(owner, nullptr, EntryFor(11)); }  // destroyed before its worker ran
    testsupport::PumpFor(5);
    qdm_device::defaultLinkTiming = LinkTiming();
    emu::Reset();
}

}  // namespace
