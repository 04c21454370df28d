// Build step: writes a picture decoded by Qt's own reader as its bare pixels, so that the
// program takes them as they lie in its resources and runs no decoder at all to show them.
//
//   ladoris_decoded_picture IN OUT.pixels
//
// OUT: width, height and QImage format as three little-endian 32-bit numbers, then the rows,
// four bytes a pixel (common.h reads it back).

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: ladoris_decoded_picture IN OUT.pixels\n", stderr);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    // Deeper channels would be rounded here and not as the screen's own conversion rounds them.
    if (image.depth() > 32) {
        std::fprintf(stderr, "%s: more than 8 bits a channel\n", argv[1]);
        return 1;
    }
    // Lossless for 8-bit pictures; the premultiplying is left to the pixmap, as before.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QFile out(QString::fromLocal8Bit(argv[2]));
    bool written = out.open(QIODevice::WriteOnly);
    for (const std::uint32_t v : {std::uint32_t(image.width()), std::uint32_t(image.height()), std::uint32_t(image.format())}) {
        const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        written = written && out.write(bytes, 4) == 4;
    }
    for (int y = 0; y < image.height(); ++y)
        written = written && out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4) == image.width() * 4;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
