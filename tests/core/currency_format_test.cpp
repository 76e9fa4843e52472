/*
 * Checks how the currency selector's text reaches the display pattern of every money field.
 * MoneyFields lists the fields apart from the form's own list, so that count and order can be
 * checked, and ExpectEveryPattern compares each field's pattern with one given. Only an exact
 * selector text switches patterns, and values stay as they were. At start-up, ApplyCurrencyFormat
 * applies whatever text the selector holds.
 */
#include <string>
#include <vector>

#include "form_data_fixture.h"

namespace quilvern::test {
namespace {

constexpr const char* kDollar = "$,0.00;-$,0.00";
constexpr const char* kPound = "\xA3,0.00;-\xA3,0.00";
constexpr const char* kEuro = "\x80,0.00;-\x80,0.00";

class CurrencyFormatTest : public FormDataTest {
  protected:
    // The 114 money fields by name, listed here on their own so that a field the
    // form's data forget, or set out of order, shows up.
    std::vector<std::pair<std::string, MoneyField*>> MoneyFields() {
        std::vector<std::pair<std::string, MoneyField*>> fields;
        for (int n = 1; n <= kLineCount; ++n) {
            fields.emplace_back("Price " + std::to_string(n), &Line(n).price);
        }
        for (int n = 1; n <= kLineCount; ++n) {
            fields.emplace_back("Total " + std::to_string(n), &Line(n).total);
        }
        fields.emplace_back("FinalTotal", &data.sheet.finalTotal);
        for (int m = 1; m <= kMonthCount; ++m) {
            fields.emplace_back(test::kMonthNames[m - 1], &Month(m).total);
        }
        fields.emplace_back("TotalYear", &data.ledger.totalYear);
        return fields;
    }
    void ExpectEveryPattern(const std::string& pattern) {
        for (auto& [name, field] : MoneyFields()) {
            EXPECT_EQ(field->DisplayFormat(), pattern) << name;
        }
    }
};

TEST_F(CurrencyFormatTest, PoundsThenEuroLeavesAll114InEuroWithValuesUnchanged) {
    // Each line's price and total, FinalTotal, each month's total and TotalYear; the count guards
    // the list itself.
    ASSERT_EQ(MoneyFields().size(), 114u);
    Sell(1, "Tea", 2.5L, 4);
    data.ledger.Transfer(9);
    const auto before = Fields();

    data.currency.SetText("Pounds (\xA3)");
    ExpectEveryPattern(kPound);
    data.currency.SetText("Euro (\x80)");
    ExpectEveryPattern(kEuro);

    // The two patterns differ only in their sign byte, so swapping each euro byte back to a dollar
    // must give the earlier record exactly: no value or formatted text moved.
    auto after = Fields();
    for (auto& [name, text] : after) {
        for (std::string::size_type at; (at = text.find('\x80')) != std::string::npos;) {
            text[at] = '$';
        }
    }
    EXPECT_EQ(after, before);
}

TEST_F(CurrencyFormatTest, PatternsAreSetInFieldOrder) {
    std::vector<std::string> repainted;
    for (auto& [name, field] : MoneyFields()) {
        // The name is copied into the handler because the vector from MoneyFields dies after this
        // loop, while the handler outlives it.
        field->OnRepaint.Add([&repainted, name = name] { repainted.push_back(name); });
    }
    std::vector<std::string> order;
    for (auto& [name, field] : MoneyFields())
        order.push_back(name);

    // One switch must repaint each field once, in listed order. A skipped or repeated repaint also
    // fails the comparison.
    data.currency.SetText("Euro (\x80)");

    EXPECT_EQ(repainted, order);
}

TEST_F(CurrencyFormatTest, OnlyTheExactWholeNameChangesThePatterns) {
    data.currency.SetText("Pounds (\xA3)");
    const char* texts[] = {
        "Euro",         // the beginning of a name
        "euro (\x80)",  // other letter case
        "EURO (\x80)",
        " Euro (\x80)",  // blanks are not trimmed
        "Euro (\x80) ",
        "Euro (\xE2\x82\xAC)",  // the euro sign of another code page
        "Dollar",
        "",
    };
    // From pounds, each near miss must leave the pound pattern rather than fall back to the
    // dollar. The exact name afterwards shows the selector still switches.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        data.currency.SetText(text);
        ExpectEveryPattern(kPound);
    }
    data.currency.SetText("Euro (\x80)");
    ExpectEveryPattern(kEuro);
}

TEST_F(CurrencyFormatTest, RegionalSeparatorsReachAll114Fields) {
    // Separators change the formatted text but not the pattern, so every zero amount reads with a
    // decimal comma.
    data.SetSeparators({.decimal = ',', .thousands = '.'});
    for (auto& [name, field] : MoneyFields()) {
        EXPECT_EQ(field->FormattedText(), "$0,00") << name;
    }
}

TEST_F(CurrencyFormatTest, RestoredTextNamingNoCurrencyKeepsTheDesignedDollar) {
    // The settings file restores the selector's text before the start-up applies it.
    data.currency.SetText("Yen (\xA5)");

    // Yen is among no names the selector knows, so every field ends with the dollar pattern.
    data.ApplyCurrencyFormat();

    ExpectEveryPattern(kDollar);
}

TEST_F(CurrencyFormatTest, StartUpAppliesTheSelectorsChoiceToEveryField) {
    data.currency.SetText("Pounds (\xA3)");
    // Setting dollar by hand first means only ApplyCurrencyFormat can bring the pound pattern,
    // since the selector change came before.
    data.ForEachMoneyField([](MoneyField& field) { field.SetDisplayFormat(kDollar); });

    data.ApplyCurrencyFormat();

    ExpectEveryPattern(kPound);
    EXPECT_EQ(data.ledger.totalYear.FormattedText(),
              "\xA3"
              "0.00");
}

}  // namespace
}  // namespace quilvern::test
