#pragma once
// The settings view (SettingsPanel): the title bar text (SetTitle) and the currency
// list (Currency), each bound to its text in the window's data. What a currency means
// for the amounts is the data's (FormData::ApplyCurrencyFormat).
#include "values/listeners.h"

class QComboBox;
class QWidget;

namespace quilvern {

class FormData;

class SettingsView {
  public:
    SettingsView(QWidget& panel, FormData& data);
    // SettingsClick: the currency's text unselected, the caret after its first letter.
    void PlaceCurrencyCaret();

  private:
    void ShowCurrency();

    FormData& data_;
    QComboBox* currency_ = nullptr;
    Subscription currencyShown_;
};

}  // namespace quilvern
