/*
 * Draws this year's months beside an optional filed year by rebuilding the MonthChart from
 * ledger_, filed_ and seps_ at each paint. A change to any month total's OnRepaint, or a new filed
 * year, goes through Changed. Changed queues a repaint and, while accessibility is active, sends a
 * description change so that screen readers read the amounts again.
 */
#include "ui/month_chart_view.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "ui/chart_painter.h"

namespace quilvern {

MonthChartView::MonthChartView(MonthLedger& ledger, Separators seps, QWidget* parent)
    : QWidget(parent), ledger_(ledger), seps_(seps) {
    setObjectName(QStringLiteral("MonthChart"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Chart of the months"));
    // A month's total repaints also when only the currency changes.
    for (int m = 0; m < kMonthCount; ++m)
        months_[m] = ledger.months[m].total.OnRepaint.Subscribe([this] { Changed(); });
}

void MonthChartView::SetFiled(std::optional<FiledYear> filed) {
    filed_ = std::move(filed);
    Changed();
}

MonthChart MonthChartView::Chart() const {
    return ChartOf(ledger_, filed_, seps_);
}

void MonthChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double ratio = devicePixelRatioF();
    // The same device pixel ratio is passed for both scale arguments.
    PaintChart(painter, Chart(), rect(), ratio, ratio);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame is inset by one pixel on every side.
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// Many months changed by one command are drawn once, at the next paint.
void MonthChartView::Changed() {
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace quilvern
