/*
 * Gives every widget under a root, and the root itself, a screen reader name taken from its own
 * button text or tooltip, label text or group box title.
 */
#include "ui/accessible_names.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace quilvern {
namespace {

// Button text wins over the tooltip; a button with neither, or any other widget, yields an empty
// name.
QString SpokenName(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (!button->text().isEmpty())
            return button->text();
        if (!button->toolTip().isEmpty())
            return button->toolTip();
    } else if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    } else if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
        return box->title().trimmed();
    }
    return {};  // a name in the window is no word for a listener
}

}  // namespace

void NameForScreenReaders(QWidget& root) {
    // A name already set is kept, so only empty ones are filled.
    if (root.accessibleName().isEmpty())
        root.setAccessibleName(SpokenName(root));
    // findChildren searches recursively by default, so nested widgets are covered too.
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (child->accessibleName().isEmpty())
            child->setAccessibleName(SpokenName(*child));
    }
}

}  // namespace quilvern
