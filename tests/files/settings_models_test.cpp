// The elements of all six models: a save and a load of hostile values in
// every model, and the places where a model's reader takes a value its own
// way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "FileTexts.h"
#include "device/qdm_device.h"
#include "files/SettingsFileKeys.h"
#include "files/SettingsFileTravel.h"
#include "files_support.h"
#include "codec/SettingTables.h"

using filestest::CountOf;
using filestest::Document;
using filestest::HasLine;
using filestest::Line;
using filestest::Settings;
using namespace settingsfile;

namespace {

std::string Attribute(const std::string& name, const std::string& value) {
    // Values never hold a double quote here; the printer's own quoting is tested apart.
    return " " + name + "=\"" + value + "\"";
}

// A text of `length` hostile bytes: entities, bytes below 0x20 and 0x80-0xFE
// (the last ones at its end), never NUL, 0xFF or a character reference.
std::string HostileText(std::mt19937& random, int length) {
    static const std::string special = "&<>'\x01\x09\x0A\x0D\x1F\x7F";
    std::string raw;
    for (int i = 0; i < length; ++i) {
        const unsigned r = random();
        if (i >= length - 3) raw += static_cast<char>(0x80 + r % 0x7F);
        else if (r % 4 == 0) raw += special[r / 4 % special.size()];
        else raw += static_cast<char>('a' + r % 26);
    }
    std::string escaped;
    for (char c : raw) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (b < 0x20) {
            char ref[8];
            std::snprintf(ref, sizeof ref, "&#x%02X;", b);
            escaped += ref;
        } else escaped += c;
    }
    return escaped;
}

// Any value of the attribute's field, the extremes included: a text of any
// length up to as many characters as decoding keeps of it, often that many
// (a PIN: one its editor takes).
std::string HostileValue(std::mt19937& random, ModelId model, const KeyRow& key, const AttrRow& attr) {
    switch (attr.kind) {
    case AttrKind::Text: {
        if (attr.rule == ReadRule::PinCode) return std::to_string(random() % 10) + "00" + std::to_string(random() % 10);
        const auto kept = static_cast<unsigned>(codec::DecodedTextChars(model, key.setting, attr.offset));
        return HostileText(random, static_cast<int>(random() % 3 == 0 ? kept : random() % (kept + 1)));
    }
    case AttrKind::Bits: return std::to_string(random() & ((1u << attr.size) - 1));
    case AttrKind::Int:
        if (attr.size < 4) return std::to_string(random() & ((1u << (8 * attr.size)) - 1));
        return std::to_string(static_cast<std::int32_t>(random()));
    case AttrKind::IPv4: return std::to_string(static_cast<std::int32_t>(random()));
    }
    return "0";
}

// A file of `model` that gives every key it writes, every attribute and
// every list entry a hostile value.
std::string HostileFile(ModelId model) {
    std::mt19937 random(1234 + static_cast<int>(model));
    std::string body;
    const KeyTable keys = AllKeys();
    for (std::size_t k = 0; k < keys.count; ++k) {
        const KeyRow& key = keys.rows[k];
        if (!ModelIn(model, key.models) || (key.flags & kReadOnly)) continue;
        int entries = 1;
        if (key.shape == Shape::List || key.shape == Shape::MuteTone || key.shape == Shape::UiKeyEntry)
            entries = codec::ListEntryCount(model, key.setting);
        for (int i = 0; i < entries; ++i) {
            std::string element = "<" + std::string(key.key);
            if (key.shape != Shape::Scalar && key.shape != Shape::Parts && key.shape != Shape::UiKeyCount)
                element += Attribute("index", std::to_string(i));
            if (key.shape == Shape::UiKeyCount) element += Attribute("value", "200");
            else
                for (int a = 0; a < key.attrCount; ++a)
                    if (ModelIn(model, key.attrs[a].models))
                        element += Attribute(key.attrs[a].name, HostileValue(random, model, key, key.attrs[a]));
            body += element + "/>\n";
        }
    }
    return Document(settingsfile::RootName(model), body);
}

class EveryModel : public ::testing::TestWithParam<ModelId> {};

TEST_P(EveryModel, ASavedFileLoadsBackIntoTheSameImageAndMarksWhatItHolds) {
    const ModelId model = GetParam();
    Settings first(model);
    ASSERT_EQ(first.Read(HostileFile(model)), kLoadOk);
    const std::string saved = first.Print();

    Settings second(model);
    ASSERT_EQ(second.Read(saved), kLoadOk);
    EXPECT_EQ(second.Print(), saved);
    ASSERT_EQ(first.image.Size(), second.image.Size());
    ASSERT_NO_FATAL_FAILURE(ExpectSameSettings(first, second));
    // A file window, which has got nothing but its file, takes the whole
    // file too: every element gives its value whole.
    Settings fresh(model);
    fresh.fileWindow = true;
    fresh.marks.MarkNothingGot();
    std::vector<SkippedElement> skipped;
    ASSERT_EQ(ReadSettings(fresh.Subject(), saved, settingsfile::RootName(model), &skipped), kLoadOk);
    EXPECT_EQ(skipped, std::vector<SkippedElement>{});
    EXPECT_EQ(fresh.Print(), saved);

    // Every key the model writes is in the file, and loading marked it.
    const KeyTable keys = AllKeys();
    for (std::size_t k = 0; k < keys.count; ++k) {
        const KeyRow& key = keys.rows[k];
        if (!ModelIn(model, key.models) || (key.flags & kReadOnly)) continue;
        EXPECT_NE(saved.find("<" + std::string(key.key) + " "), std::string::npos) << key.key;
        if (key.shape != Shape::UiKeyCount) {
            EXPECT_TRUE(second.marks.IsSettingPresent(key.setting)) << key.key;
        }
    }
    // Nothing the files do not carry.
    EXPECT_EQ(saved.find("<device_name"), std::string::npos);
    for (int id : {3, 127}) EXPECT_FALSE(second.marks.IsSettingPresent(id));

    // Its texts go to a device and come back whole.
    const wxString path = wxString::FromUTF8(testsupport::TempDir() + "/hostile-" + ModelName(model) + ".quib");
    ASSERT_TRUE(settingsfile::ReplaceFile(path, saved));
    testsupport::ExpectFileTextsThroughTheDevice(model, path, saved);
}

TEST_P(EveryModel, AFreshModelWritesOnlyTheKeysThatDoNotWaitForPresence) {
    const ModelId model = GetParam();
    Settings fresh(model);
    const std::string text = fresh.Print();
    const KeyTable keys = AllKeys();
    for (std::size_t k = 0; k < keys.count; ++k) {
        const KeyRow& key = keys.rows[k];
        const bool expected = ModelIn(model, key.models) && !(key.flags & kReadOnly) &&
                              !ModelIn(model, key.presentOnly) && key.shape != Shape::UiKeyCount &&
                              key.shape != Shape::UiKeyEntry;
        EXPECT_EQ(text.find("<" + std::string(key.key) + " ") != std::string::npos, expected) << key.key;
    }
    Settings back(model);
    ASSERT_EQ(back.Read(text), kLoadOk);
    EXPECT_EQ(back.Print(), text);
}

TEST_P(EveryModel, FileTestsAndReadersKnowOnlyTheirOwnRoot) {
    const ModelId model = GetParam();
    Settings s(model);
    const std::string text = s.Print();
    for (ModelId other : models::kAllModels) {
        const std::string root = settingsfile::RootName(other);
        EXPECT_EQ(settingsfile::HasRoot(text, root), other == model) << root;
        Settings reader(other);
        EXPECT_EQ(reader.Read(text), other == model ? kLoadOk : kLoadUnreadable) << root;
    }
    // A file that has the root but no settings still passes the file test.
    EXPECT_TRUE(settingsfile::HasRoot("<" + std::string(settingsfile::RootName(model)) + "/>",
                                      settingsfile::RootName(model)));
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::ValuesIn(models::kAllModels),
                         [](const ::testing::TestParamInfo<ModelId>& info) { return ModelName(info.param); });

// ----------------------------------------------------------------- lists

TEST(SettingsFileLists, EntryIndexesOutsideTheListAreSkippedWholeAndNamed) {
    for (const char* index : {"-1", "10", "4294967296", "x9"}) {
        Settings s(ModelId::qdm04);
        std::vector<SkippedElement> skipped;
        ASSERT_EQ(ReadSettings(s.Subject(),
                               Document("QDM04", std::string("<quib_sos_event index=\"") + index +
                                                     "\" value.event_type=\"3\" value.name=\"n\"/>"),
                               "QDM04", &skipped),
                  kLoadOk);
        EXPECT_FALSE(s.marks.HasPendingSettings()) << index;
        EXPECT_EQ(skipped, (std::vector<SkippedElement>{{"quib_sos_event", -1, SkipReason::IndexOfNoEntry}})) << index;
    }
    Settings s(ModelId::qdm04);
    ASSERT_EQ(s.Read(Document("QDM04", "<quib_sos_event index=\"9\" value.event_type=\"3\"/>")), kLoadOk);
    EXPECT_EQ(s.image.Entry<SosEventRecord>(24, 9)->eventType, 3);
    EXPECT_TRUE(s.marks.IsSettingPending(24, 9));
}

// Every server in use is written, as far as the list reaches, and the count
// comes back as it was. A count beyond the list (a device may count more
// servers than the model's list holds) is taken as the list's length, in
// every server, and said; nothing is left.
TEST(SettingsFileLists, AllMessageServersInUseAreWrittenAndTheCountComesBack) {
    for (int count : {0, 1, 3, 4, 5, 9}) {
        Settings s(ModelId::qdm04_92);
        s.image.Entry<MessageServerRecord>(156, 0)->index_max = static_cast<std::uint8_t>(count);
        const std::string text = s.Print();
        const int within = std::min(count, 4);
        EXPECT_EQ(CountOf(text, "<message_servers "), static_cast<std::size_t>(within)) << count;
        Settings back(ModelId::qdm04_92);
        std::vector<SkippedElement> skipped;
        std::vector<CountTaken> taken;
        ASSERT_EQ(ReadSettings(back.Subject(), text, "QDM04_92", &skipped, &taken), kLoadOk);
        EXPECT_EQ(back.image.Entry<MessageServerRecord>(156, 0)->index_max, within) << count;
        EXPECT_EQ(skipped, std::vector<SkippedElement>{}) << count;
        if (count <= 4) {
            EXPECT_EQ(taken, std::vector<CountTaken>{}) << count;
            EXPECT_EQ(back.Print(), text) << count;
            continue;
        }
        EXPECT_EQ(taken, (std::vector<CountTaken>{{156, count, 4}})) << count;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(back.image.Entry<MessageServerRecord>(156, i)->index_max, 4) << count;
        // The count as taken stands in the next file.
        EXPECT_EQ(CountOf(back.Print(), "value.index_max=\"4\""), 4u) << count;
    }
    // qdm03 holds three.
    Settings old(ModelId::qdm03);
    old.image.Entry<MessageServerRecord>(156, 0)->index_max = 4;
    EXPECT_EQ(CountOf(old.Print(), "<message_servers "), 3u);

    // Read out of order, the count is one more than the highest index; a
    // lone entry 1 leaves entry 0's other fields.
    Settings s(ModelId::qdm05_94);
    s.image.Entry<MessageServerRecord>(156, 0)->SetPort(8080);
    ASSERT_EQ(s.Read(Document("QDM05_94", "<message_servers index=\"2\"/><message_servers index=\"1\"/>")), kLoadOk);
    EXPECT_EQ(s.image.Entry<MessageServerRecord>(156, 0)->index_max, 3);
    EXPECT_EQ(s.image.Entry<MessageServerRecord>(156, 0)->Port(), 8080);
    EXPECT_FALSE(s.marks.IsSettingPresent(172)) << "no service number in the file";
}

// A message server left unread (a character the device cannot store, a
// number beyond its field) keeps its place: its entry, its marks and the
// index byte its device sent stay as they were, and it never takes a server
// out of use or brings one into use; the servers read set the count as
// always, and go to the device with it (their device's bytes forgotten). The
// same in every model that counts its servers.
TEST(SettingsFileLists, AMessageServerLeftUnreadKeepsTheCountAndItsEntry) {
    struct Case {
        const char* what;
        int before;             // servers in use before the load
        std::vector<int> read;  // the servers the file gives
        int left;               // the server left unread (-1: none)
        int after;
    } cases[] = {
        {"last", 2, {0}, 1, 2},
        {"middle", 3, {0, 2}, 1, 3},
        {"only", 2, {}, 0, 2},
        {"first", 2, {1}, 0, 2},
        {"only, not in use", 1, {}, 2, 1},
        {"last, not in use", 1, {0}, 1, 1},
        {"none left: the file's servers count", 3, {0}, -1, 1},
    };
    const std::string reasons[] = {"value.server_url=\"a&#8364;\"", "value.server_url=\"Ha&#255;\"",
                                   "value.server_portnum=\"70000\""};
    for (ModelId model : {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94}) {
        for (const Case& c : cases) {
            for (const std::string& reason : reasons) {
                SCOPED_TRACE(std::string(ModelName(model)) + ", " + c.what + ", " + reason);
                Settings s(model);
                for (int i = 0; i < 4; ++i) {
                    auto* server = s.image.Entry<MessageServerRecord>(156, i);
                    std::snprintf(server->server_url, sizeof server->server_url, "old%d", i);
                    server->SetPort(static_cast<std::uint16_t>(100 + i));
                    server->index_max = static_cast<std::uint8_t>(c.before);  // every server gives the count
                    s.marks.MarkSettingReceived(156, i);  // as the device gave them
                    ASSERT_TRUE(s.image.SetDeviceIndexByte(i, 0x11 * c.before));
                }
                const MessageServerRecord keep = *s.image.Entry<MessageServerRecord>(156, std::max(c.left, 0));

                std::string body;
                for (int i = 0; i < 4; ++i) {
                    const bool read = std::find(c.read.begin(), c.read.end(), i) != c.read.end();
                    if (!read && i != c.left) continue;
                    body += "<message_servers index=\"" + std::to_string(i) + "\" value.format=\"1\" " +
                            (read ? "value.server_url=\"new\"" : reason) + "/>";
                }
                std::vector<SkippedElement> skipped;
                const std::string root = settingsfile::RootName(model);
                ASSERT_EQ(ReadSettings(s.Subject(), Document(root, body), root, &skipped), kLoadOk);

                EXPECT_EQ(s.image.Entry<MessageServerRecord>(156, 0)->index_max, c.after);
                for (int i : c.read) {
                    EXPECT_STREQ(s.image.Entry<MessageServerRecord>(156, i)->server_url, "new");
                    EXPECT_EQ(s.image.DeviceIndexByte(i), 0x11 * c.before) << i << ": a load leaves the device's byte";
                }
                if (c.left < 0) {
                    EXPECT_TRUE(skipped.empty());
                    continue;
                }
                EXPECT_EQ(skipped, std::vector<SkippedElement>{SkippedElement("message_servers", c.left)});
                const auto* left = s.image.Entry<MessageServerRecord>(156, c.left);
                EXPECT_EQ(std::memcmp(left, &keep, sizeof keep), 0) << "the entry left unread is as it was";
                EXPECT_EQ(s.image.DeviceIndexByte(c.left), 0x11 * c.before);
                EXPECT_TRUE(s.marks.IsEntryPresent(156, c.left));
                EXPECT_FALSE(s.marks.IsSettingPending(156, c.left));
                // What the window shows and saves is what it held.
                EXPECT_EQ(CountOf(s.Print(), "<message_servers "), static_cast<std::size_t>(std::min(c.after, 3)));
            }
        }
    }
}

// The index bytes of the servers a text holds, in their order.
std::vector<int> ServerIndexBytes(const std::string& text) {
    std::vector<int> bytes;
    const std::string attribute = "value.index_max=\"";
    for (std::size_t at = text.find("<message_servers "); at != std::string::npos;
         at = text.find("<message_servers ", at + 1)) {
        const std::size_t value = text.find(attribute, at);
        bytes.push_back(value == std::string::npos ? -1 : std::atoi(text.c_str() + value + attribute.size()));
    }
    return bytes;
}

// A file whose four servers all give four, one of them left unread (a
// character beyond ISO-8859-1): the servers saved afterwards all give one
// count, that of the servers the window keeps in use, and the saved file
// loads back the same. qdm03 holds three servers (a fourth is beyond its
// list) and keeps their index bytes as the file gives them.
TEST(SettingsFileLists, ServersSavedAfterOneWasLeftUnreadAllGiveOneCount) {
    struct Case {
        const char* what;
        int before;  // servers in use before the load (0: a window opened on the file)
        int left;    // the server left unread
        int count;   // servers in use after the load, in the models that count them
    } cases[] = {
        {"file window, fourth left", 0, 3, 4},
        {"file window, second left", 0, 1, 4},
        {"two in use, fourth left", 2, 3, 4},
        {"four in use, fourth left", 4, 3, 4},
    };
    for (ModelId model : {ModelId::qdm03, ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94}) {
        const bool counts = ModelIn(model, models::kSecondFamily);
        for (const Case& c : cases) {
            if (!counts && &c != &cases[0]) continue;  // qdm03: a window opened on the file
            SCOPED_TRACE(std::string(ModelName(model)) + ", " + c.what);
            Settings s(model);
            for (int i = 0; i < c.before; ++i) {
                auto* server = s.image.Entry<MessageServerRecord>(156, i);
                server->index_max = static_cast<std::uint8_t>(c.before);  // as the device gives them
                std::snprintf(server->server_url, sizeof server->server_url, "old%d", i);
                s.marks.MarkSettingReceived(156, i);
            }
            std::string body;
            for (int i = 0; i < 4; ++i)
                body += "<message_servers index=\"" + std::to_string(i) +
                        "\" value.index_max=\"4\" value.format=\"1\" value.server_portnum=\"" +
                        std::to_string(8000 + i) + "\" value.server_url=\"" +
                        (i == c.left ? "new&#8364;" : "new" + std::to_string(i)) + "\"/>";
            std::vector<SkippedElement> skipped;
            const std::string root = settingsfile::RootName(model);
            ASSERT_EQ(ReadSettings(s.Subject(), Document(root, body), root, &skipped), kLoadOk);
            ASSERT_EQ(skipped.size(), 1u);

            const std::string saved = s.Print();
            const int servers = counts ? c.count : 3;
            const int count = counts ? c.count : 4;  // qdm03: as the file gives it
            EXPECT_EQ(ServerIndexBytes(saved), std::vector<int>(servers, count));

            Settings back(model);
            ASSERT_EQ(back.Read(saved), kLoadOk);
            for (int i = 0; i < servers; ++i)
                EXPECT_EQ(std::memcmp(back.image.Entry<MessageServerRecord>(156, i),
                                      s.image.Entry<MessageServerRecord>(156, i), sizeof(MessageServerRecord)),
                          0)
                    << "server " << i;
            EXPECT_EQ(back.Print(), saved);
        }
    }
}

// A server the file counts (entry 0's "value.index_max", or where entry 0
// gives none, the count the other servers give) but does not give as an
// entry of the list: its element gives an index that is no entry
// ("2147483648", a character beyond ISO-8859-1, none at all), its name is
// damaged, or it is not in the file; the last server, or one or two between
// those the file gives. The file's count is the servers in use, however
// many of them it gives (the servers in use before reach no further than
// it); the load names the message servers, once, for
// why a server was left (the element left, which may have been it, or none
// given); the server's entry stays as it was, and the servers saved
// afterwards all give one count. One the window held only out of use is no
// server in use of the window's: it is not got, and a save leaves it out.
TEST(SettingsFileLists, ServersTheFileCountsButDoesNotGiveKeepTheServersInUse) {
    struct Case {
        const char* what;
        std::string from, to;  // the elements of `servers`, changed from `from` to `to` ("": the line gone)
        int before;            // servers in use before the load (0: a window opened on the file)
        int after;             // servers in use after it
        bool named;
        SkipReason reason = SkipReason::Unstorable;
        std::vector<int> servers = {3};
    } cases[] = {
        {"index beyond any entry", "index=\"3\"", "index=\"2147483648\"", 4, 4, true, SkipReason::IndexOfNoEntry},
        {"index of a wide character", "index=\"3\"", "index=\"&#8364;\"", 4, 4, true},
        {"no index", "index=\"3\" ", "", 4, 4, true, SkipReason::NoIndex},
        {"its name damaged", "<message_servers index=\"3\"", "<message_servres index=\"3\"", 4, 4, true,
         SkipReason::NotGiven},
        {"not in the file", "", "", 4, 4, true, SkipReason::NotGiven},
        {"not in the file, file window", "", "", 0, 4, true, SkipReason::NotGiven},
        {"the servers read reach further", "index=\"3\"", "index=\"2147483648\"", 2, 4, true,
         SkipReason::IndexOfNoEntry},
        {"every server given", "index=\"3\"", "index=\"3\"", 2, 4, false},
        // Between the servers the file gives.
        {"the third not in the file", "", "", 4, 4, true, SkipReason::NotGiven, {2}},
        {"the third not in the file, file window", "", "", 0, 4, true, SkipReason::NotGiven, {2}},
        {"the second not in the file, two in use", "", "", 2, 4, true, SkipReason::NotGiven, {1}},
        {"the second and third not in the file", "", "", 4, 4, true, SkipReason::NotGiven, {1, 2}},
        {"the second and the last not in the file", "", "", 4, 4, true, SkipReason::NotGiven, {1, 3}},
        {"the third's name damaged", "<message_servers index=\"2\"", "<message_servres index=\"2\"", 4, 4, true,
         SkipReason::NotGiven, {2}},
        {"the third's index beyond any entry", "index=\"2\"", "index=\"2147483648\"", 2, 4, true,
         SkipReason::IndexOfNoEntry, {2}},
        {"the third without an index", "index=\"2\" ", "", 4, 4, true, SkipReason::NoIndex, {2}},
    };
    for (ModelId model : {ModelId::qdm04, ModelId::qdm04_92, ModelId::qdm04_93, ModelId::qdm05_94}) {
        // The file: four servers in use.
        Settings source(model);
        for (int i = 0; i < 4; ++i) {
            auto* server = source.image.Entry<MessageServerRecord>(156, i);
            server->index_max = 4;
            server->SetPort(static_cast<std::uint16_t>(8000 + i));
            std::snprintf(server->server_url, sizeof server->server_url, "new%d", i);
        }
        const std::string written = source.Print();
        // The same file whose server 0 gives no count.
        const std::string firstCount = "<message_servers index=\"0\" value.index_max=\"4\"";
        std::string uncounted = written;
        ASSERT_NE(uncounted.find(firstCount), std::string::npos);
        uncounted.replace(uncounted.find(firstCount), firstCount.size(), "<message_servers index=\"0\"");
        const std::pair<const char*, const std::string*> files[] = {{"", &written},
                                                                   {", server 0 giving no count", &uncounted}};
        for (const Case& c : cases) {
            for (const auto& [how, file] : files) {
                SCOPED_TRACE(std::string(ModelName(model)) + ", " + c.what + how);
                std::string text = *file;
                for (int changed : c.servers) {
                    const std::size_t at = text.find("<message_servers index=\"" + std::to_string(changed) + "\"");
                    ASSERT_NE(at, std::string::npos);
                    const std::size_t lineStart = text.rfind('\n', at) + 1, lineEnd = text.find('\n', at) + 1;
                    if (c.from.empty()) {
                        text.erase(lineStart, lineEnd - lineStart);
                    } else {
                        const std::size_t from = text.find(c.from, at);
                        text.replace(from, c.from.size(), c.to);
                    }
                }
                Settings s(model);
                for (int i = 0; i < 4; ++i) {
                    auto* server = s.image.Entry<MessageServerRecord>(156, i);
                    server->index_max = static_cast<std::uint8_t>(c.before);
                    std::snprintf(server->server_url, sizeof server->server_url, "old%d", i);
                    if (i < c.before) s.marks.MarkSettingReceived(156, i);
                }
                MessageServerRecord kept[4];
                for (int i = 0; i < 4; ++i) kept[i] = *s.image.Entry<MessageServerRecord>(156, i);
                std::vector<SkippedElement> skipped;
                const std::string root = settingsfile::RootName(model);
                ASSERT_EQ(ReadSettings(s.Subject(), text, root, &skipped), kLoadOk);

                EXPECT_EQ(s.image.Entry<MessageServerRecord>(156, 0)->index_max, c.after);
                for (int i = 0; i < 4; ++i) {
                    const auto* server = s.image.Entry<MessageServerRecord>(156, i);
                    const bool left = c.named && std::find(c.servers.begin(), c.servers.end(), i) != c.servers.end();
                    if (!left) {
                        EXPECT_STREQ(server->server_url, ("new" + std::to_string(i)).c_str());
                        EXPECT_TRUE(s.marks.IsSettingPending(156, i)) << i;
                        continue;
                    }
                    EXPECT_STREQ(server->server_url, kept[i].server_url) << "server " << i << " is as it was";
                    EXPECT_EQ(server->Port(), kept[i].Port());
                    EXPECT_FALSE(s.marks.IsSettingPending(156, i));
                }
                const std::vector<SkippedElement> named{{"message_servers", -1, c.reason}};
                EXPECT_EQ(skipped, c.named ? named : std::vector<SkippedElement>{});
                // A save gives the servers in use the window has: those the
                // file gave, and those it held in use before; one the file
                // counts and does not give that the window held out of use is
                // not the window's.
                std::size_t saved = 0;
                for (int i = 0; i < c.after; ++i) {
                    const bool left = c.named && std::find(c.servers.begin(), c.servers.end(), i) != c.servers.end();
                    if (!left || i < c.before) ++saved;
                    EXPECT_EQ(s.marks.IsEntryNotGot(156, i), left && i >= c.before) << "server " << i;
                }
                EXPECT_EQ(ServerIndexBytes(s.Print()), std::vector<int>(saved, c.after));
            }
        }
    }
}

// qdm03 keeps its three servers whatever entry 0's count says: all three are
// written, and the count comes back as the file holds it.
TEST(SettingsFileLists, Qdm03SavesAndLoadsAllThreeServersWhateverTheCount) {
    for (int count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        Settings s(ModelId::qdm03);
        for (int i = 0; i < 3; ++i) {
            auto* server = s.image.Entry<MessageServerRecord>(156, i);
            server->index_max = static_cast<std::uint8_t>(i == 0 ? count : 0x11 * i);
            server->format = 1;
            server->protocol = static_cast<std::uint8_t>(i);
            server->SetPort(static_cast<std::uint16_t>(8000 + i));
            server->SetMessages(0x01020304u * (i + 1));
            std::snprintf(server->server_url, sizeof server->server_url, "server%d.example.org", i);
        }
        const std::string text = s.Print();
        EXPECT_EQ(CountOf(text, "<message_servers "), 3u);
        Settings back(ModelId::qdm03);
        ASSERT_EQ(back.Read(text), kLoadOk);
        EXPECT_EQ(std::memcmp(back.Field(156), s.Field(156), s.image.FieldSize(156)), 0);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(back.marks.IsSettingPending(156, i)) << i;
        EXPECT_EQ(back.Print(), text);
    }
}

// A backup number holds as many characters as a write carries and the
// device keeps, 24 (the field's 25th byte ends it); a longer one is left.
TEST(SettingsFileLists, ServiceNumbersGoWithTheirMarksAndFillTheirField) {
    Settings s(ModelId::qdm04_93);
    // The window holds four servers in use.
    for (int i = 0; i < 4; ++i) s.image.Entry<MessageServerRecord>(156, i)->index_max = 4;
    auto* server = s.image.Entry<MessageServerRecord>(156, 1);
    std::memset(server->service_number, 'z', sizeof server->service_number);
    std::vector<SkippedElement> skipped;
    ASSERT_EQ(ReadSettings(s.Subject(),
                           Document("QDM04_93", "<message_servers index=\"1\" value.service_number=\"" +
                                                    std::string(25, '7') + "\"/>"),
                           "QDM04_93", &skipped),
              kLoadOk);
    EXPECT_EQ(skipped, (std::vector<SkippedElement>{{"message_servers", 1}}));
    EXPECT_EQ(server->service_number[0], 'z');
    EXPECT_FALSE(s.marks.HasPendingSettings());
    ASSERT_EQ(s.Read(Document("QDM04_93", "<message_servers index=\"1\" value.service_number=\"" +
                                              std::string(24, '7') + "\"/>")),
              kLoadOk);
    EXPECT_EQ(std::string(server->service_number, sizeof server->service_number),
              std::string(24, '7') + std::string(1, '\0'));
    EXPECT_TRUE(s.marks.IsSettingPending(172, 1));
    EXPECT_TRUE(s.marks.IsSettingPending(156, 1));
    // Written only for the entries whose service number is known.
    const std::string text = s.Print();
    EXPECT_EQ(CountOf(text, "value.service_number"), 1u);
}

TEST(SettingsFileLists, EnvironmentsAreWrittenWhenKnownAndMarkTheTones) {
    Settings s(ModelId::qdm04_92);
    EXPECT_EQ(CountOf(s.Print(), "<environment "), 0u);
    ASSERT_EQ(s.Read(Document("QDM04_92", "<environment index=\"5\" value.earp_volume=\"4\" value.vibra_usage=\"1\" "
                                          "value.tone=\"3\"/>"
                                          "<environment index=\"6\" value.earp_volume=\"4\"/>")),
              kLoadOk);
    EXPECT_EQ(s.known, 1u << 5);
    EXPECT_TRUE(s.marks.IsSettingPending(157, 5));
    EXPECT_TRUE(s.marks.IsSettingPending(159, 0)) << "a window that has the tones takes the file's";
    EXPECT_FALSE(s.marks.IsSettingPresent(157) && s.marks.IsEntryPresent(157, 6));
    const std::string text = s.Print();
    EXPECT_TRUE(HasLine(text, "environment index=\"5\" value.earp_volume=\"4\" value.tone_volume=\"0\" "
                              "value.vibra_usage=\"1\" value.light_usage=\"0\" value.tone=\"3\""));
    // qdm03 writes all six, environments 0 and 1 without a tone.
    Settings old(ModelId::qdm03);
    const std::string oldText = old.Print();
    EXPECT_EQ(CountOf(oldText, "<environment "), 6u);
    EXPECT_NE(oldText.find("<environment index=\"1\" value.earp_volume=\"0\" value.tone_volume=\"0\" "
                           "value.vibra_usage=\"0\" value.light_usage=\"0\" value.tone=\"255\" />"),
              std::string::npos);
}

// The tones of the environments are one value on the device. A load gives
// them when the window had got them (the file's tones change the window's)
// or when the file gives the tone of every environment that has one (from
// the third to the last); an element without its tone gives none. Else the
// records keep the window's tones, nothing marks them and they stay not got,
// and the tones are named when the file gave any environment that has one.
TEST(SettingsFileLists, ALoadGivesTheTonesWholeOrToAWindowThatHasThem) {
    // Environments `from`..`to`, environment i from 2 on with tone i - 1, the
    // first two with none (255), and those in `toneless` without a tone.
    const auto Environments = [](int from, int to, std::vector<int> toneless = {}) {
        std::string body;
        for (int i = from; i <= to; ++i) {
            body += "<environment index=\"" + std::to_string(i) + "\" value.earp_volume=\"4\"";
            if (std::find(toneless.begin(), toneless.end(), i) == toneless.end())
                body += " value.tone=\"" + std::to_string(i < 2 ? 255 : i - 1) + "\"";
            body += "/>";
        }
        return body;
    };
    enum class Window { HasTones, ReadNamedThem, New };
    const SkippedElement tones("environment", -1, SkipReason::TonesInPart, 159);
    const struct {
        const char* what;
        ModelId model;
        Window window;
        std::string body;
        std::vector<int> tones;  // environments 2..last afterwards (the window's are 9)
        std::vector<SkippedElement> skipped;
    } cases[] = {
        {"every environment, a new window", ModelId::qdm04, Window::New, Environments(0, 6), {1, 2, 3, 4, 5}, {}},
        {"every environment, qdm03", ModelId::qdm03, Window::New, Environments(0, 5), {1, 2, 3, 4}, {}},
        {"every environment of a qdm04_92 (six)", ModelId::qdm04_92, Window::ReadNamedThem, Environments(0, 5),
         {1, 2, 3, 4}, {}},
        {"the environments that have a tone", ModelId::qdm04_93, Window::New, Environments(2, 6), {1, 2, 3, 4, 5}, {}},
        {"six of seven, a read named the tones", ModelId::qdm04, Window::ReadNamedThem, Environments(0, 5),
         {9, 9, 9, 9, 9}, {tones}},
        {"six of seven, a new window", ModelId::qdm04_93, Window::New, Environments(0, 5), {9, 9, 9, 9, 9}, {tones}},
        {"the last missing, qdm04_92", ModelId::qdm04_92, Window::New, Environments(0, 4), {9, 9, 9, 9}, {tones}},
        {"one environment", ModelId::qdm03, Window::New, Environments(3, 3), {9, 9, 9, 9}, {tones}},
        {"six of seven, a window that has the tones", ModelId::qdm04, Window::HasTones, Environments(0, 5),
         {1, 2, 3, 4, 9}, {}},
        {"an element without its tone", ModelId::qdm04, Window::New, Environments(0, 6, {4}), {9, 9, 9, 9, 9},
         {tones}},
        {"an element without its tone, a window that has the tones", ModelId::qdm04, Window::HasTones,
         Environments(2, 6, {4}), {1, 2, 9, 4, 5}, {}},
        {"no element gives a tone", ModelId::qdm04, Window::HasTones, Environments(2, 3, {2, 3}), {9, 9, 9, 9, 9}, {}},
        // A file that gives no tone at all says nothing of the tones (a save
        // of a window without them gives its environments so).
        {"no element gives a tone, a new window", ModelId::qdm04, Window::New, Environments(2, 3, {2, 3}),
         {9, 9, 9, 9, 9}, {}},
        {"only environments without a tone of their own", ModelId::qdm04, Window::New, Environments(0, 1),
         {9, 9, 9, 9, 9}, {}},
        {"an environment left unread", ModelId::qdm04, Window::New,
         Environments(0, 5) + "<environment index=\"6\" value.vibra_usage=\"2\" value.tone=\"5\"/>", {9, 9, 9, 9, 9},
         {{"environment", 6}, tones}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s(c.model);
        const int count = codec::EnvironmentCount(c.model);
        for (int i = 2; i < count; ++i) s.image.Entry<EnvironmentRecord>(157, i)->tone = 9;
        if (c.window == Window::New) s.marks.MarkNothingGot();
        if (c.window == Window::ReadNamedThem) s.marks.MarkSettingNotArrived(159, 0);
        std::vector<SkippedElement> skipped;
        ASSERT_EQ(ReadSettings(s.Subject(), Document(settingsfile::RootName(c.model), c.body),
                               settingsfile::RootName(c.model), &skipped),
                  kLoadOk);
        std::vector<int> now;
        for (int i = 2; i < count; ++i) now.push_back(s.image.Entry<EnvironmentRecord>(157, i)->tone);
        EXPECT_EQ(now, c.tones);
        EXPECT_EQ(skipped, c.skipped);
        const bool given = c.tones != std::vector<int>(c.tones.size(), 9);
        EXPECT_EQ(s.marks.IsSettingPending(159, 0), given);
        EXPECT_EQ(s.marks.IsEntryNotGot(159, 0), !given && c.window != Window::HasTones);
        EXPECT_EQ(s.marks.IsSettingPending(157, 3), c.body.find("index=\"3\"") != std::string::npos)
            << "an environment the file gives is taken, whatever becomes of the tones";
    }
}

TEST(SettingsFileLists, AssistanceTextsAndTypesTravelTogether) {
    Settings s(ModelId::qdm03);
    auto* entry = s.image.Entry<AssistanceNumberRecord>(58, 2);
    std::strcpy(entry->text, "old");
    entry->smsType = 2;
    ASSERT_EQ(s.Read(Document("QDM03", "<ass_number index=\"2\" value.ASS_call_number=\"1\" "
                                       "value.ASS_SMS_number=\"2\" value.type=\"1\"/>")),
              kLoadOk);
    EXPECT_STREQ(entry->callNumber, "1");
    EXPECT_STREQ(entry->text, "old");
    EXPECT_EQ(entry->smsType, 2) << "no type without its text";
    EXPECT_TRUE(s.marks.IsSettingPending(58, 2));
    EXPECT_FALSE(s.marks.IsSettingPresent(173));
    EXPECT_EQ(CountOf(s.Print(), "value.ASS_text"), 0u) << "qdm03 writes a text only when it has it";

    ASSERT_EQ(s.Read(Document("QDM03", "<ass_number index=\"2\" value.ASS_text=\"new\" value.type=\"1\"/>")),
              kLoadOk);
    EXPECT_STREQ(entry->text, "new");
    EXPECT_EQ(entry->smsType, 1);
    EXPECT_TRUE(s.marks.IsSettingPending(173, 2));
    EXPECT_EQ(CountOf(s.Print(), "value.ASS_text"), 1u) << "only the text of the entry the window has";
    // The second family writes the assistance numbers it has, each with its
    // text and type when it has them; qdm01 has none.
    Settings later(ModelId::qdm04);
    EXPECT_EQ(CountOf(later.Print(), "<ass_number "), 0u) << "a device sends only the numbers it holds";
    later.marks.MarkSettingReceived(58, 1);
    later.marks.MarkSettingReceived(58, 3);
    later.marks.MarkSettingReceived(173, 3);
    const std::string text = later.Print();
    EXPECT_EQ(CountOf(text, "<ass_number "), 2u);
    EXPECT_EQ(CountOf(text, "value.ASS_text"), 1u);
    EXPECT_NE(text.find("<ass_number index=\"3\""), std::string::npos);
    EXPECT_EQ(CountOf(Settings(ModelId::qdm01).Print(), "value.ASS_text"), 0u);
}

TEST(SettingsFileLists, UiKeysNeedTheirCountFirstAndNeverExceedTheModel) {
    Settings s(ModelId::qdm04);
    std::vector<SkippedElement> skipped;
    ASSERT_EQ(ReadSettings(s.Subject(),
                           Document("QDM04", "<ui_button_function.button_function index=\"0\" value=\"3\"/>"
                                             "<ui_button_function.num_of_buttons value=\"255\"/>"
                                             "<ui_button_function.button_function value=\"7\"/>"
                                             "<ui_button_function.button_function index=\"1\" value=\"4\"/>"
                                             "<ui_button_function.button_function index=\"2\" value=\"5\"/>"
                                             "<ui_button_function.num_of_buttons value=\"1\"/>"),
                           "QDM04", &skipped),
              kLoadOk);
    EXPECT_EQ(skipped,
              (std::vector<SkippedElement>{{"ui_button_function.button_function", 0, SkipReason::IndexOfNoEntry},
                                           {"ui_button_function.button_function", -1, SkipReason::NoIndex},
                                           {"ui_button_function.button_function", -1, SkipReason::IndexOfNoEntry}}))
        << "the keys before the count, without an index and beyond the model's are named, each for its "
           "reason: the first as the key it gives";
    ASSERT_EQ(s.image.UiKeyCount(), codec::ListEntryCount(ModelId::qdm04, 181));
    EXPECT_EQ(s.image.UiKeys()[0], 0) << "a key before the count, or without an index, is skipped";
    EXPECT_EQ(s.image.UiKeys()[1], 4);
    EXPECT_FALSE(s.marks.IsEntryPresent(181, 0));
    EXPECT_TRUE(s.marks.IsSettingPending(181, 1));
    EXPECT_FALSE(s.marks.IsEntryPresent(181, 2));
    const std::string text = s.Print();
    EXPECT_TRUE(HasLine(text, "ui_button_function.num_of_buttons value=\"2\""));
    EXPECT_TRUE(HasLine(text, "ui_button_function.button_function index=\"1\" value=\"4\""));
}

TEST(SettingsFileLists, MuteButtonToneHasItsMarkerAndOneEntryPerEnvironment) {
    Settings s(ModelId::qdm05_94);
    EXPECT_EQ(s.Print().find("environment_button_tone_mute"), std::string::npos);
    s.image.SetMuteButtonTone(0, true);
    std::vector<SkippedElement> skipped;
    ASSERT_EQ(ReadSettings(s.Subject(),
                           Document("QDM05_94", "<environment_button_tone_mute/>"
                                                "<environment_button_tone_mute index=\"3\" value=\"7\"/>"),
                           "QDM05_94", &skipped),
              kLoadOk);
    EXPECT_TRUE(skipped.empty());
    EXPECT_TRUE(s.image.MuteButtonTone(0)) << "the marker gives no entry";
    EXPECT_FALSE(s.marks.IsEntryPresent(187, 0));
    EXPECT_TRUE(s.image.MuteButtonTone(3));
    EXPECT_TRUE(s.marks.IsSettingPending(187, 3));
    const std::string text = s.Print();
    EXPECT_TRUE(HasLine(text, "environment_button_tone_mute"));
    EXPECT_EQ(CountOf(text, "<environment_button_tone_mute index="), 6u);
    EXPECT_TRUE(HasLine(text, "environment_button_tone_mute index=\"3\" value=\"1\""));
}

// ------------------------------------------------------- model differences

TEST(SettingsFileModels, StatusMessagePartsAbsentAreKeptOrClearedByModel) {
    struct Case {
        ModelId model;
        std::uint8_t expected;  // from 0xFF with only "value.docked" = 1 ... and low battery 2
    } cases[] = {
        {ModelId::qdm04, 0xFF},    {ModelId::qdm04_93, 0xFF}, {ModelId::qdm04_92, 0xFF},
        {ModelId::qdm05_94, 0x90}, {ModelId::qdm01, 0x90},    {ModelId::qdm03, 0x90},
    };
    for (const Case& c : cases) {
        Settings s(c.model);
        s.Field(14)[0] = 0xFF;
        const std::string root = settingsfile::RootName(c.model);
        ASSERT_EQ(s.Read(Document(root, "<status_messages value.docked=\"1\"/>")), kLoadOk);
        EXPECT_EQ(s.Field(14)[0], c.expected) << root;
        EXPECT_TRUE(s.marks.IsSettingPending(14, 0));
        s.Field(14)[0] = 0;
        ASSERT_EQ(s.Read(Document(root, "<status_messages value.low_battery=\"2\" value.mandown_prealarm=\"1\"/>")),
                  kLoadOk);
        const bool hasPreAlarm = c.model == ModelId::qdm04 || c.model == ModelId::qdm04_93 ||
                                 c.model == ModelId::qdm04_92;
        EXPECT_EQ(s.Field(14)[0], 0x40 | (hasPreAlarm ? 0x80 : 0)) << root;
    }
}

// An element that lacks a part of its own setting (entry) which the reader
// keeps as the window holds it (an absent text; an absent part where the
// model keeps absent parts, as the qdm04 twins and qdm04_92 keep the
// pre-alarm bit that a first-family file lacks) loads into a window that
// has got that setting (entry): the window keeps its part. Into a window
// that has not got it (a new window, a read that named it) the element is
// left whole and named: the window would give the device a part nobody
// gave. A missing attribute of another setting (an assistance number's text
// and type, a server's service number), or an absent number that the model
// reads as 0, is no such part.
TEST(SettingsFileModels, AnElementThatGivesPartOfItsValueLoadsOnlyIntoAWindowThatHasIt) {
    enum class Window { Has, New, ReadNamed };
    const std::string status = "<status_messages value.mandownOnOff=\"1\" value.power_off=\"0\" value.power_on=\"0\" "
                               "value.undocked=\"0\" value.docked=\"0\" value.low_battery=\"1\"";
    const std::string sos = "<quib_sos_event index=\"3\" value.event_type=\"2\" value.phone_number=\"+49170\" "
                            "value.event_retries=\"3\" value.event_group=\"1\"";
    const std::string server = "<message_servers index=\"0\" value.index_max=\"1\" value.format=\"1\" "
                               "value.protocol=\"0\" value.server_portnum=\"80\" value.messages=\"7\"";
    const struct {
        const char* what;
        ModelId model;
        Window window;
        std::string body;
        int id, entry;    // the element's setting (entry)
        bool given;       // loaded, else left and named
        int statusAfter;  // the status byte after the load (-1: not asked)
    } cases[] = {
        {"status without the pre-alarm bit, a window that has it", ModelId::qdm04, Window::Has, status + "/>", 14, 0,
         true, 0xA1},
        {"status without the pre-alarm bit, a new window", ModelId::qdm04, Window::New, status + "/>", 14, 0, false,
         0x80},
        {"status without the pre-alarm bit, a read named it", ModelId::qdm04_93, Window::ReadNamed, status + "/>", 14,
         0, false, 0x80},
        {"status without the pre-alarm bit, qdm04_92, a new window", ModelId::qdm04_92, Window::New, status + "/>", 14,
         0, false, 0x80},
        {"status with the pre-alarm bit, a new window", ModelId::qdm04, Window::New,
         status + " value.mandown_prealarm=\"0\"/>", 14, 0, true, 0x21},
        {"status without docked, a model that reads it 0", ModelId::qdm03, Window::New,
         "<status_messages value.mandownOnOff=\"1\" value.low_battery=\"1\"/>", 14, 0, true, -1},
        // qdm05_94's packets carry the pre-alarm bit, its files do not.
        {"status of a model whose files lack the pre-alarm bit, a window that has it", ModelId::qdm05_94,
         Window::Has, status + "/>", 14, 0, true, 0xA1},
        {"status of a model whose files lack the pre-alarm bit, a new window", ModelId::qdm05_94, Window::New,
         status + "/>", 14, 0, false, 0x80},
        {"status of a model whose files lack the pre-alarm bit, a read named it", ModelId::qdm05_94,
         Window::ReadNamed, status + "/>", 14, 0, false, 0x80},
        {"status without docked, a model that keeps it", ModelId::qdm04_93, Window::New,
         "<status_messages value.mandownOnOff=\"1\" value.low_battery=\"1\" value.mandown_prealarm=\"0\"/>", 14, 0,
         false, 0x80},
        {"an SOS event without its name, a window that has it", ModelId::qdm04, Window::Has, sos + "/>", 24, 3, true,
         -1},
        {"an SOS event without its name, a new window", ModelId::qdm03, Window::New, sos + "/>", 24, 3, false, -1},
        {"an SOS event without its name, a read named the event", ModelId::qdm01, Window::ReadNamed, sos + "/>", 24, 3,
         false, -1},
        {"an SOS event with its name, a new window", ModelId::qdm04, Window::New, sos + " value.name=\"Anna\"/>", 24,
         3, true, -1},
        {"the easy-mode texts without one, a window that has them", ModelId::qdm04, Window::Has,
         "<easy_mode_texts value.gsm_text=\"fGSM\" value.gps_text=\"fGPS\"/>", 190, 0, true, -1},
        {"the easy-mode texts without one, a new window", ModelId::qdm04_93, Window::New,
         "<easy_mode_texts value.gsm_text=\"fGSM\" value.bat_text=\"fBAT\"/>", 190, 0, false, -1},
        {"an assistance number without its SMS number, a new window", ModelId::qdm04, Window::New,
         "<ass_number index=\"1\" value.ASS_call_number=\"112\" value.ASS_text=\"t\" value.type=\"1\"/>", 58, 1,
         false, -1},
        {"an assistance number without its text and type, a new window", ModelId::qdm04, Window::New,
         "<ass_number index=\"1\" value.ASS_call_number=\"112\" value.ASS_SMS_number=\"113\"/>", 58, 1, true, -1},
        {"a server without its service number, a new window", ModelId::qdm04_92, Window::New,
         server + " value.server_url=\"u\"/>", 156, 0, true, -1},
        {"a server without its address, a new window", ModelId::qdm04_92, Window::New,
         server + " value.service_number=\"1\"/>", 156, 0, false, -1},
        {"a white-list entry without its number, a read named it", ModelId::qdm04, Window::ReadNamed,
         "<white_list index=\"5\" value.actions_allowed.LOC=\"1\"/>", 59, 5, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ModelName(c.model)) + ", " + c.what);
        Settings s(c.model);
        // What the window holds, got or not.
        s.Field(14)[0] = 0x80;  // the pre-alarm bit, where the model has it
        std::snprintf(s.image.Entry<SosEventRecord>(24, 3)->name, sizeof SosEventRecord::name, "window");
        if (s.image.FieldSize(190) >= sizeof(EasyModeTexts)) {
            auto* texts = reinterpret_cast<EasyModeTexts*>(s.Field(190));
            std::snprintf(texts->gps_text, sizeof texts->gps_text, "wGPS");
            std::snprintf(texts->bat_text, sizeof texts->bat_text, "wBAT");
        }
        if (c.window == Window::New) s.marks.MarkNothingGot();
        if (c.window == Window::ReadNamed) s.marks.MarkSettingNotArrived(c.id, c.entry);
        const std::vector<std::uint8_t> before(s.image.Data(), s.image.Data() + s.image.Size());
        std::vector<SkippedElement> skipped;
        const std::string root = settingsfile::RootName(c.model);
        ASSERT_EQ(ReadSettings(s.Subject(), Document(root, c.body), root, &skipped), kLoadOk);

        EXPECT_EQ(s.marks.IsSettingPending(c.id, c.entry), c.given);
        EXPECT_EQ(s.marks.IsEntryNotGot(c.id, c.entry), !c.given && c.window != Window::Has);
        if (c.statusAfter >= 0) {
            EXPECT_EQ(s.Field(14)[0], c.statusAfter);
        }
        if (c.given) {
            EXPECT_EQ(skipped, std::vector<SkippedElement>{});
            continue;
        }
        const bool list = codec::ListEntryCount(c.model, c.id) > 0;
        const std::string name = c.body.substr(1, c.body.find(' ') - 1);
        const SkippedElement left(name, list ? c.entry : -1, SkipReason::GivenInPart);
        EXPECT_EQ(skipped, std::vector<SkippedElement>{left});
        EXPECT_TRUE(std::equal(before.begin(), before.end(), s.image.Data())) << "the element changed nothing";
        EXPECT_FALSE(s.marks.HasPendingSettings());
    }

    // Into a window that has them, the window keeps the parts the file lacks.
    Settings s(ModelId::qdm04);
    std::snprintf(s.image.Entry<SosEventRecord>(24, 3)->name, sizeof SosEventRecord::name, "window");
    auto* texts = reinterpret_cast<EasyModeTexts*>(s.Field(190));
    std::snprintf(texts->bat_text, sizeof texts->bat_text, "wBAT");
    ASSERT_EQ(s.Read(Document("QDM04", sos + "/><easy_mode_texts value.gsm_text=\"fGSM\" value.gps_text=\"fGPS\"/>")),
              kLoadOk);
    EXPECT_STREQ(s.image.Entry<SosEventRecord>(24, 3)->phoneNumber, "+49170");
    EXPECT_STREQ(s.image.Entry<SosEventRecord>(24, 3)->name, "window");
    EXPECT_STREQ(texts->gsm_text, "fGSM");
    EXPECT_STREQ(texts->bat_text, "wBAT");
}

// A file that gives a value once in part and once whole gives it: a new
// window takes the whole element, whichever comes first, and names nothing.
// An element that cannot be stored either is named for that.
TEST(SettingsFileModels, AnElementInPartBesideTheWholeOneOrUnstorableIsNamedOnlyWhereNothingGaveIt) {
    const std::string part = "<quib_sos_event index=\"2\" value.event_type=\"2\" value.phone_number=\"1\"/>";
    const std::string whole = "<quib_sos_event index=\"2\" value.event_type=\"2\" value.phone_number=\"2\" "
                              "value.name=\"n\"/>";
    const std::string unstorable = "<quib_sos_event index=\"2\" value.phone_number=\"3\" value.event_retries=\"300\"/>";
    const struct {
        std::string body;
        std::vector<SkippedElement> skipped;
        const char* number;  // entry 2's afterwards
    } cases[] = {
        {part + whole, {}, "2"},
        {whole + part, {}, "1"},
        {unstorable, {{"quib_sos_event", 2}}, ""},
        {part + unstorable, {{"quib_sos_event", 2, SkipReason::GivenInPart}, {"quib_sos_event", 2}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Settings s(ModelId::qdm04);
        s.marks.MarkNothingGot();
        std::vector<SkippedElement> skipped;
        ASSERT_EQ(ReadSettings(s.Subject(), Document("QDM04", c.body), "QDM04", &skipped), kLoadOk);
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_STREQ(s.image.Entry<SosEventRecord>(24, 2)->phoneNumber, c.number);
        EXPECT_EQ(s.marks.IsSettingPending(24, 2), c.skipped.empty());
    }
}

TEST(SettingsFileModels, ReaderRulesOfSingleValues) {
    struct Case {
        ModelId model;
        const char* element;
        int id;
        int expected;
    } cases[] = {
        {ModelId::qdm04, "QS_activation_method_timeout value=\"1\"", 16, 1},
        {ModelId::qdm04_93, "QS_activation_method_timeout value=\"1\"", 16, 1},
        {ModelId::qdm04_92, "QS_activation_method_timeout value=\"1\"", 16, 1},
        {ModelId::qdm01, "QS_activation_method_timeout value=\"1\"", 16, 1},
        {ModelId::qdm04_92, "Show_beacon_name value=\"5\"", 177, 1},
        {ModelId::qdm04, "QS_MD_freefall_en value=\"253\"", 166, 253},  // kept as a device keeps it
        {ModelId::qdm04_92, "QS_MD_impact_en value=\"2\"", 167, 2},
        {ModelId::qdm04_93, "ripcord_cancel_enabled value=\"9\"", 169, 1},
        {ModelId::qdm05_94, "MD_prealarm_cancel value=\"0\"", 180, 0},
        {ModelId::qdm04_92, "ui_battery_warning_mode value=\"3\"", 197, 0},
        {ModelId::qdm04_92, "ui_battery_warning_mode value=\"255\"", 197, 0},
        {ModelId::qdm04_92, "ui_battery_warning_mode value=\"2\"", 197, 2},
        // The AGNSS mode is taken as it stands, also beyond its labels.
        {ModelId::qdm01, "AGPS_usage value=\"5\"", 120, 5},
        {ModelId::qdm04_93, "AGPS_usage value=\"2\"", 120, 2},
        {ModelId::qdm04_92, "AGPS_usage value=\"3\"", 120, 3},
        {ModelId::qdm03, "AGPS_usage value=\"255\"", 120, 255},
        {ModelId::qdm04_93, "amber_alert value.mode=\"2\"", 131, 2 << 2},  // all four mode bits
        {ModelId::qdm04, "amber_alert value.mode=\"15\" value.ack_needed=\"1\"", 131, 0x3D},
        {ModelId::qdm04_93, "ble_beacon_scan_enable value=\"7\"", 194, 7},
    };
    for (const Case& c : cases) {
        Settings s(c.model);
        s.Field(c.id)[0] = 0xC0;
        const std::string root = settingsfile::RootName(c.model);
        ASSERT_EQ(s.Read(Document(root, std::string("<") + c.element + "/>")), kLoadOk);
        EXPECT_EQ(s.Field(c.id)[0], (c.expected & 0xFF) | (c.id == 131 ? 0xC0 : 0)) << root << " " << c.element;
        EXPECT_TRUE(s.marks.IsSettingPending(c.id, 0)) << c.element;
    }
}

TEST(SettingsFileModels, DateFormatKeepsFourBitsInBothTwins) {
    for (ModelId model : {ModelId::qdm04, ModelId::qdm04_93}) {
        Settings s(model);
        const std::string root = settingsfile::RootName(model);
        ASSERT_EQ(s.Read(Document(root, "<display_settings value.show.display_date=\"8\" "
                                        "value.show.display_clock=\"4\" value.time_offset=\"-3600\"/>")),
                  kLoadOk);
        auto* display = reinterpret_cast<DisplaySettings*>(s.Field(164));
        EXPECT_EQ(display->show, 0x84) << root;
        EXPECT_EQ(display->TimeOffset(), -3600);
        EXPECT_TRUE(HasLine(s.Print(), "display_settings value.display_on_time=\"0\" value.show.display_clock=\"4\" "
                                       "value.show.display_date=\"8\" value.clock_show_time=\"0\" "
                                       "value.time_offset=\"-3600\" value.timezone=\"0\" value.clock_contrast=\"0\" "
                                       "value.orientation=\"0\" value.dst=\"0\""));
    }
}

// The GPRS id holds as many characters as the device keeps: its whole field,
// 25, on every model (qdm04_92 and qdm05_94 too); a longer one is left.
TEST(SettingsFileModels, GprsIdKeepsAsManyCharactersAsItsField) {
    for (ModelId model : models::kAllModels) {
        Settings s(model);
        const std::string root = settingsfile::RootName(model);
        const std::size_t kept = 25;
        ASSERT_EQ(s.Read(Document(root, "<GPRS_id value=\"" + std::string(kept, 'g') + "\"/>")), kLoadOk);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Field(45)), kept), std::string(kept, 'g')) << root;
        std::vector<SkippedElement> skipped;
        ASSERT_EQ(ReadSettings(s.Subject(), Document(root, "<GPRS_id value=\"" + std::string(kept + 1, 'h') + "\"/>"),
                               root, &skipped),
                  kLoadOk);
        EXPECT_EQ(skipped, std::vector<SkippedElement>{"GPRS_id"}) << root;
        EXPECT_EQ(s.Field(45)[0], 'g');
    }
}

TEST(SettingsFileModels, KeysOfOneTwinOnlyAreSkippedByTheOther) {
    Settings s(ModelId::qdm04_93);
    ASSERT_EQ(s.Read(Document("QDM04", "<amber_alert_deactivation_phonenum value=\"1\"/>"
                                       "<amber_alert_automatimodetime value=\"1\"/><call_timeout value=\"9\"/>"),
                     "QDM04"),
              kLoadOk);
    EXPECT_FALSE(s.marks.IsSettingPresent(135));
    EXPECT_FALSE(s.marks.IsSettingPresent(137));
    EXPECT_TRUE(s.marks.IsSettingPending(30, 0));
    // amber_alert_call_num: only when present in qdm04, always in qdm04_93.
    EXPECT_EQ(Settings(ModelId::qdm04).Print().find("amber_alert_call_num"), std::string::npos);
    EXPECT_NE(Settings(ModelId::qdm04_93).Print().find("amber_alert_call_num"), std::string::npos);
}

TEST(SettingsFileModels, AnOlderModelsFileIsReadUnderItsRootWithTheReadersKeys) {
    Settings old(ModelId::qdm01);
    old.Field(5)[0] = 7;  // generic sound level: qdm01 only
    bytes::PutLE16(old.Field(30), 45);
    old.PutText(139, "server");
    const std::string text = old.Print();
    Settings s(ModelId::qdm04_92);
    EXPECT_EQ(s.Read(text), kLoadUnreadable);
    ASSERT_EQ(s.Read(text, "QDM01"), kLoadOk);
    EXPECT_EQ(bytes::GetLE16(s.Field(30)), 45);
    EXPECT_TRUE(s.marks.IsSettingPending(30, 0));
    EXPECT_FALSE(s.marks.IsSettingPresent(5));
    EXPECT_FALSE(s.marks.IsSettingPresent(139));
}

// An older model's file read under its root follows the same rules: what
// does not fit the reading model is left and named, the rest is read.
TEST(SettingsFileModels, AnOlderModelsFileLeavesAndNamesWhatDoesNotFit) {
    Settings s(ModelId::qdm04);
    bytes::PutLE16(s.Field(30), 7);
    std::vector<SkippedElement> skipped;
    ASSERT_EQ(ReadSettings(s.Subject(),
                           Document("QDM01", "<call_timeout value=\"70000\"/><white_list index=\"99\"/>"
                                             "<GPRS_APN value=\"Ha&#255;\"/><generic_sound_level value=\"999\"/>"
                                             "<lost_GSM_beep value=\"9\"/>"),
                           "QDM01", &skipped),
              kLoadOk);
    EXPECT_EQ(skipped, (std::vector<SkippedElement>{"call_timeout", {"white_list", -1, SkipReason::IndexOfNoEntry},
                                                     "GPRS_APN"}))
        << "a key the reading model lacks is not named";
    EXPECT_EQ(bytes::GetLE16(s.Field(30)), 7);
    EXPECT_FALSE(s.marks.IsSettingPresent(30));
    EXPECT_FALSE(s.marks.IsSettingPresent(59));
    EXPECT_TRUE(s.marks.IsSettingPending(6, 0));
}

// The setting an element name stands for, as the model's table has it.
TEST(SettingsFileModels, ElementNamesGiveTheirSetting) {
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm04, "call_timeout"), 30);
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm04, "message_servers"), 156);
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm04, "ui_button_function.num_of_buttons"), 181);
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm04, "ui_button_function.button_function"), 181);
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm01, "generic_sound_level"), 5);
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm04, "generic_sound_level"), -1) << "qdm01 only";
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm04_93, "amber_alert_automatimodetime"), -1);
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm05_94, "AGPS_file_server_portnum"), 152);
    EXPECT_EQ(SettingIdOfElement(ModelId::qdm04, "no_such_key"), -1);
}

TEST(SettingsFileModels, ExtraServerKeysAreReadByAllAndWrittenByNone) {
    for (ModelId model : models::kAllModels) {
        Settings s(model);
        ASSERT_EQ(s.Read(Document(settingsfile::RootName(model),
                                  "<AGPS_file_server_url value=\"u\"/><AGPS_file_server_portnum value=\"65535\"/>"
                                  "<AGPS_file_name value=\"n\"/><AGPS_serverpass/>")),
                  kLoadOk);
        EXPECT_EQ(s.TextOf(151), "u");
        EXPECT_EQ(bytes::GetLE16(s.Field(152)), 65535);
        for (int id : {151, 152, 153}) EXPECT_TRUE(s.marks.IsSettingPending(id, 0)) << id;
        EXPECT_FALSE(s.marks.IsSettingPresent(154)) << "a text without value";
        EXPECT_EQ(s.Print().find("AGPS_file"), std::string::npos);
    }
}

// Every bit a model's packets carry of a setting its files give in parts is
// an attribute of the model's files, or a row of the bits its files do not
// carry: an element without it gives only part of the value.
TEST(SettingsFileTravel, EveryBitThePacketsCarryIsInTheFilesOrNamedAsNotInThem) {
    const KeyTable keys = AllKeys();
    const codec::BitTable bits = codec::AllBitRows();
    for (ModelId model : models::kAllModels) {
        for (std::size_t k = 0; k < keys.count; ++k) {
            const KeyRow& key = keys.rows[k];
            if (key.shape != Shape::Parts || !ModelIn(model, key.models)) continue;
            const TravelRow* notInFiles = FindTravel(model, key.setting, Travel::NotInFiles);
            for (std::size_t b = 0; b < bits.count; ++b) {
                const codec::BitRow& bit = bits.rows[b];
                if (bit.id != key.setting || !ModelIn(model, bit.models)) continue;
                bool inFiles = false;
                for (int a = 0; a < key.attrCount; ++a) {
                    const AttrRow& attr = key.attrs[a];
                    inFiles = inFiles || (ModelIn(model, attr.models) && attr.kind == AttrKind::Bits &&
                                          attr.shift == bit.imageShift && attr.size == bit.width);
                }
                const unsigned mask = ((1u << bit.width) - 1) << bit.imageShift;
                const bool named = notInFiles && (notInFiles->mask & mask) == mask;
                EXPECT_NE(inFiles, named) << ModelName(model) << " " << key.key << " bit " << int(bit.imageShift);
            }
        }
    }
}

// A hand-made file of environments 0-3 with their tones: a file window,
// whose file is its only source, gives them back with their tones; the
// window of a device that has not got the tones gives the environments
// without the tones of their own (2 and 3). Both loads name the tones.
TEST(SettingsFileLists, AFileWindowGivesBackTheEnvironmentsAndTheTonesItsFileGave) {
    const auto Environment = [](int i, bool tone) {
        return "environment index=\"" + std::to_string(i) +
               "\" value.earp_volume=\"3\" value.tone_volume=\"4\" value.vibra_usage=\"1\" value.light_usage=\"0\"" +
               (tone ? " value.tone=\"" + std::to_string(i + 5) + "\"" : std::string());
    };
    std::string body;
    for (int i = 0; i < 4; ++i) body += Line(Environment(i, true));
    for (bool fileWindow : {true, false}) {
        SCOPED_TRACE(fileWindow ? "a file window" : "a device window");
        Settings s(ModelId::qdm04);
        s.fileWindow = fileWindow;
        s.marks.MarkNothingGot();
        std::vector<SkippedElement> skipped;
        ASSERT_EQ(ReadSettings(s.Subject(), Document("QDM04", body), "QDM04", &skipped), kLoadOk);
        EXPECT_EQ(skipped, (std::vector<SkippedElement>{{"environment", -1, SkipReason::TonesInPart, 159}}));
        std::vector<std::uint8_t> leftOut;
        const std::string printed = PrintSettings(s.Subject(), &leftOut);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(HasLine(printed, Environment(i, fileWindow || i < 2))) << i;
        EXPECT_EQ(CountOf(printed, "<environment "), 4u);
        EXPECT_TRUE(std::find(leftOut.begin(), leftOut.end(), 159) != leftOut.end());
        // Loaded again, the file window's save gives what it gave.
        if (!fileWindow) continue;
        Settings again(ModelId::qdm04);
        again.fileWindow = true;
        again.marks.MarkNothingGot();
        ASSERT_EQ(again.Read(printed), kLoadOk);
        EXPECT_EQ(again.Print(), printed);
    }
}

}  // namespace
