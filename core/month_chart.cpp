/*
 * Turns month totals into a chart. ChartOf gathers the ledger's or a filed year's twelve amounts
 * with the pattern to write them in. RoundAxis picks round axis bounds that cover those amounts
 * and zero. LayOutChart places every tick, bar, amount, month name and legend swatch on whole
 * pixels, working inward: amounts are measured first because their lengths set the room above and
 * below the plot, tick labels then fix the plot's left edge, and bars come last. ChartDescription
 * writes the same amounts as lines of text.
 */
#include "core/month_chart.h"

#include <algorithm>
#include <cmath>

#include "values/currency.h"

namespace quilvern {
namespace {

// RoundAxis never returns a step below this, so tick labels still differ at two decimals.
constexpr Money kSmallestStep = 0.01L;
// RoundAxis divides the span by this to find the least step it accepts.
constexpr int kMostSteps = 5;
// The pattern a filed year falls back on when its currency text names no pattern.
constexpr std::string_view kPlainPattern = ",0.00;-,0.00";

// Never fewer than one device pixel, so a thin gap or line does not vanish at small scales.
int Scaled(double pixels, double scale) {
    return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

std::string Amount(const MonthChart& chart, Money value) {
    return FormatByPattern(value, chart.pattern, chart.seps);
}

// The axis labels leave out the cents while the steps are whole.
std::string TickText(const MonthChart& chart, Money value, Money step) {
    std::string pattern = chart.pattern;
    // With a whole step every ".00" goes, so ",0.00;-,0.00" becomes ",0;-,0"; a step of 0.5 keeps
    // the cents.
    if (step >= 1) {
        for (std::size_t at = pattern.find(".00"); at != std::string::npos;
             at = pattern.find(".00"))
            pattern.erase(at, 3);
    }
    return FormatByPattern(value, pattern, chart.seps);
}

// The months' names, or their first three letters where a name is wider than a month's place.
std::array<std::string, kMonthCount> MonthLabels(int width, const ChartCanvas& canvas) {
    std::array<std::string, kMonthCount> names;
    bool fit = true;
    for (int m = 0; m < kMonthCount; ++m) {
        names[m] = MonthName(m + 1);
        fit = fit && canvas.textWidth(names[m]) <= width;
    }
    // One name too wide shortens all twelve, so the labels stay alike.
    if (!fit) {
        for (std::string& name : names)
            name.resize(3);
    }
    return names;
}

// The bars of each month: the filed year's first, then this year's.
struct Series {
    const std::array<Money, kMonthCount>* months;
    std::array<PixelBox, kMonthCount>* bars;
};

}  // namespace

MonthChart ChartOf(const MonthLedger& ledger, const std::optional<FiledYear>& filed,
                   Separators seps) {
    MonthChart chart;
    chart.current.name = kThisYear;
    for (int m = 0; m < kMonthCount; ++m)
        chart.current.months[m] = ledger.months[m].total.StoredValue();
    if (filed)
        chart.filed = ChartSeries{filed->name, filed->months};
    // The amounts take the year total's display pattern, so the chart follows the ledger's
    // currency.
    chart.pattern = ledger.totalYear.DisplayFormat();
    chart.seps = seps;
    return chart;
}

MonthChart ChartOf(const FiledYear& filed, Separators seps) {
    MonthChart chart;
    chart.current = ChartSeries{filed.name, filed.months};
    chart.pattern = CurrencyPattern(filed.currency).value_or(kPlainPattern);
    chart.seps = seps;
    return chart;
}

ChartAxis RoundAxis(Money lowest, Money highest) {
    // Zero is always on the axis: all-positive amounts start at 0, all-negative ones end at 0.
    const Money low = std::min<Money>(0, lowest);
    const Money high = std::max<Money>(0, highest);
    // Both are 0 only when every amount is 0; the default axis of 0 to 100 in steps of 20 is
    // returned.
    if (low == high)
        return {};
    // Divided first: the span of two huge amounts of opposite sign is beyond the type.
    const Money wanted = high / kMostSteps - low / kMostSteps;
    const Money power = std::pow(10.0L, std::floor(std::log10(wanted)));
    // For amounts from -30 to 170, wanted is 34 + 6 = 40 and power is 10; 10 and 20 fall short, so
    // the step is 50 and the axis runs from -50 to 200. Ten times the power stays when even five
    // times falls short.
    Money step = 10 * power;
    for (const Money multiple : {1.0L, 2.0L, 5.0L}) {
        if (multiple * power >= wanted) {
            step = multiple * power;
            break;
        }
    }
    step = std::max(step, kSmallestStep);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

ChartLayout LayOutChart(const MonthChart& chart, const ChartCanvas& canvas) {
    ChartLayout layout;
    const double s = canvas.scale;
    const int margin = Scaled(6, s);
    const int gap = Scaled(3, s);
    const int text = canvas.textHeight;
    layout.line = Scaled(1, s);

    // The filed series comes first, so its bars stand left of this year's in each month, as in the
    // legend.
    std::vector<Series> series;
    if (chart.filed)
        series.push_back({&chart.filed->months, &layout.filedBars});
    series.push_back({&chart.current.months, &layout.bars});

    // Each bar's amount, month by month, written and measured once: its length decides
    // the room above and below the plot, and where it stands is known later.
    const int count = static_cast<int>(series.size());
    layout.amounts.resize(static_cast<std::size_t>(kMonthCount * count));
    Money lowest = 0;
    Money highest = 0;
    int roomAbove = 0;  // for the amounts of the bars that grow upward
    int roomBelow = 0;
    for (int k = 0; k < count; ++k) {
        for (int m = 0; m < kMonthCount; ++m) {
            const Money value = (*series[k].months)[m];
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            // Stored month by month with the series inside each, so month m of series k sits at m
            // * count + k.
            ChartText& amount = layout.amounts[m * count + k];
            amount.text = Amount(chart, value);
            // The amount is drawn turned upward, so its text width becomes the box's height.
            amount.box.height = canvas.textWidth(amount.text);
            amount.upward = true;
            amount.align = ChartText::Align::Left;
            // Negative amounts hang below their bars and so need room below the plot.
            int& room = value < 0 ? roomBelow : roomAbove;
            room = std::max(room, amount.box.height + gap);
        }
    }
    const ChartAxis axis = RoundAxis(lowest, highest);
    // Positions are worked out in steps from the axis' low end, which stay small and
    // finite whatever the amounts.
    const long double lowSteps = axis.low / axis.step;
    // Rounded because the division need not come out exact; the example above gives 4 - (-1) = 5.
    const int steps = static_cast<int>(std::lround(axis.high / axis.step - lowSteps));
    std::vector<std::string> ticks;
    int tickWidth = 0;
    for (int i = 0; i <= steps; ++i) {
        ticks.push_back(TickText(chart, axis.low + i * axis.step, axis.step));
        tickWidth = std::max(tickWidth, canvas.textWidth(ticks.back()));
    }

    const int legendHeight = chart.filed ? text + gap : 0;
    layout.plot.left = margin + tickWidth + gap;
    layout.plot.top = margin + legendHeight + roomAbove;
    // At least one pixel per month, so no column comes out empty.
    layout.plot.width = std::max(kMonthCount, canvas.width - margin - layout.plot.left);
    // From the bottom up: the margin, the month names, a gap, and the room for negative amounts.
    layout.plot.height =
        std::max(1, canvas.height - margin - text - gap - roomBelow - layout.plot.top);
    const long double perStep = static_cast<long double>(layout.plot.height) / steps;
    auto row = [&](Money value) {
        // The axis' low end maps to the plot's bottom and its high end to the top.
        return layout.plot.Bottom() -
               static_cast<int>(std::lround((value / axis.step - lowSteps) * perStep));
    };
    layout.zeroRow = row(0);
    for (int i = 0; i <= steps; ++i) {
        const int y = row(axis.low + i * axis.step);
        layout.tickRows.push_back(y);
        layout.tickLabels.push_back(
            {{margin, y - text / 2, tickWidth, text}, ticks[i], ChartText::Align::Right});
    }

    const auto names = MonthLabels(layout.plot.width / kMonthCount, canvas);
    for (int m = 0; m < kMonthCount; ++m) {
        // Edges come from the whole width each time, not a rounded column width, so the twelve
        // columns tile the plot with nothing left over.
        const int left = layout.plot.left + m * layout.plot.width / kMonthCount;
        const int right = layout.plot.left + (m + 1) * layout.plot.width / kMonthCount;
        // A 60-pixel column keeps 7 pixels free on each side and gives two series 23 pixels each.
        const int pad = std::max(1, (right - left) / 8);
        const int barWidth = std::max(1, (right - left - 2 * pad) / count);
        for (int k = 0; k < count; ++k) {
            const Money value = (*series[k].months)[m];
            // The same pixels per step as the ticks, so a bar ends on the row its amount would
            // have on the axis.
            const int height =
                static_cast<int>(std::lround(std::fabs(value) / axis.step * perStep));
            PixelBox bar{left + pad + k * barWidth,
                         value < 0 ? layout.zeroRow : layout.zeroRow - height, barWidth, height};
            (*series[k].bars)[m] = bar;
            PixelBox& label = layout.amounts[m * count + k].box;
            // Centred on the bar, and textHeight wide because the text is turned.
            label.left = bar.left + bar.width / 2 - text / 2;
            label.top = value < 0 ? bar.Bottom() + gap : bar.top - gap - label.height;
            label.width = text;
        }
        layout.monthNames.push_back(
            {{left, layout.plot.Bottom() + roomBelow + gap, right - left, text}, names[m]});
    }

    if (chart.filed) {
        int x = layout.plot.left;
        for (const ChartSeries* one : {&chart.filed.value(), &chart.current}) {
            const int width = canvas.textWidth(one->name);
            layout.legend.push_back(
                {{x, margin, text, text},
                 {{x + text + gap, margin, width, text}, one->name, ChartText::Align::Left}});
            // The next swatch starts after this name and a space of three margins.
            x += text + gap + width + 3 * margin;
        }
    }
    return layout;
}

std::string ChartDescription(const MonthChart& chart) {
    std::string text;
    for (int m = 0; m < kMonthCount; ++m) {
        text += MonthName(m + 1);
        text += ": ";
        text += Amount(chart, chart.current.months[m]);
        if (chart.filed) {
            text += "; " + chart.filed->name + ": ";
            text += Amount(chart, chart.filed->months[m]);
        }
        text += '\n';
    }
    return text;
}

}  // namespace quilvern
