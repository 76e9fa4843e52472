/*
 * Builds one box per month, each with its month total and its Transfer and Report buttons, then
 * the year total and the Compile Year Report button. Each box subscribes twice to the ledger. A
 * repaint of its total renames the box for screen readers with the formatted amount. A change of
 * its report flag enables or disables its Report button through ShowReportEnabled. Button clicks
 * call the window's handlers inside Guarded, passing the month counted from 1.
 */
#include "ui/transfer_view.h"

#include <QLabel>
#include <QToolButton>

#include "ui/captioned_button.h"
#include "ui/cp1252.h"
#include "ui/designed_controls.h"
#include "ui/error_box.h"
#include "ui/image_button.h"
#include "ui/main_window.h"
#include "ui/money_edit.h"
#include "ui/month_box.h"
#include "ui/skin.h"

namespace quilvern {
namespace {

// Month boxes stand in three rows of four.
constexpr std::array<int, 4> kMonthLefts = {12, 140, 268, 398};
// Index m sits at column m % 4 and row m / 4: index 5 (month 6) is column 1, row 1, at x 140, y
// 115.
constexpr std::array<int, 3> kMonthTops = {8, 115, 222};

CaptionedButton* AddMonthButton(const QString& name, const char* image, int top,
                                const QString& caption, int captionTop, QWidget* box) {
    // The icon stands at x 9 in the box and the caption at x 40. The caption gets its own top so
    // its text lines up with the icon.
    auto* button = new CaptionedButton(name, QString::fromLatin1(image), {9, top, 22, 22}, caption,
                                       {40, captionTop}, box);
    skin::SetTextColour(*button->Caption(), skin::kViewLabelText);
    return button;
}

}  // namespace

TransferView::TransferView(QWidget& panel, MonthLedger& ledger, TForm1& form) : ledger_(ledger) {
    for (int m = 0; m < kMonthCount; ++m) {
        const int month = m + 1;
        const QString name = Latin(MonthName(month));
        const QString key = name.left(3);  // BoxJan, TransferJan, ReportJan
        auto* box = new MonthBox(QStringLiteral("  %1  ").arg(name), &panel);
        box->setObjectName(QStringLiteral("Box") + key);
        box->setGeometry(kMonthLefts[m % 4], kMonthTops[m / 4], 115, 97);
        AddTotal(ledger.months[m].total, Latin(MonthTotalField(month)), {9, 19, 97, 21}, box)
            ->setAccessibleName(QStringLiteral("Total for ") + name);
        auto* transfer = AddMonthButton(QStringLiteral("Transfer") + key, "transfer-month", 44,
                                        QStringLiteral("Transfer"), 49, box);
        transfer->setAccessibleName(QStringLiteral("Transfer ") + name);
        QObject::connect(transfer, &QToolButton::clicked, &panel,
                         [&form, month] { Guarded([&] { form.TransferMonthClick(month); }); });
        auto* report = AddMonthButton(QStringLiteral("Report") + key, "report", 68,
                                      QStringLiteral("Report"), 72, box);
        report->setAccessibleName(QStringLiteral("Report of ") + name);
        QObject::connect(report, &QToolButton::clicked, &panel,
                         [&form, month] { Guarded([&] { form.ReportMonthClick(month); }); });
        // Kept so ShowReportEnabled can reach the button by its zero-based index.
        reportButtons_[m] = report;
        box->SetButtons(transfer, report);
        box->setAccessibleDescription(QStringLiteral("T or Enter: transfer, R: report"));
        const MoneyField& total = ledger.months[m].total;
        // Captures the box pointer, the name by value and the total by reference, so each call
        // reads the current formatted amount. It is called once right away so the name is set
        // before any repaint.
        auto speakTotal = [box, name, &total] {
            box->setAccessibleName(name + QStringLiteral(", ") + FromCp1252(total.FormattedText()));
        };
        spokenTotals_[m] = ledger.months[m].total.OnRepaint.Subscribe(speakTotal);
        speakTotal();
        reportFlags_[m] =
            ledger.months[m].report.OnChange.Subscribe([this, m] { ShowReportEnabled(m); });
        ShowReportEnabled(m);
    }
    // The rule at y 332 sits below the last row of boxes, which ends at 222 + 97 = 319.
    AddLine(12, 332, 500, &panel);
    QLabel* yearLabel = AddLabel(QStringLiteral("TOTAL FOR YEAR"), {13, 347, 95, 13}, &panel);
    skin::SetTextColour(*yearLabel, skin::kViewLabelText);
    skin::SetTextColour(*AddLabel(QStringLiteral("="), {113, 346, 8, 13}, &panel),
                        skin::kViewLabelText);
    MoneyEdit* year =
        AddTotal(ledger.totalYear, QStringLiteral("TotalYear"), {129, 343, 245, 21}, &panel);
    year->setAccessibleName(QStringLiteral("Total for the year"));
    yearLabel->setBuddy(year);
    auto* compile =
        NewTextButton(QStringLiteral("YearReport"), QStringLiteral("year-report"),
                      {378, 342, 135, 22}, QStringLiteral("Compile Year Report"), &panel);
    QObject::connect(compile, &QToolButton::clicked, &panel,
                     [&form] { Guarded([&] { form.YearReportClick(); }); });
}

void TransferView::ShowReportEnabled(int month) {
    // month is a zero-based index into both reportButtons_ and the ledger's months.
    reportButtons_[month]->setEnabled(ledger_.months[month].report.Enabled());
}

}  // namespace quilvern
