/*
 * Checks the month chart in two ways. First, it paints a MonthChart into an image at several
 * device-pixel ratios and reads the axis, the bars and any text back from the pixels. Second, it
 * drives the main window to show, hide and update the chart view. ChartPicture paints once, in its
 * constructor. AxisRow has to be found first, because Bars and Rows measure every bar from that
 * row. The window tests build a TForm1 over a temporary folder with its own config home, then use
 * Alt shortcuts, form methods and the chart's accessible description to see what the chart holds.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <map>
#include <memory>

#include "core/reset_commands.h"
#include "core/year_archive.h"
#include "support/temp_dir.h"
#include "ui/accessibles.h"
#include "ui/chart_painter.h"
#include "ui/dialog_answerer.h"
#include "ui/main_window.h"
#include "ui/month_chart_view.h"

namespace quilvern {
namespace {

// Pixel colours compared exactly. Bars searches for kThisYearBar and kFiledBar, and the sharpness
// check accepts kWhite and kGrid beside a bar's edges.
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kThisYearBar = qRgb(0x34, 0x65, 0xA4);
const QRgb kFiledBar = qRgb(0xA4, 0xBD, 0xE0);
const QRgb kGrid = qRgb(0xD4, 0xD4, 0xD4);

// A month's bar as found in the picture: its columns and rows, in device pixels.
struct FoundBar {
    int left = 0;
    int right = 0;  // the first column past it
    int top = 0;
    int bottom = 0;  // the first row past it
};

// The chart drawn as a window of 500 x 290 would show it at `scale`, read back as pixels.
class ChartPicture {
  public:
    // The image is the logical 500 x 290 times scale, for example 750 x 435 at 1.5. The device
    // pixel ratio lets the chart be drawn in logical coordinates.
    ChartPicture(const MonthChart& chart, double scale)
        : image_(QSize(500, 290) * scale, QImage::Format_RGB32) {
        image_.setDevicePixelRatio(scale);
        // The black fill means any area the chart leaves unpainted reads as dark, so it can never
        // pass for the background.
        image_.fill(Qt::black);
        QPainter painter(&image_);
        PaintChart(painter, chart, QRect(0, 0, 500, 290), scale, scale);
    }

    // The bars of the colour that grow from the axis, left to right.
    std::vector<FoundBar> Bars(QRgb colour, int axis) const {
        // Scans every column and asks Rows for the run of the colour that touches the axis in that
        // column.
        std::vector<FoundBar> bars;
        for (int x = 0; x < image_.width(); ++x) {
            const auto [top, bottom] = Rows(x, colour, axis);
            // An empty run means no pixel of the colour meets the axis in this column.
            if (top == bottom)
                continue;
            // A column joins the previous bar only if it is directly to its right and has the same
            // top. Otherwise it starts a new bar. For example, columns 10 to 19 with top 100 and
            // then column 20 with top 90 give two bars, 10..20 and 20..21.
            if (!bars.empty() && bars.back().right == x && bars.back().top == top)
                bars.back().right = x + 1;
            else
                bars.push_back({x, x + 1, top, bottom});
        }
        return bars;
    }

    // The one row a long run of dark pixels crosses: the axis line.
    int AxisRow() const {
        // Counts pixels darker than 0x40 in each row and returns the first row where they cover
        // more than half the width. The grid colour has gray 0xD4 and the bar colour has gray
        // 0x5E, so neither counts. Returns -1 when no row qualifies.
        for (int y = 0; y < image_.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < image_.width(); ++x)
                dark += qGray(image_.pixel(x, y)) < 0x40;
            if (dark > image_.width() / 2)
                return y;
        }
        return -1;
    }

    // Whether any pixel in the rectangle is drawn text: darker than any bar or grid line.
    bool HasInk(int left, int top, int right, int bottom) const {
        // Clamps the rectangle to the image, so callers may pass rows above 0 or below the height,
        // such as 40 units above a tall bar.
        for (int y = std::max(0, top); y < std::min(bottom, image_.height()); ++y) {
            for (int x = std::max(0, left); x < std::min(right, image_.width()); ++x) {
                if (qGray(image_.pixel(x, y)) < 0x50 && image_.pixel(x, y) != kThisYearBar)
                    return true;
            }
        }
        return false;
    }

    QRgb Pixel(int x, int y) const { return image_.pixel(x, y); }

    int Height() const { return image_.height(); }

  private:
    // The rows of the colour in column x that touch the axis from above, or from below
    // past the axis line.
    std::pair<int, int> Rows(int x, QRgb colour, int axis) const {
        // First walks upward from the row just above the axis while pixels match. If at least one
        // matched, the bar is [y+1, axis). For example, colour in rows 100..199 with the axis at
        // 200 gives {100, 200}.
        int y = axis - 1;
        while (y >= 0 && image_.pixel(x, y) == colour)
            --y;
        if (y < axis - 1)
            return {y + 1, axis};
        // Otherwise skips the dark axis line, which can be several rows thick at higher scales,
        // then takes the run of colour below it. If no colour follows, top equals y and the run is
        // empty.
        y = axis;
        while (y < image_.height() && qGray(image_.pixel(x, y)) < 0x40)
            ++y;
        const int top = y;
        while (y < image_.height() && image_.pixel(x, y) == colour)
            ++y;
        return {top, y};
    }

    QImage image_;
};

// April's -50 is the only month below the axis, and December's 500 is the largest and serves as
// the height reference. Every filed month is positive, so the filed bars are all measured upward
// from the axis.
const std::array<Money, kMonthCount> kYear = {100, 200, 300, -50, 400, 150,
                                              250, 350, 50,  120, 80,  500};
const std::array<Money, kMonthCount> kFiledYear = {90,  210, 260, 30,  380, 170,
                                                   260, 300, 70,  100, 60,  450};

MonthChart Chart(bool withFiled) {
    // The chart starts with only this year's series and no filed one. Its number format is the one
    // the description test reads back as "$10.00".
    MonthChart chart{{std::string(kThisYear), kYear}, {}, "$,0.00;-$,0.00", {}};
    if (withFiled)
        chart.filed = ChartSeries{"2025", kFiledYear};
    return chart;
}

class ChartPictureTest : public ::testing::TestWithParam<double> {};

TEST_P(ChartPictureTest, BarsProportionalNegativeBelowTheAxisLabelledAndSharp) {
    const double scale = GetParam();
    for (const bool withFiled : {false, true}) {
        SCOPED_TRACE(withFiled ? "with 2025 beside" : "this year alone");
        const ChartPicture picture(Chart(withFiled), scale);
        const int axis = picture.AxisRow();
        ASSERT_GT(axis, 0);
        const std::vector<FoundBar> bars = picture.Bars(kThisYearBar, axis);
        ASSERT_EQ(bars.size(), 12u);
        // Pixels per unit of money, taken from December's bar. For example, an axis at 250 with
        // December's top at 50 gives 0.4, so March's 300 should stand 120 pixels tall.
        const double perUnit = (axis - bars[11].top) / 500.0;  // December, the highest
        for (int m = 0; m < kMonthCount; ++m) {
            SCOPED_TRACE(m + 1);
            const FoundBar& bar = bars[m];
            const double value = static_cast<double>(kYear[m]);
            const int height = bar.bottom - bar.top;
            // The axis line covers one end of each bar.
            EXPECT_NEAR(height, std::fabs(value) * perUnit, 1.0 + 2 * scale);
            if (value < 0) {
                // For a refund month, Rows found the bar below the axis line, so its top is on or
                // past the axis row.
                EXPECT_GE(bar.top, axis) << "a refund month hangs below the axis";
                EXPECT_TRUE(
                    picture.HasInk(bar.left, bar.bottom, bar.right, bar.bottom + 40 * scale))
                    << "its amount below it";
            } else {
                // Rows ends an upward bar at the axis, so bottom equals axis; the extra row is
                // slack.
                EXPECT_LE(bar.bottom, axis + 1);
                // The amount is looked for in the 40 logical units above the bar, scaled to device
                // pixels.
                EXPECT_TRUE(picture.HasInk(bar.left, bar.top - 40 * scale, bar.right, bar.top))
                    << "its amount above it";
            }
            // The month's name is looked for in the bottom 20 logical units, widened by 4 units on
            // each side of the bar.
            EXPECT_TRUE(picture.HasInk(bar.left - 4 * scale, picture.Height() - 20 * scale,
                                       bar.right + 4 * scale, picture.Height()))
                << "the month's name under it";
        }
        // Searched separately because Bars never merges columns of two colours.
        const std::vector<FoundBar> filed = picture.Bars(kFiledBar, axis);
        if (withFiled) {
            ASSERT_EQ(filed.size(), 12u);
            for (int m = 0; m < kMonthCount; ++m) {
                // The filed bar ends exactly where this year's bar begins: the two stand side by
                // side with no gap.
                EXPECT_EQ(filed[m].right, bars[m].left) << "beside month " << m + 1;
                EXPECT_NEAR(axis - filed[m].top, static_cast<double>(kFiledYear[m]) * perUnit,
                            1.0 + 2 * scale);
            }
        } else {
            EXPECT_TRUE(filed.empty());
        }
        // Sharp at any scale: next to each bar's edges lies the background or a grid line,
        // never a blend of the two.
        for (const FoundBar& bar : bars) {
            // Samples one pixel just outside each of the bar's four edges, at its middle. A
            // blended edge would give a colour none of the accepted ones match. kFiledBar is
            // allowed on the left, and dark pixels are allowed for the axis line and the text.
            const int middle = (bar.top + bar.bottom) / 2;
            const int centre = (bar.left + bar.right) / 2;
            for (const QRgb beside :
                 {picture.Pixel(bar.left - 1, middle), picture.Pixel(bar.right, middle),
                  picture.Pixel(centre, bar.top - 1), picture.Pixel(centre, bar.bottom)}) {
                EXPECT_TRUE(beside == kWhite || beside == kGrid || beside == kFiledBar ||
                            qGray(beside) < 0x30)
                    << "a blurred edge: " << std::hex << beside;
            }
        }
    }
}

// 1.5 puts edges on fractional device pixels, which is where blending would show.
INSTANTIATE_TEST_SUITE_P(Scales, ChartPictureTest, ::testing::Values(1.0, 1.5, 2.0));

}  // namespace
}  // namespace quilvern

namespace quilvern {
namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
  public:
    // Returns false so that each counted paint still reaches the widget.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

class ChartWindowTest : public ::testing::Test {
  protected:
    // Accessibles are installed before the window is built, so queries return the chart's own
    // interface. The config home points into the temporary folder, so settings stay there. The
    // active window lets key clicks reach the focus widget.
    ChartWindowTest() {
        InstallAccessibles();
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.File("config")));
        form = std::make_unique<TForm1>(dir.WithSeparator());
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // When the name is missing, Find records a non-fatal failure and returns nullptr.
    template <typename T = QWidget>
    T* Find(const char* name) {
        T* widget = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Sends the key to whichever widget holds the focus, with Alt by default, as a user's shortcut
    // would arrive.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Each line of the description reads as month, colon and amount; with a filed year shown, that
    // year's amount follows after a semicolon.
    QString Description() {
        return QAccessible::queryAccessibleInterface(Find("MonthChart"))
            ->text(QAccessible::Description);
    }
    // Sets only the sheet's first line. For example, 2.5 × 4 gives the 10 that the transfer tests
    // expect in March.
    void Sell(Money price, int quantity) {
        form->Data().sheet.lines[0].price.SetValue(price);
        form->Data().sheet.lines[0].quantity.SetValue(quantity);
    }

    test::TempDir dir;
    std::unique_ptr<TForm1> form;
};

TEST_F(ChartWindowTest, AltHShowsTheChartInPlaceOfTheMonthsAndEscapeTakesItAway) {
    // The chart widget does not exist until it is first shown.
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("MonthChart")), nullptr)
        << "the start does not build it";
    Key(Qt::Key_T);
    auto* button = Find<QToolButton>("Chart");
    EXPECT_TRUE(button->isVisible());
    Key(Qt::Key_H);
    QWidget* chart = Find("MonthChart");
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(chart->hasFocus());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chart)->role(), QAccessible::Chart);

    Key(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(chart->isVisible());
    EXPECT_FALSE(button->isChecked());
    // Escape hands the focus back to the January box.
    EXPECT_TRUE(Find("BoxJan")->hasFocus());

    Key(Qt::Key_H);
    EXPECT_TRUE(chart->isVisible());
    Key(Qt::Key_H);
    EXPECT_FALSE(chart->isVisible()) << "the button's key toggles it";
    // The chart is shown, then Alt+1 switches to a view without the Chart button. Coming back with
    // Alt+T finds the chart closed.
    Key(Qt::Key_H);
    Key(Qt::Key_1);
    EXPECT_FALSE(button->isVisible());
    Key(Qt::Key_T);
    EXPECT_FALSE(chart->isVisible()) << "another view closes it";
    EXPECT_TRUE(Find("BoxJan")->hasFocus());
}

TEST_F(ChartWindowTest, FollowsEachTransferAtOnceAndRedrawsACommandOnce) {
    Sell(2.5L, 4);
    form->TransferClick();
    form->ChartClick();
    auto* chart = Find<MonthChartView>("MonthChart");
    // Lets the first paint happen before counting starts, so only the paints caused below are
    // counted.
    QApplication::processEvents();
    PaintCounter counter;
    chart->installEventFilter(&counter);

    // The transfer reaches the chart's data without running the event loop. March is index 2.
    form->TransferMonthClick(3);
    EXPECT_EQ(chart->Chart().current.months[2], 10);
    EXPECT_TRUE(Description().contains(QStringLiteral("March: $10.00\n")))
        << Description().toStdString();
    form->TransferMonthClick(5);
    // Clearing changes all twelve months, yet at most one paint may follow.
    form->PopClearClick(ClearCommand::Transfer);
    QApplication::processEvents();
    EXPECT_EQ(chart->Chart().current.months, (std::array<Money, kMonthCount>{}));
    EXPECT_LE(counter.paints, 1) << "one paint for all the months cleared";
    EXPECT_TRUE(Description().startsWith(QStringLiteral("January: $0.00\nFebruary: $0.00\n")));
}

TEST_F(ChartWindowTest, ComparesWithTheNewestFiledYearUntilAnotherIsChosen) {
    // With a total of 7, each pass transfers into January and then files the year, so both filed
    // years hold 7 in January.
    Sell(1, 7);
    for (const char* year : {"2024", "2025"}) {
        form->TransferMonthClick(1);
        CloseYear(form->Data(), year);
    }
    form->TransferClick();
    form->ChartClick();
    auto* years = Find<QComboBox>("ChartYear");
    // The list is "None" followed by the filed years, newest first, and the newest is drawn by
    // default.
    ASSERT_EQ(years->count(), 3);
    EXPECT_EQ(years->itemText(0), QStringLiteral("None"));
    EXPECT_EQ(years->itemText(1), QStringLiteral("2025"));
    EXPECT_EQ(years->itemText(2), QStringLiteral("2024"));
    auto* chart = Find<MonthChartView>("MonthChart");
    ASSERT_TRUE(chart->Chart().filed);
    EXPECT_EQ(chart->Chart().filed->name, "2025");
    EXPECT_EQ(chart->Chart().filed->months[0], 7);
    EXPECT_TRUE(Description().startsWith(QStringLiteral("January: $0.00; 2025: $7.00\n")));

    // A year filed while the chart is on show is the newest, and so the one drawn.
    test::DialogAnswerer<QDialog> name("CloseYearDialog", [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("YearName"))->setText(QStringLiteral("2026"));
        dialog.accept();
    });
    form->TransferMonthClick(2);
    form->PopCloseYearClick();
    ASSERT_EQ(name.answered, 1);
    EXPECT_EQ(years->count(), 4);
    EXPECT_EQ(chart->Chart().filed->name, "2026");
    // Undoing the close removes 2026 from the list, and the chart falls back to 2025.
    form->PopUndoClick();
    EXPECT_EQ(years->count(), 3);
    EXPECT_EQ(chart->Chart().filed->name, "2025");

    QTest::keyClick(years, Qt::Key_Home);  // "None"
    EXPECT_FALSE(chart->Chart().filed);
    // Hiding and re-showing the chart keeps the choice of "None".
    form->ChartClick();
    form->ChartClick();
    EXPECT_EQ(years->currentIndex(), 0) << "the user's choice stays";
}

}  // namespace
}  // namespace quilvern
