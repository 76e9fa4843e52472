/*
 * Derives a month's stored field name and report texts from its number; every function goes
 * through MonthName, so a number outside 1 to 12 throws std::out_of_range before any text is
 * built.
 */
#include "core/months.h"

#include <stdexcept>

#include "values/ascii.h"

namespace quilvern {
namespace {

std::string UpperName(int month) {
    std::string name(MonthName(month));
    for (char& c : name)
        c = AsciiUpper(c);
    return name;
}

}  // namespace

std::string_view MonthName(int month) {
    if (month < 1 || month > kMonthCount)
        throw std::out_of_range("month " + std::to_string(month));
    // Month 1 maps to index 0.
    return kMonthNames[month - 1];
}

std::string MonthTotalField(int month) {
    return "Total" + std::string(MonthName(month));
}

std::string MonthReportHeader(int month) {
    return UpperName(month) + " SALES";
}

std::string MonthReportTotalPrefix(int month) {
    return UpperName(month) + " TOTAL = ";
}

}  // namespace quilvern
