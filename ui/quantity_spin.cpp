/*
 * Builds a quantity field's view: a FieldEdit with two painted StepButton children laid over its
 * right margin. A button press starts a timer with StepRepeat's first delay. Each tick asks the
 * repeat whether to step and how long to wait next, and the release may add one last step. Keys
 * and the wheel step the model directly, and every model repaint is reported to screen readers as
 * a value change.
 */
#include "ui/quantity_spin.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/error_box.h"

namespace quilvern {

StepButton::StepButton(Direction direction, QuantitySpin& spin)
    : QWidget(&spin), direction_(direction), spin_(spin) {
    // Clicking a step button leaves the focus in the edit.
    setFocusPolicy(Qt::NoFocus);
    // Without this, the edit's text cursor would show over the buttons.
    setCursor(Qt::ArrowCursor);
    setAccessibleName(direction == Direction::Up ? QStringLiteral("Step up")
                                                 : QStringLiteral("Step down"));
    connect(&timer_, &QTimer::timeout, this, [this] {
        int next = 0;
        // The mouse state is polled at each tick, so the button is still seen as held when the
        // pointer has moved off it.
        const bool held = QApplication::mouseButtons() & Qt::LeftButton;
        if (repeat_.Tick(held, &next))
            Step();
        // The repeat gives the wait before the next tick each time.
        timer_.setInterval(next);
    });
}

void StepButton::Step() {
    Guarded([this] {
        if (direction_ == Direction::Up) {
            spin_.Model().StepUp();
        } else {
            spin_.Model().StepDown();
        }
    });
}

void StepButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (spin_.focusPolicy() != Qt::NoFocus && !spin_.hasFocus())
        spin_.setFocus(Qt::MouseFocusReason);
    // The press itself does not step; steps come from the ticks, or from the release when the
    // repeat allows it.
    timer_.start(repeat_.Press());
    update();
}

void StepButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    timer_.stop();
    // A release outside the button passes false, so the repeat can refuse that last step.
    if (repeat_.Release(rect().contains(event->position().toPoint())))
        Step();
    update();
}

void StepButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it stays sharp.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.setBrush(repeat_.Pressed() ? QColor(0xC8, 0xC8, 0xC8) : QColor(0xEE, 0xEE, 0xEE));
    painter.drawRect(face);
    const QPointF centre = face.center();
    const qreal half = 3.0;
    // For Up the base lies 1.5 below the centre and the tip 1.5 above it, so the arrow points up;
    // for Down the signs swap.
    const qreal rise = direction_ == Direction::Up ? -1.5 : 1.5;
    QPainterPath arrow;
    arrow.moveTo(centre.x() - half, centre.y() - rise);
    arrow.lineTo(centre.x() + half, centre.y() - rise);
    arrow.lineTo(centre.x(), centre.y() + rise);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? QColor(0x21, 0x21, 0x21) : QColor(0x9A, 0x9A, 0x9A));
    painter.drawPath(arrow);
}

QuantitySpin::QuantitySpin(QuantityField& model, QWidget* parent)
    : FieldEdit(model, parent),
      model_(model),
      up_(StepButton::Direction::Up, *this),
      down_(StepButton::Direction::Down, *this) {
    // Keeps the text out from under the buttons.
    setTextMargins(0, 0, kButtonsWidth, 0);
    valueTold_ = model_.OnRepaint.Subscribe([this] {
        // The event is built only while an accessibility client is active.
        if (!QAccessible::isActive())
            return;
        QAccessibleValueChangeEvent changed(this, model_.Value());
        QAccessible::updateAccessibility(&changed);
    });
}

bool QuantitySpin::FieldKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Up:
            model_.StepUp();
            return true;
        case Qt::Key_Down:
            model_.StepDown();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return and Enter go to the model as a carriage return, and the model decides what to
            // do with it; returning true keeps the key from the edit.
            model_.TypeChar('\r');
            return true;
        default:
            return false;
    }
}

void QuantitySpin::wheelEvent(QWheelEvent* event) {
    // The raw vertical delta goes to the model; a common mouse notch gives 120.
    Guarded([&] { model_.Wheel(event->angleDelta().y()); });
    event->accept();  // consumed: the page behind does not scroll
}

void QuantitySpin::resizeEvent(QResizeEvent* event) {
    FieldEdit::resizeEvent(event);
    // One pixel of frame is kept at the right, top and bottom. For a height of 25 the inner 23
    // splits into 11 for up and 12 for down, the remainder going to down.
    const int x = width() - kButtonsWidth - 1;
    const int half = (height() - 2) / 2;
    up_.setGeometry(x, 1, kButtonsWidth, half);
    down_.setGeometry(x, 1 + half, kButtonsWidth, height() - 2 - half);
}

}  // namespace quilvern
