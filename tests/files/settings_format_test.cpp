// The printed form of a settings file and the reader's general rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/qdm_device.h"
#include "files_support.h"

using filestest::CountOf;
using filestest::Document;
using filestest::HasLine;
using filestest::Settings;

namespace {

std::string Golden(const char* name) {
    std::ifstream in(std::string(QUIB_TEST_DATA_DIR) + "/files/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SettingsFileFormat, FreshQdm03WithAFewValuesPrintsTheGoldenFile) {
    Settings s(ModelId::qdm03);
    s.PutText(4, "1234");                               // full, no terminator
    s.PutText(25, "SOS & \"help\" <now> it's\x01");      // every escape
    s.PutText(26, "Caf\xE9 B\xE4r");                     // ISO-8859-1 bytes, raw
    bytes::PutLE32(s.Field(55), 0xFFFFFFFFu);            // prints -1
    std::memcpy(s.Field(52), "\xC0\xA8\x01\x02", 4);     // 192.168.1.2 as one signed number
    s.Field(14)[0] = 0xFF;                               // all parts, bit 7 not in the file
    auto* server = s.image.Entry<MessageServerRecord>(156, 0);
    server->index_max = 2;
    std::strcpy(server->server_url, "example.org");
    s.marks.MarkSettingChanged(161, 0);                  // written only when present
    bytes::PutLE32(s.Field(161), 300);
    const std::string text = s.Print();
    // QUIB_WRITE_GOLDEN=1 rewrites the golden file (check the difference before committing it).
    if (std::getenv("QUIB_WRITE_GOLDEN"))
        std::ofstream(std::string(QUIB_TEST_DATA_DIR) + "/files/qdm03_fresh.quib", std::ios::binary) << text;
    EXPECT_EQ(text, Golden("qdm03_fresh.quib"));
}

TEST(SettingsFileFormat, PrintsDeclarationCommentRootAndIndents) {
    Settings s(ModelId::qdm04);
    const std::string text = s.Print();
    const std::string head =
        "<?xml version=\"1.0\" standalone=\"no\" ?>\n<!-- Settings data -->\n<QDM04>\n    <Settings>\n"
        "        <pin_code value=\"\" />\n";
    const std::string tail = "    </Settings>\n</QDM04>\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_TRUE(HasLine(text, "pin_code value=\"\""));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST(SettingsFileFormat, EscapesAndQuotesAttributeValues) {
    struct Case {
        std::string raw, printed;
    } cases[] = {
        {"a&b", "value=\"a&amp;b\""},
        {"<>", "value=\"&lt;&gt;\""},
        {"it's", "value=\"it&apos;s\""},
        {"say \"hi\"", "value='say &quot;hi&quot;'"},
        {"tab\tnl\n", "value=\"tab&#x09;nl&#x0A;\""},
        // What looks like a character reference is escaped too, so that it reads back as written.
        {"&#x41;", "value=\"&amp;#x41;\""},
    };
    for (const Case& c : cases) {
        Settings s(ModelId::qdm04_92);
        s.PutText(49, c.raw);
        const std::string text = s.Print();
        EXPECT_TRUE(HasLine(text, "GPRS_APN " + c.printed)) << c.raw;
        Settings back(ModelId::qdm04_92);
        ASSERT_EQ(back.Read(text), kLoadOk);
        EXPECT_EQ(back.TextOf(49), c.raw);
    }
}

TEST(SettingsFileFormat, IntegersPrintSignedAndAddressesAsOneNumber) {
    Settings s(ModelId::qdm04_92);
    bytes::PutLE32(s.Field(55), 0xFFFFFFFFu);
    bytes::PutLE32(s.Field(56), 0x80000000u);
    bytes::PutLE16(s.Field(6), 65535);
    std::memcpy(s.Field(52), "\x80\x00\x00\x01", 4);
    std::memcpy(s.Field(53), "\x0A\x00\x00\x02", 4);
    const std::string text = s.Print();
    EXPECT_TRUE(HasLine(text, "heartbeat_interval value=\"-1\""));
    EXPECT_TRUE(HasLine(text, "reconnect_interval value=\"-2147483648\""));
    EXPECT_TRUE(HasLine(text, "lost_GSM_beep value=\"65535\""));
    EXPECT_TRUE(HasLine(text, "GPRS_DNS1 value=\"-2147483647\""));
    EXPECT_TRUE(HasLine(text, "GPRS_DNS2 value=\"167772162\""));

    Settings back(ModelId::qdm04_92);
    ASSERT_EQ(back.Read(text), kLoadOk);
    EXPECT_EQ(bytes::GetLE32(back.Field(55)), 0xFFFFFFFFu);
    EXPECT_EQ(std::memcmp(back.Field(52), "\x80\x00\x00\x01", 4), 0);
    EXPECT_EQ(back.Print(), text);
}

TEST(SettingsFileFormat, ResultsOfTheReader) {
    const std::string settings = "<Settings><GPS_sleep_time value=\"5\"/></Settings>";
    struct Case {
        const char* what;
        std::string text;
        int result;
    } cases[] = {
        {"empty", "", kLoadUnreadable},
        {"not XML", "hello", kLoadUnreadable},
        {"broken", "<QDM04><Settings>", kLoadUnreadable},
        {"another model's root", "<QDM04_93>" + settings + "</QDM04_93>", kLoadUnreadable},
        {"root in other case", "<qdm04>" + settings + "</qdm04>", kLoadUnreadable},
        {"a comment named like the root", "<!--QDM04--><X/>", kLoadUnreadable},
        {"no child", "<QDM04/>", kLoadNoSettings},
        {"other first child", "<QDM04><Other/>" + settings + "</QDM04>", kLoadNoSettings},
        {"comment before Settings", "<QDM04><!-- note -->" + settings + "</QDM04>", kLoadOk},
        {"comment before the root", "<!-- a --><QDM04>" + settings + "</QDM04>", kLoadOk},
        {"CR LF lines", "<QDM04>\r\n" + settings + "\r\n</QDM04>\r\n", kLoadOk},
        {"byte-order mark", "\xEF\xBB\xBF<QDM04>" + settings + "</QDM04>", kLoadOk},
    };
    for (const Case& c : cases) {
        Settings s(ModelId::qdm04);
        EXPECT_EQ(s.Read(c.text), c.result) << c.what;
        EXPECT_EQ(s.marks.IsSettingPending(12, 0), c.result == kLoadOk) << c.what;
        EXPECT_EQ(bytes::GetLE16(s.Field(12)), c.result == kLoadOk ? 5 : 0) << c.what;
    }
}

// A character beyond ISO-8859-1 is never stored as another one (the parser
// would keep its low byte): the element holding it keeps its value, unmarked,
// and is named once; the rest of the file is read.
TEST(SettingsFileFormat, ElementsWithCharactersBeyondLatin1AreLeftAndNamed) {
    struct Case {
        const char* what;
        std::string elements;
        std::vector<std::string> skipped;
        std::string apn;  // the APN after the load
    } cases[] = {
        {"euro sign", "<GPRS_APN value=\"A&#8364;B\"/>", {"GPRS_APN"}, "old"},
        {"hexadecimal", "<GPRS_APN value=\"&#x20AC;\"/>", {"GPRS_APN"}, "old"},
        {"low byte NUL", "<GPRS_APN value=\"ab&#256;cd\"/>", {"GPRS_APN"}, "old"},
        {"low byte a digit", "<call_timeout value=\"1&#8240;\"/>", {"call_timeout"}, "old"},
        {"in an index", "<white_list index=\"&#8242;\" value.white_number=\"1\"/>", {"white_list"}, "old"},
        {"in an entry", "<white_list index=\"2\" value.white_number=\"&#1633;\"/>", {"white_list"}, "old"},
        {"named once, in file order",
         "<call_timeout value=\"&#999999999999;\"/><GPRS_APN value=\"&#8364;\"/><call_timeout value=\"&#8364;\"/>",
         {"call_timeout", "GPRS_APN"}, "old"},
        {"a key the model lacks", "<no_such_key value=\"&#8364;\"/>", {}, "old"},
        {"references within ISO-8859-1", "<GPRS_APN value=\"&#233;&#x00e9;&#0065;\"/>", {}, "\xE9\xE9" "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s(ModelId::qdm04);
        s.PutText(49, "old");
        bytes::PutLE16(s.Field(30), 7);
        std::strcpy(s.image.Entry<WhiteListRecord>(59, 2)->number, "555");
        std::vector<std::string> skipped;
        ASSERT_EQ(settingsfile::ReadSettings(s.Subject(), Document("QDM04", c.elements + "<GPS_sleep_time value=\"5\"/>"),
                                             "QDM04", &skipped),
                  kLoadOk);
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_EQ(s.TextOf(49), c.apn);
        EXPECT_EQ(bytes::GetLE16(s.Field(30)), 7);
        EXPECT_STREQ(s.image.Entry<WhiteListRecord>(59, 2)->number, "555");
        for (int id : {30, 59}) EXPECT_FALSE(s.marks.IsSettingPresent(id)) << id;
        EXPECT_EQ(s.marks.IsSettingPresent(49), c.apn != "old");
        EXPECT_TRUE(s.marks.IsSettingPending(12, 0)) << "the rest is read";
    }
}

TEST(SettingsFileFormat, HostileInputIsRefusedOrBoundedNeverTrusted) {
    // Deep nesting is refused before the parser would recurse into it.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    Settings s(ModelId::qdm04);
    EXPECT_EQ(s.Read("<QDM04><Settings>" + deep + "</Settings></QDM04>"), kLoadUnreadable);
    // Quoted values cannot hide nesting from that check.
    std::string hidden;
    for (int i = 0; i < 100; ++i) hidden += "<a x=\"</a>\" y='/>'>";
    EXPECT_EQ(s.Read("<QDM04><Settings>" + hidden + "</Settings></QDM04>"), kLoadUnreadable);
    // A text longer than the limit is refused whole.
    EXPECT_EQ(s.Read(Document("QDM04", std::string(settingsfile::kMaxFileBytes, ' '))), kLoadUnreadable);
    EXPECT_FALSE(s.marks.HasPendingSettings());
}

TEST(SettingsFileFormat, NumbersAreReadAsFarAsTheyGoAndCutToTheirField) {
    struct Case {
        const char* value;
        int key8, key16;  // stored into an 8-bit and a 16-bit field
    } cases[] = {
        {"-1", 255, 65535},      {"300", 44, 300},   {" 12abc", 12, 12}, {"abc", 0, 0},
        {"", 0, 0},              {"70000", 112, 4464}, {"+7", 7, 7},
        {"99999999999", 0xFF, 0xE7FF},  // cut to width, no overflow
        {"-99999999999999999999", 0, 0},  // saturates, then cut
    };
    for (const Case& c : cases) {
        Settings s(ModelId::qdm01);
        s.Field(7)[0] = 99;
        ASSERT_EQ(s.Read(Document("QDM01", std::string("<white_list_usage value=\"") + c.value +
                                               "\"/><lost_GSM_beep value=\"" + c.value + "\"/>")),
                  kLoadOk);
        EXPECT_EQ(s.Field(7)[0], c.key8) << c.value;
        EXPECT_EQ(bytes::GetLE16(s.Field(6)), c.key16) << c.value;
    }
}

TEST(SettingsFileFormat, AbsentValuesAndTextsFollowTheirRules) {
    Settings s(ModelId::qdm04_92);
    s.PutText(4, "9876");
    bytes::PutLE16(s.Field(12), 77);
    s.PutText(8, "+4912345");
    ASSERT_EQ(s.Read(Document("QDM04_92", "<pin_code/><GPS_sleep_time/><service_center_number value=\"\"/>"
                                          "<emergency_number_text value=\"HELP ME\"/>")),
              kLoadOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Field(4)), 4), "9876") << "a text without value is left";
    EXPECT_FALSE(s.marks.IsSettingPresent(4));
    EXPECT_EQ(bytes::GetLE16(s.Field(12)), 0) << "a number without value reads 0";
    EXPECT_TRUE(s.marks.IsSettingPending(12, 0));
    EXPECT_EQ(s.TextOf(8), "") << "an empty text clears the field";
    EXPECT_TRUE(s.marks.IsSettingPending(8, 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Field(32)), 4), "HELP");
    EXPECT_EQ(s.Field(33)[0], 0) << "the field behind is not touched";
}

TEST(SettingsFileFormat, TextsAreCutToTheirLimitAndStayTerminated) {
    Settings s(ModelId::qdm04);
    std::memset(s.Field(49), 'x', s.image.FieldSize(49));
    ASSERT_EQ(s.Read(Document("QDM04", "<GPRS_APN value=\"" + std::string(100, 'a') + "\"/>")), kLoadOk);
    EXPECT_EQ(s.TextOf(49), std::string(47, 'a'));
    EXPECT_EQ(s.Field(49)[47], 0);
}

TEST(SettingsFileFormat, ADuplicateKeyTakesTheLaterValueAndOrderDoesNotMatter) {
    Settings s(ModelId::qdm04);
    ASSERT_EQ(s.Read(Document("QDM04", "<call_timeout value=\"1\"/><unknown_key value=\"5\"/>"
                                       "<generic_sound_level value=\"9\"/><call_timeout value=\"2\"/>"
                                       "<pin_code value=\"12\"/>")),
              kLoadOk);
    EXPECT_EQ(bytes::GetLE16(s.Field(30)), 2);
    EXPECT_EQ(s.TextOf(4), "12");
    EXPECT_FALSE(s.marks.IsSettingPresent(5)) << "qdm04 has no generic sound level";
}

}  // namespace
