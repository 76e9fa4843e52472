#pragma once
// The chart of the months as a value: this year's twelve month totals and, beside each,
// a filed year's as a lighter bar; laid out on whole device pixels, so that it stays
// crisp at any scale, with an axis of round steps; and told as text for those who do not
// see it. Drawing the layout is a painter's.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/month_ledger.h"
#include "core/year_archive.h"
#include "values/money.h"
#include "values/number_format.h"

namespace quilvern {

struct ChartSeries {
    std::string name;  // "This year", or the name a year is filed under
    std::array<Money, kMonthCount> months{};
};

struct MonthChart {
    ChartSeries current;
    std::optional<ChartSeries> filed;  // drawn lighter, beside each month's bar
    std::string pattern;               // the display pattern of the amounts
    Separators seps;
};

inline constexpr std::string_view kThisYear = "This year";

// The ledger's months, in the display pattern the ledger's fields have, beside `filed`.
MonthChart ChartOf(const MonthLedger& ledger, const std::optional<FiledYear>& filed,
                   Separators seps);
// A filed year's months on their own, in the currency they were filed in.
MonthChart ChartOf(const FiledYear& filed, Separators seps);

// From `low` to `high` (which hold 0 and every value) in steps of 1, 2 or 5 times a
// power of ten, no smaller than a cent; 0 to 100 when every value is 0.
struct ChartAxis {
    Money low = 0;
    Money high = 100;
    Money step = 20;
};
ChartAxis RoundAxis(Money lowest, Money highest);

// A rectangle of whole device pixels.
struct PixelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

struct ChartText {
    enum class Align { Left, Centre, Right };
    PixelBox box;
    std::string text;  // Windows-1252
    Align align = Align::Centre;
    bool upward = false;  // turned to read from the bottom up, filling the box's height
};

// What a painter needs to know of the device: its size, how many device pixels a
// designed pixel takes, and the width of a text in the chart's font, which is
// `textHeight` pixels high.
struct ChartCanvas {
    int width = 0;
    int height = 0;
    double scale = 1;
    int textHeight = 11;
    std::function<int(std::string_view text)> textWidth;
};

struct ChartLayout {
    PixelBox plot;
    int zeroRow = 0;  // where the axis line runs; bars grow up or down from it
    int line = 1;     // the width of a line
    std::vector<int> tickRows;
    std::vector<ChartText> tickLabels;
    std::array<PixelBox, kMonthCount> bars{};
    std::array<PixelBox, kMonthCount> filedBars{};  // empty boxes without a filed year
    std::vector<ChartText> monthNames;
    std::vector<ChartText> amounts;  // each bar's amount, above it or below a negative one
    // The key to the two bars, with a filed year: a swatch and a name each, in the
    // order of the bars.
    std::vector<std::pair<PixelBox, ChartText>> legend;
};

ChartLayout LayOutChart(const MonthChart& chart, const ChartCanvas& canvas);

// One line a month, "March: $120.00", with the filed year's amount after it: "March:
// $120.00; 2025: $80.00".
std::string ChartDescription(const MonthChart& chart);

}  // namespace quilvern
