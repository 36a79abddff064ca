/*
 * Checks which phone numbers are accepted for calling and for SMS, in a silent form and in one
 * that shows a message box on refusal. One table of numbers with both expected verdicts drives the
 * first two tests, so the two forms cannot drift apart. The other tests go through the single
 * bytes and the edges of the input: null, a full field without a terminator, and a field that ends
 * early.
 */
#include <gtest/gtest.h>
#include <wx/defs.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "device/NumberValidators.h"

namespace {

struct NumberCase {
    std::string number;
    bool call;  // passes ValidateCallNumber
    bool sms;   // passes ValidateSmsNumber
};

// Calling takes an empty number or characters of the allowed set; SMS also takes upper-case GPRS,
// alone or with one digit. So GPRS5 passes for SMS only, and GPRS12 for neither. The last rows
// hold bytes above 0x7F, which are negative where char is signed.
const NumberCase kNumberCases[] = {
    {"", true, true},
    {"GPRS", false, true},
    {"GPRS5", false, true},
    {"GPRS0", false, true},
    {"GPRS12", false, false},
    {"GPRSX", false, false},
    {"gprs", false, false},
    {"gprs5", false, false},
    {"p1", false, false},
    {"12 34", false, false},
    {"1-2", false, false},
    {"(12)", false, false},
    {"*#0123456789+?PSABCD", true, true},
    {"DCBASP?+9876543210#*", true, true},
    {"+4912345678901234567890", true, true},
    {"0171a", false, false},
    {"E", false, false},
    {std::string("12\xE4"), false, false},
    {std::string("\x80"), false, false},
    {std::string("\xFF"), false, false},
};

TEST(NumberValidators, ChecksWithoutMessage) {
    for (const NumberCase& c : kNumberCases) {
        EXPECT_EQ(IsValidCallNumber(c.number), c.call) << c.number;
        EXPECT_EQ(IsValidSmsNumber(c.number), c.sms) << c.number;
    }
}

// The windows' form: a refused number shows one "Error!" box with the number
// between double quotes and the reason.
TEST(NumberValidators, ShowMessageOnlyWhenRefused) {
    for (const NumberCase& c : kNumberCases) {
        // Decoded as ISO-8859-1, in which every byte is a character, so the row with 0xE4 also
        // yields a text to compare.
        const wxString quoted = "\"" + wxString(c.number.c_str(), wxConvISO8859_1) + "\"";
        struct Mode {
            bool expected;
            // The pointer type picks the overload without a width.
            bool (*validate)(const char*);
            const char* suffix;
        } modes[] = {{c.call, &ValidateCallNumber, " is not a valid number for calling."},
                     {c.sms, &ValidateSmsNumber, " is not a valid number."}};
        for (const Mode& m : modes) {
            // The answer has to be queued before the call, which opens the box. None is left
            // afterwards, so a refusal did show its box.
            if (!m.expected) testsupport::ExpectModal(testsupport::Answer(wxID_OK));
            EXPECT_EQ(m.validate(c.number.c_str()), m.expected) << c.number;
            EXPECT_EQ(testsupport::PendingModalAnswers(), 0u);
            if (!m.expected) {
                EXPECT_EQ(testsupport::LastModalMessage(), quoted + m.suffix);
                EXPECT_EQ(testsupport::LastModalCaption(), "Error!");
            }
        }
    }
}

TEST(NumberValidators, EveryByteOutsideTheAllowedSetIsRefused) {
    const std::string allowed = "0123456789*#+?PSABCD";
    // Starts at 1 because a zero byte is the terminator in the C string forms.
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(IsPhoneNumberChar(c), allowed.find(c) != std::string::npos) << b;
        EXPECT_EQ(IsValidCallNumber(std::string(1, c)), IsPhoneNumberChar(c)) << b;
    }
}

TEST(NumberValidators, NullIsEmptyAndFieldFormNeverReadsPastWidth) {
    EXPECT_TRUE(ValidateCallNumber(nullptr));
    EXPECT_TRUE(ValidateSmsNumber(nullptr));
    // A full field without a terminator, followed by a byte that would fail.
    char field[kPhoneNumberBytes + 1];
    std::memset(field, '1', kPhoneNumberBytes);
    field[kPhoneNumberBytes] = 'x';
    EXPECT_TRUE(ValidateCallNumber(field, kPhoneNumberBytes));
    EXPECT_TRUE(ValidateSmsNumber(field, kPhoneNumberBytes));
    // "GPRS5" ended by its NUL: what follows the NUL is not looked at.
    char gprs[kPhoneNumberBytes] = "GPRS5\0zz";
    // The size passed is the whole array, so only the NUL can end the text; with the z characters
    // included it would be refused.
    EXPECT_TRUE(ValidateSmsNumber(gprs, sizeof gprs));
}

}  // namespace
