#pragma once
// The top bar (TopPanel): the five page buttons and the Transfer, Settings and Notes
// buttons, the grand total with its labels ("Past Years..." in their place in the month
// view), the hidden DirLabel and FileLabel, and
// ReportTopPanel with "Copy To Clipboard" and "Close Report Window", which covers the
// view buttons while a report is shown. Clicks go to the window's handlers; which view
// is shown is the window's to say.
#include <QToolButton>
#include <array>
#include <optional>

#include "core/views.h"
#include "ui/bevel_panel.h"
#include "values/listeners.h"

class QLabel;
class QString;
class QWidget;

namespace quilvern {

class MoneyEdit;
class SalesSheet;
class TForm1;

// A button that stays checked, and drawn pressed, while what it shows is on show: a
// page's, and "Chart".
class PageButton : public QToolButton {
    Q_OBJECT
  public:
    using QToolButton::QToolButton;
};

class TopBar {
  public:
    TopBar(TForm1& form, SalesSheet& sheet);

    BevelPanel& Panel() { return *panel_; }
    QWidget& ReportButtons() { return *reportButtons_; }

    QToolButton* ViewButton(View view) const { return viewButtons_[static_cast<int>(view)]; }
    // The page on show, whose button is the disabled one; none while another view is.
    std::optional<View> ShownPage() const;
    // The view buttons and the totals, as the view shown has them.
    void ShowStates(const ViewStates& states);

    // "Chart", pressed while the chart is on show.
    void ShowChartShown(bool shown);

    // FormCreate: ReportTopPanel takes the whole bar, as its design aligns it.
    void FillWithReportButtons();

    void ShowFolder(const QString& path);  // DirLabel
    void ShowFile(const QString& path);    // FileLabel

  private:
    void BuildViewButtons(TForm1& form);
    void BuildTotal(SalesSheet& sheet);
    void BuildMonthViewButtons(TForm1& form);
    void BuildReportButtons(TForm1& form);

    BevelPanel* panel_ = nullptr;
    std::array<QToolButton*, kViewCount> viewButtons_{};
    QLabel* dirLabel_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* totalLabel1_ = nullptr;
    QLabel* totalLabel2_ = nullptr;
    MoneyEdit* finalTotal_ = nullptr;
    QToolButton* pastYears_ = nullptr;
    QToolButton* chart_ = nullptr;
    BevelPanel* reportButtons_ = nullptr;
    QWidget* controls_ = nullptr;  // all but the report's buttons
    Subscription spokenTotal_;     // a new grand total is told to screen readers
};

}  // namespace quilvern
