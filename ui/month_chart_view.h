#pragma once
// The chart of the months on screen (MonthChart): this year's month totals as the
// ledger holds them beside the filed year chosen, redrawn at every change of a month
// total or of the currency. Screen readers meet it as a chart whose description tells
// each month's amount.
#include <QWidget>
#include <array>
#include <optional>

#include "core/month_chart.h"
#include "values/listeners.h"

namespace quilvern {

class MonthChartView : public QWidget {
    Q_OBJECT
  public:
    MonthChartView(MonthLedger& ledger, Separators seps, QWidget* parent);

    // The year drawn beside this one; none draws this year alone.
    void SetFiled(std::optional<FiledYear> filed);
    MonthChart Chart() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Changed();

    const MonthLedger& ledger_;
    Separators seps_;
    std::optional<FiledYear> filed_;
    std::array<Subscription, kMonthCount> months_;
};

}  // namespace quilvern
