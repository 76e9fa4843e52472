#pragma once
// Gives every control under a widget a name a screen reader can say: its caption or its
// tooltip, unless it already has one of its own (the fields of the sheet say which line
// they belong to, a month's buttons which month). A control with neither is left
// unnamed rather than named by its name in the window.
class QWidget;

namespace quilvern {

void NameForScreenReaders(QWidget& root);

}  // namespace quilvern
