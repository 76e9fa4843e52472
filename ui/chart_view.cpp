/*
 * Builds a hidden panel over the month view that holds a year chooser and the chart. Show and
 * Refresh relist the filed years from the program folder, then hand the chosen one to the chart.
 * The user's pick is kept as text so it survives relisting, and index 0 is always "None".
 */
#include "ui/chart_view.h"

#include <QComboBox>
#include <QLabel>
#include <QShortcut>

#include "ui/accessible_names.h"
#include "ui/bevel_panel.h"
#include "ui/cp1252.h"
#include "ui/designed_controls.h"
#include "ui/month_chart_view.h"
#include "ui/skin.h"

namespace quilvern {

ChartView::ChartView(QWidget& monthView, MonthLedger& ledger, const ProgramFolder& folder,
                     Separators seps, std::function<void()> close)
    : folder_(folder) {
    panel_ = new BevelPanel(QStringLiteral("ChartPanel"), skin::kWindow, BevelPanel::Bevel::None,
                            &monthView);
    panel_->setGeometry(0, 0, monthView.width(), 330);
    panel_->setAccessibleName(QStringLiteral("Chart"));
    QLabel* label = AddLabel(QStringLiteral("&Compare with:"), {12, 12, 80, 13}, panel_);
    skin::SetTextColour(*label, skin::kViewLabelText);
    years_ = new QComboBox(panel_);
    years_->setObjectName(QStringLiteral("ChartYear"));
    years_->setGeometry(96, 8, 160, 21);
    years_->setAccessibleName(QStringLiteral("Compare with"));
    label->setBuddy(years_);
    chart_ = new MonthChartView(ledger, seps, panel_);
    chart_->setGeometry(12, 36, monthView.width() - 24, 290);
    // activated fires only on the user's picks, not on the index changes ListFiledYears makes, so
    // only real choices are remembered.
    QObject::connect(years_, &QComboBox::activated, panel_, [this] {
        userChoice_ = years_->currentText();
        ShowChosen();
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel_);
    // Escape acts only while the focus is inside the panel.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, panel_, std::move(close));
    panel_->hide();
    // Run after every child exists, so each one is named.
    NameForScreenReaders(*panel_);
}

void ChartView::Show() {
    ListFiledYears();
    ShowChosen();
    panel_->show();
    // Raised above the month view's other children.
    panel_->raise();
    chart_->setFocus(Qt::OtherFocusReason);
}

void ChartView::Hide() {
    panel_->hide();
}

bool ChartView::Shown() const {
    return panel_->isVisible();
}

std::optional<FiledYear> ChartView::Filed() const {
    // Offset by one for "None": index 0 gives row -1 and so no filed year.
    const int row = years_->currentIndex() - 1;
    if (row < 0 || row >= static_cast<int>(names_.size()))
        return std::nullopt;
    return ReadFiledYear(folder_, names_[row]);
}

void ChartView::Refresh() {
    if (!Shown())
        return;
    ListFiledYears();
    ShowChosen();
}

// What the user chose stays chosen while it is there ("None" always is); until then, and
// once it is gone, the newest year filed is.
void ChartView::ListFiledYears() {
    names_ = FiledYearsNewestFirst(folder_);
    years_->clear();
    years_->addItem(QStringLiteral("None"));
    for (const std::string& name : names_)
        years_->addItem(FromCp1252(name));
    const int chosen = userChoice_ ? years_->findText(*userChoice_) : -1;
    // With no filed years the count is 1 and min(1, 0) picks "None"; otherwise index 1, the
    // newest, is picked.
    years_->setCurrentIndex(chosen >= 0 ? chosen : std::min(1, years_->count() - 1));
}

void ChartView::ShowChosen() {
    chart_->SetFiled(Filed());
}

}  // namespace quilvern
