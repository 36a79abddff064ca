// The ISO-8859-1 codec for device texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device/Latin1.h"

TEST(Latin1, EveryByteRoundTripsAsItsOwnCharacter) {
    std::vector<std::uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    const wxString text = Latin1ToString(bytes.data(), bytes.size());
    ASSERT_EQ(text.length(), 256u);
    EXPECT_EQ(text[0xE9].GetValue(), 0xE9u);   // é, not dropped by a UTF-8 conversion
    EXPECT_EQ(text[0xFF].GetValue(), 0xFFu);
    bool all = false;
    const std::string back = StringToLatin1(text, &all);
    EXPECT_TRUE(all);
    EXPECT_EQ(back, std::string(bytes.begin(), bytes.end()));
}

TEST(Latin1, CharactersWithoutAByteBecomeQuestionMarks) {
    bool all = true;
    EXPECT_EQ(StringToLatin1(wxString::FromUTF8("a\xE2\x82\xAC" "b\xC3\xA9"), &all),
              "a?b\xE9");
    EXPECT_FALSE(all);
    EXPECT_EQ(StringToLatin1(wxString::FromUTF8("\xF0\x9F\x98\x80")), "?");   // beyond U+FFFF
    EXPECT_EQ(Latin1CStringToString(nullptr), wxString());
    EXPECT_EQ(Latin1CStringToString("K\xC4"), wxString::FromUTF8("K\xC3\x84"));
}

// A typed text is stored only when the device can hold every character: not
// one without an ISO-8859-1 byte, nor U+00FF, whose byte 0xFF is the device's
// padding and would end the text read back.
TEST(Latin1, TypedTextsTheDeviceCannotHoldAreRefused) {
    struct Case {
        const char* utf8;
        bool stored;
        const char* bytes;
    } cases[] = {
        {"Ha\xC3\xBE-les-Roses", true, "Ha\xFE-les-Roses"},   // U+00FE, the highest a text may hold
        {"\xC3\xA9t\xC3\xA9", true, "\xE9t\xE9"},
        {"", true, ""},
        {"Ha\xC3\xBF-les-Roses", false, ""},
        {"\xC3\xBF", false, ""},
        {"1\xE2\x82\xAC", false, ""},                          // the euro sign
    };
    for (const Case& c : cases) {
        std::string bytes = "old";
        EXPECT_EQ(TypedTextToLatin1(wxString::FromUTF8(c.utf8), bytes), c.stored) << c.utf8;
        EXPECT_EQ(bytes, c.bytes) << c.utf8;
    }
}

TEST(Latin1, FieldTextEndsAtWidthNulOrFF) {
    struct Case {
        std::vector<std::uint8_t> field;   // allocated to exactly its width
        const char* expected;
    } cases[] = {
        {{'a', 'b', 0x00, 'c', 'd'}, "ab"},
        {{'a', 'b', 0xFF, 'c', 'd'}, "ab"},
        {{'a', 'b', 'c', 'd', 'e'}, "abcde"},   // full width, no terminator
        {{0xFF, 0xFF, 0xFF}, ""},
        {{0x00, 'x'}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Latin1FieldToString(c.field.data(), c.field.size()), c.expected);
        EXPECT_EQ(Latin1FieldLength(c.field.data(), c.field.size()), strlen(c.expected));
    }
    EXPECT_EQ(Latin1FieldLength(nullptr, 10), 0u);
}

TEST(Latin1, EncodingIntoAFieldIsBoundedAndTerminated) {
    struct Case {
        const char* utf8;
        std::size_t destSize;
        const char* expected;
        std::size_t written;
        bool representable;
    } cases[] = {
        {"abcdef", 4, "abc", 3, true},
        {"ab", 4, "ab", 2, true},
        {"abc", 4, "abc", 3, true},
        {"x\xE2\x82\xAC", 8, "x?", 2, false},
        {"abc", 1, "", 0, true},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.destSize + 2, '#');   // two guard bytes after the field
        bool all = !c.representable;
        EXPECT_EQ(StringToLatin1Field(wxString::FromUTF8(c.utf8), buffer.data(), c.destSize, &all),
                  c.written);
        EXPECT_STREQ(buffer.data(), c.expected);
        EXPECT_EQ(all, c.representable) << c.utf8;
        EXPECT_EQ(buffer[c.destSize], '#');
        EXPECT_EQ(buffer[c.destSize + 1], '#');
    }
    char untouched = '#';
    EXPECT_EQ(StringToLatin1Field("abc", &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
}
