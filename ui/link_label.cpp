/*
 * Makes a label behave as a link. The constructor sets a bold 13-pixel font, the hand cursor,
 * Tab-only focus and the resting colour. The event handlers swap the colour while the pointer
 * hovers and the underline while the label has focus, and open target_ through the desktop
 * services on a left press or on Return, Enter or Space.
 */
#include "ui/link_label.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/skin.h"

namespace quilvern {

LinkLabel::LinkLabel(const QString& text, QUrl target, QWidget* parent)
    : QLabel(text, parent), target_(std::move(target)) {
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    setFont(bold);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Colour swaps only the WindowText role in the widget's palette, so the other roles stay as
    // the label had them.
    Colour(skin::kViewLabelText);
}

void LinkLabel::Open() {
    QDesktopServices::openUrl(target_);
}

void LinkLabel::Underline(bool underline) {
    QFont shown = font();
    shown.setUnderline(underline);
    setFont(shown);
}

void LinkLabel::Colour(QColor colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    // Hover takes the palette's active Text colour, and leaveEvent returns to the same skin colour
    // the constructor set.
    Colour(palette().color(QPalette::Active, QPalette::Text));
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    Colour(skin::kViewLabelText);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // No press reaches QLabel's handler, whatever the button.
    if (event->button() == Qt::LeftButton)
        Open();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        Open();
        // Returning here keeps the opening keys from reaching QLabel; every other key goes on to
        // it.
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    Underline(true);
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    Underline(false);
    QLabel::focusOutEvent(event);
}

}  // namespace quilvern
