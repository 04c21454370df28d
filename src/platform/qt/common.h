#pragma once

// What every part of the Qt backend uses: the program's UTF-8 strings in Qt's and back, the
// program's pictures, and windows made ready off screen.

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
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
// it): the name Qt opens it by. A JPEG is built in as the PNG of its decoded pixels.
inline QString picture(const std::string& name) {
    QString path = QStringLiteral(":/pictures/") + qs(name);
    if (path.endsWith(QLatin1String(".jpg"))) path.replace(path.size() - 3, 3, QStringLiteral("png"));
    return path;
}

// The picture as an icon, its @2x variant beside it on a high-DPI screen, as QIcon(file) would
// make it. Read with the format named: Qt's reader otherwise asks every image plugin whether it
// reads the format, which loads them all (the JPEG decoder among them).
inline QPixmap pixmapOf(const QString& path) {
    QImageReader reader(path, path.mid(path.lastIndexOf(u'.') + 1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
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
