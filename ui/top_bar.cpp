/*
 * Builds the top panel in two layers. controls_ holds the page, view, total and month-view
 * buttons, and reportButtons_ sits above it. A Covering filter hides controls_ whenever the report
 * panel is shown and shows it again when the panel hides. viewButtons_ holds the page buttons
 * first, then Transfer, Settings and Notes. The one disabled page button marks the page on show,
 * which ShownPage reads and ShowStates keeps checked. Clicks call the TForm1 handlers, and those
 * of the month-view and report buttons run inside Guarded.
 */
#include "ui/top_bar.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

#include "core/sales_sheet.h"
#include "ui/bevel_panel.h"
#include "ui/designed_controls.h"
#include "ui/error_box.h"
#include "ui/image_button.h"
#include "ui/main_window.h"
#include "ui/money_edit.h"
#include "ui/skin.h"

namespace quilvern {
namespace {

// Shows one widget exactly while another is hidden.
class Covering : public QObject {
  public:
    // Parented to the cover, so the filter is deleted with it. covered_ is a reference and must
    // outlive the cover.
    Covering(QWidget& cover, QWidget& covered) : QObject(&cover), covered_(covered) {
        cover.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            covered_.hide();
        else if (event->type() == QEvent::Hide)
            covered_.show();
        // Returns false so the show and hide events still reach the cover itself.
        return false;
    }

  private:
    QWidget& covered_;
};

}  // namespace

TopBar::TopBar(TForm1& form, SalesSheet& sheet) {
    panel_ =
        new BevelPanel(QStringLiteral("TopPanel"), skin::kTopBar, BevelPanel::Bevel::None, &form);
    panel_->setGeometry(0, 0, kClientWidth, kTopBarHeight);
    panel_->setAccessibleName(QStringLiteral("Top bar"));
    panel_->setFocusPolicy(Qt::TabFocus);
    // The view's controls, which the report's buttons take the place of: hidden under
    // them, so that neither keys nor assistive tools reach them.
    controls_ = new QWidget(panel_);
    // controls_ spans the whole panel, so hiding it hides every child placed in it at once.
    controls_->setGeometry(panel_->rect());
    controls_->setAccessibleName(QStringLiteral("Views"));
    BuildViewButtons(form);
    dirLabel_ = new QLabel(QStringLiteral("DirLabel"), panel_);
    dirLabel_->setObjectName(QStringLiteral("DirLabel"));
    dirLabel_->setAccessibleName(QStringLiteral("Program folder"));
    // The labels start hidden. ShowFolder and ShowFile change only their text, never their
    // visibility.
    dirLabel_->hide();
    fileLabel_ = new QLabel(QStringLiteral("FileLabel"), panel_);
    fileLabel_->setObjectName(QStringLiteral("FileLabel"));
    fileLabel_->setAccessibleName(QStringLiteral("File name"));
    fileLabel_->hide();
    BuildTotal(sheet);
    BuildMonthViewButtons(form);
    BuildReportButtons(form);
}

void TopBar::BuildViewButtons(TForm1& form) {
    for (int p = 0; p < kPageCount; ++p) {
        auto* button = new PageButton(controls_);
        button->setObjectName(NumberedName("Page", p + 1, 2));
        button->setText(QString::number(p + 1));
        // Page buttons stand 23 pixels apart from x 8: page 5 starts at 8 + 23 * 4 = 100.
        button->setGeometry(8 + 23 * p, 8, 22, 22);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);  // the page on show: checked, for assistive tools
        QObject::connect(button, &QToolButton::clicked, panel_,
                         [&form, p] { form.PageClick(p + 1); });
        viewButtons_[p] = button;
    }
    // Page 1 starts as the page on show: disabled and checked, which ShownPage reads as View 0.
    viewButtons_[0]->setEnabled(false);
    viewButtons_[0]->setChecked(true);
    struct Button {
        const char* name;
        const char* image;
        QRect geometry;
        // A member-function pointer, so one loop can connect each button to its own handler.
        void (TForm1::*click)();
    };
    const std::array<Button, 3> buttons = {{
        {"Transfer", "transfer", {125, 8, 22, 22}, &TForm1::TransferClick},
        {"Settings", "settings", {150, 8, 22, 22}, &TForm1::SettingsClick},
        {"Notes", "notes", {174, 8, 23, 22}, &TForm1::NotesClick},
    }};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        auto* button = NewImageButton(QString::fromLatin1(b.name), QString::fromLatin1(b.image),
                                      b.geometry, controls_);
        button->setToolTip(QString::fromLatin1(b.name));
        QObject::connect(button, &QToolButton::clicked, panel_,
                         [&form, click = b.click] { (form.*click)(); });
        // These go after the page buttons, at indices kPageCount to kPageCount + 2 in the order
        // Transfer, Settings, Notes. ViewButton relies on the View values following that order.
        viewButtons_[kPageCount + i] = button;
    }
}

void TopBar::BuildTotal(SalesSheet& sheet) {
    totalLabel1_ = AddLabel(QStringLiteral("TOTAL"), {337, 12, 35, 13}, controls_);
    totalLabel1_->setObjectName(QStringLiteral("TotalLabel1"));
    totalLabel2_ = AddLabel(QStringLiteral("="), {382, 11, 6, 13}, controls_);
    totalLabel2_->setObjectName(QStringLiteral("TotalLabel2"));
    finalTotal_ =
        AddTotal(sheet.finalTotal, QStringLiteral("FinalTotal"), {395, 8, 121, 21}, controls_);
    finalTotal_->setAccessibleName(QStringLiteral("Grand total"));
    // The lambda captures nothing. Each repaint of the grand total calls
    // FieldEdit::AnnounceFocusedResult, whichever field has focus.
    spokenTotal_ = sheet.finalTotal.OnRepaint.Subscribe([] { FieldEdit::AnnounceFocusedResult(); });
    totalLabel1_->setBuddy(finalTotal_);
}

// In the month view, where the sheet's total is not shown.
void TopBar::BuildMonthViewButtons(TForm1& form) {
    chart_ = new PageButton(controls_);
    SetUpTextButton(*chart_, QStringLiteral("Chart"), QStringLiteral("chart"), {318, 6, 72, 23},
                    QStringLiteral("Chart"));
    chart_->setCheckable(true);
    // Both month-view buttons start hidden, and ShowStates shows each as the view calls for.
    chart_->hide();
    QObject::connect(chart_, &QToolButton::clicked, panel_,
                     [&form] { Guarded([&] { form.ChartClick(); }); });
    pastYears_ = NewTextButton(QStringLiteral("PastYears"), QStringLiteral("year-report"),
                               {395, 6, 121, 23}, QStringLiteral("Past Years\u2026"), controls_);
    pastYears_->hide();
    QObject::connect(pastYears_, &QToolButton::clicked, panel_,
                     [&form] { Guarded([&] { form.PastYearsClick(); }); });
}

void TopBar::BuildReportButtons(TForm1& form) {
    reportButtons_ = new BevelPanel(QStringLiteral("ReportTopPanel"), skin::kTopBar,
                                    BevelPanel::Bevel::None, panel_);
    reportButtons_->setAccessibleName(QStringLiteral("Report commands"));
    // Starts on the right at x 313 until FillWithReportButtons stretches it over the whole bar.
    reportButtons_->setGeometry(313, 1, 328, 35);
    reportButtons_->hide();
    // The Covering is parented to reportButtons_, so it needs no owner here.
    new Covering(*reportButtons_, *controls_);
    auto* copy =
        NewTextButton(QStringLiteral("ReportCopy"), QStringLiteral("copy"), {5, 6, 125, 23},
                      QStringLiteral("Copy To Clipboard"), reportButtons_);
    QObject::connect(copy, &QToolButton::clicked, panel_,
                     [&form] { Guarded([&] { form.ReportCopyClick(); }); });
    auto* close =
        NewTextButton(QStringLiteral("ReportClose"), QStringLiteral("close"), {131, 6, 139, 23},
                      QStringLiteral("Close Report Window"), reportButtons_);
    QObject::connect(close, &QToolButton::clicked, panel_,
                     [&form] { Guarded([&] { form.ReportCloseClick(); }); });
}

std::optional<View> TopBar::ShownPage() const {
    for (int p = 0; p < kPageCount; ++p) {
        // Page buttons come first in viewButtons_, so index p casts straight to its page's View.
        // The first disabled one wins.
        if (!viewButtons_[p]->isEnabled())
            return static_cast<View>(p);
    }
    return std::nullopt;
}

void TopBar::ShowStates(const ViewStates& states) {
    // Sets every view button first, then derives each page button's checked state from it. After
    // this call, checked matches disabled for every page.
    for (std::size_t i = 0; i < kViewCount; ++i)
        viewButtons_[i]->setEnabled(states.buttonEnabled[i]);
    for (int p = 0; p < kPageCount; ++p)
        viewButtons_[p]->setChecked(!viewButtons_[p]->isEnabled());
    // TOTAL, "=" and the grand total field show and hide together.
    totalLabel1_->setVisible(states.totalsVisible);
    totalLabel2_->setVisible(states.totalsVisible);
    finalTotal_->setVisible(states.totalsVisible);
    pastYears_->setVisible(states.pastYearsVisible);
    chart_->setVisible(states.chartVisible);
}

void TopBar::ShowChartShown(bool shown) {
    chart_->setChecked(shown);
}

void TopBar::FillWithReportButtons() {
    // Uses the panel's rectangle at the time of the call. A later resize of the panel is not
    // followed.
    reportButtons_->setGeometry(panel_->rect());
}

void TopBar::ShowFolder(const QString& path) {
    dirLabel_->setText(path);
}

void TopBar::ShowFile(const QString& path) {
    fileLabel_->setText(path);
}

}  // namespace quilvern
