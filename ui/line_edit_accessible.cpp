/*
 * Presents a QLineEdit to assistive tools, using the text the edit shows. Its role is chosen once:
 * SpinBox for a QuantitySpin, EditableText otherwise. Text boundaries come from UnitBefore,
 * UnitAfter and UnitAt, run over a UTF-16 view of the shown text, and Part turns each span into
 * offsets and a substring. For a QuantitySpin only, a value interface reads and writes the spin's
 * model. A FieldEdit's spoken result replaces the description.
 */
#include "ui/line_edit_accessible.h"

#include <limits>
#include <string_view>

#include "ui/error_box.h"
#include "ui/quantity_spin.h"
#include "values/text_units.h"

namespace quilvern {
namespace {

// A line edit has a single line, so every other boundary (sentence, line, paragraph) covers the
// whole text.
TextUnit UnitOf(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
        case QAccessible::CharBoundary:
            return TextUnit::Character;
        case QAccessible::WordBoundary:
            return TextUnit::Word;
        default:
            return TextUnit::Whole;  // one line: its sentence, line and paragraph alike
    }
}

// The view points into the QString's own storage without copying, so each caller keeps `shown`
// alive in a local across the call.
std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// For example, span {1, 3} of "12.50" sets the offsets to 1 and 3 and returns "2.".
QString Part(const QString& text, TextSpan span, int* startOffset, int* endOffset) {
    *startOffset = span.start;
    *endOffset = span.end;
    return text.mid(span.start, span.end - span.start);
}

}  // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, qobject_cast<QuantitySpin*>(edit) != nullptr
                                  ? QAccessible::SpinBox
                                  : QAccessible::EditableText) {}

// The value interface is offered only when the widget is a QuantitySpin; the value methods below
// rely on this and use Quantity() without a null check.
void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ValueInterface && Quantity() != nullptr)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return Edit()->text();
    // The description is the field's spoken result when that is non-empty; otherwise the widget's
    // usual description is used.
    if (const auto* field = qobject_cast<const FieldEdit*>(Edit());
        kind == QAccessible::Description && field != nullptr && !field->SpokenResult().isEmpty())
        return field->SpokenResult();
    return QAccessibleWidget::text(kind);
}

// A line edit has at most one selection, index 0; any other index, or no selection, reports 0 to
// 0.
void LineEditAccessible::selection(int index, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (index != 0 || !Edit()->hasSelectedText())
        return;
    *startOffset = Edit()->selectionStart();
    *endOffset = *startOffset + Edit()->selectionLength();
}

int LineEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

// The edit cannot hold a second selection, so adding one replaces the only one.
void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int index) {
    if (index == 0)
        Edit()->deselect();
}

void LineEditAccessible::setSelection(int index, int startOffset, int endOffset) {
    // QLineEdit takes a start and a length, so the end offset is turned into a length.
    if (index == 0)
        Edit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const {
    return Edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    Edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    // A negative end means through the end of the text.
    if (endOffset < 0)
        endOffset = characterCount();
    return Edit()->text().mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* startOffset, int* endOffset) const {
    const QString shown = Edit()->text();
    return Part(shown, UnitBefore(View(shown), offset, UnitOf(boundary)), startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* startOffset, int* endOffset) const {
    const QString shown = Edit()->text();
    return Part(shown, UnitAfter(View(shown), offset, UnitOf(boundary)), startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* startOffset, int* endOffset) const {
    const QString shown = Edit()->text();
    return Part(shown, UnitAt(View(shown), offset, UnitOf(boundary)), startOffset, endOffset);
}

int LineEditAccessible::characterCount() const {
    return static_cast<int>(Edit()->text().size());
}

QRect LineEditAccessible::characterRect(int offset) const {
    // Per-character geometry is derived from the caret rectangle: the rectangle is shifted by the
    // difference in advance between the text before the offset and the text before the caret. With
    // the caret at 2 and offset 4, the shift is advance(first 4) minus advance(first 2). Past the
    // end, the width of a space is used.
    const QFontMetrics metrics = Edit()->fontMetrics();
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int shift = metrics.horizontalAdvance(Edit()->text().left(offset)) -
                      metrics.horizontalAdvance(Edit()->text().left(Edit()->cursorPosition()));
    const QChar character = offset < characterCount() ? Edit()->text().at(offset) : QChar(' ');
    const QRect local(caret.center().x() + shift, caret.top(), metrics.horizontalAdvance(character),
                      caret.height());
    return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int, int) {}  // the whole text is always in view

// No text attributes are reported, so the one empty run covers the whole text.
QString LineEditAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QuantitySpin* LineEditAccessible::Quantity() const {
    return qobject_cast<QuantitySpin*>(widget());
}

QVariant LineEditAccessible::currentValue() const {
    return Quantity()->Model().Value();
}

void LineEditAccessible::setCurrentValue(const QVariant& value) {
    // Guarded runs the model change, and the requested value is taken as an int.
    Guarded([&] { Quantity()->Model().SetValue(value.toInt()); });
}

QVariant LineEditAccessible::maximumValue() const {
    const QuantityField& model = Quantity()->Model();
    // When MaxValue is not above MinValue, the range counts as unbounded: Min 0 and Max 0 report
    // the int32 limits.
    return model.MaxValue > model.MinValue ? model.MaxValue
                                           : std::numeric_limits<std::int32_t>::max();
}

QVariant LineEditAccessible::minimumValue() const {
    const QuantityField& model = Quantity()->Model();
    return model.MaxValue > model.MinValue ? model.MinValue
                                           : std::numeric_limits<std::int32_t>::min();
}

QVariant LineEditAccessible::minimumStepSize() const {
    return Quantity()->Model().Increment;
}

}  // namespace quilvern
