#pragma once
// The month names as the settings file and the controls spell them, written out by hand
// so that a misspelt name in the program's own table fails the tests that use these.
#include <array>
#include <string>

namespace quilvern::test {

inline const std::array<std::string, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace quilvern::test
