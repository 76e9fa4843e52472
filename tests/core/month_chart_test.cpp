/*
 * Checks the month chart in three parts: RoundAxis picks round axis bounds and a step, LayOutChart
 * turns a MonthChart and a ChartCanvas into pixel boxes and labels, and ChartDescription writes
 * the chart as text. Canvas gives a fake font whose widths and heights grow with the scale, so
 * each layout test can run at 1, 1.5 and 2 times. Chart builds this year's series and can add a
 * filed year named "2025". The layout tests do not fix pixel values. They take the pixels per unit
 * from May's bar and check every other bar, label and box against that ratio and against the plot
 * or canvas edges.
 */
#include "core/month_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quilvern::test {
namespace {

// A font of 7 pixels a character, 11 high, at each scale.
ChartCanvas Canvas(double scale) {
    // lround rounds halves away from zero, so at scale 1.5 the advance is 11 (from 10.5), the line
    // height is 17 (from 16.5) and the canvas is 750 by 450.
    const int advance = static_cast<int>(std::lround(7 * scale));
    // The canvas is built as width, height, scale, line height, then a measure function. The
    // measure charges the same advance for every byte of the text.
    return {static_cast<int>(std::lround(500 * scale)), static_cast<int>(std::lround(300 * scale)),
            scale, static_cast<int>(std::lround(11 * scale)),
            [advance](std::string_view text) { return static_cast<int>(text.size()) * advance; }};
}

MonthChart Chart(std::array<Money, kMonthCount> months,
                 std::optional<std::array<Money, kMonthCount>> filed = {}) {
    // The format has a positive and a negative section, each with a thousands separator and two
    // decimals, so 1234.5 prints as "$1,234.50" and -80 prints as "-$80.00". With no filed array,
    // the filed series stays empty.
    MonthChart chart{{std::string(kThisYear), months}, {}, "$,0.00;-$,0.00", {}};
    if (filed)
        chart.filed = ChartSeries{"2025", *filed};
    return chart;
}

// The comparisons are inclusive, so a box that touches the outer edge still counts as inside.
bool Inside(const PixelBox& inner, const PixelBox& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

// Each case gives the lowest and highest month, then the expected axis. The axis always reaches
// zero. For 1234.56 the step is 500 and the top is 1500. For -80 to 430 the step is 200 and the
// axis runs from -200 to 600.
TEST(RoundAxisTest, StepsAreOneTwoOrFiveTimesAPowerOfTenAndHoldZero) {
    struct Case {
        Money lowest, highest, low, high, step;
    };
    const Case cases[] = {
        {0, 0, 0, 100, 20},           // nothing sold yet
        {0, 950, 0, 1000, 200},       //
        {0, 1234.56L, 0, 1500, 500},  //
        {-80, 430, -200, 600, 200},   // a refund month below the axis
        {-30, -5, -30, 0, 5},         // only refunds
        {0, 0.03L, 0, 0.03L, 0.01L},  // never below a cent
        {0, 7e15L, 0, 8e15L, 2e15L},  //
    };
    for (const Case& c : cases) {
        // The trace names the failing case by its highest value.
        SCOPED_TRACE(static_cast<double>(c.highest));
        const ChartAxis axis = RoundAxis(c.lowest, c.highest);
        EXPECT_NEAR(static_cast<double>(axis.low), static_cast<double>(c.low), 1e-9 * 8e15);
        EXPECT_NEAR(static_cast<double>(axis.high), static_cast<double>(c.high), 1e-9 * 8e15);
        EXPECT_NEAR(static_cast<double>(axis.step), static_cast<double>(c.step), 1e-12 * 8e15);
    }
}

class ChartLayoutTest : public ::testing::TestWithParam<double> {};

TEST_P(ChartLayoutTest, BarsAreProportionalAndNegativeMonthsHangBelowTheAxis) {
    const double scale = GetParam();
    // May (index 4) holds 400 and is the tallest bar, so it sets the scale. April's -75 is the one
    // bar below the axis. The zeros check that empty months get no height.
    const std::array<Money, kMonthCount> months = {100, 250.5L, 0, -75, 400, 1, 0, 0, 0, 0, 0, 320};
    for (const bool withFiled : {false, true}) {
        SCOPED_TRACE(withFiled ? "with a filed year" : "this year alone");
        std::optional<std::array<Money, kMonthCount>> filed;
        if (withFiled)
            filed = std::array<Money, kMonthCount>{50,  60,  70,  80,  90,  100,
                                                   110, 120, 130, 140, 150, -20};
        const ChartCanvas canvas = Canvas(scale);
        const ChartLayout layout = LayOutChart(Chart(months, filed), canvas);
        const PixelBox whole{0, 0, canvas.width, canvas.height};
        // For example, if May's bar is 200 pixels, perUnit is 0.5, so March's 250.5 should measure
        // about 125 pixels, within one pixel.
        const long double perUnit = layout.bars[4].height / 400.0L;  // May, the highest
        for (int m = 0; m < kMonthCount; ++m) {
            SCOPED_TRACE(m + 1);
            const PixelBox& bar = layout.bars[m];
            EXPECT_NEAR(bar.height, static_cast<double>(std::fabs(months[m]) * perUnit), 1.0);
            // Positive and zero bars stand on the zero row with their bottom edge. Negative bars
            // hang from it with their top edge.
            EXPECT_EQ(months[m] < 0 ? bar.top : bar.Bottom(), layout.zeroRow);
            EXPECT_TRUE(Inside(bar, layout.plot));
            // With no filed year, the filed bars still exist but have zero width.
            EXPECT_EQ(layout.filedBars[m].width > 0, withFiled);
            if (withFiled) {
                // Each filed bar sits directly to the left of this year's bar, with no gap.
                EXPECT_EQ(layout.filedBars[m].Right(), bar.left) << "side by side";
                EXPECT_NEAR(layout.filedBars[m].height,
                            static_cast<double>(std::fabs((*filed)[m]) * perUnit), 1.0);
            }
        }
        for (const ChartText& text : layout.amounts)
            EXPECT_TRUE(Inside(text.box, whole)) << text.text;
        for (const ChartText& name : layout.monthNames)
            EXPECT_TRUE(Inside(name.box, whole)) << name.text;
        // The legend appears only when two series need telling apart.
        EXPECT_EQ(layout.legend.size(), withFiled ? 2u : 0u);
    }
}

TEST_P(ChartLayoutTest, LabelsNameTheMonthsTheAmountsAndTheRoundSteps) {
    const ChartCanvas canvas = Canvas(GetParam());
    std::array<Money, kMonthCount> months{};
    months[2] = 1234.5L;
    months[5] = -80;
    // The same months serve as both series, so there are two amounts a month, 24 in all. For each
    // month the filed amount comes first, so this year's amount for month index m is at 2m + 1:
    // March is at 5 and June is at 11.
    const ChartLayout layout = LayOutChart(Chart(months, months), canvas);
    ASSERT_EQ(layout.monthNames.size(), 12u);
    EXPECT_EQ(layout.monthNames[8].text, "Sep") << "full names do not fit 500 pixels";
    ASSERT_EQ(layout.amounts.size(), 24u);
    EXPECT_EQ(layout.amounts[5].text, "$1,234.50") << "March, this year's bar";
    EXPECT_EQ(layout.amounts[11].text, "-$80.00");
    EXPECT_GT(layout.amounts[11].box.top, layout.bars[5].Bottom()) << "below a negative bar";
    EXPECT_LT(layout.amounts[5].box.Bottom(), layout.bars[2].top) << "above a positive bar";
    std::vector<std::string> ticks;
    for (const ChartText& tick : layout.tickLabels)
        ticks.push_back(tick.text);
    // The data run from -80 to 1234.5, which gives an axis from -500 to 1500 in steps of 500. Tick
    // labels carry no cents.
    EXPECT_EQ(ticks, (std::vector<std::string>{"-$500", "$0", "$500", "$1,000", "$1,500"}));
    // -500 is the first tick, so the zero row must be the second tick row.
    const auto zero = std::find(layout.tickRows.begin(), layout.tickRows.end(), layout.zeroRow);
    EXPECT_EQ(zero - layout.tickRows.begin(), 1) << "the axis line is the $0 tick";
    // The legend lists the filed year before this year.
    EXPECT_EQ(layout.legend[0].second.text, "2025");
    EXPECT_EQ(layout.legend[1].second.text, kThisYear);
}

INSTANTIATE_TEST_SUITE_P(Scales, ChartLayoutTest, ::testing::Values(1.0, 1.5, 2.0));

// Amounts at the far end of what a month can hold, of both signs: their span is beyond
// the type, yet the chart is drawn.
TEST(ChartLayoutTest, HugeAmountsOfBothSignsStayOnThePlot) {
    // Half the largest value, with the opposite sign in February, gives a span as large as the
    // type can hold.
    const Money huge = std::numeric_limits<Money>::max() / 2;
    std::array<Money, kMonthCount> months{};
    months[0] = huge;
    months[1] = -huge;
    ChartCanvas canvas = Canvas(1);
    canvas.height = 600;  // room for their long amounts above and below
    const ChartLayout layout = LayOutChart(Chart(months), canvas);
    // However large the values, the axis is kept to at most 12 ticks.
    EXPECT_LE(layout.tickRows.size(), 12u);
    EXPECT_GT(layout.bars[0].height, 0);
    // Equal magnitudes of opposite sign must draw bars of equal height.
    EXPECT_EQ(layout.bars[0].height, layout.bars[1].height);
    EXPECT_TRUE(Inside(layout.bars[0], layout.plot));
    EXPECT_TRUE(Inside(layout.bars[1], layout.plot));
}

TEST(ChartLayoutTest, FullMonthNamesWhereTheyFit) {
    ChartCanvas canvas = Canvas(1);
    // At 1400 pixels each month has room for its full name.
    canvas.width = 1400;
    EXPECT_EQ(LayOutChart(Chart({}), canvas).monthNames[8].text, "September");
}

// Each month gets one line, "Name: amount". When there is a filed year, "; 2025: amount" is added
// to the line.
TEST(ChartDescriptionTest, EachMonthWithItsAmountAndTheFiledYears) {
    std::array<Money, kMonthCount> months{};
    months[0] = 10;
    std::array<Money, kMonthCount> filed{};
    filed[0] = 8.5L;
    filed[11] = -2;
    const std::string alone = ChartDescription(Chart(months));
    // The first newline is at index 15, so searching from 20 finds the end of February's line, and
    // the first two lines are compared.
    EXPECT_EQ(alone.substr(0, alone.find('\n', 20) + 1), "January: $10.00\nFebruary: $0.00\n");
    const std::string both = ChartDescription(Chart(months, filed));
    EXPECT_EQ(both.substr(0, both.find('\n') + 1), "January: $10.00; 2025: $8.50\n");
    // Searching back from size - 2 skips the final newline, so the substring is exactly the
    // December line.
    EXPECT_EQ(both.substr(both.rfind('\n', both.size() - 2) + 1),
              "December: $0.00; 2025: -$2.00\n");
}

}  // namespace
}  // namespace quilvern::test
