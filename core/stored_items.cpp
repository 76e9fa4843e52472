/*
 * Declares the settings file's seven sections in order and, in each, the items it stores as
 * "Component.Property" strings. These are built from the fifty line numbers and the twelve month
 * names, so they match the fields' own names.
 */
#include "core/stored_items.h"

#include "core/months.h"
#include "core/sales_sheet.h"

namespace quilvern {
namespace {

// "P001Price.Value" ... "P050Price.Value" for ("Price", "Value"), after `first`.
std::vector<std::string> LineItems(std::string_view field, std::string_view property,
                                   std::vector<std::string> first = {}) {
    // `first` is taken by value and extended, so any items passed in come before the lines, as
    // FinalTotal.Value does in Total.
    for (int n = 1; n <= kLineCount; ++n)
        first.push_back(LineFieldName(n, field).append(".").append(property));
    return first;
}

std::vector<std::string> MonthItems() {
    std::vector<std::string> items;
    for (int m = 1; m <= kMonthCount; ++m)
        items.push_back(MonthTotalField(m).append(".Value"));
    // The year total follows the twelve month totals.
    items.emplace_back("TotalYear.Value");
    return items;
}

}  // namespace

std::vector<StoredSection> StoredSections() {
    return {
        {"Main", true, {}},
        {"Name", false, LineItems("Name", "Text")},
        {"Price", false, LineItems("Price", "Value")},
        {"Quantity", false, LineItems("Quantity", "Value")},
        {"Total", false, LineItems("Total", "Value", {"FinalTotal.Value"})},
        {"Transfer", false, MonthItems()},
        {"Settings", false, {"SetTitle.Text", "Currency.Text"}},
    };
}

}  // namespace quilvern
