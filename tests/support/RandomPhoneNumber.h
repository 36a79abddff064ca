// A random phone number that every number check takes: 1 to 23 of the
// characters a number may hold.
#pragma once

#include <random>
#include <string>

namespace testsupport {

inline std::string RandomPhoneNumber(std::mt19937& random) {
    static const std::string kChars = "0123456789*#+?PSABCD";
    std::string number(1 + random() % 23, '0');
    for (char& c : number) c = kChars[random() % kChars.size()];
    return number;
}

}  // namespace testsupport
