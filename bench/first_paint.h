#pragma once

// Ends the event loop once the watched window has been painted for the first time on an
// exposed screen: the start-up programs are measured up to that moment. Each also says how
// long it took from its own start (the program's first static constructor, after the dynamic
// loader) to that paint, and when asked (BENCH_PHASES set), where in between the time went.

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace first_paint {

using Clock = std::chrono::steady_clock;
inline const Clock::time_point processStart = Clock::now();

inline double msFromStart(Clock::time_point t = Clock::now()) {
    return std::chrono::duration<double, std::milli>(t - processStart).count();
}

// Named moments, printed at exit as the time from the one before.
inline std::vector<std::pair<std::string, Clock::time_point>>& marks() {
    static std::vector<std::pair<std::string, Clock::time_point>> all;
    return all;
}

inline void printMarks() {
    if (qEnvironmentVariableIsEmpty("BENCH_PHASES")) return;
    marks().emplace_back("Qt application gone", Clock::now());
    Clock::time_point previous = processStart;
    for (const auto& [name, at] : marks()) {
        std::printf("phase %s ms: %.3f\n", name.c_str(), std::chrono::duration<double, std::milli>(at - previous).count());
        previous = at;
    }
    std::fflush(stdout);
}

inline void mark(std::string name) {
    if (marks().empty()) std::atexit(printMarks);
    marks().emplace_back(std::move(name), Clock::now());
}

}  // namespace first_paint

class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        // A window that never paints must not hang the measuring script.
        QTimer::singleShot(10000, this, [] {
            std::fputs("the window was never painted\n", stderr);
            std::exit(1);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && !done_ && window_->windowHandle() &&
            window_->windowHandle()->isExposed()) {
            done_ = true;
            // Queued, so that this paint, its children's and the flush to the screen finish first.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    first_paint::mark("first paint");
                    std::printf("in-process to first paint ms: %.3f\n", first_paint::msFromStart());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
    bool done_ = false;
};
