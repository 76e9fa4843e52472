/*
 * Converts between Windows-1252 byte strings and QString, one byte for each QChar in both
 * directions.
 */
#include "ui/cp1252.h"

#include "values/code_page.h"

namespace quilvern {

QString FromCp1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[static_cast<qsizetype>(i)] =
            QChar(Cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
    }
    return text;
}

std::string ToCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is a single character outside the code page: both halves are consumed
        // and one '?' is written, and a lone half also gives '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes += c.isSurrogate() ? '?' : Cp1252FromUnicode(c.unicode());
    }
    return bytes;
}

}  // namespace quilvern
