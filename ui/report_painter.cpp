/*
 * Paints laid-out pages on a paged device. GridFor measures a fixed-pitch font at a reference size
 * on the device and scales it so the print columns and rows fit the paint rectangle, capped at a
 * largest point size. The resulting Grid gives every row's rectangle. PaintReport opens one
 * painter for all pages; PaintPage draws each page's header, rule and foot, then either its chart
 * or its text lines.
 */
#include "ui/report_painter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "ui/chart_painter.h"
#include "ui/cp1252.h"

namespace quilvern {
namespace {

constexpr qreal kLargestPoints = 11;  // on paper larger than A4 the text stays readable
constexpr qreal kSmallScale = 0.8;    // of the header and the foot, against the body
constexpr qreal kReferencePixels = 100;
constexpr qreal kChartHeightToWidth = 0.6;
constexpr double kScreenDpi = 96;

QFont FixedPitchFont() {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // QFontInfo tells what was actually matched, so when that font is missing the system's fixed
    // font is used.
    if (QFontInfo(font).fixedPitch())
        return font;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// The geometry of the grid on one device: where rows and columns fall.
struct Grid {
    QFont body;
    QFont small;
    qreal width = 0;
    qreal rowHeight = 0;

    QRectF Row(int row) const { return {0, row * rowHeight, width, rowHeight}; }
};

Grid GridFor(QPagedPaintDevice& device) {
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX()).toRectF();
    QFont font = FixedPitchFont();
    // Measured at 100 pixels, so the fit ratios below are ratios of this size.
    font.setPixelSize(static_cast<int>(kReferencePixels));
    const QFontMetricsF reference(font, &device);
    const qreal fitWidth =
        area.width() / kPrintColumns / reference.horizontalAdvance(QLatin1Char('M'));
    const qreal fitHeight = area.height() / kPrintRows / reference.lineSpacing();
    // At 1200 dpi, 11 points is 11 × 1200 / 72 ≈ 183 pixels, a scale of 1.83; the smallest of the
    // three scales is used.
    const qreal largest = kLargestPoints * device.logicalDpiX() / 72.0 / kReferencePixels;
    const qreal scale = std::min({fitWidth, fitHeight, largest});

    Grid grid;
    grid.body = FixedPitchFont();
    // Truncation could give 0 on a tiny page, so at least 1 pixel is kept.
    grid.body.setPixelSize(std::max(1, static_cast<int>(kReferencePixels * scale)));
    grid.small = grid.body;
    grid.small.setPixelSize(std::max(1, static_cast<int>(kReferencePixels * scale * kSmallScale)));
    grid.width = area.width();
    // Measured from the truncated font itself, so rows match the glyphs actually drawn.
    grid.rowHeight = QFontMetricsF(grid.body, &device).lineSpacing();
    return grid;
}

// The chart as wide as the grid, below the header, in the proportions it has on screen.
void PaintChartPage(QPainter& painter, const Grid& grid, const MonthChart& chart) {
    const qreal top = grid.Row(kPrintBodyRow).top();
    // 0.6 of the width, but never past the top of the foot row.
    const qreal height =
        std::min(grid.width * kChartHeightToWidth, grid.Row(kPrintFootRow).top() - top);
    // The device's dpi against 96: 1.0 on a 96 dpi device, 12.5 at 1200 dpi.
    const double scale = painter.device()->logicalDpiX() / kScreenDpi;
    PaintChart(painter, chart, QRectF(0, top, grid.width, height).toAlignedRect(), 1, scale);
}

void PaintPage(QPainter& painter, const Grid& grid, const PrintedPage& page) {
    painter.setFont(grid.small);
    const QRectF header = grid.Row(kPrintHeaderRow);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, FromCp1252(page.title));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, FromCp1252(page.date));
    // The rule runs through the middle of the row below the header.
    const qreal rule = grid.Row(kPrintHeaderRow + 1).center().y();
    painter.drawLine(QPointF(0, rule), QPointF(grid.width, rule));
    painter.drawText(grid.Row(kPrintFootRow), Qt::AlignHCenter | Qt::AlignVCenter,
                     FromCp1252(page.foot));

    if (page.chart) {
        PaintChartPage(painter, grid, *page.chart);
        return;
    }
    painter.setFont(grid.body);
    // drawText at a point sets the baseline, so each row's top is moved down by the ascent.
    const qreal ascent = QFontMetricsF(grid.body, painter.device()).ascent();
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const qreal top = grid.Row(kPrintBodyRow + static_cast<int>(i)).top();
        painter.drawText(QPointF(0, top + ascent), FromCp1252(page.lines[i]));
    }
}

}  // namespace

bool PaintReport(QPagedPaintDevice& device, const std::vector<PrintedPage>& pages) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const Grid grid = GridFor(device);
    QPen rule = painter.pen();
    rule.setWidthF(device.logicalDpiX() / 144.0);  // half a point
    painter.setPen(rule);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // A device starts on a page, so a new one is needed only before the second and later
        // pages.
        if (p > 0)
            device.newPage();
        PaintPage(painter, grid, pages[p]);
    }
    // A failure when finishing is also reported as false.
    return painter.end();
}

}  // namespace quilvern
