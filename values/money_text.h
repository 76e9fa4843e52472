#pragma once
// The text rules of amounts being typed: normalising, parsing and digit grouping.
#include <optional>
#include <string>
#include <string_view>

#include "values/number_format.h"

namespace quilvern {

// Trims blanks, drops the thousands separators that are grouping, maps '.' and ',' to
// the decimal separator; "" becomes "0" and "-" becomes "-0". A thousands separator is
// grouping where it follows one to three digits that do not begin with a 0, or a group,
// and three digits follow it. One that cannot be grouping is read as the decimal
// separator when it is the last of them and the text has none ("0,35" is 0.35 where
// commas group, never 35); any other makes the text no number.
std::string NormaliseMoneyText(std::string_view text, Separators seps);

// Where a thousands separator being typed may still become grouping: the last one, after
// digits it could group, with at most two digits after it and nothing else, in a text
// without a decimal separator ("1,25" on the way to "1,250"). npos when there is none.
std::size_t OpenThousands(std::string_view text, Separators seps);

// Blanks, sign, digits, one decimal separator, an optional exponent; nothing else.
// Empty when the text is no number or the number lies outside the extended range.
std::optional<long double> ParseNumber(std::string_view text, char decimalSeparator = '.');

// Inserts the thousands separator every three integer digits when grouping is on.
enum class Grouping { Off, On };
std::string GroupDigits(std::string_view text, Grouping grouping, Separators seps);

}  // namespace quilvern
