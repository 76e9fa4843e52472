/*
 * Paints a panel's background colour through its palette, an optional two-pixel bevel, and text
 * captions that are stored as positions rather than as label widgets. While the panel itself has
 * the focus it also draws a dotted frame, and the focus handlers only repaint so that the frame
 * appears and disappears.
 */
#include "ui/bevel_panel.h"

#include <QPainter>
#include <QPen>

namespace quilvern {

BevelPanel::BevelPanel(const QString& name, QColor background, Bevel bevel, QWidget* parent)
    : QWidget(parent), bevel_(bevel) {
    setObjectName(name);
    // The Window colour set below fills the whole panel before each paint, so paintEvent draws
    // only edges and text.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
}

void BevelPanel::AddCaption(int left, int top, const QString& text) {
    captions_.push_back({left, top, text});
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (bevel_ == Bevel::Row) {
        const QColor light(0xFF, 0xFF, 0xFF);
        const QColor shadow(0xA0, 0xA0, 0xA0);
        // Shrunk by one so the right and bottom lines fall on the last pixel inside the widget.
        const QRect outer = rect().adjusted(0, 0, -1, -1);
        const QRect inner = outer.adjusted(1, 1, -1, -1);
        // Lowered outer edge, raised inner edge.
        painter.setPen(shadow);
        painter.drawLine(outer.topLeft(), outer.topRight());
        painter.drawLine(outer.topLeft(), outer.bottomLeft());
        painter.setPen(light);
        painter.drawLine(outer.bottomLeft(), outer.bottomRight());
        painter.drawLine(outer.topRight(), outer.bottomRight());
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
        painter.setPen(shadow);
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const int ascent = painter.fontMetrics().ascent();
    for (const Caption& caption : captions_) {
        // drawText takes a baseline, so adding the ascent makes `top` the top of the text: at top
        // 12 with ascent 11 the baseline is row 23.
        painter.drawText(caption.left, caption.top + ascent, caption.text);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void BevelPanel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the focus frame is drawn or erased.
    update();
}

void BevelPanel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace quilvern
