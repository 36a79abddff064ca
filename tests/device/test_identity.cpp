// Identity texts, firmware questions, feature masks, module ids and the small
// text and value helpers that every model shares.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>

#include "device/DeviceIdentity.h"
#include "device/SettingCatalogue.h"

namespace {

// Keeps the last text for each label. The size of the map thus counts the labels that were
// written, not the calls.
class RecordingSink : public InfoSink {
public:
    void SetInfoText(InfoLabel label, const wxString& text) override { texts[label] = text; }
    std::map<InfoLabel, wxString> texts;
};

// Lets a test decide the answer about a feature and see which one was asked for. lastKind starts
// at 99, so a 0 found later proves that the question was put.
class Identity : public DeviceIdentity {
public:
    bool HasFeature(unsigned int kind) override {
        lastKind = kind;
        return hasGps;
    }
    bool hasGps = true;
    unsigned int lastKind = 99;
};

// Copies by length, so NULs inside the text survive, and a char such as '\xC4' becomes the byte
// 0xC4 even where char is signed.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// An identity packet: id 0, the five NUL-terminated fields, then `tail`.
std::vector<std::uint8_t> IdentityPacket(const std::string& product, const std::string& version,
                                         const std::string& tail = "X",
                                         const std::string& middle = "") {
    // The five terminators are one after the product, three after the middle and one after the
    // version; middle fills the second field and leaves the third and fourth empty. "KXV94EU" with
    // "KR4B.01.045.0000" and the tail "X" gives 1 + 8 + 3 + 17 + 1 = 30 bytes.
    std::string p(1, '\0');
    p += product + std::string(1, '\0');
    p += middle + std::string(3, '\0');
    p += version + std::string(1, '\0');
    p += tail;
    return Bytes(p);
}

}  // namespace

// ---------------------------------------------------------------- identity

TEST(SplitIdentityString, Packets) {
    const std::string pad180(180, 'p');   // a long skipped field moves the fifth NUL
    // A split succeeds only if the product has at most 19 characters, the version at most 16, and
    // at least one byte follows the fifth NUL within the first 200 bytes. In "only four fields"
    // just three NULs come after the id byte, so "V1" is never closed. Empty fields are accepted.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> packet;   // allocated to exactly its length
        bool ok;
        const char* product;
        const char* version;
    } cases[] = {
        {"typical", IdentityPacket("KXV94EU", "KR4B.01.045.0000"), true, "KXV94EU",
         "KR4B.01.045.0000"},
        {"nothing after the fifth NUL", IdentityPacket("KXV94EU", "KR4B.01.045.0000", ""), false,
         "", ""},
        {"longest fields", IdentityPacket(std::string(19, 'P'), std::string(16, 'V')), true,
         "PPPPPPPPPPPPPPPPPPP", "VVVVVVVVVVVVVVVV"},
        {"product too long", IdentityPacket(std::string(20, 'P'), "KR4B.01.045.0000"), false, "",
         ""},
        {"version too long", IdentityPacket("KXV94EU", std::string(17, 'V')), false, "", ""},
        {"no separators", Bytes(std::string(1, '\0') + std::string(300, 'A')), false, "", ""},
        {"only four fields", Bytes(std::string("\0KX\0\0\0V1", 8)), false, "", ""},
        // 1 + 3 + 180 + 3 + 11 = byte 198 is the fifth NUL; byte 199 is the last looked at.
        {"fifth NUL at 198", IdentityPacket("KX", "KR4B.01.045", "Y", pad180), true, "KX",
         "KR4B.01.045"},
        // One more version character: the byte after the fifth NUL is byte 200.
        {"fifth NUL at 199", IdentityPacket("KX", "KR4B.01.0450", "Y", pad180), false, "", ""},
        {"empty fields", IdentityPacket("", ""), true, "", ""},
        {"latin-1 bytes", IdentityPacket("K\xC4", "KR4E.02.001.0000", "\xFF\xFF"), true,
         "K\xC4", "KR4E.02.001.0000"},
    };
    for (const Case& c : cases) {
        Identity id;
        // Start from a previous identity: a failed split must not leave it behind.
        const std::vector<std::uint8_t> old = IdentityPacket("OLD", "KR4B.09.999.0000");
        ASSERT_TRUE(id.SplitIdentityString(old.data(), static_cast<int>(old.size())));
        EXPECT_EQ(id.SplitIdentityString(c.packet.data(), static_cast<int>(c.packet.size())), c.ok)
            << c.what;
        // After a failure both texts must be empty, which the table gives as "" in each row that
        // is not ok.
        EXPECT_STREQ(id.productCode, c.product) << c.what;
        EXPECT_STREQ(id.firmwareVersion, c.version) << c.what;
    }
}

TEST(SplitIdentityString, EmptyNullAndShortPacketsFail) {
    Identity id;
    const std::vector<std::uint8_t> good = IdentityPacket("KXV94EU", "KR4B.01.045.0000");
    // A null packet has to be refused even though the stated length of 40 would do for an
    // identity.
    EXPECT_FALSE(id.SplitIdentityString(nullptr, 40));
    EXPECT_FALSE(id.SplitIdentityString(good.data(), 0));
    EXPECT_FALSE(id.SplitIdentityString(good.data(), -5));
    // The stated length cuts the packet before its last byte.
    EXPECT_FALSE(id.SplitIdentityString(good.data(), static_cast<int>(good.size()) - 1));
    EXPECT_STREQ(id.productCode, "");
    // The same object accepts the whole packet after four failures, so a failed split leaves no
    // state that blocks the next.
    EXPECT_TRUE(id.SplitIdentityString(good.data(), static_cast<int>(good.size())));
    EXPECT_EQ(id.GetProductCode(), "KXV94EU");
}

TEST(Firmware, IsFirmwareAtLeast) {
    // The major number is read at offset 5 and the minor at offset 8; the minor counts only when
    // the majors are equal. 01.046 is below 02.000 because 1 < 2, and 10.000 is above 09.999. A
    // device version cut to "KR4B.1" counts as major 1, minor 0: enough for 00.999 but not for
    // 01.001. An empty device version fails even against 00.000.
    struct Case {
        const char* device;
        const char* reference;
        bool expected;
    } cases[] = {
        {"KR4B.01.045.0000", "KR4B.01.045.0000", true},    // equal
        {"KR4B.02.000.0000", "KR4B.01.045.0000", true},    // larger major, smaller minor
        {"KR4B.01.044.9999", "KR4B.01.045.0000", false},
        {"KR4B.00.099.0000", "KR4B.01.045.0000", false},   // smaller major, larger minor
        {"KR4B.01.046.0000", "KR4B.02.000.0000", false},
        {"KR4B.10.000.0000", "KR4B.09.999.0000", true},
        {"KR4B.01.045.0000", "KR4B.01.045.9999", true},    // build number ignored
        {"KR4W.01.041.0000", "KR4B.01.041.0000", true},    // prefix and variant ignored
        {"KR4B.01.100.0000", "KR4B.01.099.0000", true},
        {"KR4B", "KR4B.01.045.0000", false},               // short device version
        {"KR4B.1", "KR4B.00.999.0000", true},              // major 1, minor 0
        {"KR4B.1", "KR4B.01.001.0000", false},
        {"KR4B.0", "KR4B.01.045.0000", false},
        {"garbage garbage!", "KR4B.01.045.0000", false},
        {"KR4B.01.045.0000", "KR4B", true},                // short reference counts as 0
        {"KR4B.01.045.0000", "", true},
        {"", "KR4B.00.000.0000", false},                   // no version known
        {"", "", false},
    };
    for (const Case& c : cases) {
        Identity id;
        // strncpy fills the rest up to kFirmwareChars with NULs, so a short version such as "KR4B"
        // has no stray digits behind it.
        std::strncpy(id.firmwareVersion, c.device, DeviceIdentity::kFirmwareChars);
        // The reference lives in a buffer of exactly its size.
        std::vector<char> reference(c.reference, c.reference + std::strlen(c.reference) + 1);
        EXPECT_EQ(id.IsFirmwareAtLeast(reference.data()), c.expected)
            << c.device << " >= " << c.reference;
    }
    Identity id;
    std::strcpy(id.firmwareVersion, "KR4B.01.045.0000");
    // A null reference gives false, unlike an empty one, which any known version satisfies.
    EXPECT_FALSE(id.IsFirmwareAtLeast(nullptr));
}

TEST(Firmware, VariantLetter) {
    // The fourth character alone decides, and case matters: "KR4s" matches nothing. "KR4" ends
    // before that character and matches nothing, while "KR4E" is already long enough.
    struct Case {
        const char* version;
        const char* variants;   // letters for which the answer is true
    } cases[] = {
        {"KR4B.01.045.0000", ""},   {"KR4N.01.045.0000", "N"}, {"KR4E.01.045.0000", "E"},
        {"KR4A.01.045.0000", "A"},  {"KR4S.01.045.0000", "S"}, {"KR4s.01.045.0000", ""},
        {"", ""},                   {"KR4", ""},               {"KR4E", "E"},
    };
    for (const Case& c : cases) {
        Identity id;
        std::strcpy(id.firmwareVersion, c.version);
        // Each row puts all four questions, so a version that matched a second letter would fail
        // too. With an empty string all four answers must be false.
        const std::string v = c.variants;
        EXPECT_EQ(id.IsVariantN(), v == "N") << c.version;
        EXPECT_EQ(id.IsVariantE(), v == "E") << c.version;
        EXPECT_EQ(id.IsVariantA(), v == "A") << c.version;
        EXPECT_EQ(id.IsVariantS(), v == "S") << c.version;
    }
}

TEST(Firmware, FeatureMaskForHardware) {
    // These are the 29 second characters with a mask of their own, 1 to 9 and A to T. A character
    // added to the lookup needs its row here.
    const std::map<char, int> table = {
        {'1', 0x15}, {'2', 0x17}, {'3', 0x14}, {'4', 0x16}, {'5', 0x17}, {'6', 0x1F},
        {'7', 0x17}, {'8', 0x9F}, {'9', 0x1D}, {'A', 0x14}, {'B', 0x1C}, {'C', 0x1D},
        {'D', 0x15}, {'E', 0x15}, {'F', 0x17}, {'G', 0x14}, {'H', 0x16}, {'I', 0x17},
        {'J', 0x1F}, {'K', 0x1D}, {'L', 0x14}, {'M', 0x1C}, {'N', 0x1D}, {'O', 0x15},
        {'P', 0x15}, {'Q', 0x07}, {'R', 0x0F}, {'S', 0x1E}, {'T', 0x8F},
    };
    for (const auto& [second, bits] : table) {
        // The cast is required, because a braced list does not accept a char variable for an
        // unsigned byte.
        const std::uint8_t pair[2] = {'0', static_cast<std::uint8_t>(second)};
        EXPECT_EQ(DeviceIdentity::FeatureMaskForHardware(pair), bits) << second;
    }
    // A second byte of 0xFF gives 0x1F whatever comes first, while a character outside the table
    // gives 0. Lower case is not folded: 'a' gives 0 although 'A' gives 0x14.
    struct Case {
        std::uint8_t pair[2];
        int bits;
    } cases[] = {
        {{'X', '8'}, 0x9F},     // only the second character decides
        {{0xFF, 0xFF}, 0x1F},   // never programmed
        {{'0', 0xFF}, 0x1F},
        {{'0', 'Z'}, 0},
        {{'0', '0'}, 0},
        {{0, 0}, 0},            // hardware code not received yet
        {{'0', 'a'}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceIdentity::FeatureMaskForHardware(c.pair), c.bits)
            << int(c.pair[0]) << "," << int(c.pair[1]);
    }
    // A null pointer gets the same answer as an unknown code, no features.
    EXPECT_EQ(DeviceIdentity::FeatureMaskForHardware(nullptr), 0);
}

TEST(Firmware, FormatModuleId) {
    // c5 decides whether there is a module at all; for '7' and NUL the answer is false and the
    // text stays as it was. c10 then picks the form: above '1' the text is built from the version,
    // '0' uses tag and version, '1' is undefined, and a byte below '0' is unknown. In the first
    // form the version's third character matters: "01O045" gives "VM8O.01.045.0000", and an 'A'
    // there gives R and the ending 0001.
    struct Case {
        char c5, c10;
        const char* tag;       // up to 4 bytes
        const char* version;   // up to 7 bytes
        bool hasModule;
        const char* expected;
    } cases[] = {
        {'7', '2', "KELV", "01.045", false, "untouched"},
        {'\0', '2', "KELV", "01.045", false, "untouched"},
        {'8', '2', "", "01.045", true, "VM8R.01.045.0000"},
        {'9', '5', "", "01O045", true, "VM8O.01.045.0000"},
        {'M', 'Z', "", "01A045", true, "VM8R.01.045.0001"},
        {'N', '2', "", "012045", true, "VM8?.??.???.0000"},
        {'6', '2', "", "1.", true, "VM8?.??.???.0000"},             // too short for its kind
        {'R', '2', "", "ab.c", true, "VM8R.  ab.c.0000"},           // right-aligned in six
        {'S', '2', "", "01.0456", true, "VM8R.01.0456.0000"},       // seven bytes, no NUL
        {'T', '\xFF', "", "01.045", true, "VM8R.01.045.0000"},      // any byte above '1'
        {'B', '0', "KELV", "1.2.3", true, "KELV.1.2.3"},
        {'C', '0', "KELX", "1.2.3", true, "KELV.1.0.0"},
        {'J', '0', "KEL", "1.2.3", true, "KELV.1.0.0"},
        {'K', '1', "KELV", "1.2.3", true, "Undefined version"},
        {'8', '\0', "KELV", "1.2.3", true, "Unknown module"},
        {'8', '/', "KELV", "1.2.3", true, "Unknown module"},
    };
    for (const Case& c : cases) {
        Identity id;
        // Bytes 5 and 10 of the hardware code are the two that steer the result; the rest stay as
        // constructed.
        id.hardwareCode[5] = static_cast<std::uint8_t>(c.c5);
        // The code is unsigned, so '\xFF' becomes 255 and counts as above '1'. Compared as a
        // signed char it would be -1 and end up as an unknown module.
        id.hardwareCode[10] = static_cast<std::uint8_t>(c.c10);
        // Copying strlen bytes leaves out the NUL. A four-byte tag or a seven-byte version thus
        // fills its field without a terminator, and the formatter has to stop at the field's
        // width.
        std::memcpy(id.moduleInfo.moduleTag, c.tag, std::strlen(c.tag));
        std::memcpy(id.moduleInfo.moduleVersion, c.version, std::strlen(c.version));
        // The marker shows whether a call that returns false has written to the output after all.
        wxString out = "untouched";
        EXPECT_EQ(id.FormatModuleId(out), c.hasModule) << c.c5 << " " << c.version;
        EXPECT_EQ(out, c.expected) << c.c5 << " " << c.version;
    }
}

TEST(InfoTexts, ShowInfoTextFillsTheGpsLabel) {
    // All 26 bytes are text with no terminator, so the reader must stop at the field's width.
    std::vector<std::uint8_t> full(26, 'g');
    std::vector<std::uint8_t> typical = Bytes("GPS 1.2");
    typical.push_back(0);
    // Seven characters and a NUL are followed by 18 bytes of 0xFF, which must not appear in the
    // label.
    typical.resize(26, 0xFF);
    std::vector<std::uint8_t> unset(26, 0xFF);
    std::vector<std::uint8_t> shortField = Bytes("GP");
    // A field that is empty or starts with 0xFF shows "-", whether or not the hardware code has
    // arrived. A field with text needs the features: without GPS it shows "-", but "N/A" while the
    // code that tells the features is missing.
    struct Case {
        const std::vector<std::uint8_t>* field;
        std::size_t available;
        bool gps;
        wxString expected;
        bool codeKnown = true;  // the hardware code, which tells the features, has arrived
    } cases[] = {
        {&typical, 26, true, "GPS 1.2"},
        {&typical, 26, false, "-"},
        {&unset, 26, true, "-"},
        {&full, 26, true, wxString('g', 26)},
        {&shortField, 2, true, "GP"},   // only what arrived is read
        {&shortField, 0, true, "-"},
        {&typical, 26, false, "N/A", false},  // whether it has GPS is not known yet
        {&unset, 26, true, "-", false},       // the device says it has none
    };
    for (const Case& c : cases) {
        Identity id;
        RecordingSink sink;
        id.infoSink = &sink;
        id.hasGps = c.gps;
        // The code is exactly 24 characters and is copied without a NUL. Rows with codeKnown false
        // leave the field as the constructor set it, which stands for a code not received yet.
        if (c.codeKnown) std::memcpy(id.hardwareCode, "QDMX061A0021000012345678", 24);
        id.ShowInfoText(c.field->data(), c.available);
        EXPECT_EQ(sink.texts[InfoLabel::GpsFirmware], c.expected);
        // Just one label may be touched; a second entry would mean that another text was
        // overwritten.
        EXPECT_EQ(sink.texts.size(), 1u);
    }
    Identity noSink;
    std::memcpy(noSink.hardwareCode, "QDMX061A0021000012345678", 24);
    noSink.ShowInfoText(typical.data());   // no receiver: nothing to show, no crash
    // The 0 replaces the initial 99, so the feature was asked about even though there was no sink
    // to show the result.
    EXPECT_EQ(noSink.lastKind, 0u);
}

TEST(InfoTexts, CondenseVersionTextAndRevision) {
    // Capitals mark the positions that are kept and small letters those that are dropped: 0 to 5,
    // 14 and 15, and 18 to 23. That turns 24 characters into 14.
    const std::vector<std::uint8_t> code = Bytes("ABCDEFghijklmnOPqrSTUVWX");
    ASSERT_EQ(code.size(), 24u);
    EXPECT_EQ(DeviceIdentity::CondenseVersionText(code.data()), "ABCDEFOPSTUVWX");
    std::vector<std::uint8_t> zero(24, 0);
    EXPECT_EQ(DeviceIdentity::CondenseVersionText(zero.data()), "");

    // Each "REVISION" becomes "Rev " with a space of its own. "REVISION A12" already has one
    // there, hence the two spaces in "Rev  A12". The text ends at the first NUL or after 25
    // characters.
    struct Case {
        std::string field;
        const char* expected;
    } cases[] = {
        {"REVISION A12", "Rev  A12"},
        {"X REVISIONREVISION", "X Rev Rev "},
        {std::string(26, 'r'), "rrrrrrrrrrrrrrrrrrrrrrrrr"},   // 25 characters at most
        {std::string("ab\0cd", 5), "ab"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Identity id;
        // With the buffer full of 'z' the comparison below passes only if the function writes the
        // terminator itself.
        std::memset(id.revisionText, 'z', sizeof id.revisionText);
        const std::vector<std::uint8_t> field = Bytes(c.field);
        EXPECT_EQ(id.StoreRevisionText(field.data(), field.size()), c.expected);
        EXPECT_STREQ(id.revisionText, c.expected);
    }
}

// -------------------------------------------------------- access-point records

namespace {

WifiApRecord SampleRecord() {
    // The braces zero the record first, so the seven bytes of "HomeNet" copied below are followed
    // by zeros.
    WifiApRecord record{};
    std::memcpy(record.ssid, "HomeNet", 7);
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(record.mac, mac, 6);
    record.rssi = -61;
    record.channel = 6;
    record.authentication = 5;
    record.moreFollows = 1;
    return record;
}

// This receiver is an event handler and a WifiApReceiver at once. PostRecordEvent hands it the
// record through PostApRecord, and the window itself chooses whether to queue it.
class StoppableReceiver : public wxEvtHandler, public WifiApReceiver {
public:
    void PostApRecord(const WifiApRecord& record) override {
        // The test is made when a record arrives, so setting stopped does not withdraw events that
        // are already queued.
        if (!stopped) QueueWifiApRecord(this, record);
    }
    bool stopped = false;
};

}  // namespace

TEST(WifiRecords, PostRecordEventQueuesACopy) {
    Identity id;
    const WifiApRecord sent = SampleRecord();
    id.PostRecordEvent(sent);   // nobody registered: dropped

    std::vector<WifiApRecord> received;
    std::vector<int> ints, ids;
    // A plain event handler that is no WifiApReceiver, so the record is queued to it without
    // asking.
    wxEvtHandler window;
    window.Bind(EVT_WIFI_AP_RECORD, [&](WifiApRecordEvent& event) {
        // The event ends with the handler, so the values are copied out for the checks.
        received.push_back(event.GetRecord());
        ints.push_back(event.GetInt());
        ids.push_back(event.GetId());
    });
    id.scanResultWindow = &window;
    id.PostRecordEvent(sent);
    EXPECT_TRUE(received.empty());   // queued, not handled inside the decoder
    // Runs the queued handlers at once in this thread, with no event loop needed.
    window.ProcessPendingEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(std::memcmp(&received[0], &sent, sizeof sent), 0);
    EXPECT_EQ(ints[0], 44);
    EXPECT_EQ(ids[0], -1);
}

TEST(WifiRecords, AReceiverWindowDecidesWhetherToAccept) {
    Identity id;
    StoppableReceiver window;
    int handled = 0;
    window.Bind(EVT_WIFI_AP_RECORD, [&](WifiApRecordEvent&) { ++handled; });
    id.scanResultWindow = &window;
    id.PostRecordEvent(SampleRecord());
    // The first record is in the queue by now and is still delivered; only the second is refused,
    // so the count is 1 and not 0.
    window.stopped = true;
    id.PostRecordEvent(SampleRecord());
    window.ProcessPendingEvents();
    EXPECT_EQ(handled, 1);
}

// ---------------------------------------------------------------- helpers

TEST(TextHelpers, CopyPaddedField) {
    // The field gets the text, then one NUL if there is room, then 0xFF up to its width. "ab" in 5
    // bytes gives a, b, 00, FF, FF; "abcd" has room for the NUL alone; five or more characters
    // fill it without one. A NUL inside the text ends it.
    struct Case {
        std::string text;   // given in a buffer of exactly its length, no NUL
        std::size_t width;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"ab", 5, {'a', 'b', 0x00, 0xFF, 0xFF}},
        {"abcd", 5, {'a', 'b', 'c', 'd', 0x00}},
        {"abcde", 5, {'a', 'b', 'c', 'd', 'e'}},   // full: no NUL
        {"abcdefg", 5, {'a', 'b', 'c', 'd', 'e'}},
        {"", 3, {0x00, 0xFF, 0xFF}},
        {std::string("a\0b", 3), 4, {'a', 0x00, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        std::vector<char> text(c.text.begin(), c.text.end());
        // A text that fills the field gets no terminator here, so the function may read at most
        // width characters of it.
        if (text.size() < c.width) text.push_back('\0');   // shorter texts are terminated
        // The extra byte of 0xAA lies behind the field and reveals a write that goes one too far.
        std::vector<std::uint8_t> field(c.width + 1, 0xAA);
        CopyPaddedField(field.data(), text.data(), c.width);
        EXPECT_EQ(std::vector<std::uint8_t>(field.begin(), field.begin() + c.width), c.expected)
            << c.text;
        EXPECT_EQ(field[c.width], 0xAA) << "wrote past the field";
    }
    std::uint8_t field[3] = {1, 2, 3};
    // The cast gives the null pointer a type so that the call picks the char version. Null counts
    // as an empty text: one NUL, then 0xFF.
    CopyPaddedField(field, static_cast<const char*>(nullptr), 3);
    EXPECT_EQ(field[0], 0x00);
    EXPECT_EQ(field[2], 0xFF);
}

TEST(TextHelpers, CopyFieldUntilFF) {
    // Copying stops at 0xFF or where the available bytes end. Then a single NUL is written, the
    // rest of the destination keeps its 'z', and the result is true. When width bytes were copied
    // there is no NUL and the result is false, so the caller must not treat the destination as a
    // terminated string.
    struct Case {
        std::vector<std::uint8_t> field;
        std::size_t width, available;
        std::vector<std::uint8_t> expected;   // dest starts as width bytes of 'z'
        bool endedByFF;
    } cases[] = {
        {{'a', 'b', 0xFF, 'c'}, 4, 4, {'a', 'b', 0x00, 'z'}, true},
        {{'a', 0x00, 'b', 'c'}, 4, 4, {'a', 0x00, 'b', 'c'}, false},   // NUL copied as a byte
        {{'a', 'b', 'c', 'd'}, 4, 4, {'a', 'b', 'c', 'd'}, false},
        {{0xFF, 'x', 'y', 'z'}, 4, 4, {0x00, 'z', 'z', 'z'}, true},
        {{'a', 'b'}, 4, 2, {'a', 'b', 0x00, 'z'}, true},   // cut short by the packet's end
        {{}, 3, 0, {0x00, 'z', 'z'}, true},
        {{'a', 'b', 'c', 'd', 'e'}, 4, 5, {'a', 'b', 'c', 'd'}, false},   // more than width
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> dest(c.width + 1, 'z');
        EXPECT_EQ(CopyFieldUntilFF(dest.data(), c.field.data(), c.width, c.available), c.endedByFF);
        EXPECT_EQ(std::vector<std::uint8_t>(dest.begin(), dest.begin() + c.width), c.expected);
        EXPECT_EQ(dest[c.width], 'z') << "wrote past the field";
        // The form without an available count takes the whole width as present, so it may be
        // called only for rows whose field is that long.
        if (c.available >= c.width) {
            std::vector<std::uint8_t> again(c.width, 'z');
            EXPECT_EQ(CopyFieldUntilFF(again.data(), c.field.data(), c.width), c.endedByFF);
            EXPECT_EQ(again, c.expected);
        }
    }
}

TEST(TextHelpers, NarrowCopyIntoTheDeviceNameField) {
    // The 16-byte device name inside a larger image: the bytes around it must survive.
    struct Case {
        const char* utf8;
        std::size_t n;   // NarrowCopyN's limit
        const char* expected;
        bool representable;
    } cases[] = {
        {"QUIB GUARDSMAN", 15, "QUIB GUARDSMAN", true},
        {"A product name that is far too long for the field", 15, "A product name ", true},
        {"A product name that is far too long for the field", 100, "A product name ", true},
        {"Gr\xC3\xBC\xC3\x9F" "e", 15, "Gr\xFC\xDF" "e", true},
        {"Euro \xE2\x82\xAC", 15, "Euro ?", false},
        {"abcdef", 3, "abc", true},
        {"", 15, "", true},
    };
    for (const Case& c : cases) {
        char image[20];
        std::memset(image, '#', sizeof image);
        // The name takes bytes 2 to 17 of the 20, leaving two guard bytes on each side.
        char* name = image + 2;
        EXPECT_EQ(NarrowCopyN(name, 16, wxString::FromUTF8(c.utf8), c.n), c.representable);
        EXPECT_STREQ(name, c.expected);
        EXPECT_EQ(image[0], '#');
        EXPECT_EQ(image[1], '#');
        EXPECT_EQ(image[18], '#');
        EXPECT_EQ(image[19], '#');

        std::memset(image, '#', sizeof image);
        NarrowCopy(name, 16, wxString::FromUTF8(c.utf8));
        // Lengths count characters, not UTF-8 bytes: the German word is 7 bytes in the table but 5
        // in the field.
        EXPECT_EQ(std::strlen(name), std::min<std::size_t>(wxString::FromUTF8(c.utf8).length(), 15));
        EXPECT_EQ(image[18], '#');
    }
    // The product name of a found device is UTF-16; a pair of surrogates is one character.
    char name[16];
    // The text has four UTF-16 units but three characters, so the pair must leave one '?' and not
    // two.
    EXPECT_FALSE(NarrowCopy(name, sizeof name, std::u16string(u"A\U0001F600B")));
    EXPECT_STREQ(name, "A?B");
    EXPECT_TRUE(NarrowCopyN(name, sizeof name, std::u16string(u"GUARDSMAN"), 4));
    EXPECT_STREQ(name, "GUAR");
    char untouched = '#';
    // A size of 0 has no room even for the terminator, so nothing at all may be written.
    NarrowCopy(&untouched, 0, wxString("abc"));
    EXPECT_EQ(untouched, '#');
}

TEST(TextHelpers, CopyToWide) {
    // The literal is split because "\xE99" would be read as one longer hex escape. It gives 14
    // digits, the byte 0xE9 and a '9', 16 bytes in all.
    const std::vector<std::uint8_t> imei = Bytes("35678901234567\xE9" "9");
    wchar_t dest[17];
    EXPECT_EQ(CopyToWide(dest, 17, imei.data(), 16), 16u);
    // The byte maps to the character of the same number. Widened through a signed char it would
    // come out negative.
    EXPECT_EQ(dest[14], L'\u00E9');
    EXPECT_EQ(dest[16], L'\0');

    const std::vector<std::uint8_t> withNul = Bytes(std::string("123\0" "456", 7));
    // Copying ends at the NUL, and the count returned leaves the terminator out.
    EXPECT_EQ(CopyToWide(dest, 17, withNul.data(), 7), 3u);
    EXPECT_EQ(std::wstring(dest), L"123");

    wchar_t small[4];
    // Four places hold three characters and the terminator, so 3 of the 16 bytes are taken.
    EXPECT_EQ(CopyToWide(small, 4, imei.data(), 16), 3u);   // bounded by the destination
    EXPECT_EQ(std::wstring(small), L"356");
    // A null source still ends the destination, so old text does not remain in it.
    EXPECT_EQ(CopyToWide(small, 4, nullptr, 16), 0u);
    EXPECT_EQ(small[0], L'\0');
}

TEST(ValueHelpers, FormatIpAddressAndPinCode) {
    // Values above 127 check that the bytes are printed as unsigned.
    const std::uint8_t a[4] = {10, 1, 2, 250};
    const std::uint8_t b[4] = {255, 0, 0, 255};
    EXPECT_EQ(FormatIpAddress(a), "10.1.2.250");
    EXPECT_EQ(FormatIpAddress(b), "255.0.0.255");

    // A valid code is either empty or exactly four ASCII digits. The last row has four digits by
    // Unicode's reckoning, so a test that accepts digits of any script would let it through.
    struct Pin {
        const char* utf8;
        bool valid;
    } pins[] = {
        {"0000", true},  {"", true},       {"1234", true},  {"123", false},
        {"12a4", false}, {"12345", false}, {" 123", false}, {"12.4", false},
        {"\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4", false},   // digits of another script
    };
    for (const Pin& p : pins) {
        EXPECT_EQ(IsValidPinCode(wxString::FromUTF8(p.utf8)), p.valid) << p.utf8;
        // The row in the other script is 8 bytes long in UTF-8 and is left out here; the others
        // have at most 5 and must get the same answer from the char version.
        if (std::strlen(p.utf8) <= 5) {
            EXPECT_EQ(IsValidPinCode(p.utf8), p.valid) << p.utf8;
        }
    }
    // Null is refused although an empty code is valid.
    EXPECT_FALSE(IsValidPinCode(static_cast<const char*>(nullptr)));
}

TEST(ValueHelpers, FindBytes) {
    // The pattern "ABC" stands at offsets 2 and 7, and the search has to report the first.
    const std::vector<std::uint8_t> data = Bytes("xxABCyyABC");
    const std::uint8_t abc[] = {'A', 'B', 'C'};
    const std::uint8_t cz[] = {'C', 'Z'};
    // positions is the number of starting offsets to try: 2 tries offsets 0 and 1 and misses the
    // match, 3 reaches offset 2. The data size is a second limit: 4 bytes end after "AB", 5 just
    // hold the whole match. An empty pattern matches at 0.
    struct Case {
        const std::uint8_t* pattern;
        std::size_t length;
        int positions;
        std::size_t dataSize;
        int expected;
    } cases[] = {
        {abc, 3, 10, 10, 2},
        {abc, 3, 2, 10, -1},    // first match lies beyond the positions asked for
        {abc, 3, 3, 10, 2},
        {abc, 3, 100, 4, -1},   // the match would need bytes beyond the data
        {abc, 3, 100, 5, 2},
        {cz, 2, 100, 10, -1},   // "C" at the very end: never compares past it
        {abc, 3, 0, 10, -1},
        {abc, 3, 10, 2, -1},
        {abc, 0, 10, 10, 0},
    };
    for (const Case& c : cases) {
        // The copy ends where the row says the data ends, so the 'C' behind a four-byte prefix is
        // not there to be found.
        std::vector<std::uint8_t> exact(data.begin(), data.begin() + c.dataSize);
        EXPECT_EQ(FindBytes(exact.data(), exact.size(), c.pattern, c.length, c.positions),
                  c.expected)
            << c.positions << "/" << c.dataSize;
    }
    // No data gives -1, so a null pointer with size 0 must not be read.
    EXPECT_EQ(FindBytes(nullptr, 0, abc, 3, 5), -1);
}

TEST(ValueHelpers, SleepModeStoredForm) {
    // A stored byte with its top bit set reads as choice 2 whatever the other bits are. 2 and 3
    // both read as choice 3, and 5 passes through as a number beyond the labels.
    struct Case {
        std::uint8_t stored;
        int choice;
    } reads[] = {{0, 0}, {1, 1}, {0x81, 2}, {0x80, 2}, {0xFF, 2}, {2, 3}, {3, 3}, {5, 5}};
    for (const Case& c : reads) EXPECT_EQ(SleepModeToChoice(c.stored), c.choice) << int(c.stored);

    // Indexed by choice: choice 2 is written as 0x81 and choice 3 as 2.
    const std::uint8_t stored[] = {0, 1, 0x81, 2};
    for (int choice = 0; choice < 4; ++choice) {
        EXPECT_EQ(ChoiceToSleepMode(choice), stored[choice]);
        // The round trip holds from choice to byte and back, not the other way: 0x80 reads as
        // choice 2 and would be written back as 0x81.
        EXPECT_EQ(SleepModeToChoice(ChoiceToSleepMode(choice)), choice);
    }
    EXPECT_EQ(ChoiceToSleepMode(-1), 0);   // no selection never becomes 0xFF
    EXPECT_EQ(ChoiceToSleepMode(4), 0);

    // An unknown stored value shows as its number instead of reading past the labels.
    SettingCatalogue catalogue;
    EXPECT_EQ(SettingCatalogue::LabelFor(catalogue.sleepModeLabels, SleepModeToChoice(5)), "5");
    EXPECT_EQ(SettingCatalogue::LabelFor(catalogue.sleepModeLabels, SleepModeToChoice(0x81)),
              "Medium with LCD off");
}
