#pragma once
// One page of the sales sheet: ten product lines (Product001 ... Product050), each with
// its name, price, quantity and line total bound to the sheet's line. The sums are the
// sheet's; the page only shows and forwards.
class QWidget;

namespace quilvern {

class SalesSheet;

// Page 0 ... 4 into its panel (Page01Panel ... Page05Panel).
void BuildSheetPage(QWidget& panel, SalesSheet& sheet, int page);

}  // namespace quilvern
