/*
 * Builds one page of the sales sheet, one bevelled row panel per line, holding name, price,
 * quantity and total controls bound to that line's fields. Object and accessible names carry the
 * line's number across the whole sheet, not its row on the page. The price and quantity controls
 * get a spoken result that reads the line total and the grand total at the moment it is asked for.
 */
#include "ui/sheet_page.h"

#include "core/sales_sheet.h"
#include "core/views.h"
#include "ui/bevel_panel.h"
#include "ui/cp1252.h"
#include "ui/designed_controls.h"
#include "ui/money_edit.h"
#include "ui/name_edit.h"
#include "ui/quantity_spin.h"
#include "ui/skin.h"

namespace quilvern {
namespace {

// Each row panel is this many pixels high, and the rows stack down from the top of the page panel.
constexpr int kRowHeight = 37;

void BuildLine(QWidget& panel, ProductLine& line, const MoneyField& grandTotal, int n, int row) {
    auto* product =
        new BevelPanel(NumberedName("Product", n), skin::kWindow, BevelPanel::Bevel::Row, &panel);
    product->setGeometry(0, kRowHeight * row, kClientWidth, kRowHeight);
    product->AddCaption(207, 12, QStringLiteral("@"));
    product->AddCaption(297, 11, QStringLiteral("x"));
    product->AddCaption(382, 11, QStringLiteral("="));
    const QString ofLine = QStringLiteral(" of line %1").arg(n);
    product->setAccessibleName(QStringLiteral("Line %1").arg(n));
    auto* name = new NameEdit(line.name, product);
    name->setObjectName(Latin(LineFieldName(n, "Name")));
    name->setGeometry(8, 8, 193, 21);
    name->setAccessibleName(QStringLiteral("Name") + ofLine);
    auto* price = new MoneyEdit(line.price, product);
    price->setObjectName(Latin(LineFieldName(n, "Price")));
    price->setGeometry(224, 8, 65, 21);
    price->setAccessibleName(QStringLiteral("Price") + ofLine);
    auto* quantity = new QuantitySpin(line.quantity, product);
    quantity->setObjectName(Latin(LineFieldName(n, "Quantity")));
    quantity->setGeometry(311, 8, 65, 21);
    quantity->setAccessibleName(QStringLiteral("Quantity") + ofLine);
    AddTotal(line.total, Latin(LineFieldName(n, "Total")), {395, 8, 121, 21}, product)
        ->setAccessibleName(QStringLiteral("Total") + ofLine);
    // Captures the line and the grand total by reference, so each call formats the current totals
    // rather than those at build time. Both must outlive the controls.
    auto result = [&line, &grandTotal, n] {
        return QStringLiteral("Total of line %1: %2, grand total: %3")
            .arg(n)
            .arg(FromCp1252(line.total.FormattedText()), FromCp1252(grandTotal.FormattedText()));
    };
    price->SetSpokenResult(result);
    quantity->SetSpokenResult(result);
    product->show();
}

}  // namespace

void BuildSheetPage(QWidget& panel, SalesSheet& sheet, int page) {
    for (int row = 0; row < kLinesPerPage; ++row) {
        const int n = page * kLinesPerPage + row + 1;
        BuildLine(panel, sheet.lines[n - 1], sheet.finalTotal, n, row);
    }
}

}  // namespace quilvern
