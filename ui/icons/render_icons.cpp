// Renders each SVG icon once, at build time, at 16 x 16 and 32 x 32 pixels (scales 1
// and 2), and writes them as the C++ table that ui/icon_pixels.h declares. So the
// program itself needs no SVG renderer, no image decoder and no plugin for its icons.
// Usage: render_icons OUTPUT.cpp ICON.svg...
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <string>

namespace {

QImage Render(QSvgRenderer& renderer, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Each character that is not a letter or digit becomes '_', behind a "k" and followed by the size,
// so "transfer-disabled" at 16 pixels gives "ktransfer_disabled16".
std::string Identifier(const QString& name, int pixels) {
    std::string id = "k";
    for (const QChar c : name)
        id += c.isLetterOrNumber() ? c.toLatin1() : '_';
    return id + std::to_string(pixels);
}

// Writes one source row per scanline, with each pixel as eight hex digits; the scanline is read as
// QRgb, which matches the premultiplied ARGB32 format that Render produces.
void WritePixels(std::FILE* out, const std::string& id, const QImage& image) {
    std::fprintf(out, "const std::uint32_t %s[] = {", id.c_str());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::fprintf(out, "\n   ");
        for (int x = 0; x < image.width(); ++x)
            std::fprintf(out, " 0x%08x,", static_cast<unsigned>(row[x]));
    }
    std::fprintf(out, "\n};\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication exists, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Exit code 2 means bad usage; 1 means a file could not be opened, rendered or closed.
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_icons OUTPUT.cpp ICON.svg...\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    std::fprintf(out,
                 "// Written by render_icons from ui/icons/*.svg when the program is built.\n"
                 "#include \"ui/icon_pixels.h\"\n\nnamespace quilvern {\nnamespace {\n\n");
    // Holds the kIcons entries, which are written only after all the arrays so that each id is
    // declared before the table names it.
    std::string table;
    for (int i = 2; i < argc; ++i) {
        const QString svg = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "render_icons: cannot render %s\n", argv[i]);
            return 1;
        }
        const QString name = QFileInfo(svg).completeBaseName();
        // The two sizes match IconPixels: 16 for scale 1 and 32 for scale 2.
        for (const int pixels : {16, 32}) {
            const std::string id = Identifier(name, pixels);
            WritePixels(out, id, Render(renderer, pixels));
            table += "    {\"" + name.toStdString() + "\", " + std::to_string(pixels) + ", " + id +
                     "},\n";
        }
    }
    std::fprintf(out,
                 "const IconPixels kIcons[] = {\n%s};\n\n}  // namespace\n\n"
                 "std::span<const IconPixels> RenderedIcons() { return kIcons; }\n\n"
                 "}  // namespace quilvern\n",
                 table.c_str());
    // The fclose result is checked so that a failed final flush also gives exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
