#pragma once
// The checks on phone numbers typed by the user. Every window that takes a
// phone number (the phone-number prompt and the list-entry dialogs) checks it
// here, so the rules live in one place.
//
// A phone number is an 8-bit (ISO-8859-1) text of at most 23 characters. The
// characters allowed are the digits, "*", "#", "+", "?", "P", "S", "A", "B",
// "C" and "D" (upper case only). An empty number is valid. A number that
// receives messages may also be "GPRS" alone or "GPRS" and one digit.
#include <cstddef>
#include <string_view>

#include <wx/string.h>

// Longest number a number field holds; the field's 24th byte stays a NUL.
constexpr std::size_t kPhoneNumberMaxChars = 23;
// The bytes of a number field that the number prompt reads and writes.
constexpr std::size_t kPhoneNumberBytes = 24;

// How a number is used: called by the device, or sent messages to.
enum class NumberMode : int { Call = 0, Sms = 1 };

// True for the characters a phone number may hold.
bool IsPhoneNumberChar(char c);

// The checks without any message.
bool IsValidCallNumber(std::string_view number);
bool IsValidSmsNumber(std::string_view number);
bool IsValidNumber(std::string_view number, NumberMode mode);

// The message that tells the user why the number was refused (translated):
// the number between double quotes and the reason.
wxString InvalidNumberMessage(std::string_view number, NumberMode mode);

// The checks as the windows use them: on failure they show the message in a
// box captioned "Error!" (no parent, centred) and return false once it is
// closed. `number` is NUL-terminated; a null pointer counts as empty.
bool ValidateCallNumber(const char* number);
bool ValidateSmsNumber(const char* number);

// The same for a number read from a fixed field of `width` bytes: the text
// ends at its first NUL or at the field's end, so an unterminated field is
// never read past its width.
bool ValidateCallNumber(const char* field, std::size_t width);
bool ValidateSmsNumber(const char* field, std::size_t width);
bool ValidateNumber(std::string_view number, NumberMode mode);
