#pragma once
// The chart in the month view (ChartPanel): the chart of the months in place of the
// month boxes, and "Compare with:" to choose the filed year drawn beside this one (the
// newest by default, or none). Built when first shown; the top bar's "Chart" and Escape
// close it again.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/month_chart.h"
#include "storage/program_folder.h"

class QComboBox;
class QWidget;

namespace quilvern {

class MonthChartView;

class ChartView {
  public:
    ChartView(QWidget& monthView, MonthLedger& ledger, const ProgramFolder& folder, Separators seps,
              std::function<void()> close);

    // Offers the years filed by now and gives the chart the focus.
    void Show();
    void Hide();
    bool Shown() const;
    // After a command that files a year or takes one back: the years filed now.
    void Refresh();

    // The year chosen to draw beside this one.
    std::optional<FiledYear> Filed() const;

  private:
    void ListFiledYears();
    void ShowChosen();

    const ProgramFolder& folder_;
    QWidget* panel_ = nullptr;
    QComboBox* years_ = nullptr;
    MonthChartView* chart_ = nullptr;
    std::vector<std::string> names_;  // as listed after "None"
    std::optional<QString> userChoice_;
};

}  // namespace quilvern
