/*
 * Bridges the chart layout, which works in whole device pixels, to a QPainter. PaintChart measures
 * text with a font sized for the device, hands those measures to LayOutChart, then fills every
 * rectangle and draws every text the layout returns. Device turns each layout box back into
 * painter units.
 */
#include "ui/chart_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/cp1252.h"
#include "ui/skin.h"

namespace quilvern {
namespace {

const QColor kThisYearBar{0x34, 0x65, 0xA4};
const QColor kFiledBar{0xA4, 0xBD, 0xE0};
const QColor kGrid{0xD4, 0xD4, 0xD4};
const QColor kBackground{0xFF, 0xFF, 0xFF};
constexpr int kTextPixels = 11;

// From the layout's device pixels to the painter's units.
class Device {
  public:
    Device(QPoint origin, double ratio) : origin_(origin), ratio_(ratio) {}
    // Each box is divided by the ratio and offset by the area's corner: at origin (12, 36) and
    // ratio 2, left 10 and width 40 become x 17 and width 20.
    QRectF Rect(const PixelBox& box) const {
        return {origin_.x() + box.left / ratio_, origin_.y() + box.top / ratio_, box.width / ratio_,
                box.height / ratio_};
    }

  private:
    QPoint origin_;
    double ratio_;
};

void DrawText(QPainter& painter, const Device& device, const ChartText& text) {
    const QRectF box = device.Rect(text.box);
    const Qt::Alignment align =
        Qt::AlignVCenter | (text.align == ChartText::Align::Left    ? Qt::AlignLeft
                            : text.align == ChartText::Align::Right ? Qt::AlignRight
                                                                    : Qt::AlignHCenter);
    if (!text.upward) {
        painter.drawText(box, align, FromCp1252(text.text));
        return;
    }
    painter.save();
    // Rotating by -90 degrees about the box's bottom-left makes x run upward, so the text reads
    // bottom to top and the box's width and height trade places.
    painter.translate(box.bottomLeft());
    painter.rotate(-90);
    painter.drawText(QRectF(0, 0, box.height(), box.width()), align, FromCp1252(text.text));
    painter.restore();
}

}  // namespace

void PaintChart(QPainter& painter, const MonthChart& chart, QRect area, double deviceRatio,
                double scale) {
    QFont font = skin::WindowFont();
    // The size is in painter units: scale 2 with ratio 2 gives 11, drawn as 22 device pixels; a
    // 300 dpi printer (scale 3.125, ratio 1) gives lround(34.375) = 34. It is never below 1.
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(kTextPixels * scale / deviceRatio))));
    const QFontMetricsF metrics(font, painter.device());
    ChartCanvas canvas;
    canvas.width = static_cast<int>(std::lround(area.width() * deviceRatio));
    canvas.height = static_cast<int>(std::lround(area.height() * deviceRatio));
    canvas.scale = scale;
    canvas.textHeight = static_cast<int>(std::ceil(metrics.height() * deviceRatio));
    canvas.textWidth = [&metrics, deviceRatio](std::string_view text) {
        return static_cast<int>(
            std::ceil(metrics.horizontalAdvance(FromCp1252(text)) * deviceRatio));
    };
    const ChartLayout layout = LayOutChart(chart, canvas);
    const Device device(area.topLeft(), deviceRatio);

    painter.save();
    // Off, so fills on whole device pixels keep hard edges instead of blended ones.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, kBackground);
    for (const int row : layout.tickRows)
        painter.fillRect(device.Rect({layout.plot.left, row, layout.plot.width, layout.line}),
                         kGrid);
    // The filed year's bar is drawn first, so where the two overlap this year's bar covers it.
    for (int m = 0; m < kMonthCount; ++m) {
        painter.fillRect(device.Rect(layout.filedBars[m]), kFiledBar);
        painter.fillRect(device.Rect(layout.bars[m]), kThisYearBar);
    }
    painter.fillRect(
        device.Rect({layout.plot.left, layout.zeroRow, layout.plot.width, layout.line}),
        skin::kViewLabelText);
    for (std::size_t i = 0; i < layout.legend.size(); ++i)
        painter.fillRect(device.Rect(layout.legend[i].first),
                         i + 1 == layout.legend.size() ? kThisYearBar : kFiledBar);

    painter.setFont(font);
    painter.setPen(skin::kViewLabelText);
    for (const auto* texts : {&layout.tickLabels, &layout.monthNames, &layout.amounts}) {
        for (const ChartText& text : *texts)
            DrawText(painter, device, text);
    }
    for (const auto& [swatch, name] : layout.legend)
        DrawText(painter, device, name);
    painter.restore();
}

}  // namespace quilvern
