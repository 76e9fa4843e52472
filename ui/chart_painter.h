#pragma once
// Draws the chart of the months (core/month_chart.h) on any device: the window, a PDF
// page, a printer. Every edge falls on a whole device pixel, so the bars and lines stay
// sharp at any scale; this year's bars are dark, a filed year's light beside them.
#include <QRect>

#include "core/month_chart.h"

class QPainter;

namespace quilvern {

// `area` is in the painter's units; `deviceRatio` is how many device pixels one of them
// takes (the screen's scale for a window, 1 for a PDF or a printer), `scale` how many
// device pixels a designed pixel takes (the screen's scale, or the device's resolution
// over 96 dots an inch).
void PaintChart(QPainter& painter, const MonthChart& chart, QRect area, double deviceRatio,
                double scale);

}  // namespace quilvern
