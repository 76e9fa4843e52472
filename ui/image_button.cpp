/*
 * Builds icons from the pixel table that is written when the program is built, and sets up flat
 * tool buttons that show them. ImageIcon collects every table entry with the given name for the
 * normal state and every entry named "<image>-disabled" for the disabled state. SetUpImageButton
 * gives a button its object name, geometry, auto-raise look, no keyboard focus and that icon at 16
 * x 16. The New functions create a button under the parent and pass it to the matching SetUp
 * function; the text variant adds a caption beside the image.
 */
#include "ui/image_button.h"

#include <QImage>
#include <QPixmap>
#include <QToolButton>
#include <string>
#include <string_view>

#include "ui/icon_pixels.h"

namespace quilvern {
namespace {

// Added as pixmaps made from the pixels: a file would make QIcon look for plugins.
void AddRenderings(QIcon& icon, std::string_view name, QIcon::Mode mode) {
    // A linear scan over the whole table: each match, usually one at 16 and one at 32 pixels, is
    // added as its own pixmap. When no entry matches, nothing is added for that mode.
    for (const IconPixels& pixels : RenderedIcons()) {
        if (pixels.name != name)
            continue;
        // The QImage reads the table's static storage in place, and each row is size * 4 bytes;
        // QPixmap::fromImage then makes the pixmap's own copy.
        const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image), mode);
    }
}

}  // namespace

QIcon ImageIcon(const QString& image) {
    QIcon icon;
    // Names are compared as UTF-8 bytes against the table's names.
    const std::string name = image.toStdString();
    AddRenderings(icon, name, QIcon::Normal);
    AddRenderings(icon, name + "-disabled", QIcon::Disabled);
    return icon;
}

QToolButton* NewImageButton(const QString& name, const QString& image, QRect geometry,
                            QWidget* parent) {
    auto* button = new QToolButton(parent);
    SetUpImageButton(*button, name, image, geometry);
    return button;
}

void SetUpImageButton(QToolButton& button, const QString& name, const QString& image,
                      QRect geometry) {
    button.setObjectName(name);
    button.setGeometry(geometry);
    button.setAutoRaise(true);
    button.setFocusPolicy(Qt::NoFocus);
    button.setIcon(ImageIcon(image));
    // This is a logical size: the 32-pixel rendering serves a device pixel ratio of 2.
    button.setIconSize(QSize(16, 16));
}

QToolButton* NewTextButton(const QString& name, const QString& image, QRect geometry,
                           const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    SetUpTextButton(*button, name, image, geometry, caption);
    return button;
}

void SetUpTextButton(QToolButton& button, const QString& name, const QString& image, QRect geometry,
                     const QString& caption) {
    // The text button is an image button first, so it keeps the same focus policy, look and icon.
    SetUpImageButton(button, name, image, geometry);
    button.setText(caption);
    button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

}  // namespace quilvern
