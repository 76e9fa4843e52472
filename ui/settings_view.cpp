/*
 * Builds the settings panel's title edit and its editable currency combo box. The combo is kept in
 * step with the data's currency text both ways. A repaint of the data's currency redraws the combo
 * through ShowCurrency, and each change of the edit text goes back through SetText inside Guarded.
 */
#include "ui/settings_view.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/form_data.h"
#include "ui/cp1252.h"
#include "ui/designed_controls.h"
#include "ui/error_box.h"
#include "ui/name_edit.h"
#include "ui/skin.h"
#include "values/currency.h"

namespace quilvern {

SettingsView::SettingsView(QWidget& panel, FormData& data) : data_(data) {
    auto* titleLabel = AddLabel(QStringLiteral("Titlebar Text"), {12, 15, 65, 13}, &panel);
    titleLabel->setObjectName(QStringLiteral("SetTitleLabel"));
    skin::SetTextColour(*titleLabel, skin::kViewLabelText);
    auto* title = new NameEdit(data.setTitle, &panel);
    title->setObjectName(QStringLiteral("SetTitle"));
    title->setGeometry(81, 12, 240, 21);
    title->setFocusPolicy(Qt::StrongFocus);  // the keyboard reaches the settings too
    title->setAccessibleName(QStringLiteral("Title bar text"));
    titleLabel->setBuddy(title);
    QLabel* currencyLabel = AddLabel(QStringLiteral("Currency"), {334, 15, 48, 13}, &panel);
    skin::SetTextColour(*currencyLabel, skin::kViewLabelText);
    currency_ = new QComboBox(&panel);
    currency_->setObjectName(QStringLiteral("Currency"));
    currency_->setGeometry(386, 12, 128, 21);
    currency_->setEditable(true);
    currency_->setCompleter(nullptr);  // only the exact names apply a currency
    // NoInsert stops Enter from adding typed text as a new item, so the items stay exactly those
    // of kCurrencies.
    currency_->setInsertPolicy(QComboBox::NoInsert);
    currency_->setMaxVisibleItems(16);
    currency_->setFocusPolicy(Qt::StrongFocus);
    currency_->setAccessibleName(QStringLiteral("Currency"));
    currency_->lineEdit()->setAccessibleName(QStringLiteral("Currency"));
    currencyLabel->setBuddy(currency_);
    for (const CurrencyInfo& c : kCurrencies)
        currency_->addItem(FromCp1252(c.name));
    // No item is selected at first, so nothing shows until ShowCurrency writes the data's text.
    currency_->setCurrentIndex(-1);
    // Kept in currencyShown_, and each repaint of the data's currency shows its text again.
    currencyShown_ = data.currency.OnRepaint.Subscribe([this] { ShowCurrency(); });
    ShowCurrency();
    // The panel is the context object, so the handler goes when the panel does. editTextChanged
    // also fires when ShowCurrency sets the text, not only when the user types.
    QObject::connect(currency_, &QComboBox::editTextChanged, &panel, [this](const QString& text) {
        Guarded([&] { data_.currency.SetText(ToCp1252(text)); });
    });
    AddLine(12, 43, 500, &panel);
}

// A currency of the list is its current item too, so that the arrow keys step on
// from it.
void SettingsView::ShowCurrency() {
    const QString text = FromCp1252(data_.currency.Text());
    const int item = currency_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Selecting the item replaces the edit text with the item's name, which equals text here, so
    // the check below then leaves it alone.
    if (item >= 0 && currency_->currentIndex() != item)
        currency_->setCurrentIndex(item);
    // Text that is not on the list, or only part of a name, is still shown as the data holds it.
    // Comparing first avoids a needless edit-text signal.
    if (currency_->currentText() != text)
        currency_->setEditText(text);
}

void SettingsView::PlaceCurrencyCaret() {
    currency_->lineEdit()->deselect();
    currency_->lineEdit()->setCursorPosition(1);
}

}  // namespace quilvern
