#pragma once
// What the settings file keeps, declared once: the seven sections in the order the
// storages attach, and in each the fields it stores, as "Component.Property", named
// after the lines of the sheet and the months. The storages take their items from here,
// and the window names its fields the same way.
#include <vector>

#include "storage/settings_storages.h"

namespace quilvern {

// Main, Name, Price, Quantity, Total, Transfer, Settings: 216 items in all.
std::vector<StoredSection> StoredSections();

}  // namespace quilvern
