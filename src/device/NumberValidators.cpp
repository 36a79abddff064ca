/*
 * Checks phone numbers against a fixed character set and reports a rejected one in a message box.
 * The pointer overloads reduce their argument to a string_view and pass it to ValidateNumber,
 * which picks the rule by mode, and shows the box only on failure. An empty or null number is
 * valid in both modes.
 */
#include "device/NumberValidators.h"

#include <cstring>

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "device/Latin1.h"

namespace {

std::string_view FieldText(const char* field, std::size_t width) {
    if (!field) return {};
    // Without a NUL the whole width is the text. The view points into the caller's field, which
    // must outlive it.
    const void* end = std::memchr(field, 0, width);
    return std::string_view(field, end ? static_cast<const char*>(end) - field : width);
}

bool AllCharsAllowed(std::string_view number) {
    for (char c : number)
        if (!IsPhoneNumberChar(c)) return false;
    return true;
}

// Accepts "GPRS" and "GPRS5" but not "GPRS12". The character set lacks 'G' and 'R', so these forms
// need a rule of their own and fail as call numbers.
bool IsGprsForm(std::string_view number) {
    if (number.substr(0, 4) != "GPRS") return false;
    if (number.size() == 4) return true;
    return number.size() == 5 && number[4] >= '0' && number[4] <= '9';
}

}  // namespace

bool IsPhoneNumberChar(char c) {
    if (c >= '0' && c <= '9') return true;
    switch (c) {
        case '*': case '#': case '+': case '?':
        case 'P': case 'S': case 'A': case 'B': case 'C': case 'D':
            return true;
        default:
            return false;
    }
}

bool IsValidCallNumber(std::string_view number) { return AllCharsAllowed(number); }

bool IsValidSmsNumber(std::string_view number) {
    return IsGprsForm(number) || AllCharsAllowed(number);
}

bool IsValidNumber(std::string_view number, NumberMode mode) {
    return mode == NumberMode::Sms ? IsValidSmsNumber(number) : IsValidCallNumber(number);
}

wxString InvalidNumberMessage(std::string_view number, NumberMode mode) {
    const wxString suffix = mode == NumberMode::Sms ? _(" is not a valid number.")
                                                    : _(" is not a valid number for calling.");
    // Converted by explicit length, because a string_view need not end in a NUL.
    return "\"" + Latin1ToString(number.data(), number.size()) + "\"" + suffix;
}

bool ValidateNumber(std::string_view number, NumberMode mode) {
    if (IsValidNumber(number, mode)) return true;
    // The box is modal, so the caller gets false only after the user has closed it.
    wxMessageBox(InvalidNumberMessage(number, mode), _("Error!"), wxOK | wxCENTRE, nullptr);
    return false;
}

bool ValidateCallNumber(const char* number) {
    return ValidateNumber(number ? std::string_view(number) : std::string_view(), NumberMode::Call);
}

bool ValidateSmsNumber(const char* number) {
    return ValidateNumber(number ? std::string_view(number) : std::string_view(), NumberMode::Sms);
}

bool ValidateCallNumber(const char* field, std::size_t width) {
    return ValidateNumber(FieldText(field, width), NumberMode::Call);
}

bool ValidateSmsNumber(const char* field, std::size_t width) {
    return ValidateNumber(FieldText(field, width), NumberMode::Sms);
}
