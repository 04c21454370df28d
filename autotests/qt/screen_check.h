#pragma once

// What is on screen equals a full repaint. Each visible window is grabbed as the screen shows
// it, painting nothing (offscreen: the window's backing store; on X11: the X server's pixels of
// the screen where the server has the window), then repainted whole and grabbed again the same
// way. A pixel that differs is one the program changed without repainting it. Only what moves by
// itself is left out: the animated logo, a text box's caret, and on X11 a tooltip over the window
// and the window manager's frames of the other windows.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace screencheck {

inline bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window as the screen shows it now, painting nothing. On X11 the screen's own pixels
// where the X server has the window, under whatever covers it.
inline QImage asShown(QWidget* top) {
    QScreen* screen = top->screen();
    if (!screen) return {};
    return screen->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where a widget of the window lies in a picture of the window taken by asShown.
inline QImage part(const QImage& shot, QWidget* top, const QWidget* w) {
    const qreal ratio = shot.width() / qMax<qreal>(1, top->width());
    const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    return shot.copy(QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect());
}

// Rectangles, in the window's logical pixels, whose pixels change by themselves.
inline QRegion movingByThemselves(QWidget* top) {
    QRegion out;
    // A picture that plays a movie of its own.
    for (QMovie* movie : top->findChildren<QMovie*>())
        if (auto* w = qobject_cast<QWidget*>(movie->parent()); w && w->isVisible())
            out += QRect(w->mapTo(top, QPoint(0, 0)), w->size());
    QWidget* focus = top->focusWidget();
    if (focus && focus->isVisible()) {
        const bool textBox = qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QLineEdit*>(focus);
        const QRect caret = textBox ? focus->inputMethodQuery(Qt::ImCursorRectangle).toRect() : QRect();
        if (!caret.isEmpty()) out += caret.adjusted(-2, -2, 2, 2).translated(focus->mapTo(top, QPoint(0, 0)));
    }
    if (onX11()) {
        const QPoint origin = top->mapToGlobal(QPoint(0, 0));
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            if (w->windowType() == Qt::ToolTip) {
                out += w->frameGeometry().translated(-origin);
            } else if (w != top && !w->isMinimized()) {
                // The window manager's frame of another window over this one is its own drawing,
                // as active or not, and may change between the two pictures.
                out += QRegion(w->frameGeometry()).subtracted(QRegion(w->geometry())).translated(-origin);
            }
        }
    }
    return out;
}

// The windows that can be seen: shown, not minimised, on screen. Menus and tooltips are left
// out: they come and go with the pointer, and are checked where they cover a window.
inline QList<QWidget*> visibleWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::Desktop) continue;
        if (!w->isVisible() || w->isMinimized() || !w->windowHandle() || !w->windowHandle()->isExposed()) continue;
        out << w;
    }
    return out;
}

inline QString fileSafe(QString s) {
    for (QChar& c : s)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
    return s.left(80);
}

// Where the two pictures of a missed repaint go: LADORIS_SCREEN_CHECK_DIR, or a folder in the
// temporary one.
inline QString pictureFolder() {
    QString dir = qEnvironmentVariable("LADORIS_SCREEN_CHECK_DIR");
    if (dir.isEmpty()) dir = QDir::temp().filePath(QStringLiteral("ladoris-missed-repaints"));
    QDir().mkpath(dir);
    return dir;
}

// One window as shown against itself repainted whole: empty when they agree, else what differs,
// where, and where both pictures were saved.
inline QString compareWithRepaint(QWidget* top, const QString& act) {
    const QImage shown = asShown(top);
    if (shown.isNull()) return {};
    top->repaint();
    const QImage repainted = asShown(top);
    if (repainted.size() != shown.size())
        return QStringLiteral("%1 after %2: grabbed %3x%4 as shown, %5x%6 repainted\n")
            .arg(top->objectName(), act)
            .arg(shown.width()).arg(shown.height()).arg(repainted.width()).arg(repainted.height());
    const qreal ratio = shown.width() / qMax<qreal>(1, top->width());
    QImage skip(shown.size(), QImage::Format_Grayscale8);
    skip.fill(0);
    for (const QRect& r : movingByThemselves(top)) {
        const QRect device =
            QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect().adjusted(-1, -1, 1, 1) &
            skip.rect();
        for (int y = device.top(); y <= device.bottom(); ++y)
            std::fill_n(skip.scanLine(y) + device.left(), device.width(), uchar(1));
    }
    long long differing = 0;
    QRect where;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(repainted.constScanLine(y));
        const uchar* left = skip.constScanLine(y);
        for (int x = 0; x < shown.width(); ++x) {
            if (a[x] == b[x] || left[x]) continue;
            ++differing;
            where |= QRect(x, y, 1, 1);
        }
    }
    if (differing == 0) return {};
    const QString base = QDir(pictureFolder()).filePath(fileSafe(top->objectName() + QStringLiteral("-") + act));
    shown.save(base + QStringLiteral("-as-shown.png"));
    repainted.save(base + QStringLiteral("-repainted.png"));
    const QRect logical =
        QRectF(where.x() / ratio, where.y() / ratio, where.width() / ratio, where.height() / ratio).toAlignedRect();
    return QStringLiteral("missed repaint in %1 after %2: %3 pixels differ within %4,%5 %6x%7; pictures %8-as-shown.png "
                          "and %8-repainted.png\n")
        .arg(top->objectName(), act)
        .arg(differing)
        .arg(logical.x()).arg(logical.y()).arg(logical.width()).arg(logical.height())
        .arg(base);
}

// Every visible window as shown equals itself repainted whole: empty when so. The events already
// waiting are delivered first (a repaint asked for and not yet run is none missed); settle, if
// given, then waits for the window system too.
inline QString missedRepaints(const QString& act, const std::function<void()>& settle = {}) {
    // An event handled may post more (a focus moved posts the repaints of both controls).
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    if (settle) settle();
    QString out;
    for (QWidget* top : visibleWindows()) out += compareWithRepaint(top, act);
    return out;
}

}  // namespace screencheck
