/*
 * Checks the list that ties each stored control name to one FormData field. It has four entries
 * for each of the 50 lines, then FinalTotal, twelve month totals, the year total, the title and
 * the currency, 216 in all. Each entry must name exactly one field, and no name may repeat in any
 * letter case. The second test attaches the program's storages to that list and checks that every
 * item of each storage finds its field.
 */
#include "core/stored_components.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "core/stored_items.h"
#include "storage/settings_storages.h"

namespace quilvern {
namespace {

// Lowers each byte through unsigned char, because tolower on a negative char value is undefined.
// It is used to catch names that differ only in case.
std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Adds up the non-null pointers as 0 or 1 each, so a well-formed component gives exactly 1.
int FieldsSet(const StoredComponent& component) {
    return (component.text != nullptr) + (component.money != nullptr) +
           (component.quantity != nullptr);
}

TEST(StoredComponents, AreTheWindowsDataFieldsUnderTheirControlNames) {
    FormData data;
    const std::vector<StoredComponent> components = StoredComponents(data);
    // 50 lines of 4 fields, FinalTotal, 12 months, TotalYear, and SetTitle with Currency: 216
    // components.
    ASSERT_EQ(components.size(), 4u * 50u + 1u + 12u + 1u + 2u);
    std::set<std::string> names;
    for (const StoredComponent& component : components) {
        EXPECT_EQ(FieldsSet(component), 1) << component.name;
        EXPECT_TRUE(names.insert(Lowered(component.name)).second)
            << component.name << " is named twice";
    }
    EXPECT_EQ(components[0].name, "P001Name");
    EXPECT_EQ(components[0].text, &data.sheet.lines[0].name);
    EXPECT_EQ(components[4 * 16 + 2].name, "P017Quantity");
    EXPECT_EQ(components[4 * 16 + 2].quantity, &data.sheet.lines[16].quantity);
    EXPECT_EQ(components[4 * 49 + 1].name, "P050Price");
    EXPECT_EQ(components[4 * 49 + 1].money, &data.sheet.lines[49].price);
    EXPECT_EQ(components[4 * 49 + 3].name, "P050Total");
    EXPECT_EQ(components[4 * 49 + 3].money, &data.sheet.lines[49].total);
    // Index 200 is the first entry after the 200 line entries.
    EXPECT_EQ(components[200].name, "FinalTotal");
    EXPECT_EQ(components[200].money, &data.sheet.finalTotal);
    EXPECT_EQ(components[201].name, "TotalJanuary");
    EXPECT_EQ(components[201].money, &data.ledger.months[0].total);
    EXPECT_EQ(components[212].name, "TotalDecember");
    EXPECT_EQ(components[212].money, &data.ledger.months[11].total);
    EXPECT_EQ(components[213].name, "TotalYear");
    EXPECT_EQ(components[213].money, &data.ledger.totalYear);
    EXPECT_EQ(components[214].name, "SetTitle");
    EXPECT_EQ(components[214].text, &data.setTitle);
    EXPECT_EQ(components[215].name, "Currency");
    EXPECT_EQ(components[215].text, &data.currency);
}

TEST(StoredComponents, GiveEveryItemOfTheSevenStoragesItsField) {
    FormData data;
    FormEvents events;
    SettingsStorages storages("unused.ini", StoredSections());
    storages.AttachToWindow(events, StoredComponents(data), nullptr, [](const std::exception&) {});
    // Main keeps no items. Total has the 50 line totals plus FinalTotal, and Transfer has the 12
    // months plus the year.
    const std::size_t expected[kStorageCount] = {0, 50, 50, 50, 51, 13, 2};
    const auto all = storages.InDesignOrder();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->StoredProps.size(), expected[i]) << all[i]->IniSection;
    }
}

}  // namespace
}  // namespace quilvern
