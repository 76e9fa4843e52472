#pragma once
// The twelve months, declared once by their names. Everything else a month is called
// derives from its name here (its total field, its report's header and closing line)
// or from its number (its files, in program_folder.h); the captions and object names
// of its controls derive from it in the window.
#include <array>
#include <string>
#include <string_view>

#include "storage/program_folder.h"

namespace quilvern {

inline constexpr std::array<std::string_view, kMonthCount> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// For month 1 ... 12; any other number throws std::out_of_range.
std::string_view MonthName(int month);          // "March"
std::string MonthTotalField(int month);         // "TotalMarch", as stored
std::string MonthReportHeader(int month);       // "MARCH SALES"
std::string MonthReportTotalPrefix(int month);  // "MARCH TOTAL = "

}  // namespace quilvern
