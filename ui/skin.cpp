/*
 * Sets the application's look. Apply picks the Fusion style, fills a palette with fixed greys,
 * black text and a blue highlight, and makes WindowFont the default font. WindowFont names the
 * first installed face from a short list. ShowAsReadOnly and SetTextColour then adjust a single
 * widget by copying its palette and changing one role.
 */
#include "ui/skin.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace quilvern::skin {

namespace {

// The first of the faces that is installed, looked up once. Naming only that one spares
// Qt a search for substitutes of each missing face before the first text is drawn.
const QString& InstalledFamily() {
    static const QString family = [] {
        for (const char* name : {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}) {
            if (QFontDatabase::hasFamily(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        }
        // Falls back to a generic family name when none of the three faces exists. The SansSerif
        // style hint in WindowFont then lets Qt pick a matching face.
        return QStringLiteral("Sans Serif");
    }();
    return family;
}

}  // namespace

QFont WindowFont(int pixelHeight) {
    QFont font(InstalledFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

void Apply(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    palette.setColor(QPalette::Window, kWindow);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, kWindow);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, QColor(0xE1, 0xE1, 0xE1));
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x33, 0x66, 0xCC));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // Only the disabled group is overridden for these three roles, so disabled text draws mid-grey
    // while the active and inactive groups keep black.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    application.setPalette(palette);
    application.setFont(WindowFont());
}

void ShowAsReadOnly(QWidget& field) {
    QPalette palette = field.palette();
    // Only Base changes. The field's other roles, its text colour included, stay as it inherited
    // them.
    palette.setColor(QPalette::Base, kWindow);
    field.setPalette(palette);
}

void SetTextColour(QWidget& widget, QColor colour) {
    QPalette palette = widget.palette();
    // Both the active and inactive groups get the colour, so it holds whether or not the window
    // has focus.
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget.setPalette(palette);
}

}  // namespace quilvern::skin
