// The printed form of a settings file and the reader's general rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codec/SettingTables.h"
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
        std::vector<SkippedElement> skipped;
        std::string apn;  // the APN after the load
    } cases[] = {
        {"euro sign", "<GPRS_APN value=\"A&#8364;B\"/>", {"GPRS_APN"}, "old"},
        {"hexadecimal", "<GPRS_APN value=\"&#x20AC;\"/>", {"GPRS_APN"}, "old"},
        {"low byte NUL", "<GPRS_APN value=\"ab&#256;cd\"/>", {"GPRS_APN"}, "old"},
        {"low byte a digit", "<call_timeout value=\"1&#8240;\"/>", {"call_timeout"}, "old"},
        {"in an index", "<white_list index=\"&#8242;\" value.white_number=\"1\"/>", {"white_list"}, "old"},
        {"in an entry", "<white_list index=\"2\" value.white_number=\"&#1633;\"/>", {{"white_list", 2}}, "old"},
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
        std::vector<SkippedElement> skipped;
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

// The name of the element that `element` ("name attr=...") opens.
std::string NameOf(const std::string& element) { return element.substr(0, element.find(' ')); }

// An element the device could not hold as it stands is left whole: a number
// that is not a whole decimal number or does not fit its field (width and
// sign: bit parts, bytes and words unsigned, 32-bit fields signed or
// unsigned), a text longer than the device of the model keeps of it, an index
// beyond its list (or none), U+00FF or a NUL in any value. The image, the marks and the environments are
// as a load without it leaves them; the element is named, with the list entry
// it gives and why it was left; the rest of the file is read.
TEST(SettingsFileFormat, ElementsTheDeviceCouldNotHoldAreLeftWholeAndNamed) {
    constexpr SkipReason kNoIndex = SkipReason::NoIndex;
    constexpr SkipReason kNoEntry = SkipReason::IndexOfNoEntry;
    struct Case {
        ModelId model;
        std::string element;
        int entry = -1;  // the list entry the element gives, where its index is within the list
        SkipReason reason = SkipReason::Unstorable;
    } cases[] = {
        // Not a whole decimal number.
        {ModelId::qdm04, "call_timeout value=\"abc\""},
        {ModelId::qdm04, "call_timeout value=\"4.5e1\""},
        {ModelId::qdm04, "call_timeout value=\"\""},
        {ModelId::qdm04, "call_timeout value=\"  \""},
        {ModelId::qdm04, "call_timeout value=\"+-3\""},
        {ModelId::qdm04, "call_timeout value=\"12abc\""},
        {ModelId::qdm04, "call_timeout value=\"1 2\""},
        {ModelId::qdm04, "call_timeout value=\"0x10\""},
        {ModelId::qdm04, "call_timeout value=\"-\""},
        // Beyond the field: bytes, words, 32-bit fields, flags and mapped values.
        {ModelId::qdm04, "event_start_delay value=\"300\""},
        {ModelId::qdm04, "event_start_delay value=\"256\""},
        {ModelId::qdm04, "full_sos_cycles value=\"-1\""},
        {ModelId::qdm04, "lost_GSM_beep value=\"99999\""},
        {ModelId::qdm04, "lost_GSM_beep value=\"65536\""},
        {ModelId::qdm04, "GPS_sleep_time value=\"-1\""},
        {ModelId::qdm01, "heartbeat_interval value=\"4294967296\""},
        {ModelId::qdm01, "heartbeat_interval value=\"-2147483649\""},
        {ModelId::qdm01, "heartbeat_interval value=\"99999999999999999999999\""},
        {ModelId::qdm04_92, "GPRS_DNS1 value=\"4294967296\""},
        {ModelId::qdm04, "QS_MD_freefall_en value=\"256\""},
        {ModelId::qdm04, "QS_MD_freefall_en value=\"-3\""},
        {ModelId::qdm04_92, "ui_battery_warning_mode value=\"-1\""},
        {ModelId::qdm04, "QS_activation_method_timeout value=\"256\""},
        {ModelId::qdm03, "AGPS_usage value=\"-1\""},
        {ModelId::qdm05_94, "AGPS_file_server_portnum value=\"70000\""},
        // Parts: a part beyond its bits leaves the whole element, the parts that fit too.
        {ModelId::qdm04, "rslp_settings value.message_resending=\"2\""},
        {ModelId::qdm04, "status_messages value.docked=\"1\" value.low_battery=\"4\""},
        {ModelId::qdm01, "status_messages value.mandownOnOff=\"-1\""},
        {ModelId::qdm04_93, "amber_alert value.ack_needed=\"1\" value.mode=\"16\""},
        {ModelId::qdm04, "display_settings value.display_on_time=\"5\" value.timezone=\"70000\""},
        {ModelId::qdm04, "display_settings value.show.display_date=\"16\""},
        {ModelId::qdm05_94, "GPS_realtimepowermode value.enabled=\"1\" value.param2=\"4294967296\""},
        {ModelId::qdm05_94, "GPS_realtimepowermode value.enabled=\"256\""},
        // List entries: a record whose number does not fit keeps its texts too.
        {ModelId::qdm04, "quib_sos_event index=\"3\" value.event_type=\"256\" value.name=\"new\"", 3},
        {ModelId::qdm04, "wireless_alert_unit index=\"1\" value=\"65536\"", 1},
        {ModelId::qdm04, "white_list index=\"2\" value.white_number=\"1\" value.actions_allowed.LOC=\"2\"", 2},
        {ModelId::qdm04, "internal_rslp_command index=\"0\" value.mode=\"abc\" value.command=\"c\"", 0},
        {ModelId::qdm04, "ass_number index=\"1\" value.ASS_text=\"t\" value.type=\"256\"", 1},
        {ModelId::qdm04_92, "message_servers index=\"0\" value.server_portnum=\"65536\"", 0},
        {ModelId::qdm04_92, "environment index=\"1\" value.tone=\"256\"", 1},
        {ModelId::qdm03, "environment index=\"1\" value.vibra_usage=\"2\"", 1},
        // An index beyond the list, or no number.
        {ModelId::qdm04, "white_list index=\"99\" value.white_number=\"1\"", -1, kNoEntry},
        {ModelId::qdm04, "white_list index=\"16\" value.white_number=\"1\"", -1, kNoEntry},
        {ModelId::qdm04, "white_list index=\"-1\" value.white_number=\"1\"", -1, kNoEntry},
        {ModelId::qdm04, "white_list index=\"abc\" value.white_number=\"1\"", -1, kNoEntry},
        {ModelId::qdm04, "white_list index=\"\" value.white_number=\"1\"", -1, kNoEntry},
        {ModelId::qdm01, "quib_sos_event index=\"4294967296\" value.event_type=\"1\"", -1, kNoEntry},
        {ModelId::qdm04_92, "message_servers index=\"4\" value.format=\"1\"", -1, kNoEntry},
        {ModelId::qdm04, "environment_button_tone_mute index=\"7\" value=\"1\"", -1, kNoEntry},
        {ModelId::qdm05_94, "environment_button_tone_mute index=\"6\" value=\"1\"", -1, kNoEntry},
        {ModelId::qdm04, "environment_button_tone_mute index=\"0\" value=\"256\"", 0},
        // No index: never taken for entry 0.
        {ModelId::qdm04, "quib_sos_event value.event_type=\"1\" value.name=\"n\"", -1, kNoIndex},
        {ModelId::qdm01, "wireless_alert_unit value=\"5\"", -1, kNoIndex},
        {ModelId::qdm04_93, "ass_number value.ASS_text=\"t\" value.type=\"1\"", -1, kNoIndex},
        {ModelId::qdm03, "white_list value.white_number=\"1\"", -1, kNoIndex},
        {ModelId::qdm04, "internal_rslp_command value.command=\"c\"", -1, kNoIndex},
        {ModelId::qdm04_92, "message_servers value.server_url=\"x\"", -1, kNoIndex},
        {ModelId::qdm03, "message_servers value.server_url=\"x\"", -1, kNoIndex},
        {ModelId::qdm05_94, "environment value.tone=\"3\"", -1, kNoIndex},
        {ModelId::qdm04, "environment_button_tone_mute value=\"1\"", -1, kNoIndex},
        {ModelId::qdm04, "environment_button_tone_mute index=\"\" value=\"1\"", -1, kNoEntry},
        {ModelId::qdm04, "ui_button_function.num_of_buttons value=\"256\""},
        {ModelId::qdm04, "ui_button_function.num_of_buttons value=\"two\""},
        {ModelId::qdm04, "ui_button_function.button_function index=\"0\" value=\"1\"", 0, kNoEntry},  // no keys yet
        // U+00FF, as a reference or as a raw byte.
        {ModelId::qdm04, "GPRS_APN value=\"Ha&#255;-les-Roses\""},
        {ModelId::qdm04, "GPRS_APN value=\"Ha&#xff;\""},
        {ModelId::qdm04, "GPRS_APN value=\"Ha\xFF\""},
        {ModelId::qdm04, "pin_code value=\"12&#255;\""},
        {ModelId::qdm04, "quib_sos_event index=\"1\" value.event_type=\"1\" value.name=\"&#255;\"", 1},
        {ModelId::qdm04, "call_timeout value=\"4&#255;\""},
        // A NUL, by a reference (the parser keeps it in the value): what follows would be lost.
        {ModelId::qdm04, "GPRS_APN value=\"12&#0;34\""},
        {ModelId::qdm04, "GPRS_APN value=\"ab&#x0;\""},
        {ModelId::qdm04, "GPRS_APN value=\"&#00;\""},
        {ModelId::qdm04_92, "service_center_number value=\"+49&#0;171\""},
        {ModelId::qdm04, "pin_code value=\"12&#0;34\""},
        {ModelId::qdm01, "pin_code value=\"1&#0;\""},
        {ModelId::qdm04, "quib_sos_event index=\"1\" value.event_type=\"1\" value.name=\"a&#0;b\"", 1},
        {ModelId::qdm03, "ass_number index=\"0\" value.ASS_call_number=\"1\" value.ASS_text=\"&#0;x\"", 0},
        {ModelId::qdm04, "call_timeout value=\"4&#0;5\""},
        {ModelId::qdm04, "white_list index=\"1&#0;\" value.white_number=\"1\"", 1},
        // A text longer than decoding keeps of it: never cut.
        {ModelId::qdm04, "GPRS_APN value=\"" + std::string(49, 'a') + "\""},
        {ModelId::qdm04_92, "GPRS_APN value=\"" + std::string(49, 'a') + "\""},
        {ModelId::qdm05_94, "emergency_number_text value=\"HELP1\""},
        {ModelId::qdm04, "internal_rslp_command index=\"0\" value.mode=\"1\" value.phonenum=\"" +
                             std::string(25, '5') + "\"", 0},
        {ModelId::qdm04, "ass_number index=\"2\" value.ASS_call_number=\"" + std::string(26, '1') + "\"", 2},
        {ModelId::qdm03, "ass_number index=\"2\" value.ASS_text=\"" + std::string(61, 't') + "\"", 2},
        {ModelId::qdm04_92, "ass_number index=\"2\" value.ASS_text=\"" + std::string(61, 't') + "\"", 2},
        {ModelId::qdm05_94, "message_servers index=\"1\" value.service_number=\"" + std::string(25, '9') + "\"", 1},
        {ModelId::qdm04, "amber_alert_phonenum value=\"" + std::string(17, '1') + "\""},
        {ModelId::qdm04_93, "amber_alert_call_num value=\"" + std::string(17, '1') + "\""},
        {ModelId::qdm04, "RSLP_SOS_text value=\"" + std::string(61, 's') + "\""},
        {ModelId::qdm04_92, "RSLP_SOS_text value=\"" + std::string(61, 's') + "\""},
        {ModelId::qdm04_93, "RIPCORD_SOS_text value=\"" + std::string(61, 'r') + "\""},
        {ModelId::qdm04_93, "easy_mode_texts value.gsm_text=\"g\" value.bat_text=\"" + std::string(25, 'b') + "\""},
        {ModelId::qdm04_92, "service_center_number value=\"" + std::string(26, '1') + "\""},
        {ModelId::qdm01, "quib_sos_event index=\"2\" value.event_type=\"0\" value.phone_number=\"" +
                             std::string(25, '5') + "\"", 2},
        {ModelId::qdm03, "quib_sos_event index=\"1\" value.name=\"" + std::string(14, 'n') + "\"", 1},
        {ModelId::qdm04_93, "white_list index=\"0\" value.white_number=\"" + std::string(26, '7') + "\"", 0},
        {ModelId::qdm05_94, "beacon_name_filter value=\"" + std::string(33, 'b') + "\""},
        {ModelId::qdm01, "pin_code value=\"12345\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string root = settingsfile::RootName(c.model);
        const std::string rest = "<QS_MD_no_alarm_duration value=\"5\"/>";
        // What the window held: every byte set, a text in the APN.
        Settings s(c.model), expected(c.model);
        for (Settings* w : {&s, &expected}) {
            std::memset(w->image.Data(), 0x21, w->image.Size());
            w->PutText(49, "old");
        }
        ASSERT_EQ(expected.Read(Document(root, rest)), kLoadOk);
        std::vector<SkippedElement> skipped;
        ASSERT_EQ(settingsfile::ReadSettings(s.Subject(), Document(root, "<" + c.element + "/>" + rest), root,
                                             &skipped),
                  kLoadOk);
        EXPECT_EQ(skipped, std::vector<SkippedElement>{SkippedElement(NameOf(c.element), c.entry, c.reason)});
        ASSERT_NO_FATAL_FAILURE(ExpectSameSettings(s, expected));
        EXPECT_TRUE(s.marks.IsSettingPending(38, 0)) << "the rest is read";
    }
}

// A value that fits its field loads as it stands, also beyond what the
// editor offers; blanks around a number and its sign are allowed.
TEST(SettingsFileFormat, NumbersThatFitTheirFieldLoadAsTheyStand) {
    struct Case {
        ModelId model;
        std::string element;
        int id;
        std::size_t offset;  // in the setting's field
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {ModelId::qdm04, "call_timeout value=\" 45 \"", 30, 0, {45, 0}},
        {ModelId::qdm04, "call_timeout value=\"+7\"", 30, 0, {7, 0}},
        {ModelId::qdm04, "call_timeout value=\"007\"", 30, 0, {7, 0}},
        {ModelId::qdm04, "call_timeout value=\"-0\"", 30, 0, {0, 0}},
        {ModelId::qdm04, "lost_GSM_beep value=\"65535\"", 6, 0, {0xFF, 0xFF}},
        {ModelId::qdm04, "event_start_delay value=\"255\"", 29, 0, {0xFF}},
        {ModelId::qdm01, "heartbeat_interval value=\"-1\"", 55, 0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {ModelId::qdm01, "heartbeat_interval value=\"4294967295\"", 55, 0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {ModelId::qdm01, "heartbeat_interval value=\"-2147483648\"", 55, 0, {0, 0, 0, 0x80}},
        {ModelId::qdm04_92, "GPRS_DNS1 value=\"-1062731519\"", 52, 0, {192, 168, 1, 1}},
        {ModelId::qdm04_92, "GPRS_DNS1 value=\"3232235777\"", 52, 0, {192, 168, 1, 1}},
        {ModelId::qdm04, "QS_MD_freefall_en value=\"253\"", 166, 0, {253}},
        {ModelId::qdm04_92, "QS_MD_freefall_en value=\"0\"", 166, 0, {0}},
        {ModelId::qdm04, "Forced_gprs_ack value=\"253\"", 178, 0, {1}},
        {ModelId::qdm04_92, "ui_battery_warning_mode value=\"255\"", 197, 0, {0}},
        {ModelId::qdm04, "QS_activation_method_timeout value=\"255\"", 16, 0, {255}},
        {ModelId::qdm04, "QS_activation_method_timeout value=\"1\"", 16, 0, {1}},
        {ModelId::qdm04_93, "QS_activation_method_timeout value=\"1\"", 16, 0, {1}},
        {ModelId::qdm04, "status_messages value.low_battery=\"3\" value.mandown_prealarm=\"1\"", 14, 0, {0xE0}},
        {ModelId::qdm04_93, "amber_alert value.mode=\"15\"", 131, 0, {0x3C}},
        {ModelId::qdm04, "display_settings value.timezone=\"65535\" value.time_offset=\"-2147483648\"", 164,
         offsetof(DisplaySettings, time_offset), {0, 0, 0, 0x80, 0xFF, 0xFF}},
        {ModelId::qdm04, "wireless_alert_unit index=\"4\" value=\"65535\"", 28, 4 * 2, {0xFF, 0xFF}},
        {ModelId::qdm04, "white_list index=\"15\" value.actions_allowed.LOC=\"1\" value.actions_allowed.TRG=\"1\"",
         59, 15 * sizeof(WhiteListRecord) + offsetof(WhiteListRecord, actions), {0x03}},
        {ModelId::qdm04_92, "message_servers index=\"2\" value.messages=\"-1\"", 156,
         2 * sizeof(MessageServerRecord) + offsetof(MessageServerRecord, messages), {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Settings s(c.model);
        std::vector<SkippedElement> skipped;
        const std::string root = settingsfile::RootName(c.model);
        ASSERT_EQ(settingsfile::ReadSettings(s.Subject(), Document(root, "<" + c.element + "/>"), root, &skipped),
                  kLoadOk);
        EXPECT_TRUE(skipped.empty());
        ASSERT_LE(c.offset + c.bytes.size(), s.image.FieldSize(c.id));
        EXPECT_EQ(std::vector<std::uint8_t>(s.Field(c.id) + c.offset, s.Field(c.id) + c.offset + c.bytes.size()),
                  c.bytes);
        EXPECT_TRUE(s.marks.IsSettingPresent(c.id));
    }
}

TEST(SettingsFileFormat, AbsentValuesAndTextsFollowTheirRules) {
    Settings s(ModelId::qdm04_92);
    s.PutText(4, "9876");
    bytes::PutLE16(s.Field(12), 77);
    s.PutText(8, "+4912345");
    ASSERT_EQ(s.Read(Document("QDM04_92", "<pin_code/><GPS_sleep_time/><service_center_number value=\"\"/>"
                                          "<emergency_number_text value=\"SOS\"/>")),
              kLoadOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Field(4)), 4), "9876") << "a text without value is left";
    EXPECT_FALSE(s.marks.IsSettingPresent(4));
    EXPECT_EQ(bytes::GetLE16(s.Field(12)), 0) << "a number without value reads 0";
    EXPECT_TRUE(s.marks.IsSettingPending(12, 0));
    EXPECT_EQ(s.TextOf(8), "") << "an empty text clears the field";
    EXPECT_TRUE(s.marks.IsSettingPending(8, 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Field(32)), 4), std::string("SOS", 4));
    EXPECT_EQ(s.Field(33)[0], 0) << "the field behind is not touched";
}

// A text as long as its field loads whole, without a terminator, as a device
// may hold it; a shorter one clears the rest of the field.
TEST(SettingsFileFormat, ATextAsLongAsItsFieldLoadsWhole) {
    Settings s(ModelId::qdm04);
    std::memset(s.Field(49), 'x', s.image.FieldSize(49));
    std::memset(s.Field(45), 'x', s.image.FieldSize(45));
    ASSERT_EQ(s.Read(Document("QDM04", "<GPRS_APN value=\"" + std::string(48, 'a') + "\"/><GPRS_id value=\"id\"/>")),
              kLoadOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Field(49)), 48), std::string(48, 'a'));
    EXPECT_EQ(s.TextOf(45), "id");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Field(45)), 25), std::string("id") + std::string(23, '\0'));
}

TEST(SettingsFileFormat, ADuplicateKeyTakesTheLaterValueAndOrderDoesNotMatter) {
    Settings s(ModelId::qdm04);
    ASSERT_EQ(s.Read(Document("QDM04", "<call_timeout value=\"1\"/><unknown_key value=\"5\"/>"
                                       "<generic_sound_level value=\"9\"/><call_timeout value=\"2\"/>"
                                       "<pin_code value=\"1234\"/>")),
              kLoadOk);
    EXPECT_EQ(bytes::GetLE16(s.Field(30)), 2);
    EXPECT_EQ(s.TextOf(4), "1234");
    EXPECT_FALSE(s.marks.IsSettingPresent(5)) << "qdm04 has no generic sound level";
}

// A key given twice, one element left and the other taken: the setting (or
// the entry) took the file's value, so the load does not name it as left.
// What no element of the file changed is still named.
TEST(SettingsFileFormat, ASettingAnotherElementOfTheFileGaveIsNotNamedAsLeft) {
    Settings s(ModelId::qdm04);
    std::vector<SkippedElement> skipped;
    ASSERT_EQ(settingsfile::ReadSettings(
                  s.Subject(),
                  Document("QDM04", "<call_timeout value=\"abc\"/><call_timeout value=\"9\"/>"
                                    "<GPS_sleep_time value=\"4\"/><GPS_sleep_time value=\"-4\"/>"
                                    "<white_list index=\"2\" value.white_number=\"&#8364;\"/>"
                                    "<white_list index=\"2\" value.white_number=\"55\"/>"
                                    "<white_list index=\"3\" value.white_number=\"&#8364;\"/>"
                                    "<event_start_delay value=\"300\"/>"),
                  "QDM04", &skipped),
              kLoadOk);
    EXPECT_EQ(bytes::GetLE16(s.Field(30)), 9);
    EXPECT_EQ(bytes::GetLE16(s.Field(12)), 4);
    EXPECT_STREQ(s.image.Entry<WhiteListRecord>(59, 2)->number, "55");
    EXPECT_EQ(skipped, (std::vector<SkippedElement>{{"white_list", 3}, "event_start_delay"}));
}

// Models whose PIN editor takes only an empty PIN or four digits leave a
// file's PIN that the editor would refuse, and name it; qdm01, whose editor
// takes any four characters, loads any text of at most four.
TEST(SettingsFileFormat, APinThePinEditorWouldRefuseIsLeftAndNamed) {
    struct Case {
        const char* value;
        bool taken;  // by the models whose editor checks the PIN
    } cases[] = {
        {"1234", true}, {"0000", true}, {"", true},     {"abc", false},  {"12", false},
        {"12345", false}, {"12a4", false}, {" 123", false}, {"1234 ", false},
    };
    for (ModelId model : models::kAllModels) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ModelName(model)) + " \"" + c.value + "\"");
            const bool taken = c.taken || (model == ModelId::qdm01 && std::strlen(c.value) <= 4);
            Settings s(model);
            s.PutText(4, "9876");
            std::vector<SkippedElement> skipped;
            const std::string root = settingsfile::RootName(model);
            ASSERT_EQ(settingsfile::ReadSettings(
                          s.Subject(), Document(root, std::string("<pin_code value=\"") + c.value + "\"/>"), root,
                          &skipped),
                      kLoadOk);
            EXPECT_EQ(s.TextOf(4), taken ? std::string(c.value) : "9876");
            EXPECT_EQ(s.marks.IsSettingPending(4, 0), taken);
            EXPECT_EQ(skipped, taken ? std::vector<SkippedElement>{} : std::vector<SkippedElement>{"pin_code"});
        }
    }
}

// A setting's field, or the record of one of its list's entries.
std::uint8_t* FieldOf(Settings& s, int setting, int entry) {
    std::uint8_t* at = s.Field(setting);
    if (entry >= 0) at += entry * codec::ListRecordSize(codec::FindListRow(s.image.Model(), setting)->form);
    return at;
}

// The text at `offset` of a setting's field or a list entry's record.
std::string TextAt(Settings& s, int setting, int entry, std::size_t offset, std::size_t width) {
    const char* text = reinterpret_cast<const char*>(FieldOf(s, setting, entry) + offset);
    return std::string(text, strnlen(text, width));
}

// A phone number loads as the device may hold it, whatever its editor would
// let one type: blanks, dashes, letters, "GPRS" where a number is called, an
// internal command in use without a number, as many characters as the device
// of the model keeps. Only one longer than that is left whole and named.
TEST(SettingsFileFormat, APhoneNumberLoadsAsTheDeviceHoldsIt) {
    using namespace models;
    struct Key {
        const char* key;
        int setting;
        int entry;           // the list entry the element gives; -1 for a setting
        std::string before;  // the attributes before the number's (index, the event type or mode)
        const char* attr;
        std::size_t offset, width;  // the number's field in the entry's record
        ModelMask models;
    } keys[] = {
        {"service_center_number", 8, -1, "", "value", 0, 25, kAll},
        {"GPRS_service_number", 46, -1, "", "value", 0, 25, kAll},
        {"amber_alert_phonenum", 134, -1, "", "value", 0, 25, kAll},
        {"amber_alert_deactivation_phonenum", 135, -1, "", "value", 0, 25, kAll & ~kQdm04_93},
        {"amber_alert_call_num", 193, -1, "", "value", 0, 24, kQdm04Twins},
        {"quib_sos_event", 24, 3, "index=\"3\" value.event_type=\"2\"", "value.phone_number",
         offsetof(SosEventRecord, phoneNumber), 24, kAll},
        {"quib_sos_event", 24, 9, "index=\"9\" value.event_type=\"1\"", "value.phone_number",
         offsetof(SosEventRecord, phoneNumber), 24, kAll},
        {"ass_number", 58, 1, "index=\"1\"", "value.ASS_call_number", offsetof(AssistanceNumberRecord, callNumber),
         25, kAll},
        {"ass_number", 58, 3, "index=\"3\"", "value.ASS_SMS_number", offsetof(AssistanceNumberRecord, smsNumber),
         25, kAll},
        {"white_list", 59, 15, "index=\"15\"", "value.white_number", offsetof(WhiteListRecord, number), 25, kAll},
        {"internal_rslp_command", 144, 2, "index=\"2\" value.mode=\"1\"", "value.phonenum",
         offsetof(InternalCommandRecord, phoneNumber), 25, kAll},
        {"internal_rslp_command", 144, 0, "index=\"0\" value.mode=\"0\"", "value.phonenum",
         offsetof(InternalCommandRecord, phoneNumber), 25, kAll},
        {"message_servers", 156, 0, "index=\"0\" value.index_max=\"1\"", "value.service_number",
         offsetof(MessageServerRecord, service_number), 25, kSecondFamily},
    };
    const std::string numbers[] = {
        "", "0123456789*#+?PSABCD", "+49 171 0000000", "0171-7600000", "(030) 12ab", "GPRS", "GPRS12", "1\xE9",
        std::string(16, '9'), std::string(17, '9'), std::string(23, '9'), std::string(24, '9'),
        std::string(25, '9'), std::string(26, '9'),
    };
    for (const Key& k : keys) {
        for (ModelId model : kAllModels) {
            if (!ModelIn(model, k.models)) continue;
            for (const std::string& number : numbers) {
                SCOPED_TRACE(std::string(ModelName(model)) + " " + k.key + " " + k.attr + "=\"" + number + "\"");
                const std::size_t offset = k.entry < 0 ? 0 : k.offset;
                const bool fits = number.size() <= codec::DecodedTextChars(model, k.setting, offset);
                Settings s(model);
                std::memcpy(FieldOf(s, k.setting, k.entry) + offset, "7", 2);  // a number that is there
                const std::vector<std::uint8_t> before(s.image.Data(), s.image.Data() + s.image.Size());
                std::vector<SkippedElement> skipped;
                const std::string root = settingsfile::RootName(model);
                const std::string element =
                    "<" + std::string(k.key) + " " + k.before + " " + k.attr + "=\"" + number + "\"/>";
                ASSERT_EQ(settingsfile::ReadSettings(s.Subject(), Document(root, element), root, &skipped), kLoadOk);
                const int entry = std::max(k.entry, 0);
                if (fits) {
                    EXPECT_EQ(TextAt(s, k.setting, k.entry, offset, k.width), number);
                    EXPECT_TRUE(s.marks.IsSettingPending(k.setting, entry));
                    EXPECT_EQ(skipped, std::vector<SkippedElement>{});
                } else {
                    EXPECT_EQ(std::memcmp(before.data(), s.image.Data(), before.size()), 0) << "the image is left";
                    EXPECT_FALSE(s.marks.HasPendingSettings());
                    EXPECT_EQ(skipped, std::vector<SkippedElement>{SkippedElement(k.key, k.entry)});
                }
            }
        }
    }
}

}  // namespace
