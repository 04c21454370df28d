#pragma once

// What the in-process benchmarks share: finding the program's windows and controls, letting
// the event loop run as it would for the user while counting what it paints.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common.h"

namespace bench {

[[noreturn]] inline void fail(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), why.c_str());
    std::exit(1);
}

inline QWidget* findWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

inline QWidget* window(const char* name) {
    if (QWidget* w = findWindow(name)) return w;
    fail(std::string("no window ") + name);
}

template <class T = QAbstractButton>
T* child(QWidget* window, const char* name) {
    auto* c = window->findChild<T*>(QLatin1String(name));
    if (!c) fail(window->objectName().toStdString() + " has no " + name);
    return c;
}

inline bool exposed(const QWidget* w) { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); }

// Counts the paint events of one window's widgets, the window included: other windows (the
// main window's running logo) do not count.
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    QWidget* watched = nullptr;
    int paints = 0;
    // What was painted, each widget with its region, while asked for.
    std::vector<std::pair<QPointer<QWidget>, QRegion>>* painted = nullptr;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == watched) {
            ++paints;
            if (painted) painted->emplace_back(static_cast<QWidget*>(object), static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

// Runs the event loop as the user's session would until the window has nothing more to
// paint: the time returned ends with the last round that painted (and flushed) it, so idle
// rounds after it do not count. Ready, if given, must also hold before it ends (the window
// shown and exposed).
template <class Ready>
double settle(PaintCounter& counter, QWidget* window, Clock::time_point start, int& paints, Ready ready) {
    counter.watched = window;
    counter.paints = 0;
    double done = msSince(start);
    int idle = 0;
    QElapsedTimer limit;
    limit.start();
    while (idle < 3 || !ready()) {
        const int before = counter.paints;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (counter.paints != before) {
            done = msSince(start);
            idle = 0;
        } else {
            ++idle;
        }
        if (limit.elapsed() > 5000) fail(window->objectName().toStdString() + " never settled");
    }
    paints = counter.paints;
    counter.watched = nullptr;
    return done;
}

inline double settle(PaintCounter& counter, QWidget* window, Clock::time_point start, int& paints) {
    return settle(counter, window, start, paints, [] { return true; });
}

// Waits until the window is on screen and painted, and the loop is idle again.
inline void waitShown(PaintCounter& counter, QWidget* w) {
    int paints = 0;
    settle(counter, w, Clock::now(), paints, [w] { return exposed(w); });
}

// The user takes at least this long to see the main window and reach for a button; what the
// program leaves for idle time is done by then.
inline void glance() {
    QElapsedTimer glance;
    glance.start();
    while (glance.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The links of the page on screen, in reading order.
inline QStringList links(QTextBrowser* text) {
    QStringList out;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QString href = it.fragment().charFormat().anchorHref(); !href.isEmpty()) out << href;
    return out;
}

// The offscreen platform warns on every raise(); those lines say nothing here.
inline void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()")) return;
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

inline void prepare() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
}

}  // namespace bench
