/*
 * Helpers that create small child controls at fixed designed geometry and build object names from
 * ASCII text.
 */
#include "ui/designed_controls.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>

#include "ui/money_edit.h"

namespace quilvern {

QString Latin(std::string_view text) {
    // The size is passed, so the view need not end in a null character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString NumberedName(std::string_view base, int number, int width) {
    // Zero-padded to `width` digits: ("Edit", 7) gives "Edit007", and a number with more digits
    // than `width` is not cut.
    return Latin(base) + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

QLabel* AddLabel(const QString& text, QRect geometry, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Only ever widened; a label is never narrowed below its designed width.
    geometry.setWidth(std::max(geometry.width(), label->sizeHint().width()));
    label->setGeometry(geometry);
    return label;
}

QFrame* AddLine(int left, int top, int width, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Two pixels tall to hold the sunken line.
    line->setGeometry(left, top, width, 2);
    return line;
}

MoneyEdit* AddTotal(MoneyField& model, const QString& name, QRect geometry, QWidget* parent) {
    auto* edit = new MoneyEdit(model, parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
    return edit;
}

}  // namespace quilvern
