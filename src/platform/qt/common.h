#pragma once

// What every part of the Qt backend uses: the program's UTF-8 strings in Qt's and back, the
// program's pictures, and windows made ready off screen.

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/rules.h"

namespace platform::qt {

inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string str(const QString& text) { return text.toStdString(); }

// One of the program's pictures, built into it (with its @2x variant, which QIcon finds beside
// it): the name Qt opens it by. A still picture is built in as its decoded pixels.
inline QString picture(const std::string& name) {
    QString path = QStringLiteral(":/pictures/") + qs(name);
    if (!path.endsWith(QLatin1String(".gif"))) path = path.left(path.lastIndexOf(u'.')) + QStringLiteral(".pixels");
    return path;
}

// The decoded pixels as the build wrote them: width, height and format, then the rows. They lie
// uncompressed in the program and are drawn from where they lie: nothing is decoded, inflated
// or copied to show them but into the pixmap itself.
inline QPixmap pixmapOf(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || resource.size() < 12)
        return {};
    const uchar* bytes = resource.data();
    auto number = [bytes](int at) {
        return static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<unsigned>(bytes[at + 3]) << 24);
    };
    const int width = number(0), height = number(4);
    const auto format = static_cast<QImage::Format>(number(8));
    if (width <= 0 || height <= 0 || resource.size() != 12 + qint64(width) * height * 4) return {};
    // The program's resources last as long as it does: the image may keep pointing into them.
    return QPixmap::fromImage(QImage(bytes + 12, width, height, width * 4, format));
}

inline QIcon icon(const std::string& name) {
    const QString path = picture(name);
    QIcon icon;
    icon.addPixmap(pixmapOf(path));
    if (qApp->devicePixelRatio() > 1) {
        const QString dense = picture(platform::doubleSizedPicture(name));
        if (QFile::exists(dense)) icon.addPixmap(pixmapOf(dense));
    }
    return icon;
}

// Qt's own texts (right-click menus, standard actions) in the program's one language. Loaded
// once a window is on screen, or before a window that may show them opens, whichever comes
// first: the main window shows none, and its first paint need not wait for them.
void loadQtTexts();

// Painted, a strip at a time, into a small picture nobody sees: its widgets polished and laid
// out, its texts shaped and its glyphs drawn once. The window stays as it was.
inline void renderOffScreen(QWidget& window) {
    constexpr int strip = 32;
    QImage picture(window.width(), strip, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < window.height(); y += strip)
        window.render(&picture, QPoint(0, -y), QRegion(0, y, window.width(), strip));
}

}  // namespace platform::qt
